// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandserver.h"

#include "kivologging.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

// Records the names of the command server's signals in the order they come.
class SignalRecorder : public QObject
{
    Q_OBJECT
public:
    // Hooks up the signals by reflection, so one added to the server is recorded without a change
    // here, and the expected lists of the tests must then name it.
    explicit SignalRecorder(CommandServer *server)
    {
        const QMetaObject *meta = server->metaObject();
        // The lookup finds slots only and takes the exact signature: record() has to stay under
        // Q_SLOTS without parameters, or the index is -1 and nothing gets connected.
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        // Starting at methodOffset() leaves out what QObject itself declares, such as destroyed()
        // and objectNameChanged().
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal) {
                // Both objects live in one thread, so the slot runs inside the emission: names
                // fill in order without an event loop. A slot without parameters fits signals of
                // any signature.
                connect(server, method, this, record);
            }
        }
    }
    // Repeated signals stay in the list as repeats; what was emitted before the recorder existed
    // is absent.
    QStringList names;

public Q_SLOTS:
    // sender() and senderSignalIndex() are valid only while a signal is calling the slot, so this
    // must not be called directly.
    void record() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

class CommandServerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Position starts at 0, but a command line without -p sets it to 2. That difference explains
    // the positionChanged in many rows of apply_data().
    void initialState()
    {
        const CommandServer server;
        QCOMPARE(server.searchOnly(), false);
        QCOMPARE(server.monitor(), QString());
        QCOMPARE(server.position(), 0);
        QCOMPARE(server.taskbarSize(), 0);
        QCOMPARE(server.startSearchText(), QString());
    }

    void apply_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("searchOnly");
        QTest::addColumn<QString>("monitor");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("taskbarSize");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("signalsEmitted");

        const QString none;
        // Traced on a fresh server: position goes from 0 to 2 and notifies, the other values equal
        // their initial ones and stay silent, then the command signal follows.
        QTest::newRow("no options: defaults, shown")
            << QStringList{} << false << none << 2 << 0 << none << QStringList{"positionChanged", "show"};
        QTest::newRow("toggle") << QStringList{"--toggle"} << false << none << 2 << 0 << none
                                << QStringList{"positionChanged", "toggle"};
        QTest::newRow("hide wins over toggle") << QStringList{"--hide", "--toggle"} << false << none << 2 << 0 << none
                                               << QStringList{"positionChanged", "hide"};
        QTest::newRow("toggle wins over hidden") << QStringList{"--hidden", "--toggle"} << false << none << 2 << 0
                                                 << none << QStringList{"positionChanged", "toggle"};
        QTest::newRow("hidden") << QStringList{"--hidden"} << false << none << 2 << 0 << none
                                << QStringList{"positionChanged", "hiddenRun"};
        // The settings request is added to the command, it does not replace it: without a command
        // option, show still comes first.
        QTest::newRow("settings come after the command")
            << QStringList{"--settings"} << false << none << 2 << 0 << none
            << QStringList{"positionChanged", "show", "requestedMenuSettings"};
        // Signals come in a fixed order, whatever the order of the options: -q is given first
        // here, yet startSearchTextChanged is the last of the property signals.
        QTest::newRow("all placement options, short names")
            << QStringList{"-q", "abc", "-m", "HDMI-1", "-p", "1", "-s", "40", "--search-only"} << true
            << QStringLiteral("HDMI-1") << 1 << 40 << QStringLiteral("abc")
            << QStringList{"searchOnlyChanged", "monitorChanged", "positionChanged", "taskbarSizeChanged",
                   "startSearchTextChanged", "show"};
        // Position 0 is what a fresh server already holds, so positionChanged is missing although
        // the option is given. Values are accepted both after "=" and as the next argument.
        QTest::newRow("long names") << QStringList{"--query=x", "--monitor", "DP-2", "--position", "0", "--size", "8"}
                                    << false << QStringLiteral("DP-2") << 0 << 8 << QStringLiteral("x")
                                    << QStringList{
                                           "monitorChanged", "taskbarSizeChanged", "startSearchTextChanged", "show"};
        QTest::newRow("position out of range is kept")
            << QStringList{"-p", "7"} << false << none << 7 << 0 << none << QStringList{"positionChanged", "show"};
        // A failed conversion gives 0, not the default of 2. Both numbers then equal their initial
        // values, which leaves only show.
        QTest::newRow("not a number gives 0")
            << QStringList{"-p", "left", "-s", "big"} << false << none << 0 << 0 << none << QStringList{"show"};
        QTest::newRow("unknown option is reported, the rest applies") << QStringList{"--bogus", "--toggle", "-p",
            "3"} << false << none << 3 << 0 << none << QStringList{"positionChanged", "toggle"};
        QTest::newRow("positional arguments are ignored")
            << QStringList{"stray", "-q", "a"} << false << none << 2 << 0 << QStringLiteral("a")
            << QStringList{"positionChanged", "startSearchTextChanged", "show"};
    }

    void apply()
    {
        QFETCH(QStringList, arguments);
        CommandServer server;
        // Has to exist before the arguments are processed, and is declared after the server so
        // that it is destroyed first.
        SignalRecorder recorder(&server);
        server.processRemoteArguments(QStringList{QStringLiteral("kivo-start-menu")} + arguments);

        QTEST(server.searchOnly(), "searchOnly");
        QTEST(server.monitor(), "monitor");
        QTEST(server.position(), "position");
        QTEST(server.taskbarSize(), "taskbarSize");
        QTEST(server.startSearchText(), "text");
        QTEST(recorder.names, "signalsEmitted");
    }

    // A forwarded command line resets what it leaves out, and only changed values notify.
    void laterCommandResetsOmittedOptions()
    {
        CommandServer server;
        server.processRemoteArguments(
            {"kivo-start-menu", "--search-only", "-m", "DP-1", "-p", "1", "-s", "30", "-q", "x"});
        // Attached only after the first command, so the list holds just what the second one
        // changes.
        SignalRecorder recorder(&server);
        // The size is 30 both times and does not notify; position falls back from 1 to 2 and does.
        server.processRemoteArguments({"kivo-start-menu", "--toggle", "-s", "30"});
        QCOMPARE(recorder.names,
            (QStringList{
                "searchOnlyChanged", "monitorChanged", "positionChanged", "startSearchTextChanged", "toggle"}));
        QCOMPARE(server.position(), 2);
        QCOMPARE(server.taskbarSize(), 30);
        QVERIFY(!server.searchOnly());
        QVERIFY(server.monitor().isEmpty());
    }

    void debugStaysOn()
    {
        CommandServer server;
        // The logging category is shared by the whole process and stays enabled after this test,
        // so no test that runs earlier may pass --debug.
        QVERIFY(!LOG_GENERAL().isDebugEnabled());
        server.processRemoteArguments({"kivo-start-menu", "--debug", "--hidden"});
        QVERIFY(LOG_GENERAL().isDebugEnabled());
        server.processRemoteArguments({"kivo-start-menu", "--hidden"});
        QVERIFY(LOG_GENERAL().isDebugEnabled());
    }

    void remoteQuitAppliesNothing()
    {
        CommandServer server;
        SignalRecorder recorder(&server);
        // quit() only asks the event loop to end; none runs here.
        server.processRemoteArguments({"kivo-start-menu", "--quit", "-p", "1", "--toggle"});
        QVERIFY(recorder.names.isEmpty());
        // Still 0, not 2: after --quit not even the defaults of omitted options are applied.
        QCOMPARE(server.position(), 0);
        // The messages queued behind it are still delivered while the loop ends.
        server.onMessageReceived("kivo-start-menu|--toggle|-p|1|--settings");
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(server.position(), 0);
    }

    void helpIsNotLookedAtRemotely()
    {
        CommandServer server;
        SignalRecorder recorder(&server);
        server.processRemoteArguments({"kivo-start-menu", "--help"});
        QCOMPARE(recorder.names, (QStringList{"positionChanged", "show"}));
    }

    void message_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << QStringList{"/usr/bin/kivo-start-menu", "--toggle", "-p", "1"};
        QTest::newRow("separator inside") << QStringList{"kivo-start-menu", "-q", "a|b"};
        // The third argument ends in a backslash, right before the separator; left unescaped, it
        // would be taken together with that separator.
        QTest::newRow("escape character inside") << QStringList{"kivo-start-menu", "-q", "C:\\dir\\", "\\|"};
        // Empty arguments must survive as elements of their own, the last one included: four go
        // in, four come out.
        QTest::newRow("empty arguments") << QStringList{"kivo-start-menu", "", "-q", ""};
        QTest::newRow("only separators") << QStringList{"|", "||", "|"};
    }

    void message()
    {
        QFETCH(QStringList, arguments);
        // The round trip alone would accept any reversible encoding; plainJoinedMessage() pins
        // down the actual format.
        QCOMPARE(CommandServer::splitMessage(CommandServer::joinArguments(arguments)), arguments);
    }

    // Peers that join without escaping keep working as long as no argument holds "|" or "\".
    void plainJoinedMessage()
    {
        QCOMPARE(CommandServer::joinArguments({"kivo-start-menu", "--toggle", "-p", "1"}),
            QStringLiteral("kivo-start-menu|--toggle|-p|1"));
        // Two separators in a row enclose an empty argument, which is kept, giving four elements.
        QCOMPARE(CommandServer::splitMessage(QStringLiteral("kivo-start-menu||-q|abc")),
            (QStringList{"kivo-start-menu", "", "-q", "abc"}));
    }

    void messageReachesTheCommand()
    {
        CommandServer server;
        QSignalSpy show(&server, &CommandServer::show);
        // Covers the whole path from joined message to signal: the escaped "|" must reach the
        // search text as part of one argument, not split it into "a" and "b".
        server.onMessageReceived(CommandServer::joinArguments({"kivo-start-menu", "-q", "a|b"}));
        QCOMPARE(show.count(), 1);
        QCOMPARE(server.startSearchText(), QStringLiteral("a|b"));
    }
};

QTEST_GUILESS_MAIN(CommandServerTest)
#include "commandservertest.moc"
