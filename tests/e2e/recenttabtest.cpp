// SPDX-License-Identifier: GPL-3.0-or-later
// The Recent tab in the running menu, on a virtual X server with the real
// activity manager: what the user starts from the menu, and what another
// program reports while the window is open, shows on top. The programs the
// menu starts are recording stand-ins.
//
// The activity manager drops files under /tmp and in hidden folders: the
// test's home lies elsewhere (TMPDIR), and the applications are installed in
// a plain folder of it.

#include "menuprocess.h"
#include "recordingstandins.h"
#include "testfiles.h"

#include <KActivities/ResourceInstance>
#include <KActivities/Stats/Query>
#include <KActivities/Stats/ResultSet>
#include <KActivities/Stats/Terms>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString Fixture = QStringLiteral(KIVO_E2E_FIXTURE);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);

// The first row of a list, for pictures of it.
const QRect FirstRowArea(102, 97, 346, 40);
// The mark of the current tab, left of the Applications tab, and the distance between tabs.
const QPoint TabMark(3, 150);
constexpr int TabSpacing = 75;
constexpr int Recent = 3;

bool isStored(const QString &resource)
{
    using namespace KActivities::Stats;
    using namespace KActivities::Stats::Terms;
    const ResultSet stored(Query(UsedResources) | Agent::any() | Type::any() | Activity::current() | Limit(100));
    for (const ResultSet::Result &result : stored) {
        if (result.resource() == resource) {
            return true;
        }
    }
    return false;
}

} // namespace

class RecentTabTest : public QObject
{
    Q_OBJECT

private:
    QString m_window;
    QProcess m_menu;
    RecordingStandIns m_standIns;

    QString data() const { return QDir::homePath() + "/share"; }

    void showMenu()
    {
        run(Menu, {}); // no option: show
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        m_window = visibleWindows().first();
        // The window takes the keyboard focus itself, there being no window manager.
        QTRY_COMPARE_WITH_TIMEOUT(run("xdotool", {"getwindowfocus"}).trimmed(), m_window, Timeout);
    }

    // The current tab, 0 for Applications down to 5 for Shutdown: the one with the bright mark at its left edge.
    int currentTab() const
    {
        const QImage window = grab(m_window);
        int current = -1;
        for (int tab = 0, brightest = 0; tab < 6; ++tab) {
            const int lightness = window.pixelColor(TabMark.x(), TabMark.y() + tab * TabSpacing).lightness();
            if (lightness > brightest) {
                brightest = lightness;
                current = tab;
            }
        }
        return current;
    }

    // Moves through the tab bar with the arrow keys, one key at a time: keys pressed while a page slides in are not
    // taken.
    bool selectTabByKeyboard(int tab)
    {
        QElapsedTimer timer;
        timer.start();
        for (int current = currentTab(); current != tab; current = currentTab()) {
            if (timer.hasExpired(Timeout)) {
                return false;
            }
            run("xdotool", {"key", current < tab ? "Down" : "Up"});
            (void)QTest::qWaitFor([&] { return currentTab() != current; }, 1000);
        }
        return true;
    }

    QString opened()
    {
        if (!QTest::qWaitFor([this] { return m_standIns.wasStarted("kivo-open"); }, Timeout)) {
            return QString();
        }
        const QStringList arguments = m_standIns.arguments("kivo-open");
        m_standIns.forget("kivo-open");
        return arguments.value(0) == "-e" ? arguments.value(1) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!QDir::homePath().startsWith("/tmp/"), "the activity manager ignores /tmp");
        // The fixture's applications, in a flat list by name: Browser first.
        for (const QString &name : QDir(Fixture).entryList({"*.desktop"}, QDir::Files)) {
            writeTestFile(data() + "/applications/" + name, readTestFile(Fixture + "/" + name));
        }
        QVERIFY(useDataFolder(data()));
        writeTestFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/kivo-start-menurc", "[General]\nAppsMode=names\n");
        for (const char *program : {"kivo-open", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }

        m_menu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_menu.start(Menu, {"--hidden"});
        QVERIFY(m_menu.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
    }

    void cleanupTestCase() { quit(Menu, m_menu); }

    void applicationStartedFromTheMenuShowsFirst()
    {
        const QString browser = data() + "/applications/org.kivo.browser.desktop";
        showMenu();
        QVERIFY(clickUntil(m_window, {ApplicationsFirstRow}, 1, [] { return visibleWindows().isEmpty(); }));
        QCOMPARE(opened(), browser);
        QTRY_VERIFY_WITH_TIMEOUT(isStored(browser), Timeout);

        // By keyboard: the tab bar has the focus; down from Applications to Recent, into its
        // list, which selects the first row, and run that row.
        showMenu();
        // The pointer off the lists: a page sliding in under it would select its row and take the focus.
        run("xdotool", {"mousemove", "--window", m_window, "300", "20"});
        QVERIFY(selectTabByKeyboard(Recent));
        QElapsedTimer timer;
        timer.start();
        while (!visibleWindows().isEmpty() && !timer.hasExpired(Timeout)) {
            run("xdotool", {"key", "Return"});
            (void)QTest::qWaitFor([] { return visibleWindows().isEmpty(); }, 500);
        }
        QCOMPARE(opened(), browser);
    }

    void documentReportedWhileOpenAppears()
    {
        showMenu();
        click(m_window, RecentTab);
        const QImage before = stillPictureOtherThan(m_window, QImage(), FirstRowArea);
        QVERIFY(!before.isNull());

        // Another program opens a document, and a settings module is used.
        const QString document = QDir::homePath() + "/Documents/Quarterly report.txt";
        writeTestFile(document, "figures\n");
        const QString module = "kcm/kcm_mouse/Mouse/input-mouse";
        KActivities::ResourceInstance::notifyAccessed(QUrl(module), "systemsettings");
        QTRY_VERIFY_WITH_TIMEOUT(isStored(module), Timeout);
        KActivities::ResourceInstance::notifyAccessed(QUrl::fromLocalFile(document), "kivo-notes");
        QTRY_VERIFY_WITH_TIMEOUT(isStored(document), Timeout);
        QVERIFY(!stillPictureOtherThan(m_window, before, FirstRowArea).isNull());

        QDir().mkpath(ScreenshotDir);
        int status = -1;
        run("import", {"-window", m_window, ScreenshotDir + "/recent.png"}, &status);
        QCOMPARE(status, 0);

        click(m_window, FirstRow);
        QCOMPARE(opened(), document);
    }
};

QTEST_GUILESS_MAIN(RecentTabTest)
#include "recenttabtest.moc"
