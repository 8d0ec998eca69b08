// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "menubuilder.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

/**
 * Keeps the menu directory (StartMenuUtils::menuDir()) in line with the
 * applications installed on the system.
 *
 * update() rebuilds the directory on a thread of its own (MenuBuilder). The
 * new tree is written aside and swapped in as a whole, so readers see either
 * the old or the new tree; updateFinished() comes only once the new one is in
 * place. The application folders, the menu files and KService's database are
 * watched, and a change there rebuilds the menu after a short delay. When the
 * directory cannot be written, one line on standard error says why.
 */
class Menu : public QObject
{
    Q_OBJECT
public:
    /** The process' menu; created on first use, owned by the application object. */
    static Menu *instance();

    ~Menu() override;

    /** Starts a rebuild; a request during a rebuild runs once that one is done. */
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

    MenuBuilder m_builder;
    QPointer<QThread> m_thread; // of the running build
    QString m_buildError; // of the last build, empty when it succeeded
    QStringList m_earlierTrees; // left by the last build
    bool m_pending = false;
    bool m_sourcesChangedSinceBuild = false;
    bool m_failureReported = false;
    QFileSystemWatcher m_sources;
    QTimer m_sourcesChanged;
    QDateTime m_builtDatabase;
};
