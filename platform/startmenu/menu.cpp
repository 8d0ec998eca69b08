// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu.h"

#include "startmenuutils.h"

#include <KSycoca>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

#include <cstdio>
#include <utility>

namespace {
// Gathers the files that an installation writes at once into one build; what
// comes during a build gets one more.
constexpr int SourcesSettleMs = 100;
constexpr int MaxDatabaseRuns = 3; // before a build
} // namespace

Menu *Menu::instance()
{
    static QPointer<Menu> s_instance;
    if (!s_instance) {
        s_instance = new Menu(QCoreApplication::instance());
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
    connect(&m_sourcesChanged, &QTimer::timeout, this, &Menu::onSourcesChanged);
    connect(&m_sources, &QFileSystemWatcher::directoryChanged, this, [this](const QString &dir) {
        // The menu files change the whole layout, which only a build over the new database knows.
        const QStringList applicationDirs = MenuBuilder::applicationDirs();
        m_applicationsChanged = m_applicationsChanged
            || std::any_of(applicationDirs.cbegin(), applicationDirs.cend(), [&dir](const QString &applications) {
                   return dir == applications || dir.startsWith(applications + QLatin1Char('/'));
               });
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
    for (QThread *thread : {m_thread.data(), m_database.data()}) {
        if (thread) {
            thread->wait();
        }
    }
}

void Menu::update()
{
    m_buildWanted = true;
    next();
}

bool Menu::isUpdating() const
{
    return m_thread || m_database || m_buildWanted || m_sourcesChanged.isActive();
}

void Menu::onSourcesChanged()
{
    m_changesWanted = std::exchange(m_applicationsChanged, false);
    // Without a menu file the menu is built from the applications alone.
    m_databaseWanted = !MenuBuilder::menuFile().isEmpty();
    m_buildWanted = true;
    next();
}

// One build at a time. Changes are shown first; a full build waits for the
// database, which is rebuilt beside the builds that show changes.
void Menu::next()
{
    if (m_databaseWanted && !m_database) {
        m_databaseWanted = false;
        ++m_databaseRuns;
        m_database = QThread::create(&MenuBuilder::rebuildDatabase);
        connect(m_database, &QThread::finished, this, [this] {
            m_database->deleteLater();
            m_database = nullptr;
            next();
        });
        m_database->start();
    }
    if (m_thread) {
        return;
    }
    const MenuBuilder target(StartMenuUtils::menuDir());
    if (target.menuDir() != m_builder.menuDir()) {
        m_builder = target;
        m_builder.setKeepsEarlierTrees(true);
    }
    if (std::exchange(m_changesWanted, false) && m_builder.canPlaceChanges()) {
        build(true);
        return;
    }
    if (!m_buildWanted || m_database) {
        return;
    }
    // Over a database that misses a later change the build would rebuild it
    // itself, and hold back the changes that come meanwhile; it is rebuilt
    // aside first (a few times at most: a folder dated in the future stays
    // newer than any database).
    if (m_builder.canPlaceChanges() && m_databaseRuns < MaxDatabaseRuns && MenuBuilder::databaseIsStale()) {
        m_databaseWanted = true;
        next();
        return;
    }
    m_buildWanted = false;
    m_databaseRuns = 0;
    build(false);
}

void Menu::build(bool changesOnly)
{
    Q_EMIT updateStarted();
    // A new thread each time: KService's database is kept per thread, and
    // one that is new reads it from the disk and not from what it kept.
    m_thread = QThread::create([this, changesOnly] {
        m_buildError.clear();
        if (changesOnly) {
            m_builder.placeChanges(&m_buildError);
        } else {
            m_builder.build(&m_buildError);
        }
        m_earlierTrees = m_builder.earlierTrees();
    });
    connect(m_thread, &QThread::finished, this, &Menu::onBuilt);
    m_thread->start();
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
    next();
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
        update();
    }
}

QDateTime Menu::databaseTime()
{
    return QFileInfo(KSycoca::absoluteFilePath()).lastModified();
}
