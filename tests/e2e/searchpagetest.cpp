// SPDX-License-Identifier: GPL-3.0-or-later
// The search page in the running menu, on a virtual X server without a window
// manager: typing right after the window appears, Enter before the results
// are there, the search-only menu opened with a text, and a file that the
// session's file indexer found: its category, thumbnail, copy button and
// context menu. Recording stand-ins take the place of the opener and the file
// operations program.

#include "menuprocess.h"
#include "recordingstandins.h"
#include "testfiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);
// The search page's columns in the wide full menu, in window coordinates:
// the preview beside the 348 wide results column, and the copy button at the
// end of the description's "path" row (its row is the third).
const QRect PreviewArea(1 + 100 + 1 + 348 + 1, 89 + 41, 800 - 452, 180);
const QPoint CopyButton(769, 497);

void installApplication(const QString &id, const QString &name)
{
    writeTestFile(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/" + id + ".desktop",
        "[Desktop Entry]\nType=Application\nName=" + name.toUtf8()
            + "\nExec=true\nIcon=system-run\nCategories=Utility;\n");
}

} // namespace

class SearchPageTest : public QObject
{
    Q_OBJECT

private:
    QProcess m_menu;
    QProcess m_indexer;
    RecordingStandIns m_standIns;
    QString m_image;

    static QString documents() { return QDir::homePath() + "/Documents"; }

    // A picture mostly of one colour that no icon of the theme has.
    static void writeImage(const QString &path)
    {
        QImage image(640, 400, QImage::Format_RGB32);
        image.fill(QColor(220, 20, 160));
        QPainter(&image).fillRect(0, 300, 640, 100, Qt::yellow);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(image.save(path));
    }

    // Whether the window shows much of the image's colour in @p area.
    static bool showsImage(const QImage &picture, const QRect &area)
    {
        int matching = 0;
        for (int y = area.top(); y <= area.bottom() && y < picture.height(); y += 2) {
            for (int x = area.left(); x <= area.right() && x < picture.width(); x += 2) {
                const QColor colour = picture.pixelColor(x, y);
                matching += qAbs(colour.red() - 220) < 20 && colour.green() < 50 && qAbs(colour.blue() - 160) < 20;
            }
        }
        return matching > 500;
    }

    QString show(const QStringList &arguments = {})
    {
        run(Menu, QStringList{"-p", "2", "-s", "40"} + arguments);
        if (!QTest::qWaitFor([] { return visibleWindows().size() == 1; }, Timeout)) {
            return QString();
        }
        return visibleWindows().first();
    }

    void screenshot(const QString &window, const QString &name)
    {
        QDir().mkpath(ScreenshotDir);
        const QRect rect = geometry(window);
        const QString crop
            = QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
        int status = -1;
        run("import", {"-window", "root", "-crop", crop, ScreenshotDir + "/" + name + ".png"}, &status);
        QCOMPARE(status, 0);
    }

