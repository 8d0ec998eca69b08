// SPDX-License-Identifier: GPL-3.0-or-later
// The "kivobaloosearch" runner through KRunner's runner manager, with a real
// file indexer (baloo_file) indexing a small folder of the test's home.
#include "testfiles.h"

#include <KRunner/AbstractRunnerTest>

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Milliseconds. Covers the start of the indexer and its first pass over the folder, which
// filesByCategory() polls for.
constexpr int IndexTimeout = 60000;

// Qt calls a message handler in the thread that logs, and KRunner may match in worker threads, so
// the list needs a lock.
QMutex messagesMutex;
QStringList unavailableMessages;
QtMessageHandler previousHandler = nullptr;

// Keeps the messages that begin with "No file search:" for takeMessages(). The lock is held for
// the append only and is released before the message is passed on.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("No file search:"))) {
        const QMutexLocker locker(&messagesMutex);
        unavailableMessages << message;
    }
    previousHandler(type, context, message);
}

// Returns the kept messages and empties the list under one lock, so a caller counts just what was
// logged since the previous call.
QStringList takeMessages()
{
    const QMutexLocker locker(&messagesMutex);
    return std::exchange(unavailableMessages, {});
}

QString folder()
{
    return QDir::homePath() + QStringLiteral("/fixture");
}

// Rewrites the indexer's whole configuration file, so a later call replaces the earlier setting
// instead of adding to it.
void configureIndexer(bool enabled)
{
    writeTestFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/baloofilerc",
        "[Basic Settings]\nIndexing-Enabled=" + QByteArray(enabled ? "true" : "false")
            + "\n[General]\nfolders[$e]=" + QFile::encodeName(folder()) + "\nonly basic indexing=true\n");
}

// File name and the category its match must have.
const QPair<QString, QString> Files[] = {
    {"zebra-notes.txt", "Document"},
    {"zebra-manual.pdf", "Document"},
    {"zebra-letter.odt", "Document"},
    {"zebra-photo.png", "Image"},
    {"zebra-song.ogg", "Audio"},
    {"zebra-clip.mp4", "Video"},
    {"zebra-backup.tar.gz", "Archive"},
    {"zebra-sources.zip", "Archive"},
    {"zebra-projects", "Folder"},
};

} // namespace

// The slots depend on their order, which Qt Test takes from the declarations: first no indexer,
// then a started one, then one switched off by configuration, then a stopped one. They share the
// indexer process, its index and the list of kept messages, so a slot that expects one message
// relies on the slot before it having taken its own.
class BalooSearchRunnerTest : public AbstractRunnerTest
{
    Q_OBJECT

private:
    // launchQuery() of KRunner's test base waits until the query has finished, so the matches read
    // right after it are the complete result.
    QList<Plasma::QueryMatch> matches(const QString &query)
    {
        // The manager ignores a query that repeats the last one.
        manager->reset();
        launchQuery(query);
        return manager->matches();
    }

    // Started by filesByCategory() and used by the slots after it, which skip when it is not
    // running.
    QProcess m_indexer;

private Q_SLOTS:
    void initTestCase()
    {
        // A message of a disabled category never reaches the handler, so the category's debug
        // output has to be on.
        QLoggingCategory::setFilterRules(QStringLiteral("general.debug=true"));
        // Installed before initProperties() sets up the runner, so that messages from its loading
        // are seen too.
        previousHandler = qInstallMessageHandler(captureMessage);
        for (const auto &file : Files) {
            if (file.second == QLatin1String("Folder")) {
                QVERIFY(QDir().mkpath(folder() + '/' + file.first));
            } else {
                // The files hold plain text whatever their suffix says, so the expected categories
                // cannot come from real PDF, image or sound content.
                writeTestFile(folder() + '/' + file.first, "zebra");
            }
        }
        // If this file matched "zebra", the comparisons with the size of the table would be off by
        // one.
        writeTestFile(folder() + "/unrelated.txt", "nothing");
        configureIndexer(true);
        initProperties();
    }

    void cleanupTestCase()
    {
        // Still running when an earlier slot failed before stoppedIndexer() could end it.
        if (m_indexer.state() != QProcess::NotRunning) {
            m_indexer.kill();
            m_indexer.waitForFinished();
        }
    }

    // Before the indexer runs: no matches, one message however often the user types.
    void indexerNotRunning()
    {
        QVERIFY(matches("zebra").isEmpty());
        QVERIFY(matches("zebra notes").isEmpty());
        QCOMPARE(takeMessages().size(), 1);
    }

    void filesByCategory()
    {
        const QString program = QStandardPaths::findExecutable("baloo_file");
        if (program.isEmpty()) {
            QSKIP("baloo_file is not installed");
        }
        m_indexer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_indexer.start(program, QStringList());
        QVERIFY(m_indexer.waitForStarted());
        // Each attempt runs a new query, because files enter the index bit by bit. It ends once
        // the 9 entries of the table are found.
        QTRY_COMPARE_WITH_TIMEOUT(matches("zebra").size(), int(std::size(Files)), IndexTimeout);
        // Until the indexer has written its index, queries say so.
        takeMessages();

        for (const Plasma::QueryMatch &match : matches("zebra")) {
            // Looked up by name, since the order of the matches is not part of the test.
            const auto file = std::find_if(std::begin(Files), std::end(Files),
                [&match](const QPair<QString, QString> &file) { return file.first == match.text(); });
            // Has to come before the uses of file below: a failed check leaves the function, so
            // the end iterator is not dereferenced.
            QVERIFY2(file != std::end(Files), qPrintable(match.text()));
            const QString path = folder() + '/' + file->first;
            QCOMPARE(match.matchCategory(), file->second);
            QCOMPARE(match.subtext(), path);
            QCOMPARE(match.data().toUrl(), QUrl::fromLocalFile(path));
            QVERIFY(!match.iconName().isEmpty());
        }
        // Both words must match, which leaves one of the nine names.
        const QList<Plasma::QueryMatch> notes = matches("zebra notes");
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().text(), "zebra-notes.txt");
        QCOMPARE(takeMessages(), QStringList());
    }

    void disabledIndexing()
    {
        if (m_indexer.state() == QProcess::NotRunning) {
            QSKIP("no indexer");
        }
        // The process keeps running. Only the file changes, and the very next query has to respect
        // it.
        configureIndexer(false);
        QVERIFY(matches("zebra").isEmpty());
        QVERIFY(matches("zebra notes").isEmpty());
        QCOMPARE(takeMessages().size(), 1);
        configureIndexer(true);
        QCOMPARE(matches("zebra").size(), int(std::size(Files)));
    }

    void stoppedIndexer()
    {
        if (m_indexer.state() == QProcess::NotRunning) {
            QSKIP("no indexer");
        }
        m_indexer.terminate();
        QVERIFY(m_indexer.waitForFinished());
        // The index stays on disk; the runner follows the indexer's service.
        QTRY_VERIFY_WITH_TIMEOUT(matches("zebra").isEmpty(), 10000);
        QVERIFY(matches("zebra notes").isEmpty());
        // The polling above may have run many queries without matches, yet they share one message.
        QCOMPARE(takeMessages().size(), 1);
    }
};

QTEST_MAIN(BalooSearchRunnerTest)
#include "baloosearchrunnertest.moc"
