// SPDX-License-Identifier: GPL-3.0-or-later
// The road from a taskbar click to the window: real processes of the start
// menu on a virtual X server with a private session bus.

#include "menuprocess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
// Used only by brokenMainQmlExits(), which expects this build to end by itself with a failure
// status.
const QString BrokenMenu = QStringLiteral(KIVO_START_MENU_BROKEN);

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private:
    QProcess m_first;

    // The first instance, with its debug output on so that forwarded command lines show.
    void startFirst(const QStringList &arguments = {"--hidden"})
    {
        // firstLog() reads standard error alone, so the two channels must not be merged.
        m_first.setProcessChannelMode(QProcess::SeparateChannels);
        m_first.start(Menu, QStringList{"--debug"} + arguments);
        QVERIFY(m_first.waitForStarted());
        // Until it listens, a start of ours could become the first instance itself.
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
        // A second start returns once the first has taken its message, which
        // it does from its event loop, after the window is loaded.
        QCOMPARE(second({"--hidden"}), 0);
        // The log therefore holds at least one "Args: " line before a test begins; tests that
        // count these lines need a baseline taken after this point.
        QTRY_VERIFY_WITH_TIMEOUT(firstLog().contains("Args: "), Timeout);
    }

    // Reading drains the process's buffer, so each piece is appended to m_log. Otherwise a line
    // seen by one poll of a QTRY macro would be missing from the next.
    QString firstLog()
    {
        m_log += QString::fromUtf8(m_first.readAllStandardError());
        return m_log;
    }
    QString m_log;

    // Runs the menu once more and returns its exit status. What it printed is handed over only if
    // the caller passes a string for it.
    int second(const QStringList &arguments, QString *output = nullptr)
    {
        int status = 0;
        const QString printed = run(Menu, arguments, &status);
        if (output) {
            *output = printed;
        }
        return status;
    }

    // Also reached when m_first has already ended or was never started, as after
    // quitEndsTheFirstInstance() or withoutDisplay(), so quit() has to cope with such a process.
    void stopFirst() { quit(Menu, m_first); }

