// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparedindex.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

// Folders change in bursts (a package installs many files, the menu is swapped in in steps).
constexpr int SettleMs = 100;

} // namespace

PreparedIndexBase::PreparedIndexBase(Reader read, Folders folders, QObject *parent)
    : QObject(parent)
    , m_read(std::move(read))
    , m_folders(std::move(folders))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PreparedIndexBase::startReading);
    // Each event restarts the timer, so reading begins 100 ms after the last event of a burst.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    startReading();
}

PreparedIndexBase::~PreparedIndexBase()
{
    // Keeps the reader from running on after the index is gone.
    m_reading.waitForFinished();
}

std::shared_ptr<const void> PreparedIndexBase::current() const
{
    QFuture<std::shared_ptr<const void>> first;
    {
        const QMutexLocker locker(&m_mutex);
        if (m_current) {
            return m_current;
        }
        // Only the future is copied under the lock. Waiting with the mutex held would block
        // startReading() and onReadingFinished(), which need it too.
        first = m_reading;
    }
    first.waitForFinished();
    const QMutexLocker locker(&m_mutex);
    // onReadingFinished() runs from the event loop and may not have had its turn yet, so the
    // waiting thread stores the result itself. Records already stored are kept.
    if (!m_current) {
        m_current = first.result();
    }
    return m_current;
}

void PreparedIndexBase::startReading()
{
    if (m_reading.isRunning()) {
        // No second reading runs beside the first; onReadingFinished() starts it afterwards.
        m_changedWhileReading = true;
        return;
    }
    const QStringList watched = m_watcher.directories();
    if (!watched.isEmpty()) {
        m_watcher.removePaths(watched);
    }
    // The folders are watched before the reading starts, so a change during it sets off another
    // one.
    const QStringList folders = m_folders();
    if (!folders.isEmpty()) {
        m_watcher.addPaths(folders);
    }
    const QFuture<std::shared_ptr<const void>> reading = QtConcurrent::run(m_read);
    {
        const QMutexLocker locker(&m_mutex);
        m_reading = reading;
    }
    auto *watcher = new QFutureWatcher<std::shared_ptr<const void>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        onReadingFinished();
    });
    watcher->setFuture(reading);
}

void PreparedIndexBase::onReadingFinished()
{
    {
        const QMutexLocker locker(&m_mutex);
        m_current = m_reading.result();
    }
    if (m_changedWhileReading) {
        m_changedWhileReading = false;
        startReading();
    }
}
