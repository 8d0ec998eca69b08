// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpsearchengine.h"

#include "kivologging.h"
#include "startmenuutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

// Gives the rest of the menu the paths of the help copy and its index, and builds both in one
// child process at a time. prepare() judges by the files on disk whether work is needed and starts
// the process. From then on m_indexer doubles as the busy flag: it is non-null until the process
// ends or fails to start, and isIndexing() reads nothing else.
HelpSearchEngine *HelpSearchEngine::instance()
{
    static HelpSearchEngine engine;
    return &engine;
}

HelpSearchEngine::HelpSearchEngine()
    : m_sourceCollection(StartMenuUtils::installedHelpCollection())
    , m_dataDirectory(StartMenuUtils::userHelpDirectory())
    , m_collectionFile(m_dataDirectory + QStringLiteral("/kivohelp.qhc"))
{ }

QString HelpSearchEngine::collectionFile() const
{
    return m_collectionFile;
}

QString HelpSearchEngine::indexDirectory() const
{
    return m_dataDirectory + QStringLiteral("/.kivohelp/fts");
}

void HelpSearchEngine::prepare()
{
    const QFileInfo copy(m_collectionFile);
    const QFileInfo index(indexDirectory());
    if (copy.isReadable() && index.isReadable() && index.size() > 0) {
        return;
    }
    // While the child runs, its files may still be incomplete, so the check above alone would let
    // a second process write to the same copy.
    if (isIndexing()) {
        return;
    }

    // The copy must be writable; the library keeps the index beside it.
    QDir().mkpath(m_dataDirectory);
    m_indexer = new QProcess(this);
    connect(m_indexer, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        &HelpSearchEngine::onIndexingFinished);
    connect(m_indexer, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started emits no finished(), so the pointer is cleared here;
        // otherwise isIndexing() would stay true and block each later prepare().
        if (error == QProcess::FailedToStart) {
            qCDebug(LOG_GENERAL) << "Cannot start the help indexer" << m_indexer->program() << m_indexer->errorString();
            m_indexer->deleteLater();
            m_indexer = nullptr;
        }
    });
    m_indexer->start(indexerProgram(), {m_sourceCollection, m_collectionFile});
}

bool HelpSearchEngine::isIndexing() const
{
    return m_indexer;
}

QString HelpSearchEngine::indexerProgram()
{
    // Beside the program in the build tree, with the menu's libraries where it is installed.
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString beside = folder + QStringLiteral("kivo-help-indexer");
    return QFileInfo::exists(beside) ? beside : folder + QStringLiteral(KIVO_BIN_TO_LIBDIR "/kivo-help-indexer");
}

void HelpSearchEngine::onIndexingFinished()
{
    const QByteArray errors = m_indexer->readAllStandardError().trimmed();
    if (!errors.isEmpty()) {
        qCDebug(LOG_GENERAL).noquote() << QString::fromLocal8Bit(errors);
    }
    // Deleted later because this slot runs inside the process's own signal. The pointer is cleared
    // before the emission, so a receiver finds isIndexing() false.
    m_indexer->deleteLater();
    m_indexer = nullptr;
    Q_EMIT indexingFinished();
}
