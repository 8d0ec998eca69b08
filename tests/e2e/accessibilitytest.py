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
        # Icons and the Plasma theme still come from the system.
        os.symlink("/usr/share/icons", os.path.join(data, "icons"))
        os.symlink("/usr/share/plasma", os.path.join(data, "plasma"))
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
        cls.events = []
        cls.menu_names = []
        cls.listener = Atspi.EventListener.new(cls.on_focus)
        cls.listener.register("object:state-changed:focused")

        cls.menu = subprocess.Popen([MENU, "--hidden"], env=cls.env)
        menu_dir = os.path.join(os.environ["XDG_CACHE_HOME"], "kivo-start-menu/menu")
        assert pump_until(lambda: os.path.exists(os.path.join(menu_dir, "Office/org.kivo.writer.desktop"))
                          and cls.application() is not None), "the menu did not start"
        # Opening is not checked for its focus events: the menu, prepared while hidden, reports
        # none when it shows. It opens with the start tab focused.
        subprocess.run(["xdotool", "mousemove", "--sync", "1000", "100"], check=True)
        subprocess.run([MENU, "-p", "2", "-s", "40"], env=cls.env, check=True)

        def start_tab_focused():
            app = cls.application()
            return any(label(node) == ("page tab", "Applications") and Atspi.StateType.FOCUSED in states(node)
                       for node in walk(app))
        assert pump_until(start_tab_focused), "the menu did not open on its start tab"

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
        if event.detail1 == 1:
            try:
                cls.events.append(label(event.source))
                if event.source.get_role_name() == "menu item":
                    cls.menu_names.append(event.source.get_parent().get_name())
            except GLib.Error:
                # Gone already, such as an entry of a menu that closed: no focus to check.
                pass

    @staticmethod
    def application():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app.get_name() == "kivo-start-menu":
                return app
        return None

    def frame(self):
        app = self.application()
        frames = [child for child in children(app) if Atspi.StateType.SHOWING in states(child)]
        self.assertEqual(len(frames), 1)
        return frames[0]

    def expect(self, action, expected):
        """Runs action and checks that it focuses exactly the objects expected, in order."""
        self.events.clear()
        action()
        pump_until(lambda: len(self.events) >= len(expected))
        self.assertEqual(self.events, expected)
        for role, name in self.events:
            self.assertTrue(name, "focus on an unnamed " + role)
        # One object at a time is focused; the context menus are windows of their own.
        focused = [node for node in walk(self.frame()) if Atspi.StateType.FOCUSED in states(node)]
        if expected and expected[-1][0] != "menu item":
            self.assertEqual([label(node) for node in focused], [expected[-1]])
            if expected[-1][0] == "list item":
                self.assertIn(Atspi.StateType.SELECTED, states(focused[0]))

    def key(self, name):
        return lambda: subprocess.run(["xdotool", "key", name], check=True)

    def find(self, role, name):
        for node in walk(self.frame()):
            if label(node) == (role, name):
                return node
        self.fail("no %s %r" % (role, name))

    def test_menu(self):
        # The window is open on the start tab (setUpClass): the keys walk it.
        self.expect(self.key("Right"), [("list item", "Category Games")])
        self.expect(self.key("Down"), [("list item", "Category Internet")])
        self.expect(self.key("Right"), [("list item", "Browser")])
        # The context menu is announced as it opens, named after its row.
        self.expect(self.key("Menu"), [("menu item", "Add to:")])
        self.assertEqual(self.menu_names, ["Browser"])
        self.expect(self.key("Escape"), [("list item", "Browser")])
        # Tab leads through every region, back to the row it left.
        self.expect(self.key("Tab"), [("push button", "Settings")])
        self.expect(self.key("Tab"), [("text", "Search line")])
        self.expect(self.key("Tab"), [("page tab", "Applications")])
        # Tab enters a list that has no current row through the named list itself.
        self.expect(self.key("Tab"), [("list", "Applications"), ("list item", "Category Games")])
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
            self.assertTrue(pump_until(lambda: any(label(node) == ("list", tab) and node.get_child_count() > 0
                                                   for node in walk(self.frame()))), tab)
            # Section headings may stand between the rows as labels.
            items = children(self.find("list", tab))
            self.assertLessEqual({item.get_role_name() for item in items}, {"list item", "label"})
            rows = [item for item in items if item.get_role_name() == "list item"]
            for row in rows:
                self.assertTrue(row.get_name(), tab)
                self.assertTrue({Atspi.StateType.FOCUSABLE, Atspi.StateType.SELECTABLE} <= states(row), tab)
                self.assertEqual(items[row.get_index_in_parent()].get_name(), row.get_name())
                self.assertEqual(row.get_child_count(), 0, "the row's name says all: " + row.get_name())
                action = row.get_action_iface()
                self.assertIn("Press", [action.get_action_name(i) for i in range(action.get_n_actions())])
            if tab == "Applications":
                self.assertEqual([row.get_name() for row in rows], CATEGORIES)
            if tab == "Shutdown":
                self.assertEqual(rows[0].get_name(), "Go to sessions")
                self.assertEqual(rows[0].get_description(), "Go to session management and account settings")

        # Nothing hidden is exposed: no hidden tab, no scroll bar of a list that fits, no loading text.
        # Rows and section headings scrolled out of a long list are still its rows.
        for node in walk(frame):
            kind = label(node)
            if kind and kind[0] not in ("list item", "label"):
                self.assertIn(Atspi.StateType.SHOWING, states(node), kind)
        self.assertFalse([node for node in walk(frame) if node.get_name() == "Loading, please wait..."])


if __name__ == "__main__":
    unittest.main(verbosity=2)
