// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu.h"

#include "menubuilder.h"
#include "startmenuutils.h"

#include <KSycoca>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <cstdio>

namespace {
// Package managers touch many files in a row; wait for them to settle.
constexpr int SourcesSettleMs = 1000;
// KService looks at its folders at most every 1.5 s in a thread: a build sooner
// after the last one could read a database that misses the latest change.
constexpr qint64 BuildSpacingMs = 1600;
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
{
    connect(&m_build, &QFutureWatcher<QString>::finished, this, &Menu::onBuilt);
    m_sourcesChanged.setSingleShot(true);
    m_sourcesChanged.setInterval(SourcesSettleMs);
    connect(&m_sourcesChanged, &QTimer::timeout, this, &Menu::update);
    connect(&m_sources, &QFileSystemWatcher::directoryChanged, &m_sourcesChanged, qOverload<>(&QTimer::start));
    // Menu editors and package managers rebuild the database; so does our own build.
    connect(KSycoca::self(), qOverload<>(&KSycoca::databaseChanged), this, &Menu::onDatabaseChanged);
}

void Menu::update()
{
    if (isUpdating()) {
        m_pending = true;
        return;
    }
    if (m_lastBuild.isValid() && m_lastBuild.elapsed() < BuildSpacingMs) {
        m_sourcesChanged.start(int(BuildSpacingMs - m_lastBuild.elapsed()));
        return;
    }
    m_sourcesChanged.stop();
    m_sourcesChanged.setInterval(SourcesSettleMs);
    m_lastBuild.start();
    Q_EMIT updateStarted();
    const QString target = StartMenuUtils::menuDir();
    m_build.setFuture(QtConcurrent::run([target] {
        QString error;
        return MenuBuilder(target).build(&error) ? QString() : error;
    }));
}

bool Menu::isUpdating() const
{
    return m_build.isRunning();
}

void Menu::onBuilt()
{
    // Said on standard error: without the menu directory the Applications tab
    // is empty, and the first build comes before --debug can be read. Once
    // until a build succeeds again, not at every change of the applications.
    const QString error = m_build.result();
    if (!error.isEmpty() && !m_failureReported) {
        const QString message = QCoreApplication::translate("Menu", "Cannot write the menu directory %1: %2")
                                    .arg(StartMenuUtils::menuDir(), error);
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    m_failureReported = !error.isEmpty();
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
