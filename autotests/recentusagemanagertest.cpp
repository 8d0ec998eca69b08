// SPDX-License-Identifier: GPL-3.0-or-later
// The Recent tab's model where the activity manager is not running, and
// after it starts: the test runs on a bus that starts no services on demand
// and starts the manager itself.

#include "recentusagemodel.h"
#include "startmenuutils.h"
#include "testfiles.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

const QString Manager = QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd");

QStringList g_messages;

// Takes the place of Qt's own output: messages of the category "general" are kept, the others are
// dropped, and none is passed on to stderr.
void recordMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "general") == 0) {
        g_messages << message;
    }
}

} // namespace

// Takes one model through both states: the same object that found no manager has to notice its
// arrival on the bus and fill itself, without being created again or told.
class RecentUsageManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyWithoutManagerFilledOnceItStarts()
    {
        QVERIFY2(!QDir::homePath().startsWith(QLatin1String("/tmp/")), "the activity manager ignores /tmp");
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        // A manager already on the bus would let the model fill from the start, and the first half
        // of the test would check nothing.
        QVERIFY(!bus->isServiceRegistered(QStringLiteral("org.kde.ActivityManager")));

        StartMenuUtils::enableDebug(true);
        qInstallMessageHandler(recordMessage);
        RecentUsageModel model;
        QAbstractItemModelTester tester(&model);
        const auto missing = [] { return g_messages.filter(QStringLiteral("No activity manager")).size(); };
        QTRY_COMPARE(missing(), 1);
        QCOMPARE(model.rowCount(), 0);

        // No global shortcuts: they would start a service of their own.
        writeTestFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kactivitymanagerdrc"),
            "[Plugins]\norg.kde.ActivityManager.GlobalShortcutsEnabled=false\n");
        QProcess manager;
        manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager.setStandardOutputFile(QProcess::nullDevice());
        manager.start(Manager, QStringList());
        QVERIFY(manager.waitForStarted());
        // A started process has not yet claimed its bus name, so the report below waits for the
        // name and not just for the process.
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(QStringLiteral("org.kde.ActivityManager")), 20000);

        const QString document = QDir::homePath() + QStringLiteral("/Documents/report.txt");
        writeTestFile(document, "report\n");
        Utils::notifyAccessed(document);
        // The index is built anew at every retry, so polling can begin while the model has no row.
        QTRY_COMPARE_WITH_TIMEOUT(model.data(model.index(0, 0), AbstractModel::UrlRole), QVariant(document), 20000);
        QTRY_COMPARE(model.rowCount(), 1);
        // Still the single message from the start: the manager's arrival must not log another.
        QCOMPARE(missing(), 1);

        // A null handler brings back Qt's default one.
        qInstallMessageHandler(nullptr);
        manager.terminate();
        QVERIFY(manager.waitForFinished());
    }
};

QTEST_MAIN(RecentUsageManagerTest)
#include "recentusagemanagertest.moc"
