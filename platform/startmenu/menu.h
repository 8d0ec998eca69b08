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
 * watched. A change of the applications shows at once, placed by our own
 * reader (MenuBuilder::placeChanges()); meanwhile kbuildsycoca5 rebuilds
 * KService's database, and a full build follows it. When the directory cannot
 * be written, one line on standard error says why.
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

    /** Whether a rebuild runs or is to come. */
    bool isUpdating() const;

Q_SIGNALS:
    void updateStarted();
    void updateFinished();

private:
    explicit Menu(QObject *parent);
    void onSourcesChanged();
    void next();
    void build(bool changesOnly);
    void onBuilt();
    void watchSources();
    void onDatabaseChanged();
    static QDateTime databaseTime();

    MenuBuilder m_builder;
    QPointer<QThread> m_thread; // of the running build
    QPointer<QThread> m_database; // rebuilding KService's database
    QString m_buildError; // of the last build, empty when it succeeded
    QStringList m_earlierTrees; // left by the last build
    bool m_applicationsChanged = false; // since the sources last settled
    bool m_changesWanted = false; // to be shown before the database has them
    bool m_databaseWanted = false; // it misses a change of the sources
    bool m_buildWanted = false;
    int m_databaseRuns = 0; // since the last build
    bool m_failureReported = false;
    QFileSystemWatcher m_sources;
    QTimer m_sourcesChanged;
    QDateTime m_builtDatabase;
};