private Q_SLOTS:
    // Runs after every test function and every data row, failed ones included, so that the next
    // one can become a first instance again.
    void cleanup()
    {
        stopFirst();
        m_log.clear();
    }

    void toggleShowsAndHides()
    {
        startFirst();
        QVERIFY(visibleWindows().isEmpty());
        QCOMPARE(second({"--toggle"}), 0);
        // The window is polled for, because the second process may return before the first has
        // shown or hidden anything.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        QCOMPARE(second({"--toggle"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
        QCOMPARE(second({}), 0); // no option: show
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        QCOMPARE(second({"--hide"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    void placesAtTheCorner_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QRect>("expected");
        // The screen is 1280 x 1024, the window 450 x 550, the taskbar 40 pixels.
        QTest::newRow("top, below a top taskbar") << "0" << QRect(0, 40, 450, 550);
        // The left edge is the screen width less window and taskbar: 1280 - 450 - 40 = 790.
        QTest::newRow("right, beside a right taskbar") << "1" << QRect(1280 - 450 - 40, 0, 450, 550);
        // The top edge is 1024 - 550 - 40 = 434, so the window's lower edge at 984 touches the
        // taskbar.
        QTest::newRow("bottom, above a bottom taskbar") << "2" << QRect(0, 1024 - 550 - 40, 450, 550);
        QTest::newRow("left, beside a left taskbar") << "3" << QRect(40, 0, 450, 550);
        QTest::newRow("other values are placed like 3") << "9" << QRect(40, 0, 450, 550);
    }

    void placesAtTheCorner()
    {
        QFETCH(QString, position);
        QFETCH(QRect, expected);
        startFirst();
        // The taskbar exists only as the numbers given here. The unknown monitor name must not
        // matter: the window still has to land on the 1280 x 1024 screen.
        QCOMPARE(second({"--toggle", "-p", position, "-s", "40", "-m", "no-such-monitor"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(geometry(visibleWindows().first()), expected, Timeout);
    }

    // The expected text is the argument list as the first instance logs it, each argument in
    // quotes. Were "a|b" split on the way, it would show as "a", "b" and the row would fail.
    void queryReachesTheRunningInstance_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << QStringList{"-q", "abc"} << R"("-q", "abc")";
        // The separator of the message inside an argument stays in it.
        QTest::newRow("separator in the text") << QStringList{"-q", "a|b"} << R"("-q", "a|b")";
    }

    void queryReachesTheRunningInstance()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, logged);
        startFirst();
        QCOMPARE(second(arguments), 0);
        QTRY_VERIFY_WITH_TIMEOUT(firstLog().contains(logged), Timeout);
        // A query without any show option must bring up the window too.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
    }

    void helpIsAnsweredLocally()
    {
        startFirst();
        const int before = firstLog().count("Args: ");
        QString output;
        QCOMPARE(second({"--help"}, &output), 0);
        QVERIFY(output.contains("--toggle"));
        QVERIFY(output.contains("Corner position [0-3]"));
        // A later command still arrives, and it is the only one that did.
        QCOMPARE(second({"--hidden"}), 0);
        // A forwarded --help could supply this one extra line by itself, which is why the log is
        // also searched for its text below.
        QTRY_COMPARE_WITH_TIMEOUT(firstLog().count("Args: "), before + 1, Timeout);
        QVERIFY(!firstLog().contains("--help"));
        QVERIFY(visibleWindows().isEmpty());
    }

    void parseErrorsGoToStandardOutput()
    {
        startFirst();
        QString output;
        // An unknown option is reported but is no failure for the second process: the status stays
        // 0 and --toggle still counts.
        QCOMPARE(second({"--no-such-option", "--toggle"}, &output), 0);
        QVERIFY(output.contains("no-such-option"));
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout); // evaluation went on
    }

    // The taskbar that started the menu, and with it the reader of the
    // menu's output, may be gone: what the menu prints then goes nowhere,
    // and the menu runs on.
    void outputWithoutReaderEndsNothing()
    {
        QTemporaryDir dir;
        QProcess first;
        const QByteArray output = QFile::encodeName(dir.filePath("output"));
        QCOMPARE(::mkfifo(output.constData(), 0600), 0);
        first.setStandardOutputFile(QFile::decodeName(output));
        first.setStandardErrorFile(QFile::decodeName(output));
        // A pipe can be opened for writing only once it has a reader; the
        // menu must not inherit it.
        const int reader = ::open(output.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        first.start(Menu, {"--hidden"});
        QVERIFY(first.waitForStarted(Timeout));
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
        ::close(reader);

        // The second instance's output goes nowhere either: it prints the
        // parse error and still forwards the command line, which the first
        // prints again.
        int status = -1;
        run("bash",
            {"-c", R"(exec 4<>"$1" 5>"$1" 4<&-; "$2" --no-such-option --debug --toggle >&5 2>&5)", "bash",
                QFile::decodeName(output), Menu},
            &status);
        QCOMPARE(status, 0);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        QCOMPARE(second({"--quit"}), 0);
        QVERIFY(first.waitForFinished(Timeout));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }

    void quitEndsTheFirstInstance()
    {
        startFirst();
        // --quit wins over the --toggle beside it.
        QCOMPARE(second({"--quit", "--toggle"}), 0);
        QVERIFY(m_first.waitForFinished(Timeout));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(m_first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_first.exitCode(), 0);
    }

    // A --quit behind a burst of commands that each would rebuild the shown
    // menu (another mode, another search) ends the menu once it is reached,
    // and nothing after it is applied.
    void quitBehindABurstEndsTheMenu()
    {
        startFirst({"--hidden"});
        QList<QStringList> burst;
        for (int i = 0; i < 1000; ++i) {
            burst << QStringList{"--search-only", "-q", QString::number(i)}
                  << QStringList{"-q", "x" + QString::number(i)};
        }
        burst << QStringList{"--quit"} << QStringList{"--settings"};
        QVERIFY(sendBurst(Menu, burst));
        QVERIFY(m_first.waitForFinished(Timeout));
        QCOMPARE(m_first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_first.exitCode(), 0);
        QVERIFY(!firstLog().contains(R"("--settings")"));
    }

    void firstStartWithQuitOrHelp_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("output");
        QTest::newRow("quit") << "--quit" << QString();
        QTest::newRow("help") << "--help"
                              << "Show/Hide window";
    }

    void firstStartWithQuitOrHelp()
    {
        QFETCH(QString, option);
        // Starts at a value that the test rejects, so the 0 expected below has to come from run().
        int status = -1;
        const QString printed = run(Menu, {option}, &status);
        QCOMPARE(status, 0);
        QFETCH(QString, output);
        QVERIFY(printed.contains(output));
        // It was a first instance and is gone: the next start is one again.
        startFirst();
    }

    // The second process needs no display: it must not even try to reach one.
    void secondInstanceNeedsNoDisplay()
    {
        startFirst();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        // Forcing xcb makes any attempt to set up a GUI fail without DISPLAY; a platform inherited
        // from the environment could hide such an attempt.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.start(Menu, {"--toggle"});
        QVERIFY(process.waitForFinished(Timeout));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
    }

    // In a terminal without a display: what needs no window is answered, the rest is refused; nothing aborts.
    void withoutDisplay_data()
    {
        // Standard error is compared as a whole, so an additional warning fails the row, while
        // standard output need only contain its text.
        const QString refused = "kivo-start-menu: no display to show the menu on (DISPLAY is not set)\n";
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Show/Hide window" << QString();
        QTest::newRow("quit") << QStringList{"--quit"} << 0 << QString() << QString();
        QTest::newRow("start") << QStringList() << 1 << QString() << refused;
        QTest::newRow("hidden start") << QStringList{"--hidden", "-p", "2"} << 1 << QString() << refused;
        // The parse error goes to standard output and evaluation continues, so the start is then
        // refused like a plain one.
        QTest::newRow("parse error") << QStringList{"--no-such-option"} << 1 << "no-such-option" << refused;
    }

    // No first instance is started here: with one listening, the command lines would be forwarded
    // instead of refused.
    void withoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(Menu, arguments);
        QVERIFY(process.waitForFinished(Timeout));
        // Qt aborts when it finds no usable platform, which would show here as a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(printed.contains(output), qPrintable(printed));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), errors);
        QVERIFY(!instanceListens());
    }

    void simultaneousStartsGiveOneInstance()
    {
        QProcess a;
        QProcess b;
        a.start(Menu, {"--hidden"});
        b.start(Menu, {"--hidden"});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        // One of them forwards and ends; the other one stays.
        QTRY_VERIFY_WITH_TIMEOUT((a.state() == QProcess::NotRunning) != (b.state() == QProcess::NotRunning), Timeout);
        // Exactly one process has ended by now; with both running or both gone, the condition
        // above stays false and times out.
        QProcess &ended = a.state() == QProcess::NotRunning ? a : b;
        QProcess &running = a.state() == QProcess::NotRunning ? b : a;
        QCOMPARE(ended.exitCode(), 0);
        QCOMPARE(running.state(), QProcess::Running);
        QCOMPARE(second({"--toggle"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
        // cleanup() knows only m_first, so the survivor is ended here.
        QCOMPARE(second({"--quit"}), 0);
        QVERIFY(running.waitForFinished(Timeout));
        QCOMPARE(running.exitCode(), 0);
    }

    // A menu that does not answer (stopped here) is waited for as long as a
    // send may take; the second start then says that its command line may
    // be lost, and still ends with 0.
    void unansweredCommandLineIsReported()
    {
        startFirst();
        ::kill(pid_t(m_first.processId()), SIGSTOP);
        QProcess second;
        second.start(Menu, {"--toggle"});
        const bool finished = second.waitForFinished(Timeout);
        ::kill(pid_t(m_first.processId()), SIGCONT);
        QVERIFY(finished);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(),
            "kivo-start-menu: the running menu did not answer within 5000 ms; the command line may be lost\n");
    }

    // SIGKILL leaves the first instance no chance to tidy up, and a new start must still take its
    // place.
    void crashedInstanceDoesNotBlock()
    {
        startFirst();
        ::kill(pid_t(m_first.processId()), SIGKILL);
        QVERIFY(m_first.waitForFinished(Timeout));
        // Without this, the dead process's "Args: " line would satisfy the wait in startFirst() at
        // once.
        m_log.clear();
        startFirst({"--toggle"});
        // startFirst() has forwarded a --hidden after the start with --toggle, and that must leave
        // the window open.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
    }

    void brokenMainQmlExits()
    {
        int status = 0;
        run(BrokenMenu, {"--toggle"}, &status);
        // An exit status keeps only the low eight bits, so -1 arrives as 255.
        QCOMPARE(status, 255); // -1
    }
};

// The test process needs no GUI of its own; the windows belong to the menu processes it starts.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "singleinstancetest.moc"
