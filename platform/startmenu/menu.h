// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

/**
 * Keeps the menu directory (StartMenuUtils::menuDir()) in line with the
 * applications installed on the system.
 *
 * update() rebuilds the directory on a pool thread (MenuBuilder). The new tree
 * is written aside and swapped in as a whole, so readers see either the old or
 * the new tree; updateFinished() comes only once the new one is in place. The
 * application folders, the menu files and KService's database are watched,
 * and a change there rebuilds the menu after a short delay. When the
 * directory cannot be written, one line on standard error says why.
 */
class Menu : public QObject
{
    Q_OBJECT
public:
    /** The process' menu; created on first use, owned by the application object. */
    static Menu *instance();

    /**
     * Starts a rebuild; a request during a rebuild runs once that one is done,
     * one right after a rebuild a moment later.
     */
    void update();

    bool isUpdating() const;

Q_SIGNALS:
    void updateStarted();
    void updateFinished();

private:
    explicit Menu(QObject *parent);
    void onBuilt();
    void watchSources();
    void onDatabaseChanged();
    static QDateTime databaseTime();

    QFutureWatcher<QString> m_build; // the reason of a failed build, or empty
    bool m_pending = false;
    bool m_failureReported = false;
    QFileSystemWatcher m_sources;
    QTimer m_sourcesChanged;
    QDateTime m_builtDatabase;
    QElapsedTimer m_lastBuild;
};
