// SPDX-License-Identifier: GPL-3.0-or-later
// A runner for the tests of the search models: a query "slow N" takes N
// milliseconds to match. It writes "started", "ended" and "destroyed" to the
// file that KIVO_SLOW_RUNNER_LOG names, so that a test sees whether the
// runner outlived its matches.

#include <KPluginFactory>
#include <KRunner/AbstractRunner>
#include <KRunner/RunnerContext>

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <atomic>

class SlowRunner : public Plasma::AbstractRunner
{
    Q_OBJECT
public:
    SlowRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args)
        : Plasma::AbstractRunner(parent, metaData, args)
    { }

    ~SlowRunner() override
    {
        note(m_matching                                                              ? "destroyed while matching"
                : QThread::currentThread() != QCoreApplication::instance()->thread() ? "destroyed on another thread"
                                                                                     : "destroyed");
    }

    void match(Plasma::RunnerContext &context) override
    {
        const QString query = context.query();
        if (!query.startsWith(QLatin1String("slow "))) {
            return;
        }
        ++m_matching;
        note("started");
        QThread::msleep(query.mid(5).toULong());
        Plasma::QueryMatch match(this);
        match.setText(query);
        match.setMatchCategory(QStringLiteral("Applications"));
        context.addMatch(match);
        note("ended");
        --m_matching;
    }

private:
    static void note(const char *event)
    {
        static QMutex mutex;
        const QMutexLocker locker(&mutex);
        QFile log(qEnvironmentVariable("KIVO_SLOW_RUNNER_LOG"));
        if (log.open(QIODevice::Append)) {
            log.write(event);
            log.write("\n");
        }
    }

    std::atomic<int> m_matching{0};
};

K_PLUGIN_CLASS_WITH_JSON(SlowRunner, "slowrunner.json")

#include "slowrunner.moc"
