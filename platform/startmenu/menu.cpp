// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu.h"

#include "startmenuutils.h"

#include <KSycoca>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>

#include <cstdio>
#include <utility>

namespace {
// Gathers the files that an installation writes at once into one build; what
// comes during a build gets one more.
constexpr int SourcesSettleMs = 100;
} // namespace

Menu *Menu::instance()
{
    static QPointer<Menu> s_instance;
    if (!s_instance) {
        s_instance = new Menu(QCoreApplication::instance());
        // Deleted while the application object still exists, not among its
        // children, which it deletes once it is gone: the destructor waits for
        // a running build, and the build reads the application object.
        qAddPostRoutine([] { delete s_instance; });
    }
    return s_instance;
}

Menu::Menu(QObject *parent)
    : QObject(parent)
    , m_builder(StartMenuUtils::menuDir())
{
    m_builder.setKeepsEarlierTrees(true); // removed after updateFinished()
    m_sourcesChanged.setSingleShot(true);
    m_sourcesChanged.setInterval(SourcesSettleMs);
    connect(&m_sourcesChanged, &QTimer::timeout, this, &Menu::update);
    connect(&m_sources, &QFileSystemWatcher::directoryChanged, this, [this] {
        m_sourcesChangedSinceBuild = true;
        // Not restarted by the next change: a long installation still shows its applications as they come.
        if (!m_sourcesChanged.isActive()) {
            m_sourcesChanged.start();
        }
    });
    // Menu editors and package managers rebuild the database; so does our own build.
    connect(KSycoca::self(), qOverload<>(&KSycoca::databaseChanged), this, &Menu::onDatabaseChanged);
}

Menu::~Menu()
{
    if (m_thread) {
        m_thread->wait();
    }
}

void Menu::update()
{
    if (m_thread) {
        m_pending = true;
        return;
    }
    m_sourcesChanged.stop();
    Q_EMIT updateStarted();
    const bool sourcesChanged = std::exchange(m_sourcesChangedSinceBuild, false);
    MenuBuilder target(StartMenuUtils::menuDir());
    if (target.menuDir() != m_builder.menuDir()) {
        target.setKeepsEarlierTrees(true);
        m_builder = target;
    }
    // A new thread each time: KService's database is kept per thread, and
    // one that is new reads it from the disk and not from what it kept.
    m_thread = QThread::create([this, sourcesChanged] {
        m_buildError.clear();
        m_builder.build(&m_buildError, sourcesChanged);
        m_earlierTrees = m_builder.earlierTrees();
    });
    m_thread->setParent(this); // also when the menu ends before the build
    connect(m_thread, &QThread::finished, this, &Menu::onBuilt);
    m_thread->start();
}

bool Menu::isUpdating() const
{
    return !m_thread.isNull();
}

void Menu::onBuilt()
{
    m_thread->deleteLater();
    m_thread = nullptr;
    // Said on standard error: without the menu directory the Applications tab
    // is empty, and the first build comes before --debug can be read. Once
    // until a build succeeds again, not at every change of the applications.
    if (!m_buildError.isEmpty() && !m_failureReported) {
        const QString message = QCoreApplication::translate("Menu", "Cannot write the menu directory %1: %2")
                                    .arg(StartMenuUtils::menuDir(), m_buildError);
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    m_failureReported = !m_buildError.isEmpty();
    // Beside the next build, which must not wait for it.
    QThreadPool::globalInstance()->start([trees = m_earlierTrees] { MenuBuilder::removeTrees(trees); });
    m_builtDatabase = databaseTime();
    watchSources();
    Q_EMIT updateFinished();
    if (m_pending) {
        m_pending = false;
        update();
    }
}

void Menu::watchSources()
{
    const QStringList watched = m_sources.directories();
    for (const QString &dir : MenuBuilder::sourceDirs()) {
        if (!watched.contains(dir)) {
            m_sources.addPath(dir);
        }
    }
}

void Menu::onDatabaseChanged()
{
    // A build of our own brings KService's database up to date; only a change from outside counts.
    if (!isUpdating() && databaseTime() != m_builtDatabase) {
        m_sourcesChanged.start();
    }
}

QDateTime Menu::databaseTime()
{
    return QFileInfo(KSycoca::absoluteFilePath()).lastModified();
}
