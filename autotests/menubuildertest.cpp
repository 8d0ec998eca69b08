// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubuilder.h"
#include "menu.h"
#include "startmenuutils.h"
#include "stderrcapture.h"

#include <KConfigGroup>
#include <KDesktopFile>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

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
    QString m_system;
    QString m_user;

    QString menuPath(const QString &relative) const { return StartMenuUtils::menuDir() + QLatin1Char('/') + relative; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_system = m_root.filePath(QStringLiteral("system"));
        m_user = m_root.filePath(QStringLiteral("user"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_system));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_user));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("cache"))));

        const QString apps = m_system + QStringLiteral("/applications/");
        writeFile(
            apps + "editor.desktop", application("Editor", "Categories=Qt;Development;TextEditor;\nIcon=editor\n"));
        writeFile(apps + "debugger.desktop", application("Debugger", "Categories=Development;\n"));
        writeFile(apps + "chess.desktop", application("Chess", "Categories=Game;BoardGame;\n"));
        writeFile(apps + "kde4/calculator.desktop", application("Calculator", "Categories=Utility;\n"));
        writeFile(apps + "nocategory.desktop", application("Gadget"));
        writeFile(apps + "ours.desktop", application("Ours", "OnlyShowIn=Kivo;\n"));
        writeFile(apps + "overridden.desktop", application("Overridden", "Categories=Office;\n"));
        // Present but not listed.
        writeFile(apps + "nodisplay.desktop", application("Invisible", "NoDisplay=true\n"));
        writeFile(apps + "elsewhere.desktop", application("Elsewhere", "OnlyShowIn=GNOME;\n"));
        writeFile(apps + "notHere.desktop", application("NotHere", "NotShowIn=Kivo;\n"));
        writeFile(apps + "missingprogram.desktop", application("Missing", "TryExec=/nonexistent/program\n"));
        writeFile(apps + "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
        // Broken.
        writeFile(apps + "nogroup.desktop", "Type=Application\nName=Nothing\nExec=nothing\n");
        writeFile(apps + "truncated.desktop", "[Desktop Ent");
        writeFile(apps + "latin1.desktop", application("Caf\xe9"));
        writeFile(apps + "noexec.desktop", "[Desktop Entry]\nType=Application\nName=NoExec\n");
        QVERIFY(QFile::link(apps + "gone-target.desktop", apps + "dangling.desktop"));
        // The user's folder hides one application and overrides none else.
        writeFile(m_user + "/applications/overridden.desktop", application("Overridden", "Hidden=true\n"));
    }

    void buildsCategoryTree()
    {
        StartMenuUtils::enableDebug(true);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Cannot read desktop file.*dangling")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("not UTF-8.*latin1")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no Desktop Entry group.*nogroup")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no Desktop Entry group.*truncated")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no application.*link")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("invalid desktop file.*noexec")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Menu directory written")));
        QVERIFY(MenuBuilder(StartMenuUtils::menuDir()).build(MenuBuilder::applicationDirs()));
        StartMenuUtils::enableDebug(false);

        const QDir menu(StartMenuUtils::menuDir());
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
        QCOMPARE(category.desktopGroup().readEntry("SortOrder", QStringList()),
            (QStringList{"debugger.desktop", "editor.desktop"}));

        const KDesktopFile root(menuPath(".directory"));
        QCOMPARE(root.desktopGroup().readEntry("SortOrder", QStringList()),
            (QStringList{"Development", "Games", "Utilities", "Other"}));

        // Applications lead to their installed files, and read as them.
        const QString editor = m_system + "/applications/editor.desktop";
        QCOMPARE(StartMenuUtils::installedDesktopFile(menuPath("Development/editor.desktop")), editor);
        QCOMPARE(StartMenuUtils::installedDesktopFile(menuPath("Utilities/kde4-calculator.desktop")),
            m_system + "/applications/kde4/calculator.desktop");
        QCOMPARE(KDesktopFile(menuPath("Development/editor.desktop")).readIcon(), QStringLiteral("editor"));

        QCOMPARE(StartMenuUtils::menuPathsToWatch(),
            (QStringList{
                menu.path(), menuPath("Development"), menuPath("Games"), menuPath("Other"), menuPath("Utilities")}));
    }

    void installedDesktopFileOfOtherPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("category file") << menuPath("Development/.directory");
        QTest::newRow("menu directory") << StartMenuUtils::menuDir();
        QTest::newRow("missing entry") << menuPath("Development/gone.desktop");
        QTest::newRow("installed file") << m_system + "/applications/editor.desktop";
        QTest::newRow("link elsewhere") << m_system + "/applications/dangling.desktop";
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
        Menu::instance()->update();
        QCOMPARE(started.count(), 1);
        QVERIFY(Menu::instance()->isUpdating());
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(started.count(), 2);
        QVERIFY(QFileInfo::exists(menuPath("Games/newgame.desktop")));

        // Only the current tree is kept.
        const QDir base(QFileInfo(StartMenuUtils::menuDir()).absolutePath());
        QCOMPARE(base.entryList({"menu-*"}, QDir::Dirs).size(), 1);
    }

    void followsInstalledApplications()
    {
        QTRY_VERIFY(!Menu::instance()->isUpdating());
        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        writeFile(m_user + "/applications/installed.desktop", application("Installed", "Categories=Office;\n"));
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
        writeFile(m_root.filePath(QStringLiteral("plain-file")), "not a folder");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("plain-file/cache"))));
        QSignalSpy finished(Menu::instance(), &Menu::updateFinished);
        StderrCapture stderrText;
        Menu::instance()->update();
        QTRY_COMPARE(finished.count(), 1);
        Menu::instance()->update();
        QTRY_COMPARE(finished.count(), 2);
        qputenv("XDG_CACHE_HOME", cache);
        QCOMPARE(stderrText.text().count(QStringLiteral("Cannot write the menu directory")), 1);
        QVERIFY2(stderrText.text().contains(QStringLiteral("plain-file/cache/kivo-start-menu/menu")),
            qPrintable(stderrText.text()));
    }

    void overlongIdSkipsOnlyItsApplication()
    {
        QTemporaryDir dir;
        const QString apps = dir.filePath(QStringLiteral("applications"));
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

    void emptySystemGivesEmptyMenu()
    {
        QTemporaryDir empty;
        const QString target = empty.filePath(QStringLiteral("menu"));
        QVERIFY(MenuBuilder(target).build({empty.filePath(QStringLiteral("none"))}));
        QCOMPARE(QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/.directory")));
    }
};

QTEST_GUILESS_MAIN(MenuBuilderTest)
#include "menubuildertest.moc"
