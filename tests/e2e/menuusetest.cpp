// SPDX-License-Identifier: GPL-3.0-or-later
// The menu used as a user uses it, with the keyboard alone and with the
// mouse, on a virtual X server: keys and pointer through xdotool, results
// checked on the screen and in what the recording stand-ins note. With
// KIVO_E2E_WM set (a window manager's program name) the window manager runs
// too, and only the cases where it matters run.

#include "menuprocess.h"
#include "recordingstandins.h"
#include "testfiles.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString Fixture = QStringLiteral(KIVO_E2E_FIXTURE);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);

// The window at the bottom-left corner above a 40-pixel taskbar: 450 x 550
// (800 wide with a second column) at (0, 434) of the 1280 x 1024 screen.
const QRect Narrow(0, 434, 450, 550);
// Inside it: a 1-pixel border, the 88-pixel header, the 100-pixel tab bar and
// its separator, then the main column (348 wide) and the second one. Lists
// start 8 pixels down; rows are 40 high.
constexpr int ListsTop = 434 + 1 + 88 + 8;
constexpr int MainColumnLeft = 102;
constexpr int ColumnWidth = 348;
constexpr int RowHeight = 40;
const QPoint SettingsButton(426, 434 + 33);
const QPoint Outside(1000, 200);
// The labels of the search page's category bar, under the header (61 high in
// the search-only menu), beside the tab bar in the full menu.
const QRect FullCategoryBar(MainColumnLeft, 434 + 1 + 88 + 5, ColumnWidth, 30);
const QRect SearchOnlyCategoryBar(1, 434 + 1 + 61 + 5, 440, 30);

QPoint rowCentre(int column, int row)
{
    return {MainColumnLeft + column * (ColumnWidth + 1) + ColumnWidth / 2, ListsTop + row * RowHeight + RowHeight / 2};
}

QRect rowRect(int column, int row)
{
    // The rows are inset by the list's side margins.
    return {MainColumnLeft + column * (ColumnWidth + 1) + 16, ListsTop + row * RowHeight, ColumnWidth - 32, RowHeight};
}

} // namespace

// QSKIP leaves the function it stands in: this is no helper function.
#define SKIP_WITH_WINDOW_MANAGER()                                                                                     \
    if (!qEnvironmentVariableIsEmpty("KIVO_E2E_WM")) {                                                                 \
        QSKIP("runs without a window manager only");                                                                   \
    }

class MenuUseTest : public QObject
{
    Q_OBJECT

private:
    QProcess m_menu;
    QProcess m_windowManager;
    RecordingStandIns m_standIns;
    QTemporaryDir m_dir;

    static QString windowManager() { return qEnvironmentVariable("KIVO_E2E_WM"); }
    QString menuDir() const { return qEnvironmentVariable("XDG_CACHE_HOME") + "/kivo-start-menu/menu"; }
    QString favorites() const { return QDir::homePath() + "/.kivo/favorites/"; }
    // Where the fixture's applications are installed; the menu directory links to them.
    QString applications() const { return m_dir.filePath("data") + "/applications/"; }

    static QString window()
    {
        const QStringList windows = visibleWindows();
        return windows.size() == 1 ? windows.first() : QString();
    }

    static void xdotool(const QStringList &arguments)
    {
        int status = -1;
        run(QStringLiteral("xdotool"), arguments, &status);
        QCOMPARE(status, 0);
    }

