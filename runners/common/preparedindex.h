// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

/**
 * What a runner matches against, read ahead so that a query never reads a file.
 *
 * The records are read on the global thread pool when the index is created,
 * and again whenever one of the watched folders changes (a short pause gathers
 * the events of one change); until a new reading is done, queries get the
 * previous records. current() may be called from any thread; only a call
 * before the first reading is done waits for it.
 */
class PreparedIndexBase : public QObject
{
    Q_OBJECT
public:
    ~PreparedIndexBase() override;

protected:
    using Reader = std::function<std::shared_ptr<const void>()>;
    using Folders = std::function<QStringList()>;

    /** @p folders names the folders to watch; it is asked again before each reading. */
    PreparedIndexBase(Reader read, Folders folders, QObject *parent);

    std::shared_ptr<const void> current() const;

private:
    void startReading();
    void onReadingFinished();

    Reader m_read;
    Folders m_folders;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    bool m_changedWhileReading = false;
    mutable QMutex m_mutex;
    QFuture<std::shared_ptr<const void>> m_reading;
    mutable std::shared_ptr<const void> m_current;
};

/** A PreparedIndexBase of records of type @p Records, read by a function safe on any thread. */
template <typename Records> class PreparedIndex : public PreparedIndexBase
{
public:
    PreparedIndex(std::function<Records()> read, Folders folders, QObject *parent = nullptr)
        : PreparedIndexBase(
            [read = std::move(read)] { return std::shared_ptr<const void>(std::make_shared<const Records>(read())); },
            std::move(folders), parent)
    { }

    /** The records last read; before the first reading is done, waits for it. */
    std::shared_ptr<const Records> records() const { return std::static_pointer_cast<const Records>(current()); }
};
