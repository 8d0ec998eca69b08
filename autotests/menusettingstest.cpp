// SPDX-License-Identifier: GPL-3.0-or-later
#include "menusettings.h"
#include "startmenuutils.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// The folder may not exist on a first run, so it is created first. If the file cannot be opened,
// QVERIFY leaves this helper only, and the calling test goes on with the failure recorded.
void writeSettings(const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(MenuSettings::filePath()).absolutePath());
    // Replace the file as editors do: a new file under the old name.
    QFile::remove(MenuSettings::filePath());
    QFile file(MenuSettings::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// At file level because a Qt message handler is a plain function and cannot carry state of its
// own.
int s_loads = 0;

// A load names the tab it ignores.
void countLoads(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Counts a load only if debug output is on and the settings file names an unknown tab; other
    // loads pass unseen.
    if (message.contains(QLatin1String("Ignoring tab"))) {
        ++s_loads;
    }
}

} // namespace

// Writes settings files and checks what MenuSettings makes of them, at load() and when the file
// changes later. Each slot and each data row starts without a file, as init() removes it.
class MenuSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Moves the standard folders to test locations, so that init() does not delete the user's own
    // settings. It must come before the first filePath().
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { QFile::remove(MenuSettings::filePath()); }

    void firstStartDefaults()
    {
        MenuSettings settings;
        settings.load();
        QCOMPARE(settings.tabs(), (QStringList{"apps", "favorites", "computer", "recent", "params", "leave"}));
        QCOMPARE(settings.defaultTab(), QStringLiteral("apps"));
        QCOMPARE(settings.appsMode(), QStringLiteral("tree"));
        QVERIFY(settings.showTooltips());
        QVERIFY(settings.enableAnimation());
        QVERIFY(!settings.enableSortAppsAlphabatically());
        QVERIFY(!settings.enableSortCategoriesAlphabatically());
    }

    void readsTheFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("defaultTab");
        QTest::addColumn<QString>("appsMode");

        QTest::newRow("values") << QByteArray("[General]\nTabs=favorites,apps\nDefaultTab=favorites\nAppsMode=names\n")
                                << QStringList{"favorites", "apps"} << "favorites"
                                << "names";
        // "games" is unknown and the second "apps" a repeat, so of four entries two remain, in the
        // order of the file.
        QTest::newRow("unknown tab and duplicates dropped")
            << QByteArray("[General]\nTabs=apps,games,apps,leave\nDefaultTab=leave\nAppsMode=cats\n")
            << QStringList{"apps", "leave"} << "leave"
            << "cats";
        // "apps" is a valid tab but not among those shown, so the start falls to "recent", the
        // first in the list.
        QTest::newRow("start tab not shown: first shown one")
            << QByteArray("[General]\nTabs=recent,computer\nDefaultTab=apps\n") << QStringList{"recent", "computer"}
            << "recent"
            << "tree";
        QTest::newRow("unknown view mode")
            << QByteArray("[General]\nAppsMode=spiral\n") << MenuSettings::allTabs() << "apps"
            << "tree";
        // Nothing here can be read as a setting, so the result is the same as without a file.
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a [config\n=\n") << MenuSettings::allTabs() << "apps"
                                 << "tree";
    }

    void readsTheFile()
    {
        QFETCH(QByteArray, contents);
        writeSettings(contents);
        MenuSettings settings;
        settings.load();
        QTEST(settings.tabs(), "tabs");
        QTEST(settings.defaultTab(), "defaultTab");
        QTEST(settings.appsMode(), "appsMode");
    }

    void followsTheFile()
    {
        MenuSettings settings;
        settings.setAutoRefresh(true);
        settings.load();
        // The spies start after load(), so that only changes made by the rewritten file are
        // counted.
        QSignalSpy tabs(&settings, &MenuSettings::tabsChanged);
        QSignalSpy tooltips(&settings, &MenuSettings::showTooltipsChanged);
        QSignalSpy mode(&settings, &MenuSettings::appsModeChanged);

        writeSettings("[General]\nShowTooltips=false\n");
        QTRY_VERIFY(!settings.showTooltips());
        QCOMPARE(tooltips.count(), 1);
        // Tabs were loaded again with the same value, which must not give a signal.
        QCOMPARE(tabs.count(), 0);

        // Replaced once more: still watched.
        writeSettings("[General]\nShowTooltips=false\nAppsMode=cats\nSortAppsAlphabetically=true\n");
        QTRY_COMPARE(settings.appsMode(), QStringLiteral("cats"));
        QVERIFY(settings.enableSortAppsAlphabatically());
        // Still 1, as ShowTooltips is repeated unchanged; only the view mode differs.
        QCOMPARE(tooltips.count(), 1);
        QCOMPARE(mode.count(), 1);
    }

    // Other programs' files beside it are none of its business.
    void followsOnlyItsOwnFile()
    {
        // The unknown tab makes each load print the message that countLoads() looks for.
        writeSettings("[General]\nTabs=apps,nonsense\n");
        MenuSettings settings;
        settings.setAutoRefresh(true);
        settings.load();
        StartMenuUtils::enableDebug(true);
        s_loads = 0;
        const QtMessageHandler previous = qInstallMessageHandler(countLoads);

        const QString dir = QFileInfo(MenuSettings::filePath()).absolutePath();
        // A second watcher on the same folder tells when the change has been reported. Without it,
        // a count of zero might only mean that the check came too early.
        QFileSystemWatcher folder({dir});
        QSignalSpy changed(&folder, &QFileSystemWatcher::directoryChanged);
        QFile other(dir + "/otherrc");
        if (other.remove()) { // left by an earlier run
            // Removing the file changes the folder too; that notice has to be used up before the
            // one for the new file is awaited.
            QTRY_VERIFY(!changed.isEmpty());
            changed.clear();
        }
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[General]\n");
        other.close();
        QTRY_VERIFY(!changed.isEmpty());
        // Lets MenuSettings handle events still pending before the count is taken.
        QCoreApplication::processEvents();
        QCOMPARE(s_loads, 0);

        // Cross-check: the own file, again with the unknown tab, must raise the count, which shows
        // that the zero above was not due to a broken counter.
        writeSettings("[General]\nTabs=apps,nonsense\nShowTooltips=false\n");
        QTRY_VERIFY(!settings.showTooltips());
        QVERIFY(s_loads > 0);
        qInstallMessageHandler(previous);
        StartMenuUtils::enableDebug(false);
    }
};

QTEST_GUILESS_MAIN(MenuSettingsTest)
#include "menusettingstest.moc"
