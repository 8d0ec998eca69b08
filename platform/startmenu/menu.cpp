// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu.h"

#include "menubuilder.h"
#include "startmenuutils.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QPointer>
#include <QtConcurrent>

#include <cstdio>

namespace {
// Package managers touch many files in a row; wait for them to settle.
constexpr int SourcesSettleMs = 1000;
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
}

void Menu::update()
{
    if (isUpdating()) {
        m_pending = true;
        return;
    }
    Q_EMIT updateStarted();
    const QStringList sources = MenuBuilder::applicationDirs();
    const QString target = StartMenuUtils::menuDir();
    m_build.setFuture(QtConcurrent::run([sources, target] {
        QString error;
        return MenuBuilder(target).build(sources, &error) ? QString() : error;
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
    watchApplicationDirs();
    Q_EMIT updateFinished();
    if (m_pending) {
        m_pending = false;
        update();
    }
}

void Menu::watchApplicationDirs()
{
    QStringList dirs;
    for (const QString &root : MenuBuilder::applicationDirs()) {
        dirs << root;
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            dirs << it.next();
        }
    }
    const QStringList watched = m_sources.directories();
    for (const QString &dir : qAsConst(dirs)) {
        if (!watched.contains(dir)) {
            m_sources.addPath(dir);
        }
    }
}
