// SPDX-License-Identifier: GPL-3.0-or-later
// The Parameters tab in the running menu, on a virtual X server without a
// window manager: the fixture's settings modules beside those the system has,
// used with the mouse and with the keyboard, with recording stand-ins for the
// programs the rows start.

#include "menuprocess.h"
#include "recordingstandins.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <functional>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString FixtureData = QStringLiteral(KIVO_SETTINGS_FIXTURE_DATA);
const QString FixturePlugins = QStringLiteral(KIVO_SETTINGS_FIXTURE_PLUGINS);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);

// Shown at the bottom-left corner above a 40-pixel taskbar.
const QRect WindowRect(0, 434, 450, 550);
// Rows of 40 pixels below the header; the second column starts right of the first.
constexpr int ListTop = 1 + 88 + 8;
constexpr int RowHeight = 40;
constexpr int MainColumnX = 1 + 100 + 1 + 174;
constexpr int SecondColumnX = MainColumnX + 349;

QPoint slot(int column, int index)
{
    return WindowRect.topLeft() + QPoint(column == 0 ? MainColumnX : SecondColumnX, ListTop + index * RowHeight + 20);
}

} // namespace

class ParametersTabTest : public QObject
{
    Q_OBJECT

private:
    QProcess m_menu;
    RecordingStandIns m_standIns;

    void startMenu(const QByteArray &settings)
    {
        writeTestFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/kivo-start-menurc", "[General]\n" + settings);
        m_menu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_menu.start(Menu, {"--hidden"});
        QVERIFY(m_menu.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
    }

    void quitMenu()
    {
        run(Menu, {"--quit"});
        if (!m_menu.waitForFinished(Timeout)) {
            m_menu.kill();
            m_menu.waitForFinished();
        }
    }

    void show()
    {
        run(Menu, {"-p", "2", "-s", "40"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        const QString window = visibleWindows().first();
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window), WindowRect, Timeout);
        // The window takes the keyboard focus itself, there being no window manager.
        QTRY_COMPARE_WITH_TIMEOUT(run("xdotool", {"getwindowfocus"}).trimmed(), window, Timeout);
    }

    void click(const QPoint &point, int button = 1)
    {
        run("xdotool",
            {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", QString::number(button)});
    }

    void keys(const QStringList &names) { run("xdotool", QStringList{"key", "--delay", "100"} + names); }

    // Repeats an input until @p done holds: the list loads on a worker thread and pages slide in,
    // neither seen from outside.
    static bool until(const std::function<void()> &input, const std::function<bool()> &done)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            input();
            if (QTest::qWaitFor(done, 1000 * Slowdown)) {
                return true;
            }
        }
        return false;
    }

    // The window and what pops up beside it.
    void screenshot(const QString &name)
    {
        QDir().mkpath(ScreenshotDir);
        const QRect rect = geometry(visibleWindows().value(0));
        const QString crop
            = QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
        int status = -1;
        run("import", {"-window", "root", "-crop", crop, ScreenshotDir + "/" + name + ".png"}, &status);
        QCOMPARE(status, 0);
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
        // The fixture's modules and settings applications come first; the system's are there too.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(FixtureData) + ":/usr/local/share:/usr/share");
        qputenv("QT_PLUGIN_PATH", QFile::encodeName(FixturePlugins));
        for (const char *program : {"kivo-open", "marel-systemsettings", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }
        startMenu("DefaultTab=params\n");
    }

    void cleanupTestCase() { quitMenu(); }

    // The tree: "System settings", then the modules in the sections of their categories, the
    // first being "Sessions and users" with the fixture's "User account".
    void mouseRunsAModule()
    {
        show();
        QVERIFY(until([&] { click(slot(0, 2), 3); }, [] { return visibleWindows().size() == 2; }));
        keys({"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        click(slot(0, 2));
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
        expectStarted("marel-systemsettings", {"marel_kcm_user"});
    }

    void keyboardAddsAModuleToFavorites()
    {
        // The pointer away from the rows, which it would select.
        run("xdotool", {"mousemove", "1000", "100"});
        show();
        screenshot("parameters");
        // From the tab bar into the list, down to "User account", and its context menu: "Add to:" > "Favorites".
        keys({"Right", "Down", "Menu"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, Timeout);
        keys({"Down", "Right", "Return"});
        const QString favorite = QDir::homePath() + "/.kivo/favorites/User account.desktop";
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(favorite), Timeout);
        QVERIFY(readTestFile(favorite).contains("Exec=marel-systemsettings marel_kcm_user"));
        // An action keeps the window open.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        run(Menu, {"--hide"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // Categories by name, each a row with its modules in the second column: "Access control" first.
    void categoriesAlphabetically()
    {
        quitMenu();
        startMenu("DefaultTab=params\nSortCategoriesAlphabetically=true\n");
        show();
        QVERIFY(until(
            [&] {
                keys({"Right", "Return"});
            },
            [] { return geometry(visibleWindows().value(0)).width() == 800; }));
        screenshot("parameters-categories");
        click(slot(1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
        expectStarted("marel-systemsettings", {"marel_kcm_devices_and_rules"});
    }
};

QTEST_GUILESS_MAIN(ParametersTabTest)
#include "parameterstabtest.moc"
