#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menu as a screen reader meets it, over AT-SPI on a virtual X server:
the stream of focus events while the keyboard and the pointer walk the menu,
and the roles, names and states of its interactive elements.

Runs in a session of tests/session-run.sh --x11 (an X server that does not
reset, or the AT-SPI bus vanishes with the first client). KIVO_START_MENU
names the menu's executable, KIVO_E2E_FIXTURE the applications it lists."""

import getpass
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MENU = os.environ["KIVO_START_MENU"]
FIXTURE = os.environ["KIVO_E2E_FIXTURE"]
TIMEOUT = 30
STAND_INS = ("kivo-open", "kivo-props", "kivo-wmfunc", "marel-systemsettings")

# The tab bar, from the bottom up, as Down walks it from Applications.
TABS = ["Applications", "Favorites", "Computer", "Recent", "Parameters", "Shutdown"]
CATEGORIES = ["Category Games", "Category Internet", "Category Office", "Category System", "Category Utilities"]


def pump_until(condition, timeout=TIMEOUT):
    """Runs the event loop until condition() holds; False after the time-out."""
    context = GLib.MainContext.default()
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if condition():
            # Events sent before the answer that fulfilled the condition are handled as well.
            while context.iteration(False):
                pass
            return True
        time.sleep(0.05)
    return False


def states(node):
    state_set = node.get_state_set()
    return {state for state in (Atspi.StateType.FOCUSED, Atspi.StateType.FOCUSABLE, Atspi.StateType.SELECTED,
                                Atspi.StateType.SELECTABLE, Atspi.StateType.SHOWING)
            if state_set.contains(state)}