    // The screen as the X server holds it: xwd is far quicker than any
    // converter, and its image needs only its header read.
    static QImage screen()
    {
        QProcess xwd;
        xwd.start(QStringLiteral("xwd"), {"-silent", "-root"});
        xwd.waitForFinished(Timeout);
        const QByteArray dump = xwd.readAllStandardOutput();
        auto field = [&dump](int index) {
            const auto *bytes = reinterpret_cast<const uchar *>(dump.constData()) + 4 * index;
            return int(quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3]);
        };
        if (dump.size() < 100) {
            return QImage();
        }
        const int headerSize = field(0);
        const int width = field(4);
        const int height = field(5);
        const int bytesPerLine = field(12);
        const qsizetype offset = headerSize + 12 * qsizetype(field(19));
        // Least significant byte first; Xvfb at depth 24 packs three bytes a pixel.
        const int bitsPerPixel = field(11);
        if (field(7) != 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)
            || dump.size() < offset + qsizetype(bytesPerLine) * height) {
            qWarning() << "Unexpected screen dump of" << dump.size() << "bytes";
            return QImage();
        }
        return QImage(reinterpret_cast<const uchar *>(dump.constData()) + offset, width, height, bytesPerLine,
            bitsPerPixel == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32)
            .convertToFormat(QImage::Format_RGB32);
    }

    // What the X server shows of the menu's windows, as it holds it.
    static QByteArray dumpOfMenu()
    {
        QByteArray dump;
        for (const QString &id : visibleWindows()) {
            QProcess xwd;
            xwd.start(QStringLiteral("xwd"), {"-silent", "-id", id});
            xwd.waitForFinished(Timeout);
            dump += xwd.readAllStandardOutput();
        }
        return dump;
    }

    // Waits until the menu stays the same for a moment: pages slide and
    // lists load at times that cannot be seen otherwise. A busy machine may
    // draw no frame for a while, hence three alike in a row.
    static void settle()
    {
        QByteArray last = dumpOfMenu();
        int alike = 0;
        QElapsedTimer timer;
        timer.start();
        while (alike < 2 && !timer.hasExpired(Timeout)) {
            QTest::qWait(80);
            QByteArray next = dumpOfMenu();
            alike = next == last ? alike + 1 : 0;
            last = next;
        }
    }

    static QImage settled()
    {
        settle();
        return screen();
    }

    static void screenshot(const QString &name, const QImage &image)
    {
        QDir().mkpath(ScreenshotDir);
        const QString suffix = windowManager().isEmpty() ? QString() : "-" + windowManager();
        QVERIFY(image.save(ScreenshotDir + "/" + name + suffix + ".png"));
    }

    // Waits until the main column shows rows: a page's model may still be
    // loading when the page has stopped moving, and its list is entered only
    // once it has rows.
    static void waitForRows() { waitForContent(QRect(MainColumnLeft, ListsTop, ColumnWidth, 550 - 88 - 2 - 16)); }

    // Waits until an area of the screen shows more than one colour.
    static void waitForContent(const QRect &area)
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&area] {
                const QImage image = screen().copy(area);
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        if (image.pixel(x, y) != image.pixel(0, 0)) {
                            return true;
                        }
                    }
                }
                return false;
            }(),
            Timeout);
    }

    // One key at a time, each once the menu has settled after the one before;
    // "rows" waits for the main column's rows.
    static void keys(const QStringList &names)
    {
        for (const QString &name : names) {
            if (name == QLatin1String("rows")) {
                waitForRows();
                continue;
            }
            xdotool({"key", name});
            settle();
        }
    }

    // In steps, as a hand moves it: a list takes the first position it sees
    // for a resting pointer, and a pointer that enters the window is first
    // seen by the window alone.
    static void pointTo(const QPoint &point)
    {
        for (int step = 2; step >= 0; --step) {
            xdotool({"mousemove", "--sync", QString::number(point.x() - 2 * step), QString::number(point.y() - step)});
        }
    }

    // Shows the menu and waits until it has the keyboard and shows its start tab.
    void show(const QStringList &arguments = {})
    {
        run(Menu, QStringList{"-p", "2", "-s", "40"} + arguments);
        QTRY_VERIFY_WITH_TIMEOUT(!window().isEmpty(), Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window()), Narrow, Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(run("xdotool", {"getwindowfocus"}).trimmed(), window(), Timeout);
        settle();
    }

    void hide()
    {
        run(Menu, {"--hide"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    void expectStarted(const QString &program, const QStringList &arguments)
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_standIns.wasStarted(program), Timeout);
        QCOMPARE(m_standIns.arguments(program), arguments);
    }

    static bool differs(const QImage &a, const QImage &b, const QRect &rect) { return a.copy(rect) != b.copy(rect); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!windowManager().isEmpty()) {
            // The window manager reads its theme from the system's data folders.
            m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_windowManager.start(windowManager(), QStringList());
            QVERIFY(m_windowManager.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(run("wmctrl", {"-m"}).contains(QStringLiteral("Name:")), Timeout);
        }

        // The menu is built from the fixture's applications; icons and the
        // Plasma theme still come from the system.
        const QString data = m_dir.filePath("data");
        for (const QString &name : QDir(Fixture).entryList({"*.desktop"})) {
            writeTestFile(data + "/applications/" + name, readTestFile(Fixture + "/" + name));
        }
        QVERIFY(useDataFolder(data));
        // No system update, and a system bus without a login manager (no Sleep).
        qputenv("KIVO_UPDATE_STATE_DIR", QFile::encodeName(m_dir.filePath("update")));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        for (const char *program : {"kivo-open", "kivo-props", "kivo-wmfunc", "marel-systemsettings"}) {
            m_standIns.add(QLatin1String(program));
        }

        m_menu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_menu.start(Menu, {"--hidden"});
        QVERIFY(m_menu.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(menuDir() + "/Office/org.kivo.writer.desktop"), Timeout);
    }

    void cleanupTestCase()
    {
        run(Menu, {"--quit"});
        if (!m_menu.waitForFinished(Timeout)) {
            m_menu.kill();
            m_menu.waitForFinished();
        }
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            if (!m_windowManager.waitForFinished(Timeout)) {
                m_windowManager.kill();
                m_windowManager.waitForFinished();
            }
        }
    }

    void init()
    {
        // The pointer rests outside the window unless a case moves it. No
        // --sync: it would wait for a move that a pointer already there never makes.
        xdotool({"mousemove", QString::number(Outside.x()), QString::number(Outside.y())});
        for (const char *program : {"kivo-open", "kivo-props", "kivo-wmfunc", "marel-systemsettings"}) {
            m_standIns.forget(QLatin1String(program));
        }
    }

    void cleanup()
    {
        if (!visibleWindows().isEmpty()) {
            hide();
        }
    }

    // Up and Down move in every list, also one that fits without scrolling,
    // and wrap at the ends. The menu opens on Applications with the tab bar
    // focused; the tab bar runs from Applications at the top down to Shutdown,
    // with the hidden Sessions tab above Applications.
    void arrowKeysMoveInEveryList_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        const QString places = QDir::homePath() + "/.kivo/places/";
        // Games, Internet, Office; in Office: Sheets, Writer.
        QTest::newRow("categories and their applications") << QStringList{"Right", "Down", "Down", "Return", "Down",
            "Return"} << "kivo-open" << QStringList{"-e", applications() + "org.kivo.writer.desktop"};
        QTest::newRow("computer") << QStringList{"Down", "Down", "rows", "Right", "Down", "Down", "Return"}
                                  << "kivo-open" << QStringList{"-e", places + "Documents.desktop"};
        // Log out, Lock session, ... Account settings: Up from the first row wraps.
        QTest::newRow("sessions, up wraps") << QStringList{"Up", "rows", "Right", "Up", "Return"}
                                            << "marel-systemsettings" << QStringList{"marel_kcm_user"};
        // Go to sessions, Schedule, Hibernation, Reboot, Shut down: Down from the last row wraps.
        QTest::newRow("shutdown, down wraps") << QStringList{"Up", "Up", "rows", "Right", "Up", "Down", "Down", "Down",
            "Down", "Return"} << "kivo-wmfunc" << QStringList{"KIVOWM_REBOOT"};
    }

    void arrowKeysMoveInEveryList()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        if (!windowManager().isEmpty() && QString::fromLatin1(QTest::currentDataTag()) != "computer") {
            QSKIP("one list suffices with a window manager");
        }
        show();
        this->keys(keys);
        expectStarted(program, arguments);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // Escape hides the menu also while a tooltip shows.
    void escapeHidesOverATooltip_data()
    {
        QTest::addColumn<bool>("pointer");
        QTest::newRow("settings button under the pointer") << true;
        QTest::newRow("category reached by the keyboard") << false;
    }

    void escapeHidesOverATooltip()
    {
        QFETCH(bool, pointer);
        show();
        const QImage before = screen();
        // No waiting for a still menu: the tooltip hides again after 3 s, and
        // on a busy machine the menu may not have been still for that long.
        if (pointer) {
            pointTo(SettingsButton);
        } else {
            xdotool({"key", "Right"});
        }
        // The tooltip shows below the button, or below the row of Games.
        const QRect tooltipArea
            = pointer ? QRect(150, 434 + 50, 280, 40) : QRect(rowRect(0, 1).center(), QSize(100, 15));
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(differs(shot = screen(), before, tooltipArea), Timeout);
        xdotool({"key", "Escape"});
        screenshot(pointer ? "tooltip-settings" : "tooltip-category", shot);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // A pointer that rests where the pages appear takes nothing from the keyboard.
    void restingPointerKeepsTheKeyboard()
    {
        SKIP_WITH_WINDOW_MANAGER();
        xdotool({"mousemove", "--sync", QString::number(rowCentre(0, 2).x()), QString::number(rowCentre(0, 2).y())});
        show();
        // Favorites, Computer, into its list: Home, Desktop.
        keys({"Down", "Down", "rows", "Right", "Down", "Return"});
        expectStarted("kivo-open", {"-e", QDir::homePath() + "/.kivo/places/Desktop.desktop"});
    }

    // A click outside the menu hides it; so does another window that becomes
    // active. Also after a context menu took the pointer and gave it back.
    void hidesLikeAPopup_data()
    {
        QTest::addColumn<bool>("contextMenuFirst");
        QTest::addColumn<bool>("otherWindow");
        QTest::newRow("click outside") << false << false;
        QTest::newRow("click outside after a context menu") << true << false;
        QTest::newRow("another window becomes active") << false << true;
    }

    void hidesLikeAPopup()
    {
        QFETCH(bool, contextMenuFirst);
        QFETCH(bool, otherWindow);
        show();
        if (contextMenuFirst) {
            // Into Games and the context menu of Chess, closed again.
            keys({"Right", "Return", "Menu"});
            QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, Timeout);
            keys({"Escape"});
            QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        }
        if (otherWindow) {
            QProcess other;
            other.start(QStringLiteral("xmessage"), {"-geometry", "+900+100", "-name", "kivo-other", "other"});
            QVERIFY(other.waitForStarted());
            QString id;
            QTRY_VERIFY_WITH_TIMEOUT(
                !(id = run("xdotool", {"search", "--onlyvisible", "--classname", "kivo-other"}).trimmed()).isEmpty(),
                Timeout);
            xdotool({"windowfocus", id.section('\n', 0, 0)});
            QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
            other.kill();
            other.waitForFinished();
        } else {
            xdotool({"mousemove", QString::number(Outside.x() + 10), QString::number(Outside.y()), "click", "1"});
            QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
        }
    }

    // The window tells window managers, taskbars and pagers that it is a popup menu.
    void isNoTaskbarEntry()
    {
        show();
        const QString properties = run("xprop", {"-id", window(), "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"});
        QVERIFY2(
            properties.contains("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_POPUP_MENU"), qPrintable(properties));
        QVERIFY2(properties.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(properties));
        QVERIFY2(properties.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(properties));
        if (!windowManager().isEmpty()) {
            // Not among the windows that the window manager lists.
            const QString clients = run("xprop", {"-root", "_NET_CLIENT_LIST"});
            QVERIFY2(!clients.contains(QString::number(window().toULong(), 16)), qPrintable(clients));
        }
    }

    // Commands sent at once each apply to the state the ones before left.
    void rapidTogglesEndInTheRightState_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("3") << 3;
        QTest::newRow("5") << 5;
        QTest::newRow("21") << 21;
    }

    void rapidTogglesEndInTheRightState()
    {
        QFETCH(int, count);
        if (!windowManager().isEmpty() && count != 3) {
            QSKIP("one count suffices with a window manager");
        }
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < count; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->start(Menu, {"--toggle", "-p", "2", "-s", "40"});
        }
        for (const auto &start : starts) {
            QVERIFY(start->waitForFinished(Timeout));
        }
        // An odd number of toggles from hidden: shown, and it stays so.
        QTRY_VERIFY_WITH_TIMEOUT(!window().isEmpty(), Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(run("xdotool", {"getwindowfocus"}).trimmed(), window(), Timeout);
        settle();
        QVERIFY(!window().isEmpty());
    }

    // The category whose applications the second column shows stays marked
    // when the pointer moves there, and the row of an open context menu stays
    // marked; context menus are drawn in the menu's colours.
    void markedWhereThePointerWas()
    {
        SKIP_WITH_WINDOW_MANAGER();
        show();
        const QImage unmarked = screen();
        // Office, resting on it until its applications show.
        pointTo(rowCentre(0, 2));
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window()).width(), 800, Timeout);
        // Into the second column, below its rows.
        pointTo(rowCentre(1, 4));
        QImage shot = settled();
        screenshot("category-marked", shot);
        const QPoint officeBackground = rowRect(0, 2).topRight() + QPoint(-30, 5);
        QVERIFY(shot.pixel(officeBackground) != unmarked.pixel(officeBackground));

        // The context menu of Writer, the pointer moved onto the menu.
        pointTo(rowCentre(1, 1));
        xdotool({"click", "3"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, Timeout);
        QString contextMenu;
        for (const QString &id : visibleWindows()) {
            if (id != window() && geometry(id).width() < 800) {
                contextMenu = id;
            }
        }
        QVERIFY(!contextMenu.isEmpty());
        const QRect menuRect = geometry(contextMenu);
        pointTo(menuRect.center());
        shot = settled();
        screenshot("contextmenu-open", shot);
        const QPoint writerBackground = rowRect(1, 1).topRight() + QPoint(-30, 5);
        const QPoint sheetsBackground = rowRect(1, 0).topRight() + QPoint(-30, 5);
        QVERIFY(shot.pixel(writerBackground) != shot.pixel(sheetsBackground));
        // A dark menu has a dark context menu.
        const QImage menuImage = shot.copy(menuRect);
        qint64 lightness = 0;
        for (int y = 0; y < menuImage.height(); ++y) {
            for (int x = 0; x < menuImage.width(); ++x) {
                lightness += qGray(menuImage.pixel(x, y));
            }
        }
        QVERIFY2(lightness / (menuImage.width() * menuImage.height()) < 128,
            qPrintable(QString::number(lightness / (menuImage.width() * menuImage.height()))));
        xdotool({"key", "Escape"});
    }

    // A row's tooltip leaves the text of the row below readable.
    void tooltipLeavesTheNextRowReadable()
    {
        SKIP_WITH_WINDOW_MANAGER();
        show();
        // The Sessions tab: Log out, Lock session, ...
        keys({"Up"});
        const QImage withoutTooltip = screen();
        keys({"Right"});
        const QImage withTooltip = settled();
        screenshot("tooltip-row", withTooltip);
        // The second row's text ends at its last pixel that differs from the page.
        const QRect row = rowRect(0, 1);
        const QRgb page = withoutTooltip.pixel(row.right() - 2, row.center().y());
        int textEnd = row.left();
        for (int x = row.left(); x < row.right(); ++x) {
            for (int y = row.top() + 5; y < row.bottom() - 5; ++y) {
                if (withoutTooltip.pixel(x, y) != page) {
                    textEnd = x;
                }
            }
        }
        QVERIFY(textEnd > row.left() + 40);
        const QRect text(row.left(), row.top(), textEnd - row.left() + 1, row.height());
        QVERIFY(!differs(withoutTooltip, withTooltip, text));
        // The tooltip shows all the same, to the right of that text.
        QVERIFY(
            differs(withoutTooltip, withTooltip, QRect(textEnd + 1, row.top(), row.right() - textEnd, row.height())));
    }

    // Without the mouse: every tab, then an application added to the
    // favorites from its context menu and started from there.
    void keyboardJourney()
    {
        SKIP_WITH_WINDOW_MANAGER();
        show();
        screenshot("journey-applications", settled());
        const QStringList tabs{"favorites", "computer", "recent", "parameters", "shutdown"};
        // Into each tab's list where it has rows, and back to the tab bar.
        for (const QString &tab : tabs) {
            keys({"Down", "Right"});
            screenshot("journey-" + tab, settled());
            keys({"Left"});
        }
        // Down from Shutdown wraps to the sessions, then on to Applications.
        keys({"Down", "Right"});
        screenshot("journey-sessions", settled());
        keys({"Left", "Down"});

        // Games, Chess, its context menu: "Add to:" (current on opening with the keyboard), "Favorites".
        keys({"Right", "Return", "Menu"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, Timeout);
        keys({"Right"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 3, Timeout);
        screenshot("journey-add-to-favorites", settled());
        keys({"Return"});
        const QString favorite = favorites() + "org.kivo.chess.desktop";
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(favorite), Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);

        // Back to the tab bar, down to Favorites, and Chess from there.
        keys({"Left", "Left", "Down", "rows", "Right"});
        screenshot("journey-favorite", settled());
        keys({"Return"});
        expectStarted("kivo-open", {"-e", favorite});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // Tab and Shift+Tab walk the search page's regions either way, and around
    // through the header, without leaving the search: the search field, the
    // category bar, the results; in the search-only menu the settings button
    // follows the field. "ter" finds Terminal, then Writer: a walk that ends
    // in the results opens Writer with Down and Return.
    void tabWalksTheSearchPage_data()
    {
        QTest::addColumn<bool>("searchOnly");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("full, back from the results and the bar")
            << false << QStringList{"Tab", "Tab", "shift+Tab", "shift+Tab", "Tab", "Tab"};
        QTest::newRow("full, back around from the field") << false << QStringList{"shift+Tab", "shift+Tab"};
        QTest::newRow("search-only, back from the results and the bar")
            << true << QStringList{"Tab", "Tab", "Tab", "shift+Tab", "shift+Tab", "Tab", "Tab"};
        QTest::newRow("search-only, back around from the field") << true << QStringList{"shift+Tab"};
    }

    void tabWalksTheSearchPage()
    {
        QFETCH(bool, searchOnly);
        QFETCH(QStringList, keys);
        SKIP_WITH_WINDOW_MANAGER();
        show(searchOnly ? QStringList{"--search-only"} : QStringList());
        this->keys({"t", "e", "r"});
        // The bar shows once the results are there.
        waitForContent(searchOnly ? SearchOnlyCategoryBar : FullCategoryBar);
        this->keys(keys + QStringList{"Down", "Return"});
        expectStarted("kivo-open", {"-e", applications() + "org.kivo.writer.desktop"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // The search-only menu opens as new, also after it was hidden with the
    // focus on a result: the field takes the typing, Return the top result.
    void searchOnlyOpensOnTheField()
    {
        SKIP_WITH_WINDOW_MANAGER();
        show({"--search-only"});
        keys({"t", "e", "r"});
        waitForContent(SearchOnlyCategoryBar);
        // Settings button, category bar, results: Writer, the second result, is current.
        keys({"Tab", "Tab", "Tab", "Down", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);

        // Narrow again, with the field focused.
        show({"--search-only"});
        keys({"t", "e", "r"});
        waitForContent(SearchOnlyCategoryBar);
        keys({"Return"});
        expectStarted("kivo-open", {"-e", applications() + "org.kivo.terminal.desktop"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // The pointer over a tab or over an entry of the category bar only marks
    // it: the tab, the category and the focus stay, and the keyboard goes on
    // in the search ("ter": Terminal, then Writer).
    void pointerOverTheBarsOnlyMarks()
    {
        SKIP_WITH_WINDOW_MANAGER();
        show();
        keys({"t", "e", "r"});
        waitForContent(FullCategoryBar);
        const QImage before = settled();
        // "Applications" beside "All" in the bar, and its mark under the label.
        const QPoint entry(193, 434 + 109);
        const QRect entryMark(150, 434 + 113, 90, 12);
        const QRect favoritesTab(12, 434 + 170, 80, 70);
        const QRect results(MainColumnLeft, 434 + 1 + 88 + 41, ColumnWidth, 200);

        pointTo(entry);
        QTRY_VERIFY_WITH_TIMEOUT(differs(screen(), before, entryMark), Timeout);
        QImage shot = settled();
        screenshot("hover-category", shot);
        QVERIFY(!differs(shot, before, results));

        pointTo(QPoint(FavoritesTab.x(), 434 + FavoritesTab.y()));
        QTRY_VERIFY_WITH_TIMEOUT(differs(screen(), before, favoritesTab), Timeout);
        shot = settled();
        screenshot("hover-tab", shot);
        QVERIFY(!differs(shot, before, entryMark));
        QVERIFY(!differs(shot, before, results));

        // Down to the bar, into the results, to Writer.
        keys({"Down", "Down", "Down", "Return"});
        expectStarted("kivo-open", {"-e", applications() + "org.kivo.writer.desktop"});
    }

    // The wheel over the tab bar, or over the picture above it, turns the
    // tabs: down towards Shutdown, up from Applications to the sessions.
    void wheelTurnsTheTabs_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // Computer: Home, Desktop, Documents.
        QTest::newRow("down over the tabs")
            << QPoint(50, 434 + 300) << 5 << 2 << QStringList{"rows", "Right", "Down", "Down", "Return"} << "kivo-open"
            << QStringList{"-e", QDir::homePath() + "/.kivo/places/Documents.desktop"};
        // Sessions: Log out, Lock session, ... Account settings last.
        QTest::newRow("up over the picture")
            << QPoint(50, 434 + 44) << 4 << 1 << QStringList{"rows", "Right", "Up", "Return"} << "marel-systemsettings"
            << QStringList{"marel_kcm_user"};
    }

    void wheelTurnsTheTabs()
    {
        QFETCH(QPoint, point);
        QFETCH(int, button);
        QFETCH(int, steps);
        QFETCH(QStringList, keys);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        SKIP_WITH_WINDOW_MANAGER();
        show();
        pointTo(point);
        xdotool({"click", "--repeat", QString::number(steps), "--delay", "100", QString::number(button)});
        settle();
        this->keys(keys);
        expectStarted(program, arguments);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // A change of the view mode in the settings file shows while the menu runs.
    void followsTheViewMode()
    {
        SKIP_WITH_WINDOW_MANAGER();
        const QString settings = qEnvironmentVariable("XDG_CONFIG_HOME") + "/kivo-start-menurc";
        show();
        hide();
        writeTestFile(settings, "[General]\nAppsMode=names\n");
        // By name the first row is Browser, which Return runs; in the tree it is a category.
        QElapsedTimer timer;
        timer.start();
        while (!m_standIns.wasStarted("kivo-open") && !timer.hasExpired(Timeout)) {
            show();
            keys({"Right", "Return"});
            if (!visibleWindows().isEmpty()) {
                hide();
            }
        }
        QFile::remove(settings);
        expectStarted("kivo-open", {"-e", applications() + "org.kivo.browser.desktop"});
    }
};

QTEST_GUILESS_MAIN(MenuUseTest)
#include "menuusetest.moc"
