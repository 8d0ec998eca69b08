// SPDX-License-Identifier: GPL-3.0-or-later
// The Favorites, Computer, Shutdown and Sessions tabs in the running menu, on
// a virtual X server: rows are clicked with xdotool, and the programs they
// start are recording stand-ins.

#include "menuprocess.h"
#include "recordingstandins.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString Fixture = QStringLiteral(KIVO_E2E_FIXTURE);

} // namespace

class TabActionsTest : public QObject
{
    Q_OBJECT

private:
    QString m_window;
    QProcess m_menu;
    RecordingStandIns m_standIns;
    QTemporaryDir m_updateState;

    QString favorites() const { return QDir::homePath() + "/.kivo/favorites/"; }
    QString places() const { return QDir::homePath() + "/.kivo/places/"; }

    void showMenu()
    {
        if (m_menu.state() == QProcess::NotRunning) {
            m_menu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_menu.start(Menu, QStringList());
            QVERIFY(m_menu.waitForStarted());
        } else {
            run(Menu, {}); // no option: show
        }
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        m_window = visibleWindows().first();
        // The content is created after the window shows; it is there once a row offers its context menu.
        QVERIFY(clickUntil(m_window, {ApplicationsFirstRow}, 3, [] { return visibleWindows().size() == 2; }));
        key("Escape");
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
    }

    void key(const QString &name) { run(QStringLiteral("xdotool"), {"key", name}); }

    // Clicks through the pages to a row that runs its item: the menu hides. Each page is at rest
    // before the next click, or the click could run a row of the page sliding out.
    void activate(const QList<QPoint> &path)
    {
        for (int step = 0; step + 1 < path.size(); ++step) {
            QVERIFY(clickAndSettle(m_window, path.at(step)));
        }
        QVERIFY(clickUntil(m_window, {path.last()}, 1, [] { return visibleWindows().isEmpty(); }));
    }

    void expectStarted(const QString &program, const QStringList &arguments)
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_standIns.wasStarted(program), Timeout);
        QCOMPARE(m_standIns.arguments(program), arguments);
        m_standIns.forget(program);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The applications of the fixture, in a flat list by name.
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/";
        for (const QString &name : QDir(Fixture).entryList({"*.desktop"}, QDir::Files)) {
            writeTestFile(applications + name, readTestFile(Fixture + "/" + name));
        }
        writeTestFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/kivo-start-menurc", "[General]\nAppsMode=names\n");
        // No system update, and a system bus without a login manager.
        qputenv("KIVO_UPDATE_STATE_DIR", QFile::encodeName(m_updateState.path()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        for (const char *program : {"kivo-open", "kivo-wmfunc", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }
    }

    void cleanupTestCase() { quit(Menu, m_menu); }

    void favoriteAddedFromTheApplicationsTab()
    {
        showMenu();
        // "Add to:" > "Favorites" in the first application's context menu.
        click(m_window, ApplicationsFirstRow, 3);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, Timeout);
        key("Down");
        key("Right");
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 3, Timeout);
        key("Return");
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);

        // The newest favorite is the one just added, a copy of an application of the menu.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(favorites()).isEmpty(), Timeout);
        QFileInfoList added = QDir(favorites()).entryInfoList(QDir::Files);
        std::sort(added.begin(), added.end(),
            [](const QFileInfo &a, const QFileInfo &b) { return a.birthTime() > b.birthTime(); });
        const QString favorite = added.first().filePath();
        const QString name = added.first().fileName();
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/" + name)
            || QFile::exists("/usr/share/applications/" + name));

        // In the same session the Favorites tab lists it on top, and runs it.
        activate({FavoritesTab, FirstRow});
        expectStarted("kivo-open", {"-e", favorite});
    }

    void computerTabOpensAPlace()
    {
        showMenu();
        activate({ComputerTab, SecondRow});
        expectStarted("kivo-open", {"-e", places() + "Desktop.desktop"});
    }

    void shutdownTabRunsAPowerAction()
    {
        showMenu();
        activate({ShutdownTab, ShutDownRow});
        expectStarted("kivo-wmfunc", {"KIVOWM_SHUTDOWN"});
    }

    void sessionsTabRunsASessionAction()
    {
        showMenu();
        // Log out, Lock session, ...
        activate({ShutdownTab, GoToSessionsRow, SecondRow});
        expectStarted("kivo-wmfunc", {"KIVOWM_LOCK"});
    }
};

QTEST_GUILESS_MAIN(TabActionsTest)
#include "tabactionstest.moc"
