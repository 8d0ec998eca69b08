// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubuilder.h"
#include "menu.h"
#include "startmenuutils.h"
#include "stderrcapture.h"

#include <KConfigGroup>
#include <KDesktopFile>
#include <KSycoca>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <sys/stat.h>

namespace {

// Builds menu directories from made-up desktop files and XDG menu files, and compares the folders,
// links and SortOrder entries that result. initTestCase() points the XDG data, cache and
// configuration folders into one temporary root, and the slots run in order over that shared
// state, so files written by one test are often counted on by later ones. Tests that go through
// Menu::instance() cover its watching and queueing, while those with a MenuBuilder of their own
// mostly write to a separate temporary folder. KService compares times in seconds and keeps its
// database per thread, so some helpers wait or build on a new thread.
void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure QVERIFY leaves this helper only; the test is marked as failed, but its function
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// A top menu "Applications" around @p menus.
QByteArray xdgMenu(const QByteArray &menus)
{
    // @p menus can be whatever a Menu element may hold: the tests also pass Include, Layout and
    // MergeFile elements through it.
    return "<!DOCTYPE Menu PUBLIC '-//freedesktop//DTD Menu 1.0//EN'"
           " 'http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd'>\n<Menu><Name>Applications</Name>"
        + menus + "</Menu>\n";
}

// Exec is the name in lower case, so "New Game" gives "Exec=new game"; the tests list these
// entries and do not start them. @p extra goes in as whole lines and has to bring its own line
// end.
QByteArray application(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + "\n" + extra;
}

} // namespace

class MenuBuilderTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    // The data folder of the system. The user's folder takes precedence over it: a desktop file of
    // the same id there replaces the one here.
    QString m_system;
    QString m_user;
    // Comes after the user's configuration folder in the search for a menu file, so a
    // kf5-applications.menu there hides the one here unless it merges it as its parent.
    QString m_systemConfig;
    QString m_userConfig;

    // The lines of a ".directory" file, every language included.
    QStringList directoryLines(const QString &folder) const
    {
        // Read as plain text, because KDesktopFile would return the entry of the current language
        // only and would resolve escapes such as \s.
        QFile file(menuPath(folder + "/.directory"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
    }

    QStringList sortOrder(const QString &folder) const
    {
        // The entry is a list separated by commas. The folder "." stands for the top level, whose
        // own .directory file holds the order of the categories.
        return KDesktopFile(menuPath(folder + "/.directory")).desktopGroup().readEntry("SortOrder", QStringList());
    }

    // KService's database notices a change only in a later second than its own.
    static void waitPastDatabase()
    {
        // The time is cut to whole seconds: for a database written at 100.9 s this is 100, and the
        // wait ends once the clock shows 101.
        const qint64 built = QFileInfo(KSycoca::absoluteFilePath()).lastModified().toSecsSinceEpoch();
        QTRY_VERIFY(QDateTime::currentSecsSinceEpoch() > built);
    }

    // Through the menu, which also rebuilds on its own when the menu files
    // change, and shows changed applications first without KService's database.
    static void rebuild()
    {
        // A build already under way may have read the folders before the test's change, so it is
        // left to end and another one is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(!Menu::instance()->isUpdating(), 20000);
        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        Menu::instance()->update();
        // One updateFinished is not enough, since changed applications may be shown first and the
        // full build follow; only both conditions together mean that nothing is left to do.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && !Menu::instance()->isUpdating(), 20000);
    }

    // As the menu builds, on a thread of its own: KService keeps its database
    // per thread, and looks at it again only 1.5 s after its last look.
    static bool buildAside(MenuBuilder &builder, bool sourcesChanged = false)
    {
        bool built = false;
        std::unique_ptr<QThread> thread(QThread::create([&] { built = builder.build(nullptr, sourcesChanged); }));
        thread->start();
        // Returns once the lambda has ended, so the locals captured by reference outlive their
        // use, and the result can be read without a lock.
        thread->wait();
        return built;
    }

    // Each folder of the tree at @p menu with its sort order, and each link with its target.
    static QStringList treeAt(const QString &menu)
    {
        QStringList tree;
        // The .directory files are listed only with QDir::Hidden, and links whose target is gone
        // only with QDir::System. The builder's .layout file fits neither pattern and stays out of
        // the comparison.
        QDirIterator it(menu, {"*.directory", "*.desktop"}, QDir::Files | QDir::System | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // A folder gives a line such as "Games/.directory chess.desktop,marked.desktop", a
            // link one such as "Games/chess.desktop" followed by the path it points to, so a link
            // to another file shows as a difference.
            tree << QDir(menu).relativeFilePath(path) + " "
                    + (it.fileInfo().isSymLink() ? it.fileInfo().symLinkTarget()
                                                 : KDesktopFile(path).desktopGroup().readEntry("SortOrder"));
        }
        // The iterator returns files in the order of the file system; only sorted lists of equal
        // trees are equal.
        tree.sort();
        return tree;
    }

    // In name order, which tells nothing about the order in the menu; that one comes from
    // sortOrder(".").
    QStringList folders() const
    {
        return QDir(StartMenuUtils::menuDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString menuPath(const QString &relative) const { return StartMenuUtils::menuDir() + QLatin1Char('/') + relative; }

    // Puts first on PATH a kbuildsycoca5 that runs @p first and then the real one.
    bool wrapDatabaseRebuild(const QString &binName, const QByteArray &first) const
    {
        const QString bin = m_root.filePath(binName);
        // The real program is looked up before PATH changes and written into the script as an
        // absolute path; called by its bare name, the script would find itself. With exec, the
        // real program's exit code is also the script's.
        writeFile(bin + "/kbuildsycoca5",
            "#!/bin/sh\n" + first + "\nexec '"
                + QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("kbuildsycoca5"))) + "' \"$@\"\n");
        if (!QFile::setPermissions(bin + "/kbuildsycoca5", QFile::ReadOwner | QFile::ExeOwner)) {
            return false;
        }
        // Programs started from now on inherit this PATH. It is not restored here: a caller saves
        // the old value first and sets it again afterwards.
        qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_system = m_root.filePath(QStringLiteral("system"));
        m_user = m_root.filePath(QStringLiteral("user"));
        m_systemConfig = m_root.filePath(QStringLiteral("etc"));
        m_userConfig = m_root.filePath(QStringLiteral("config"));
        // The environment has to be in place before anything asks KService or the menu for a path,
        // or the real user's folders would be read and written.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_system));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_user));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("cache"))));
        // No menu file until the tests of the XDG menu write one.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_systemConfig));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_userConfig));
        // A prefix from the surrounding desktop session would change the name of the menu file
        // that is looked for.
        qunsetenv("XDG_MENU_PREFIX");
        QDir().mkpath(m_userConfig + "/menus");

        const QString apps = m_system + QStringLiteral("/applications/");
        writeFile(
            apps + "editor.desktop", application("Editor", "Categories=Qt;Development;TextEditor;\nIcon=editor\n"));
        writeFile(apps + "debugger.desktop", application("Debugger", "Categories=Development;\n"));
        writeFile(apps + "chess.desktop", application("Chess", "Categories=Game;BoardGame;\n"));
        // The subfolder becomes part of the id, with a dash for the slash: this application is
        // listed as kde4-calculator.desktop.
        writeFile(apps + "kde4/calculator.desktop", application("Calculator", "Categories=Utility;\n"));
        // Without Categories it belongs to none of the main categories and is expected under
        // "Other".
        writeFile(apps + "nocategory.desktop", application("Gadget"));
        writeFile(apps + "ours.desktop", application("Ours", "OnlyShowIn=Kivo;\n"));
        // Must not appear: the user's file of the same id, written at the end, says Hidden=true,
        // which counts as deleted and takes precedence over this one.
        writeFile(apps + "overridden.desktop", application("Overridden", "Categories=Office;\n"));
        // Present but not listed.
        writeFile(apps + "nodisplay.desktop", application("Invisible", "NoDisplay=true\n"));
        writeFile(apps + "elsewhere.desktop", application("Elsewhere", "OnlyShowIn=GNOME;\n"));
        writeFile(apps + "notHere.desktop", application("NotHere", "NotShowIn=Kivo;\n"));
        // TryExec names a program that has to exist for the entry to be listed.
        writeFile(apps + "missingprogram.desktop", application("Missing", "TryExec=/nonexistent/program\n"));
        writeFile(apps + "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
        // Broken.
        writeFile(apps + "nogroup.desktop", "Type=Application\nName=Nothing\nExec=nothing\n");
        writeFile(apps + "truncated.desktop", "[Desktop Ent");
        // The byte E9 is an accented e in Latin-1, but in UTF-8 it opens a longer sequence that
        // does not follow, so the file cannot be decoded.
        writeFile(apps + "latin1.desktop", application("Caf\xe9"));
        writeFile(apps + "noexec.desktop", "[Desktop Entry]\nType=Application\nName=NoExec\n");
        // The first argument is the target, which is not created, so the link dangles.
        QVERIFY(QFile::link(apps + "gone-target.desktop", apps + "dangling.desktop"));
        // The user's folder hides one application and overrides none else.
        writeFile(m_user + "/applications/overridden.desktop", application("Overridden", "Hidden=true\n"));
    }

    void withoutMenuFileBuildsMainCategories()
    {
        // The messages below are debug output, which has to be switched on to appear. Each of them
        // is required: the test fails when an announced message does not come.
        StartMenuUtils::enableDebug(true);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Cannot read desktop file.*dangling")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("not UTF-8.*latin1")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no Desktop Entry group.*nogroup")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no Desktop Entry group.*truncated")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no application.*link")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("invalid desktop file.*noexec")));
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression(QStringLiteral("Menu directory written from the main categories")));
        // The precondition of this test: only without a menu file does the builder fall back to
        // the main categories.
        QVERIFY(MenuBuilder::menuFile().isEmpty());
        QVERIFY(MenuBuilder(StartMenuUtils::menuDir()).build());
        StartMenuUtils::enableDebug(false);

        const QDir menu(StartMenuUtils::menuDir());
        // There is no "Office", since its only application is hidden by the user's file and a
        // category without applications gets no folder.
        QCOMPARE(menu.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{"Development", "Games", "Other", "Utilities"}));
        QCOMPARE(QDir(menuPath("Development")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{".directory", "debugger.desktop", "editor.desktop"}));
        QCOMPARE(
            QDir(menuPath("Utilities")).entryList(QDir::Files, QDir::Name), QStringList{"kde4-calculator.desktop"});
        QCOMPARE(QDir(menuPath("Other")).entryList(QDir::Files, QDir::Name),
            (QStringList{"nocategory.desktop", "ours.desktop"}));

        const KDesktopFile category(menuPath("Development/.directory"));
        QCOMPARE(category.desktopGroup().readEntry("Type"), QStringLiteral("Directory"));
        QCOMPARE(category.readName(), QStringLiteral("Development"));
        QCOMPARE(category.readIcon(), QStringLiteral("applications-development"));
        QVERIFY(!category.readComment().isEmpty());
        QCOMPARE(sortOrder("Development"), (QStringList{"debugger.desktop", "editor.desktop"}));
        // By name "Other" would stand between "Games" and "Utilities"; as the collection of the
        // rest it comes last.
        QCOMPARE(sortOrder("."), (QStringList{"Development", "Games", "Utilities", "Other"}));

        // Applications lead to their installed files, and read as them.
        const QString editor = m_system + "/applications/editor.desktop";
        QCOMPARE(StartMenuUtils::installedDesktopFile(menuPath("Development/editor.desktop")), editor);
        // The id alone does not tell whether the dash was a slash, so the path has to come from
        // the link.
        QCOMPARE(StartMenuUtils::installedDesktopFile(menuPath("Utilities/kde4-calculator.desktop")),
            m_system + "/applications/kde4/calculator.desktop");
        QCOMPARE(KDesktopFile(menuPath("Development/editor.desktop")).readIcon(), QStringLiteral("editor"));

        // The top directory comes first and then its folders by name; the folders of the installed
        // files are not among them.
        QCOMPARE(StartMenuUtils::menuPathsToWatch(),
            (QStringList{
                menu.path(), menuPath("Development"), menuPath("Games"), menuPath("Other"), menuPath("Utilities")}));
    }

    void installedDesktopFileOfOtherPaths_data()
    {
        QTest::addColumn<QString>("path");
        // The rows name entries of the tree that withoutMenuFileBuildsMainCategories() built, so
        // this test has to run after it.
        QTest::newRow("category file") << menuPath("Development/.directory");
        QTest::newRow("menu directory") << StartMenuUtils::menuDir();
        // Lies in the menu directory but does not exist, so there is no link to follow and the
        // path comes back as given.
        QTest::newRow("missing entry") << menuPath("Development/gone.desktop");
        QTest::newRow("installed file") << m_system + "/applications/editor.desktop";
        // This is a link as well, but one outside the menu directory, so it must come back
        // unresolved.
        QTest::newRow("link elsewhere") << m_system + "/applications/dangling.desktop";
        // Would name an existing entry if it were taken relative to the menu directory, which must
        // not happen.
        QTest::newRow("relative") << "Development/editor.desktop";
        QTest::newRow("url") << "https://example.org/";
        QTest::newRow("empty") << QString();
    }

    // Only a link of the menu directory is followed; every other path is the file itself.
    void installedDesktopFileOfOtherPaths()
    {
        QFETCH(QString, path);
        QCOMPARE(StartMenuUtils::installedDesktopFile(path), path);
    }

    void updateSwapsTheWholeTree()
    {
        QSignalSpy started(Menu::instance(), &Menu::updateStarted);
        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        writeFile(m_system + "/applications/newgame.desktop", application("New Game", "Categories=Game;\n"));

        // A second request while the first runs is done once the first is.
        Menu::instance()->update();
        // Both calls come before the event loop runs again, so the first build cannot have been
        // reported as finished. The second request is remembered and gives one more run: started
        // is 1 here and 2 at the end.
        Menu::instance()->update();
        QCOMPARE(started.count(), 1);
        QVERIFY(Menu::instance()->isUpdating());
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(started.count(), 2);
        QVERIFY(QFileInfo::exists(menuPath("Games/newgame.desktop")));

        // Only the current tree is kept, once the earlier one is removed after the build.
        const QDir base(QFileInfo(StartMenuUtils::menuDir()).absolutePath());
        // Each build writes a new menu-* folder beside the menu directory, and the old one goes a
        // little after updateFinished, which is why this waits instead of checking once.
        QTRY_COMPARE(base.entryList({"menu-*"}, QDir::Dirs).size(), 1);
    }

    void followsInstalledApplications()
    {
        QTRY_VERIFY(!Menu::instance()->isUpdating());
        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        // Nobody asks for an update here: the menu has to notice the new file itself. No
        // application was in Office before, so the folder is new too.
        writeFile(m_user + "/applications/installed.desktop", application("Installed", "Categories=Office;\n"));
        // One write can raise several change notices, so more than one build is accepted.
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
        QTRY_VERIFY(!Menu::instance()->isUpdating());
        QVERIFY(QFileInfo::exists(menuPath("Office/installed.desktop")));
    }

    // A cache that cannot hold the menu directory leaves the Applications tab
    // empty: the reason goes to standard error, once while it lasts.
    void unbuildableMenuDirectorySaysSoOnce()
    {
        QTRY_VERIFY(!Menu::instance()->isUpdating());
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        // A plain file where a folder is needed makes the creation of any folder below it fail,
        // even for root, whom missing permissions would not stop.
        writeFile(m_root.filePath(QStringLiteral("plain-file")), "not a folder");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("plain-file/cache"))));
        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        StderrCapture stderrText;
        Menu::instance()->update();
        QTRY_COMPARE(finished.count(), 1);
        Menu::instance()->update();
        QTRY_COMPARE(finished.count(), 2);
        // Restored before the checks, because a failed check leaves the function at once and later
        // tests need the cache.
        qputenv("XDG_CACHE_HOME", cache);
        QCOMPARE(stderrText.text().count(QStringLiteral("Cannot write the menu directory")), 1);
        QVERIFY2(stderrText.text().contains(QStringLiteral("plain-file/cache/kivo-start-menu/menu")),
            qPrintable(stderrText.text()));
    }

    // A builder reads again what changed since its last build, and a desktop
    // file whose TryExec program was missing, once the program is there.
    void rebuildReadsWhatChanged()
    {
        QTemporaryDir dir;
        const QString apps = dir.filePath(QStringLiteral("applications"));
        const QString program = dir.filePath(QStringLiteral("bin/later"));
        writeFile(apps + "/alpha.desktop", application("Alpha", "Categories=Game;\n"));
        writeFile(apps + "/beta.desktop", application("Beta", "Categories=Game;\n"));
        writeFile(
            apps + "/later.desktop", application("Later", "Categories=Game;\nTryExec=" + program.toUtf8() + "\n"));
        // The same builder does both builds, since what it remembers of the files it has read is
        // what is tested here.
        MenuBuilder builder(dir.filePath(QStringLiteral("menu")));
        // Only the given folder is searched, so the applications shared by the other tests do not
        // get into the lists.
        QVERIFY(builder.build({apps}));
        const auto games = [&dir] {
            return KDesktopFile(dir.filePath(QStringLiteral("menu/Games/.directory")))
                .desktopGroup()
                .readEntry("SortOrder", QStringList());
        };
        // later.desktop was read as well, but is left out because its program does not exist.
        QCOMPARE(games(), (QStringList{"alpha.desktop", "beta.desktop"}));

        writeFile(apps + "/alpha.desktop", application("Zulu alpha", "Categories=Game;\n"));
        writeFile(program, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(builder.build({apps}));
        // Sorted by name and not by file: Beta, Later, Zulu alpha. The file later.desktop has not
        // changed since the first build, so its unchanged time must not keep it left out.
        QCOMPARE(games(), (QStringList{"beta.desktop", "later.desktop", "alpha.desktop"}));
    }

    void overlongIdSkipsOnlyItsApplication()
    {
        QTemporaryDir dir;
        const QString apps = dir.filePath(QStringLiteral("applications"));
        // Each part is a valid file name by itself, but joined to an id they have 150 + 1 + 150 +
        // 8 = 309 characters, more than the 255 bytes that Linux file systems commonly allow for
        // one name.
        const QString longPath = apps + QLatin1Char('/') + QString(150, QLatin1Char('d')) + QLatin1Char('/')
            + QString(150, QLatin1Char('f')) + QStringLiteral(".desktop");
        writeFile(longPath, application("Long", "Categories=Game;\n"));
        writeFile(apps + QStringLiteral("/chess.desktop"), application("Chess", "Categories=Game;\n"));
        StartMenuUtils::enableDebug(true);
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(QStringLiteral("too long for a file name.*") + QRegularExpression::escape(longPath)));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Menu directory written")));
        const QString target = dir.filePath(QStringLiteral("menu"));
        QVERIFY(MenuBuilder(target).build({apps}));
        StartMenuUtils::enableDebug(false);
        QCOMPARE(QDir(target + QStringLiteral("/Games")).entryList(QDir::Files), QStringList{"chess.desktop"});
    }

    // From here on the desktop's menu file decides.
    void followsTheXdgMenu()
    {
        writeFile(m_system + "/applications/builder.desktop", application("Builder", "Categories=Development;\n"));
        // KService drops a file with a byte-order mark, the menu does not.
        writeFile(m_system + "/applications/marked.desktop",
            "\xEF\xBB\xBF" + application("Marked", "Categories=Game;BoardGame;\n"));
        // The escaped spaces in the German comment show whether the text is copied as it stands:
        // parsed and written again, they could come out as plain spaces.
        writeFile(m_system + "/desktop-directories/kivo-games.directory",
            "[Desktop Entry]\nType=Directory\nName=Games\nName[de]=Spiele\nName[fr]=Jeux\nComment=Play\n"
            "Comment[de]=Spielen\\sund\\sgewinnen\nIcon=applications-games\n");
        // Covers an include by category and one by file name, an exclude within a category, a
        // nested menu, a menu with texts from a .directory file, and a menu that ends up empty.
        writeFile(m_systemConfig + "/menus/kf5-applications.menu",
            xdgMenu("<DefaultAppDirs/>"
                    "<DefaultDirectoryDirs/>"
                    "<Include><Filename>ours.desktop</Filename></Include>"
                    "<Layout><Menuname>Games</Menuname><Merge type='menus'/><Merge type='files'/></Layout>"
                    "<Menu>"
                    "<Name>Development</Name>"
                    "<Include><Category>Development</Category></Include>"
                    "<Exclude><Filename>debugger.desktop</Filename></Exclude>"
                    "<Layout><Filename>editor.desktop</Filename><Merge type='menus'/><Merge type='files'/></Layout>"
                    "<Menu>"
                    "<Name>Tools</Name>"
                    "<Include><Filename>kde4-calculator.desktop</Filename></Include>"
                    "</Menu>"
                    "</Menu>"
                    "<Menu>"
                    "<Name>Games</Name>"
                    "<Directory>kivo-games.directory</Directory>"
                    "<Include><Category>Game</Category></Include>"
                    "</Menu>"
                    "<Menu>"
                    "<Name>Empty</Name>"
                    "<Include><Category>Nothing</Category></Include>"
                    "</Menu>"));
        QCOMPARE(MenuBuilder::menuFile(), m_systemConfig + "/menus/kf5-applications.menu");
        rebuild();

        // Sub-menus are folders of their own, after their menu; menus without applications have none.
        QCOMPARE(folders(), (QStringList{"Development", "Development-Tools", "Games"}));
        // The layout names Games first and then merges the remaining menus. The application of the
        // top menu itself, ours.desktop, is a link beside the folders and not part of this order.
        QCOMPARE(sortOrder("."), (QStringList{"Games", "Development", "Development-Tools"}));
        // The layout's order; Include and Exclude.
        QCOMPARE(sortOrder("Development"), (QStringList{"editor.desktop", "builder.desktop"}));
        QCOMPARE(sortOrder("Development-Tools"), QStringList{"kde4-calculator.desktop"});
        // Beside the application of the same categories, in name order.
        QCOMPARE(sortOrder("Games"), (QStringList{"chess.desktop", "marked.desktop", "newgame.desktop"}));
        QCOMPARE(StartMenuUtils::installedDesktopFile(menuPath("Development-Tools/kde4-calculator.desktop")),
            m_system + "/applications/kde4/calculator.desktop");
        QCOMPARE(QDir(menuPath(".")).entryList(QDir::Files, QDir::Name), QStringList{"ours.desktop"});
        // Texts of the menu's ".directory" in every language, as they stand; else the menu's name.
        const QStringList games = directoryLines("Games");
        for (const QString line : {"Name=Games", "Name[de]=Spiele", "Name[fr]=Jeux",
                 "Comment[de]=Spielen\\sund\\sgewinnen", "Icon=applications-games", "Type=Directory"}) {
            QVERIFY2(games.contains(line), qPrintable(line));
        }
        QCOMPARE(KDesktopFile(menuPath("Development-Tools/.directory")).readName(), QStringLiteral("Tools"));
    }

    // Changed applications show without KService's database; the next full
    // build follows the menu's rules again.
    void placesChangesWithoutTheDatabase()
    {
        const QString apps = m_user + "/applications/";
        // The first four are written before the build and changed after it; qe.desktop comes only
        // afterwards, as the new application.
        const QStringList added{"qa.desktop", "qb.desktop", "qc.desktop", "qd.desktop", "qe.desktop"};
        for (const QString &name : added.mid(0, 4)) {
            writeFile(apps + name, application(name.left(2).toUtf8(), "Categories=Game;\n"));
        }
        QTemporaryDir dir;
        const QString menu = dir.filePath(QStringLiteral("menu"));
        MenuBuilder builder(menu);
        // Nothing has been built at this place yet, so there is no layout into which changes could
        // be put.
        QVERIFY(!builder.canPlaceChanges());
        QVERIFY(buildAside(builder));
        const auto order = [&menu](const QString &folder) {
            return KDesktopFile(menu + "/" + folder + "/.directory")
                .desktopGroup()
                .readEntry("SortOrder", QStringList());
        };
        QCOMPARE(order("Games"),
            (QStringList{"chess.desktop", "marked.desktop", "newgame.desktop", "qa.desktop", "qb.desktop", "qc.desktop",
                "qd.desktop"}));
        QCOMPARE(order("Development"), (QStringList{"editor.desktop", "builder.desktop"}));

        writeFile(apps + "qe.desktop", application("Qe", "Categories=Game;\n")); // new
        writeFile(apps + "qa.desktop", application("Qa", "Categories=Development;\n")); // other categories
        writeFile(apps + "qb.desktop", application("Aqb", "Categories=Game;\n")); // renamed
        writeFile(apps + "qc.desktop", application("Qc", "Categories=Game;\nNoDisplay=true\n")); // hidden
        QVERIFY(QFile::remove(apps + "qd.desktop"));
        // Left out by the menu's rules, and changed since.
        writeFile(m_system + "/applications/debugger.desktop", application("Debugger", "Categories=Development;\n"));
        QVERIFY(builder.canPlaceChanges());
        QVERIFY(builder.placeChanges());
        // Unchanged categories keep the place, whatever the name; the rest beside the same categories, in name order.
        QCOMPARE(order("Games"),
            (QStringList{"chess.desktop", "marked.desktop", "newgame.desktop", "qb.desktop", "qe.desktop"}));
        // debugger.desktop appears although the menu file excludes it: the quick placing goes by
        // categories, and the exclusion takes effect again with the full build below.
        QCOMPARE(
            order("Development"), (QStringList{"debugger.desktop", "editor.desktop", "builder.desktop", "qa.desktop"}));
        QCOMPARE(QFileInfo(menu + "/Games/qe.desktop").symLinkTarget(), apps + "qe.desktop");
        QVERIFY(!QFileInfo::exists(menu + "/Games/qd.desktop"));

        QVERIFY(buildAside(builder));
        // The full build sorts by the new name: Aqb moves to the front, while the quick placing
        // had left it where it was.
        QCOMPARE(order("Games"),
            (QStringList{"qb.desktop", "chess.desktop", "marked.desktop", "newgame.desktop", "qe.desktop"}));
        QCOMPARE(order("Development"), (QStringList{"editor.desktop", "builder.desktop", "qa.desktop"}));

        // The later tests compare exact lists and must not find these files. qd.desktop is gone
        // already, for which remove() merely returns false.
        for (const QString &name : added) {
            QFile::remove(apps + name);
        }
    }

    // The layout of the last build is read from the tree in use, by any
    // builder; without a readable one the changes wait for the next build.
    void placesChangesFromTheStoredLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("stored") << "";
        QTest::newRow("missing") << "missing";
        QTest::newRow("of other bytes") << "garbage";
    }

    void placesChangesFromTheStoredLayout()
    {
        QFETCH(QString, layout);
        QTemporaryDir dir;
        const QString menu = dir.filePath(QStringLiteral("menu"));
        MenuBuilder lastBuild(menu);
        QVERIFY(buildAside(lastBuild));
        // The reference for what follows: where the changes cannot be placed, the tree has to stay
        // exactly like this.
        const QStringList built = treeAt(menu);
        if (layout == "missing") {
            QVERIFY(QFile::remove(menu + "/.layout"));
        } else if (layout == "garbage") {
            writeFile(menu + "/.layout", QByteArray(4096, '\x7f'));
        }
        const QString added = m_user + "/applications/abacus.desktop";
        writeFile(added, application("Abacus", "Categories=Utility;\n"));

        // A second builder, which knows nothing of the first one's build and depends on the stored
        // .layout file.
        MenuBuilder builder(menu);
        // Only the presence of the layout is asked for here. Unusable contents show when
        // placeChanges() reads them, so the row with other bytes gives true here and false below.
        QCOMPARE(builder.canPlaceChanges(), layout != "missing");
        QString error;
        const bool placed = builder.placeChanges(&error);
        QCOMPARE(placed, layout.isEmpty());
        QCOMPARE(error.isEmpty(), layout.isEmpty());
        QStringList expected = built;
        // Two lines differ after a successful placing: the folder's SortOrder, in which Abacus
        // sorts before Calculator, and the new link. Sorting then brings the list back into the
        // order of treeAt().
        if (layout.isEmpty()) {
            // Beside the calculator, of the same categories.
            expected.replaceInStrings("Development-Tools/.directory kde4-calculator.desktop",
                "Development-Tools/.directory abacus.desktop,kde4-calculator.desktop");
            expected << "Development-Tools/abacus.desktop " + added;
            expected.sort();
        }
        QCOMPARE(treeAt(menu), expected);

        // A build writes the layout anew.
        QVERIFY(buildAside(builder, true));
        QFile::remove(added);
        QVERIFY(builder.canPlaceChanges());
        QVERIFY(builder.placeChanges());
        // The full build had left Abacus out again, as no menu includes it; with its file gone
        // too, the tree must equal the first one.
        QCOMPARE(treeAt(menu), built);
    }

    // The first build of a session writes the last session's tree again
    // while kbuildsycoca5 runs, and takes it only when the walk over the new
    // database gives the same tree.
    void firstBuildChecksTheLastSessionsTree_data()
    {
        QTest::addColumn<QString>("change");
        // Whether the tree written while kbuildsycoca5 runs is kept after the check. The debug
        // message tells the two ways apart, since the resulting tree has to be right in both.
        QTest::addColumn<bool>("guessed");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("new application") << "new application" << false;
        QTest::newRow("menu file") << "menu file" << false;
        QTest::newRow("layout of other bytes") << "garbage" << false;
        QTest::newRow("layout cut short") << "truncated" << false;
    }

    void firstBuildChecksTheLastSessionsTree()
    {
        QFETCH(QString, change);
        QFETCH(bool, guessed);
        QTemporaryDir dir;
        const QString menu = dir.filePath(QStringLiteral("menu"));
        // Plays the last session: its tree and the .layout file in it are what the builder further
        // down finds.
        MenuBuilder lastSession(menu);
        QVERIFY(buildAside(lastSession));
        QStringList expected = treeAt(menu);
        const QString layout = menu + "/.layout";
        // The rows with a damaged layout are made from the bytes of this file, so an empty one
        // would prove nothing.
        QVERIFY(QFileInfo(layout).size() > 0);

        const QString userMenu = m_userConfig + "/menus/kf5-applications.menu";
        const QString added = m_user + "/applications/abacus.desktop";
        if (change == "new application") {
            // A guess puts it beside the calculator, of the same categories; the menu's rules leave it out.
            writeFile(added, application("Abacus", "Categories=Utility;\n"));
        } else if (change == "menu file") {
            writeFile(userMenu,
                xdgMenu("<MergeFile type='parent'/>"
                        "<Menu><Name>Mine</Name><Include><Filename>nocategory.desktop</Filename></Include></Menu>"));
            expected << "Mine/.directory nocategory.desktop"
                     << "Mine/nocategory.desktop " + m_system + "/applications/nocategory.desktop";
            // Only the line of the top folder starts with ".directory":
            // "Games,Development,Development-Tools" becomes
            // "Games,Development,Development-Tools,Mine". The lines of the other folders start
            // with their names and do not match.
            expected.replaceInStrings(QRegularExpression("^\\.directory (.*)$"), ".directory \\1,Mine");
            expected.sort();
        } else if (!change.isEmpty()) {
            QFile file(layout);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            QVERIFY(file.resize(0));
            // The first variant keeps the length and changes the contents, the second keeps a
            // correct beginning and lacks the rest, so neither a check of the size nor one of the
            // first bytes alone would find both.
            file.write(change == "garbage" ? QByteArray(bytes.size(), '\x7f') : bytes.left(bytes.size() / 2));
        }

        StartMenuUtils::enableDebug(true);
        // The second pattern allows no opening parenthesis up to the end, so a message with such a
        // note added does not match and the row fails.
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(guessed ? "Menu directory written .*as written beside kbuildsycoca5"
                                       : "Menu directory written from [^(]*$"));
        MenuBuilder builder(menu);
        const bool built = buildAside(builder, true);
        StartMenuUtils::enableDebug(false);
        // Both files go before the first check: a failed one would leave them behind, and the
        // user's menu file would change the results of later tests.
        QFile::remove(userMenu);
        QFile::remove(added);
        QVERIFY(built);
        QCOMPARE(treeAt(menu), expected);
        // A guess not taken goes with the earlier trees.
        QCOMPARE(QDir(dir.path()).entryList({"menu-*"}, QDir::Dirs).size(), 1);
    }

    // Links of the tree in use are linked again only where they point to the same file.
    void rebuildLinksToTheInstalledFile()
    {
        QTemporaryDir dir;
        const QString menu = dir.filePath(QStringLiteral("menu"));
        MenuBuilder builder(menu);
        QVERIFY(buildAside(builder));
        QCOMPARE(
            QFileInfo(menu + "/Development/editor.desktop").symLinkTarget(), m_system + "/applications/editor.desktop");
        // The same file name in the folder that takes precedence: the entry in the menu keeps its
        // name and place, and only the link's target has to change.
        const QString own = m_user + "/applications/editor.desktop";
        writeFile(own, application("Editor", "Categories=Qt;Development;TextEditor;\n"));
        QVERIFY(buildAside(builder, true));
        // The checks below read the link itself, which still names its target after the file is
        // gone.
        QFile::remove(own);
        QCOMPARE(QFileInfo(menu + "/Development/editor.desktop").symLinkTarget(), own);
        QCOMPARE(QFileInfo(menu + "/Development/builder.desktop").symLinkTarget(),
            m_system + "/applications/builder.desktop");
    }

    // A kbuildsycoca5 that fails is told in the debug output; the build goes
    // on over the database there is.
    void failedDatabaseRebuildIsTold()
    {
        const QString bin = m_root.filePath(QStringLiteral("failing-bin"));
        // The exit code and the text on standard error both have to turn up in the debug message
        // expected below.
        writeFile(bin + "/kbuildsycoca5", "#!/bin/sh\necho 'cannot write the cache' >&2\nexit 3\n");
        QVERIFY(QFile::setPermissions(bin + "/kbuildsycoca5", QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        StartMenuUtils::enableDebug(true);
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(QStringLiteral("kbuildsycoca5 did not rebuild KService's database: exit code 3 "
                                              "cannot write the cache")));
        QTemporaryDir dir;
        MenuBuilder builder(dir.filePath(QStringLiteral("menu")));
        const bool built = buildAside(builder, true);
        StartMenuUtils::enableDebug(false);
        qputenv("PATH", path);
        QVERIFY(built);
        // chess.desktop is known from the database of earlier builds, which the failed run has
        // left in place.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("menu/Games/chess.desktop"))).isSymLink());
    }

    void followsTheUsersEdits()
    {
        waitPastDatabase();
        // A menu of the same name as a merged one adds to it, so the Exclude takes chess.desktop
        // out of the system's Games menu and keeps the rest of it.
        writeFile(m_userConfig + "/menus/kf5-applications.menu",
            xdgMenu("<MergeFile type='parent'/>"
                    "<Menu>"
                    "<Name>Games</Name>"
                    "<Exclude><Filename>chess.desktop</Filename></Exclude>"
                    "</Menu>"
                    "<Menu>"
                    "<Name>Mine</Name>"
                    "<Include><Filename>nocategory.desktop</Filename></Include>"
                    "</Menu>"));
        QCOMPARE(MenuBuilder::menuFile(), m_userConfig + "/menus/kf5-applications.menu");
        rebuild();
        // Without one of the same categories, in the menu named after its main category.
        QCOMPARE(sortOrder("Games"), (QStringList{"marked.desktop", "newgame.desktop"}));
        // This application has no categories, so only a rule with its file name can bring it into
        // a menu; the system's menu file has none for it.
        QCOMPARE(sortOrder("Mine"), QStringList{"nocategory.desktop"});
    }

    void followsTheMenuPrefix()
    {
        waitPastDatabase();
        writeFile(m_systemConfig + "/menus/kivo-kf5-applications.menu",
            xdgMenu("<DefaultAppDirs/>"
                    "<Menu>"
                    "<Name>Board</Name>"
                    "<Include><Category>BoardGame</Category></Include>"
                    "</Menu>"));
        qputenv("XDG_MENU_PREFIX", "kivo-");
        // The prefix goes straight before the name. The prefixed file wins although it lies in the
        // system's folder, while the user's folder holds one without the prefix.
        QCOMPARE(MenuBuilder::menuFile(), m_systemConfig + "/menus/kivo-kf5-applications.menu");
        rebuild();
        // The prefixed file merges no other, so the menus of the earlier tests are gone.
        QCOMPARE(folders(), QStringList{"Board"});
        QCOMPARE(sortOrder("Board"), (QStringList{"chess.desktop", "marked.desktop"}));
        // The tests that follow look for applications in Games again, which only the files without
        // the prefix provide.
        qunsetenv("XDG_MENU_PREFIX");
    }

    // A menu editor saves and rebuilds KService's database, which the menu follows.
    void followsTheDatabase()
    {
        QTRY_VERIFY(!Menu::instance()->isUpdating());
        waitPastDatabase();
        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        // Forces a complete rebuild, so the database is written anew even though no application
        // has changed.
        QCOMPARE(QProcess::execute("kbuildsycoca5", {"--noincremental"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
    }

    // The menu rebuilds KService's database itself after a change of the XDG
    // menu's applications: one in the same second as the last database is
    // not missed.
    void followsAChangeRightAfterABuild()
    {
        rebuild();
        // Written without the wait for a later second that the tests before this one need, so its
        // time may equal that of the database just built.
        writeFile(m_user + "/applications/quick.desktop", application("Quick", "Categories=Game;\n"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(menuPath("Games/quick.desktop")), 10000);
    }

    // A new application shows while kbuildsycoca5 still runs.
    void showsANewApplicationBeforeTheDatabase()
    {
        rebuild();
        // The wrapped kbuildsycoca5 waits as long as this file exists, which lets the test hold
        // back the new database until it has looked at the menu.
        const QString gate = m_root.filePath(QStringLiteral("gate"));
        writeFile(gate, QByteArray());
        const QByteArray path = qgetenv("PATH");
        QVERIFY(wrapDatabaseRebuild(
            QStringLiteral("bin"), "while [ -e '" + QFile::encodeName(gate) + "' ]; do sleep 0.05; done"));

        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        writeFile(m_user + "/applications/early.desktop", application("Early", "Categories=Game;\n"));
        // This first updateFinished can only come from the quick placing, because the database
        // rebuild is still held at the gate.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
        QVERIFY(QFileInfo::exists(menuPath("Games/early.desktop")));
        QVERIFY(Menu::instance()->isUpdating()); // the build over the new database is to come
        QFile::remove(gate);
        QTRY_VERIFY_WITH_TIMEOUT(!Menu::instance()->isUpdating(), 20000);
        qputenv("PATH", path);
        // One for the quick placing and at least one for the build over the new database.
        QVERIFY(finished.count() >= 2);
        QVERIFY(QFileInfo::exists(menuPath("Games/early.desktop")));
    }

    // The wait ends when the new database is in place, not when the program
    // ends: here it stays until the gate goes, its output still open.
    void databaseRebuildEndsWithTheNewDatabase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!Menu::instance()->isUpdating(), 20000);
        const QString gate = m_root.filePath(QStringLiteral("lingering-gate"));
        writeFile(gate, QByteArray());
        const QString bin = m_root.filePath(QStringLiteral("lingering-bin"));
        // Written by hand because wrapDatabaseRebuild() runs its extra command before the real
        // program, while here the script has to stay after the program has done its work.
        writeFile(bin + "/kbuildsycoca5",
            "#!/bin/sh\n'" + QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("kbuildsycoca5")))
                + "' \"$@\"\nwhile [ -e '" + QFile::encodeName(gate) + "' ]; do sleep 0.05; done\n");
        QVERIFY(QFile::setPermissions(bin + "/kbuildsycoca5", QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        // A new database that replaces the old file has another inode number, which tells them
        // apart even within one second. 0 stands for no file.
        const auto inode = [] {
            struct stat status;
            return ::stat(QFile::encodeName(KSycoca::absoluteFilePath()).constData(), &status) == 0 ? status.st_ino
                                                                                                    : ino_t(0);
        };
        const ino_t before = inode();
        QElapsedTimer waited;
        waited.start();
        MenuBuilder::rebuildDatabase();
        qputenv("PATH", path);
        // Not the give-up after a minute, which kills the program.
        QVERIFY2(waited.elapsed() < 30000, "kbuildsycoca5 was waited for until the time-out");
        // With the gate still there the script cannot have ended, so rebuildDatabase() returned
        // before the program did.
        QVERIFY(QFileInfo::exists(gate));
        QVERIFY(inode() != 0 && inode() != before);
        // Lets the script leave its loop, in which it would otherwise go on after the test.
        QFile::remove(gate);
        QTRY_VERIFY_WITH_TIMEOUT(!Menu::instance()->isUpdating(), 20000);
    }

    // kbuildsycoca5 reads the folders as they are when it starts: a change
    // during its run, older than the database it writes, may be missing from
    // it. KService would find it and rebuild the database inside the menu.
    void changeDuringTheDatabaseRebuildIsStale()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!Menu::instance()->isUpdating(), 20000);
        const QString during = m_user + QStringLiteral("/applications/during.desktop");
        const QByteArray path = qgetenv("PATH");
        // The file appears after the rebuild has begun but before the real program writes the
        // database. It is therefore older than the database, and a comparison with the database's
        // own time would miss it.
        QVERIFY(wrapDatabaseRebuild(QStringLiteral("touching-bin"), "touch '" + QFile::encodeName(during) + "'"));
        MenuBuilder::rebuildDatabase();
        // The second rebuild below runs the real program directly, so nothing changes during it
        // and the database is current afterwards.
        qputenv("PATH", path);
        QVERIFY(QFileInfo::exists(during));
        QVERIFY(MenuBuilder::databaseIsStale());
        MenuBuilder::rebuildDatabase();
        QVERIFY(!MenuBuilder::databaseIsStale());
        QFile::remove(during);
        QTRY_VERIFY_WITH_TIMEOUT(!Menu::instance()->isUpdating(), 20000);
    }
};

QTEST_GUILESS_MAIN(MenuBuilderTest)
#include "menubuildertest.moc"