    // The desktop file that the opener was last given.
    QString opened() const
    {
        const QStringList arguments = m_standIns.arguments(QStringLiteral("kivo-open"));
        return arguments.size() == 2 ? QFileInfo(arguments.at(1)).fileName() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Names that share their start, so that a lost key or an earlier text's result shows.
        installApplication("org.kivo.fir", "Fir");
        installApplication("org.kivo.firewall", "Firewall");
        installApplication("org.kivo.fireworkshop", "Fireworkshop");
        // Files that the session's indexer finds; the menu leaves an existing indexer configuration alone.
        m_image = documents() + "/firepit.png";
        writeImage(m_image);
        writeTestFile(documents() + "/fireplan.txt", "Where the fire goes\n");
        writeTestFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/baloofilerc",
            "[Basic Settings]\nIndexing-Enabled=true\n\n[General]\nfolders[$e]=" + documents().toUtf8()
                + "\nonly basic indexing=true\n");
        m_indexer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_indexer.start(QStringLiteral("baloo_file"), QStringList());
        QVERIFY(m_indexer.waitForStarted());
        for (const char *program : {"kivo-fops", "kivo-open", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }
        m_menu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_menu.start(Menu, {"--hidden"});
        QVERIFY(m_menu.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
    }

    void cleanupTestCase()
    {
        quit(Menu, m_menu);
        m_indexer.terminate();
        if (!m_indexer.waitForFinished(10000)) {
            m_indexer.kill();
            m_indexer.waitForFinished();
        }
    }

    // Ten keys 5 ms apart as soon as the window is there, and Enter at once: the
    // opened application is the top result of the whole text.
    void typingRightAfterOpening()
    {
        // The runners' index of the applications is built in the background at start.
        bool found = false;
        for (int attempt = 0; attempt < 10 && !found; ++attempt) {
            const QString window = show();
            QVERIFY(!window.isEmpty());
            m_standIns.forget(QStringLiteral("kivo-open"));
            run("xdotool", {"type", "--delay", "5", "fireworksh"});
            run("xdotool", {"key", "Return"});
            found = QTest::qWaitFor([this] { return !opened().isEmpty(); }, 3000);
            if (!found) {
                run("xdotool", {"key", "Escape"});
                QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
            }
        }
        QVERIFY(found);
        QCOMPARE(opened(), QStringLiteral("org.kivo.fireworkshop.desktop"));
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // The full menu with the results, the category bar and the current result's preview.
    void fullMenuPage()
    {
        run("xdotool", {"mousemove", "1200", "100"});
        const QString window = show({"-q", "fire"});
        QVERIFY(!window.isEmpty());
        const QImage before = stillPictureOtherThan(window);
        // Down to the category bar, and down into the results.
        run("xdotool", {"key", "--delay", "100", "Down", "Down"});
        QVERIFY(!stillPictureOtherThan(window, before).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window).width(), 800, Timeout);
        screenshot(window, "search-full");
        run("xdotool", {"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    void searchOnlyWithText()
    {
        m_standIns.forget(QStringLiteral("kivo-open"));
        const QString window = show({"--search-only", "-q", "firewall"});
        QVERIFY(!window.isEmpty());
        QVERIFY(!stillPictureOtherThan(window).isNull());
        screenshot(window, "search-only");
        run("xdotool", {"key", "Return"});
        QTRY_COMPARE_WITH_TIMEOUT(opened(), QStringLiteral("org.kivo.firewall.desktop"), Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // An image found by the file indexer, with the keyboard: its category
    // picked in the bar, its thumbnail, the copy button for its path, and
    // "Send to" > "Desktop" from its context menu.
    void imageResult()
    {
        QTRY_VERIFY_WITH_TIMEOUT(run("baloosearch", {"firepit"}).contains(m_image), 60000);
        run("xdotool", {"mousemove", "1200", "100"});
        // "firep" finds the image and the text file, no application.
        const QString window = show({"-q", "firep"});
        QVERIFY(!window.isEmpty());
        QVERIFY(!stillPictureOtherThan(window).isNull());
        // Down to the bar, Right past "Documents" to "Images", Down into the results.
        run("xdotool", {"key", "--delay", "100", "Down", "Right", "Right", "Down"});
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window).width(), 800, Timeout);
        QImage picture;
        QTRY_VERIFY_WITH_TIMEOUT(showsImage(picture = grab(window), PreviewArea), Timeout);
        picture = stillPictureOtherThan(window);
        screenshot(window, "search-thumbnail");

        // The copy button of the path row, found by its place under the preview.
        QGuiApplication::clipboard()->clear();
        click(window, CopyButton);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), m_image, Timeout);
        // The pointer resting on it shows the button's tooltip above it.
        const QRect toolTipArea(CopyButton.x() - 150, CopyButton.y() - 50, 150, 30);
        QTRY_VERIFY_WITH_TIMEOUT(grab(window).copy(toolTipArea) != picture.copy(toolTipArea), Timeout);
        screenshot(window, "search-copy-tooltip");

        // The context menu opens on its first entry, "Copy"; "Send to" follows.
        m_standIns.forget(QStringLiteral("kivo-fops"));
        run("xdotool", {"key", "Menu"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, Timeout);
        run("xdotool", {"key", "Down", "Right"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 3, Timeout);
        run("xdotool", {"key", "Return"});
        QTRY_COMPARE_WITH_TIMEOUT(m_standIns.arguments(QStringLiteral("kivo-fops")),
            QStringList({"--copy", m_image, QDir::homePath() + "/Desktop/"}), Timeout);

        // Only images are listed: Enter opens the image.
        m_standIns.forget(QStringLiteral("kivo-open"));
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        run("xdotool", {"key", "Return"});
        QTRY_COMPARE_WITH_TIMEOUT(opened(), QStringLiteral("firepit.png"), Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }
};

QTEST_MAIN(SearchPageTest)
#include "searchpagetest.moc"
