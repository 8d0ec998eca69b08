// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as users meet it: the real start menu on a virtual X server
// without a window manager, on a menu of a few fixture applications, with
// recording stand-ins for the programs it starts.

#include "menuprocess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString Fixture = QStringLiteral(KIVO_FIXTURE_DIR);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);

// Window layout: a 1-pixel border, the header, the tab bar, the main column.
constexpr int Border = 1;
constexpr int HeaderHeight = 88;
constexpr int TabBarWidth = 100;
constexpr int MainColumnWidth = 348;
constexpr int ListTopMargin = 8;
constexpr int RowHeight = 40;

void xdotool(const QStringList &arguments)
{
    int status = -1;
    run(QStringLiteral("xdotool"), arguments, &status);
    QCOMPARE(status, 0);
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QProcess m_first;
    QString m_calls;
    QString m_errors; // what the menu wrote to standard error

    QString menuDir() const { return qEnvironmentVariable("XDG_CACHE_HOME") + "/kivo-start-menu/menu"; }

    int second(const QStringList &arguments)
    {
        int status = 0;
        run(Menu, arguments, &status);
        return status;
    }

    QString window()
    {
        const QStringList windows = visibleWindows();
        return windows.size() == 1 ? windows.first() : QString();
    }

    QString calls() const
    {
        QFile file(m_calls);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Shows the menu at the bottom-left corner above a 40-pixel taskbar: the window starts at y 434.
    QRect show()
    {
        if (second({"-p", "2", "-s", "40"}) != 0 || !QTest::qWaitFor([this] { return !window().isEmpty(); }, Timeout)) {
            return {};
        }
        QRect rect;
        const bool placed = QTest::qWaitFor(
            [&] {
                rect = geometry(window());
                return rect == QRect(0, 434, 450, 550);
            },
            Timeout);
        if (!placed) {
            qWarning() << "The window is at" << rect << "and not at the corner";
            return {};
        }
        // The window takes the keyboard focus itself, there being no window manager.
        if (!QTest::qWaitFor([this] { return run("xdotool", {"getwindowfocus"}).trimmed() == window(); }, Timeout)) {
            qWarning() << "The window did not take the keyboard focus";
            return {};
        }
        return rect;
    }

    void hide()
    {
        second({"--hide"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    void screenshot(const QString &name)
    {
        QDir().mkpath(ScreenshotDir);
        int status = -1;
        run(QStringLiteral("import"), {"-window", "root", ScreenshotDir + "/" + name + ".png"}, &status);
        QCOMPARE(status, 0);
    }

    // The centre of a row of the main column (column 0) or of the second column (1).
    static QPoint rowCentre(const QRect &window, int column, int row)
    {
        const int left = Border + TabBarWidth + 1 + column * (MainColumnWidth + 1);
        return window.topLeft()
            + QPoint(
                left + MainColumnWidth / 2, Border + HeaderHeight + ListTopMargin + row * RowHeight + RowHeight / 2);
    }

    // Repeats an input until the window is wide.
    bool untilWide(const std::function<void()> &input)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            input();
            if (QTest::qWaitFor([this] { return geometry(window()).width() == 800; }, 1000)) {
                return true;
            }
        }
        return false;
    }

    // The kilobytes of the window images' shared memory that the menu holds in memory.
    qint64 residentImageMemory()
    {
        QFile smaps(QStringLiteral("/proc/%1/smaps").arg(m_first.processId()));
        if (!smaps.open(QIODevice::ReadOnly)) {
            return -1;
        }
        qint64 resident = 0;
        bool inSegment = false;
        for (const QByteArray &line : smaps.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
                const QByteArray path = fields.mid(5).join(' ');
                inSegment = path.startsWith("/memfd:xorg") || path.startsWith("/SYSV");
            } else if (inSegment && fields.size() >= 2 && fields[0] == "Rss:") {
                resident += fields[1].toLongLong();
            }
        }
        return resident;
    }

    void click(const QPoint &point)
    {
        xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
        xdotool({"click", "1"});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The menu is built from the fixture's applications; icons and the
        // Plasma theme still come from the system.
        const QString data = m_dir.filePath("data");
        QVERIFY(QDir().mkpath(data + "/applications"));
        for (const QString &name : QDir(Fixture + "/applications").entryList({"*.desktop"})) {
            QVERIFY(QFile::copy(Fixture + "/applications/" + name, data + "/applications/" + name));
        }
        // Utilities holds more applications than its column shows.
        for (int i = 1; i <= 30; ++i) {
            QFile file(data + QString::asprintf("/applications/org.kivo.tool%02d.desktop", i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QString::asprintf("[Desktop Entry]\nType=Application\nName=Tool %02d\nExec=tool\n"
                                         "Icon=accessories-calculator\nCategories=Utility;\n",
                i)
                           .toUtf8());
        }
        QVERIFY(useDataFolder(data));

        // Stand-ins that note their name and arguments, one call a line.
        const QString bin = m_dir.filePath("bin");
        m_calls = m_dir.filePath("calls");
        QVERIFY(QDir().mkpath(bin));
        for (const char *program : {"kivo-open", "kivo-props", "marel-systemsettings"}) {
            QFile script(bin + "/" + program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + m_calls.toUtf8() + "'\n");
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        }
        qputenv("PATH", bin.toUtf8() + ":" + qgetenv("PATH"));

        // Shown in the log as it comes, and kept for the tests that read it.
        m_first.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        connect(&m_first, &QProcess::readyReadStandardError, this, [this] {
            const QByteArray text = m_first.readAllStandardError();
            std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
            m_errors += QString::fromLocal8Bit(text);
        });
        m_first.start(Menu, {"--hidden"});
        QVERIFY(m_first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(menuDir() + "/Office/org.kivo.writer.desktop"), Timeout);
    }

    void cleanupTestCase() { quit(Menu, m_first); }

    void cleanup()
    {
        if (!visibleWindows().isEmpty()) {
            hide();
        }
        QFile::remove(m_calls);
    }

    void placesAtTheCorner_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QRect>("expected");
        // The screen is 1280 x 1024, the window 450 x 550, the taskbar 40 pixels.
        QTest::newRow("top") << "0" << QRect(0, 40, 450, 550);
        QTest::newRow("right") << "1" << QRect(1280 - 450 - 40, 0, 450, 550);
        QTest::newRow("bottom") << "2" << QRect(0, 1024 - 550 - 40, 450, 550);
        QTest::newRow("left") << "3" << QRect(40, 0, 450, 550);
    }

    void placesAtTheCorner()
    {
        QFETCH(QString, position);
        QFETCH(QRect, expected);
        QCOMPARE(second({"--toggle", "-p", position, "-s", "40"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!window().isEmpty(), Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window()), expected, Timeout);
        QCOMPARE(second({"--toggle"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // Before any search: the search library would bring the context menu's libraries with it.
    void contextMenuAddsToFavorites()
    {
        QVERIFY(!show().isNull());
        // The tab bar has the focus: into the categories, into Games, and the context menu of Chess.
        QVERIFY(untilWide([&] { xdotool({"key", "--delay", "100", "Right", "Return"}); }));
        xdotool({"key", "Menu"});
        QTRY_COMPARE_WITH_TIMEOUT(
            run("xdotool", {"search", "--onlyvisible", "--class", "kivo-start-menu"}).count('\n'), 2, Timeout);
        screenshot("contextmenu");
        // Its components' libraries were loaded on the GUI thread, not on the QML loader's.
        QCoreApplication::processEvents();
        QVERIFY2(!m_errors.contains("different thread"), qPrintable(m_errors));
        // Opened with the keyboard, "Add to:" is current already: into it, and its first entry, "Favorites".
        xdotool({"key", "--delay", "100", "Right", "Return"});
        const QString favorite = QDir::homePath() + "/.kivo/favorites/org.kivo.chess.desktop";
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(favorite), Timeout);
        QFile file(favorite);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Name=Chess"));
        // An action keeps the window open.
        QCOMPARE(visibleWindows().size(), 1);
    }

    // A menu opened with a search text goes back to the search page when it hides and opens
    // again, without making the start tab's page on the way: the search page replaced that page
    // while its list was being made.
    void searchTextOverOpenings()
    {
        m_errors.clear();
        for (int opening = 0; opening < 2; ++opening) {
            QCOMPARE(second({"-p", "2", "-s", "40", "-q", "zzqqxx"}), 0);
            QTRY_VERIFY_WITH_TIMEOUT(!window().isEmpty(), Timeout);
            hide();
        }
        // Written before the menu took the hiding.
        QCoreApplication::processEvents();
        QVERIFY2(!m_errors.contains("incubation") && !m_errors.contains("Cannot create"), qPrintable(m_errors));
    }

    void burstEndsInTheStateOfItsCommands_data()
    {
        QTest::addColumn<QList<QStringList>>("tail");
        QTest::addColumn<QRect>("expected"); // null: hidden
        QTest::addColumn<QStringList>("alone"); // what shows the same from a hidden window
        // The header tells the mode and holds the search text; the results below come when they come.
        QTest::addColumn<int>("headerHeight");
        const QStringList searchAtTheTop{"--search-only", "-q", "wri", "-p", "0", "-s", "40"};
        QTest::newRow("shown at the top, searching in the search-only menu")
            << QList<QStringList>{{"--hide"}, searchAtTheTop} << QRect(0, 40, 450, 550) << searchAtTheTop << 50;
        // Hidden by the first toggle, shown again by the second with what its command line says.
        QTest::newRow("two toggles show anew")
            << QList<QStringList>{{"--hide"}, searchAtTheTop, {"--toggle"}, {"--toggle", "-p", "0", "-s", "40"}}
            << QRect(0, 40, 450, 550) << QStringList{"--toggle", "-p", "0", "-s", "40"} << HeaderHeight;
        QTest::newRow("a toggle hides what was shown")
            << QList<QStringList>{{"-p", "0", "-s", "40"}, {"--toggle", "-q", "wri"}} << QRect() << QStringList() << 0;
    }

    // Commands that come faster than the menu can change its window, each of
    // which would change the mode, the search or the place of the shown menu,
    // end in the state of applying them one after the other: the state that
    // the last of them gives alone.
    void burstEndsInTheStateOfItsCommands()
    {
        QFETCH(QList<QStringList>, tail);
        QFETCH(QRect, expected);
        QFETCH(QStringList, alone);
        QFETCH(int, headerHeight);
        m_errors.clear();
        const QList<QStringList> cycle{{"--search-only", "-q", "a"}, {"-q", "wri", "-p", "1", "-s", "40"}, {"--toggle"},
            {"--hidden", "--search-only"}, {"-p", "3", "-q", "sh"}, {"--hide"}, {"-m", "none"}};
        QList<QStringList> burst;
        for (int i = 0; i < 300; ++i) {
            burst << cycle.at(i % cycle.size());
        }
        QVERIFY(sendBurst(Menu, burst + tail));
        if (expected.isNull()) {
            // A sentinel behind the burst: once it shows, the burst is through.
            QVERIFY(sendBurst(Menu, {{"--hidden", "-q", "zzqqxx"}, {"-p", "0", "-s", "40", "--toggle"}}));
            QTRY_COMPARE_WITH_TIMEOUT(geometry(window()), QRect(0, 40, 450, 550), Timeout);
            QVERIFY2(!m_errors.contains("incubation") && !m_errors.contains("Cannot create"), qPrintable(m_errors));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window()), expected, Timeout);
        const QRect header(Border, Border, expected.width() - 2 * Border, headerHeight - Border);
        const QImage afterBurst = stillPictureOtherThan(window(), QImage(), header);
        QVERIFY(!afterBurst.isNull());
        hide();
        QCOMPARE(second(alone), 0);
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window()), expected, Timeout);
        // The same picture, once the field's cursor blinks as it did.
        const bool same = QTest::qWaitFor([&] { return grab(window()).copy(header) == afterBurst; }, Timeout);
        if (!same) {
            afterBurst.save(ScreenshotDir + "/burst.png");
            grab(window()).save(ScreenshotDir + "/burst-alone.png");
        }
        QVERIFY(same);
        QVERIFY2(!m_errors.contains("incubation") && !m_errors.contains("Cannot create"), qPrintable(m_errors));
    }

    void escapeHides()
    {
        QVERIFY(!show().isNull());
        xdotool({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // Typing right after the window appears lands in the search field, and
    // Escape still hides the window from there.
    void typingGoesToTheSearchField()
    {
        QVERIFY(!show().isNull());
        xdotool({"type", "--delay", "20", "wri"});
        screenshot("typed");
        // The field holds what was typed: copied out of it through the clipboard.
        xdotool({"key", "--delay", "50", "ctrl+a", "ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(run("xclip", {"-o", "-selection", "clipboard"}), QStringLiteral("wri"), Timeout);
        xdotool({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    void clickRunsTheApplication()
    {
        const QRect rect = show();
        QVERIFY(!rect.isNull());
        screenshot("narrow");
        // The categories in name order: Games, Internet, Office, System, Utilities.
        // The second column opens and the window widens; until the page is in
        // place, which is not seen from outside, the click is repeated.
        QVERIFY(untilWide([&] { click(rowCentre(rect, 0, 2)); }));
        screenshot("wide");
        // Office holds Sheets and Writer, by name.
        click(rowCentre(rect, 1, 1));
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
        // The opener gets the installed file, not the menu directory's link to it.
        QTRY_COMPARE_WITH_TIMEOUT(
            calls(), "kivo-open -e " + m_dir.filePath("data") + "/applications/org.kivo.writer.desktop\n", Timeout);
    }

    // The first row of the second column, as pixels (tooltips of the main column stay below it).
    QImage secondColumn(const QRect &window)
    {
        const QString shot = m_dir.filePath("column.png");
        int status = -1;
        run(QStringLiteral("import"), {"-window", "root", shot}, &status);
        const QPoint topLeft = rowCentre(window, 1, 0) - QPoint(MainColumnWidth / 2, RowHeight / 2);
        return QImage(shot).copy(QRect(topLeft, QSize(MainColumnWidth, RowHeight)));
    }

    // On the way to the second column the pointer crosses other categories; where it rests is meant.
    void restingOnACategorySelectsIt()
    {
        const QRect rect = show();
        QVERIFY(!rect.isNull());
        QVERIFY(untilWide([&] { click(rowCentre(rect, 0, 0)); }));
        const QImage gamesColumn = secondColumn(rect);
        // Diagonally down towards the second column, onto Office, inside the guarded band (a
        // row's first move is its entry, the second one is inside); then no further move comes.
        const QPoint games = rowCentre(rect, 0, 0);
        const QPoint office = rowCentre(rect, 0, 2) + QPoint(MainColumnWidth / 2 - 30, 0);
        for (const QPoint &point : {games + QPoint(4, 0), games + QPoint(8, 2), office, office + QPoint(4, 2)}) {
            xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
        }
        // Each look takes a screenshot: bounded by the clock, not by a count of tries.
        QVERIFY(QTest::qWaitFor([&] { return secondColumn(rect) != gamesColumn; }, Timeout));
        // Office holds Sheets first.
        click(rowCentre(rect, 1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(
            calls(), "kivo-open -e " + m_dir.filePath("data") + "/applications/org.kivo.sheets.desktop\n", Timeout);
    }

    void hiddenMenuReleasesItsImage_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("narrow") << false;
        QTest::newRow("wide") << true;
    }

    // Hidden, the menu gives the memory of its window's image back; the next
    // opening draws the whole window again, also where nothing changed.
    void hiddenMenuReleasesItsImage()
    {
        QFETCH(bool, wide);
        // Away from the rows, which the pointer would mark.
        xdotool({"mousemove", "--sync", "700", "10"});
        QRect rect = show();
        QVERIFY(!rect.isNull());
        const QImage opened = stillPictureOtherThan(window());
        QVERIFY(!opened.isNull());
        if (wide) {
            QVERIFY(untilWide([&] { click(rowCentre(rect, 0, 0)); }));
            xdotool({"mousemove", "--sync", "700", "10"});
        }
        QVERIFY(residentImageMemory() > 0);
        hide();
        QTRY_COMPARE_WITH_TIMEOUT(residentImageMemory(), 0, Timeout);
        rect = show();
        QVERIFY(!rect.isNull());
        QCOMPARE(stillPictureOtherThan(window()), opened);
    }

    // The menu hides while the second column of a long category is being made:
    // the page goes, and no row of it fails on the way.
    void hidingWhileAColumnIsMade()
    {
        m_errors.clear();
        // Rows are made ahead for a few milliseconds after the column: the
        // hiding comes at a few moments of that time.
        for (const char *delay : {"2", "5", "10"}) {
            QVERIFY(!show().isNull());
            // Into the categories, down to Utilities, and away.
            xdotool({"key", "--delay", "100", "Right", "Down", "Down", "Down"});
            xdotool({"key", "--delay", delay, "Down", "Escape"});
            QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
        }
        // Written before the menu took the hiding.
        QVERIFY(show().isValid());
        QVERIFY2(!m_errors.contains("incubation") && !m_errors.contains("Cannot create"), qPrintable(m_errors));
    }
};

QTEST_GUILESS_MAIN(MainWindowTest)
#include "mainwindowtest.moc"
