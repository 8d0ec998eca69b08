// SPDX-License-Identifier: GPL-3.0-or-later
// The search page in the running menu, on a virtual X server without a window
// manager: typing right after the window appears, Enter before the results
// are there, and the search-only menu opened with a text. Recording stand-ins
// take the place of the opener.

#include "menuprocess.h"
#include "recordingstandins.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);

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
    RecordingStandIns m_standIns;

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
        for (const char *program : {"kivo-open", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }
        m_menu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_menu.start(Menu, {"--hidden"});
        QVERIFY(m_menu.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
    }

    void cleanupTestCase() { quit(Menu, m_menu); }

    // Ten keys 5 ms apart as soon as the window is there, and Enter at once: the
    // opened application is the top result of the whole text.
    void typingRightAfterOpening()
    {
#ifdef KIVO_SANITIZE
        QSKIP("The menu holds an early Enter for a second; under the sanitizers a search takes longer.");
#endif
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
};

QTEST_MAIN(SearchPageTest)
#include "searchpagetest.moc"