def children(node):
    # A child that went away while the tree is read is left out.
    try:
        return [child for child in (node.get_child_at_index(i) for i in range(node.get_child_count())) if child]
    except GLib.Error:
        return []


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def label(node):
    # Rows are recreated while a list fills; an object gone meanwhile matches nothing.
    try:
        return (node.get_role_name(), node.get_name())
    except GLib.Error:
        return None


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        data = os.path.join(cls.dir, "data")
        os.makedirs(os.path.join(data, "applications"))
        for name in os.listdir(FIXTURE):
            shutil.copy(os.path.join(FIXTURE, name), os.path.join(data, "applications"))
        # Icons, service and file types (which the file indexer reads too) and the Plasma theme still come from the system.
        for shared in ("icons", "kservicetypes5", "mime", "plasma"):
            os.symlink(os.path.join("/usr/share", shared), os.path.join(data, shared))
        bin_dir = os.path.join(cls.dir, "bin")
        os.makedirs(bin_dir)
        for program in STAND_INS:
            path = os.path.join(bin_dir, program)
            with open(path, "w") as stand_in:
                stand_in.write("#!/bin/sh\nexit 0\n")
            os.chmod(path, 0o755)
        cls.env = dict(os.environ, XDG_DATA_DIRS=data, KIVO_UPDATE_STATE_DIR=os.path.join(cls.dir, "update"),
                       DBUS_SYSTEM_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"],
                       PATH=bin_dir + ":" + os.environ["PATH"])

        # What a screen reader does at its start: the toolkits then expose their trees.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                        "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)
        # A menu busy on busy cores answers late, and an object that does not answer in time
        # (a fraction of a second by default) reads as gone.
        Atspi.set_timeout(TIMEOUT * 1000, TIMEOUT * 1000)
        cls.events = []
        cls.menu_names = []
        cls.listener = Atspi.EventListener.new(cls.on_focus)
        cls.listener.register("object:state-changed:focused")

        cls.menu = subprocess.Popen([MENU, "--hidden"], env=cls.env)
        menu_dir = os.path.join(os.environ["XDG_CACHE_HOME"], "kivo-start-menu/menu")
        assert pump_until(lambda: os.path.exists(os.path.join(menu_dir, "Office/org.kivo.writer.desktop"))
                          and cls.application() is not None), "the menu did not start"
        assert cls.prepared(), "the menu was not prepared"
        subprocess.run(["xdotool", "mousemove", "--sync", "1000", "100"], check=True)

    @classmethod
    def tearDownClass(cls):
        subprocess.run([MENU, "--quit"], env=cls.env)
        try:
            cls.menu.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            cls.menu.kill()
            cls.menu.wait()
        cls.listener.deregister("object:state-changed:focused")
        shutil.rmtree(cls.dir, ignore_errors=True)

    @classmethod
    def on_focus(cls, event):
        if event.detail1 != 1:
            return
        # Gone already, such as an entry of a menu that closed or a result that a later batch
        # replaced: no focus to check.
        focused = label(event.source)
        if focused is None:
            return
        cls.events.append(focused)
        if focused[0] == "menu item":
            try:
                cls.menu_names.append(event.source.get_parent().get_name())
            except GLib.Error:
                pass

    @classmethod
    def prepared(cls, focus=("page tab", "Applications")):
        """Waits until the hidden menu has the focus where the next opening starts (the start tab)."""
        def done():
            app = cls.application()
            return not [child for child in children(app) if Atspi.StateType.SHOWING in states(child)] and any(
                label(node) == focus and Atspi.StateType.FOCUSED in states(node) for node in walk(app))
        return pump_until(done)

    @staticmethod
    def application():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app.get_name() == "kivo-start-menu":
                return app
        return None

    def frame(self):
        """The menu's window; open context menus are children of the application, too."""
        frames = [child for child in children(self.application())
                  if child.get_role_name() != "popup menu" and Atspi.StateType.SHOWING in states(child)]
        self.assertEqual(len(frames), 1)
        return frames[0]

    def expect(self, action, expected):
        """Runs action and checks that it focuses exactly the objects expected, in order."""
        # A focus that came late for the step before would be counted here.
        self.assertEqual(self.events, [], "focus events after the step before")
        action()
        pump_until(lambda: len(self.events) >= len(expected))
        events, self.events[:] = list(self.events), []
        self.assertEqual(events, expected)
        for role, name in events:
            self.assertTrue(name, "focus on an unnamed " + role)
        # One object at a time is focused; the context menus are windows of their own.
        focused = [node for node in walk(self.frame()) if Atspi.StateType.FOCUSED in states(node)]
        if expected and expected[-1][0] != "menu item":
            self.assertEqual([label(node) for node in focused], [expected[-1]])
            if expected[-1][0] == "list item":
                self.assertIn(Atspi.StateType.SELECTED, states(focused[0]))

    def key(self, *names):
        return lambda: subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True)

    def open(self):
        subprocess.run([MENU, "-p", "2", "-s", "40"], env=self.env, check=True)

    def hover(self, name):
        """Moves the pointer onto the row called name, in small steps until it is focused: only a pointer
        that moves over a list selects in it, and the first position over a list only tells where it is."""
        def move():
            move.step += 1
            try:
                extents = self.find("list item", name).get_extents(Atspi.CoordType.SCREEN)
            except GLib.Error:
                return False  # recreated meanwhile: found again at the next step
            x, y = extents.x + extents.width // 2 + move.step % 3, extents.y + extents.height // 2
            subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
            return pump_until(lambda: self.events, timeout=0.5)
        move.step = 0
        return lambda: pump_until(move)

    def find(self, role, name, root=None):
        for node in walk(root or self.frame()):
            if label(node) == (role, name):
                return node
        self.fail("no %s %r" % (role, name))

    def filled_list(self, name):
        """The list called name, once it has rows; a page that slides in may build it anew meanwhile."""
        found = []

        def filled():
            found[:] = [node for node in walk(self.frame()) if label(node) == ("list", name) and children(node)]
            return bool(found)
        self.assertTrue(pump_until(filled), name)
        return found[0]

    def rows(self, name):
        """The rows of the list called name, once it has some."""
        return [item for item in children(self.filled_list(name)) if (label(item) or ("",))[0] == "list item"]

    def results(self):
        """Name and description of each search result; results replaced while they are read are left out."""
        described = []
        for row in self.rows("Search results"):
            try:
                described.append((row.get_name(), row.get_description()))
            except GLib.Error:
                pass
        return described

    def settled_results(self, quiet=1.0):
        """The search results once no batch has changed them for a while: a batch that comes
        later rebuilds the rows, and the focus on a row that goes away is announced for nothing."""
        last = {"results": None, "since": time.monotonic()}

        def quiet_for_a_while():
            results = self.results()
            if results != last["results"]:
                last.update(results=results, since=time.monotonic())
            return time.monotonic() - last["since"] >= quiet
        self.assertTrue(pump_until(quiet_for_a_while))
        return last["results"]

    def test_1_menu(self):
        # Exactly one focus on opening: the start tab, although it was focused while hidden.
        self.expect(self.open, [("page tab", "Applications")])
        # Into a list that has no current row: its first row, not the list.
        self.expect(self.key("Tab"), [("list item", "Category Games")])
        self.expect(self.key("Down"), [("list item", "Category Internet")])
        self.expect(self.key("Right"), [("list item", "Browser")])
        # The context menu is announced as it opens, named after its row, and is part of the application.
        self.expect(self.key("Menu"), [("menu item", "Add to:")])
        self.assertEqual(self.menu_names, ["Browser"])
        self.assertEqual([child.get_name() for child in children(self.application())
                          if child.get_role_name() == "popup menu"], ["Browser"])
        self.expect(self.key("Escape"), [("list item", "Browser")])
        self.assertFalse([child for child in children(self.application()) if child.get_role_name() == "popup menu"])

        # The pointer makes the row under it current, in another list as in the same one, and the focus follows.
        self.expect(self.hover("Category Office"), [("list item", "Category Office")])
        self.assertEqual([row.get_name() for row in self.rows("Office")], ["Sheets", "Writer"])
        self.expect(self.key("Tab"), [("list item", "Sheets")])
        self.expect(self.hover("Writer"), [("list item", "Writer")])

        # Tab leads through every region, back to the row it left.
        self.expect(self.key("Tab"), [("push button", "Settings")])
        self.expect(self.key("Tab"), [("text", "Search line")])
        # The tab bar leaves the search page that the search field opened: the tab's list is new.
        self.expect(self.key("Tab"), [("page tab", "Applications")])
        self.expect(self.key("Tab"), [("list item", "Category Games")])
        self.expect(self.key("Left"), [("page tab", "Applications")])

        frame = self.frame()
        self.find("push button", getpass.getuser())
        self.find("push button", "Settings")
        self.find("text", "Search line")
        bar = self.find("page tab list", "Sections of the Start menu")
        self.assertEqual([child.get_name() for child in children(bar)], list(reversed(TABS)))
        for child in children(bar):
            self.assertEqual(child.get_role_name(), "page tab")
            self.assertEqual(child.get_child_count(), 0)

        for step, tab in enumerate(TABS):
            if step > 0:
                self.expect(self.key("Down"), [("page tab", tab)])
            if tab in ("Favorites", "Recent", "Parameters"):
                # Empty in a new home, or the system's settings modules: rows of no fixed kind.
                continue
            # Section headings may stand between the rows as labels.
            items = children(self.filled_list(tab))
            rows = [item for item in items if (label(item) or ("",))[0] == "list item"]
            self.assertLessEqual({label(item)[0] for item in items if label(item)}, {"list item", "label"})
            self.check_rows(items)
            if tab == "Applications":
                self.assertEqual([row.get_name() for row in rows], CATEGORIES)
            if tab == "Shutdown":
                self.assertEqual(rows[0].get_name(), "Go to sessions")
                self.assertEqual(rows[0].get_description(), "Go to session management and account settings")

        # Nothing hidden is exposed: no hidden tab, no scroll bar of a list that fits, no loading text.
        # Rows and section headings scrolled out of a long list are still its rows. The pages that
        # the walk left are hidden until they are gone.
        def hidden():
            return [kind for kind, node in ((label(node), node) for node in walk(frame))
                    if kind and kind[0] not in ("list item", "label")
                    and Atspi.StateType.SHOWING not in states(node)]
        pump_until(lambda: not hidden(), timeout=5)
        self.assertEqual(hidden(), [])
        self.assertFalse([node for node in walk(frame) if (label(node) or ("", ""))[1] == "Loading, please wait..."])

    def check_rows(self, items):
        """Rows are named, focusable and selectable list items that say all in their name, have an
        action and know their place in their list."""
        pressable = 0
        for row in items:
            try:
                if row.get_role_name() != "list item":
                    continue
                name, row_states, index = row.get_name(), states(row), row.get_index_in_parent()
                child_count, action = row.get_child_count(), row.get_action_iface()
                actions = [action.get_action_name(i) for i in range(action.get_n_actions())] if action else []
            except GLib.Error:
                continue  # replaced while it was read, as search results may be
            if index < 0 or child_count < 0 or action is None:
                continue  # the same, told by a failed read
            self.assertTrue(name)
            self.assertTrue({Atspi.StateType.FOCUSABLE, Atspi.StateType.SELECTABLE} <= row_states, name)
            self.assertEqual(items[index], row)
            self.assertEqual(child_count, 0, "the row's name says all: " + name)
            self.assertIn("Press", actions)
            pressable += 1
        if any(label(row) and label(row)[0] == "list item" for row in items):
            self.assertGreater(pressable, 0, "no row with an action")

    def test_2_search(self):
        # Hidden and opened again: one focus again.
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        self.assertTrue(self.prepared())
        self.events.clear()
        self.expect(self.open, [("page tab", "Applications")])

        # Typing goes to the search field and opens the search page.
        self.expect(self.key("c"), [("text", "Search line")])
        # Each result says its category.
        self.assertTrue(pump_until(lambda: ("Chess", "Applications") in self.results()))
        self.check_rows(children(self.filled_list("Search results")))

        # Down goes to the category bar, whose entries are page tabs.
        self.expect(self.key("Down"), [("page tab", "All")])
        bar = self.find("page tab list", "Search categories")
        self.assertEqual([label(entry) for entry in children(bar)][:2],
                         [("page tab", "All"), ("page tab", "Applications")])
        self.expect(self.key("Right"), [("page tab", "Applications")])
        self.assertEqual([entry.get_name() for entry in children(bar) if Atspi.StateType.SELECTED in states(entry)],
                         ["Applications"])
        # Only applications are listed now.
        results = self.settled_results()
        self.assertEqual({category for _, category in results}, {"Applications"})
        first, second = [name for name, _ in results][:2]
        self.expect(self.key("Down"), [("list item", first)])
        self.expect(self.hover(second), [("list item", second)])
        # The preview and the details of the current result can be read; the copy button is named.
        texts = [name for role, name in filter(None, map(label, walk(self.frame()))) if role == "label"]
        self.assertIn(second, texts)
        self.assertIn("Path:", texts)
        self.find("push button", "Copy the path")
        # Only what shows: not the text for a search without results, not the entries' labels.
        self.assertFalse([text for text in texts if text.startswith("Nothing was found")])
        for entry in children(bar):
            self.assertEqual(entry.get_child_count(), 0, entry.get_name())
        # Tab leads from the search field through the category bar and the results, and around.
        self.expect(self.key("Tab"), [("push button", "Settings")])
        self.expect(self.key("Tab"), [("text", "Search line")])
        self.expect(self.key("Tab"), [("page tab", "Applications")])
        self.expect(self.key("Tab"), [("list item", first)])

    def test_3_search_only(self):
        # The search-only menu: Tab leads from the field and its settings button through the page.
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        subprocess.run([MENU, "--search-only", "--hidden"], env=self.env, check=True)
        self.assertTrue(self.prepared(("text", "Search line")))
        self.events.clear()
        self.expect(lambda: subprocess.run([MENU, "--search-only", "-p", "2", "-s", "40"], env=self.env, check=True),
                    [("text", "Search line")])
        self.expect(self.key("c"), [])
        self.assertTrue(pump_until(lambda: ("Chess", "Applications") in self.results()))
        first = self.settled_results()[0][0]
        self.expect(self.key("Tab"), [("push button", "Search settings")])
        self.expect(self.key("Tab"), [("page tab", "All")])
        self.expect(self.key("Tab"), [("list item", first)])
        self.expect(self.key("Tab"), [("text", "Search line")])


if __name__ == "__main__":
    unittest.main(verbosity=2)
