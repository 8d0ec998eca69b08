// SPDX-License-Identifier: GPL-3.0-or-later
// The menu where none of the desktop's programs is installed, on a virtual X
// server: the frameworks open applications and files, and the session
// actions go to a screen saver of the test's own on the private bus.

#include "menuprocess.h"
#include "recordingstandins.h"
#include "testfiles.h"
#include "testscreensaver.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);

// The fixture's programs: an application of the menu and the default application for text.
const QString Writer = QStringLiteral("kivo-fixture-writer");
const QString Viewer = QStringLiteral("kivo-fixture-viewer");

} // namespace

class FallbackTest : public QObject
{
    Q_OBJECT

private:
    QString m_window;
    QProcess m_menu;
    RecordingStandIns m_standIns;
    TestScreenSaver m_screenSaver;
    QTemporaryDir m_updateState;

    QString notes() const { return QDir::homePath() + "/notes.txt"; }

    void writeApplication(const QString &program, const QString &name, const QByteArray &extra)
    {
        const QString path = QStandardPaths::findExecutable(program);
        QVERIFY(!path.isEmpty());
        writeTestFile(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/" + program + ".desktop",
            "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + QFile::encodeName(path)
                + " %f\nIcon=accessories-text-editor\n" + extra);
    }

    void showMenu()
    {
        if (m_menu.state() == QProcess::NotRunning) {
            // Only the fixture's programs are on the menu's PATH: none of the desktop's.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("PATH", QFileInfo(QStandardPaths::findExecutable(Writer)).path());
            m_menu.setProcessEnvironment(environment);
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
        run(QStringLiteral("xdotool"), {"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
    }

    // Clicks through the pages to a row that runs its item: the menu hides.
    void activate(const QList<QPoint> &path)
    {
        for (int step = 0; step + 1 < path.size(); ++step) {
            QVERIFY(clickAndSettle(m_window, path.at(step)));
        }
        QVERIFY(clickUntil(m_window, {path.last()}, 1, [] { return visibleWindows().isEmpty(); }));
    }

    void screenshot(const QString &name)
    {
        QDir().mkpath(ScreenshotDir);
        const QImage picture = stillPictureOtherThan(m_window);
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(ScreenshotDir + "/" + name + ".png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_standIns.add(Writer);
        m_standIns.add(Viewer);
        writeApplication(Writer, "AAA Fixture Writer", QByteArray());
        // The user's default application for text, which the menu does not list.
        writeApplication(Viewer, "Fixture Viewer", "MimeType=text/plain;\nNoDisplay=true\n");
        writeTestFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list",
            "[Default Applications]\ntext/plain=" + Viewer.toUtf8() + ".desktop\n");
        writeTestFile(notes(), "notes\n");
        // The Computer tab holds one place, a text file.
        writeTestFile(QDir::homePath() + "/.kivo/places/Notes.desktop",
            "[Desktop Entry]\nType=Link\nName=Notes\nURL=" + QFile::encodeName(notes()) + "\n");
        writeTestFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/kivo-start-menurc", "[General]\nAppsMode=names\n");
        // No system update, and a system bus without a login manager.
        qputenv("KIVO_UPDATE_STATE_DIR", QFile::encodeName(m_updateState.path()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY(m_screenSaver.start(false));
    }

    void cleanupTestCase() { quit(Menu, m_menu); }

    void clickingAnApplicationStartsIt()
    {
        showMenu();
        activate({ApplicationsFirstRow});
        QTRY_VERIFY_WITH_TIMEOUT(m_standIns.wasStarted(Writer), Timeout);
        QCOMPARE(m_standIns.arguments(Writer), QStringList());
    }

    void aFileOpensWithTheDefaultApplication()
    {
        showMenu();
        activate({ComputerTab, FirstRow});
        QTRY_VERIFY_WITH_TIMEOUT(m_standIns.wasStarted(Viewer), Timeout);
        QCOMPARE(m_standIns.arguments(Viewer), QStringList{notes()});
    }

    void lockSessionCallsTheScreenSaver()
    {
        showMenu();
        QVERIFY(clickAndSettle(m_window, ShutdownTab));
        QVERIFY(clickAndSettle(m_window, GoToSessionsRow));
        // Log out has no login manager to go to: it shows disabled; Lock session has the screen saver.
        screenshot("fallback-sessions");
        QVERIFY(clickUntil(m_window, {SecondRow}, 1, [] { return visibleWindows().isEmpty(); }));
        QTRY_COMPARE_WITH_TIMEOUT(m_screenSaver.locks(), 1, Timeout);
    }
};

QTEST_GUILESS_MAIN(FallbackTest)
#include "fallbacktest.moc"
