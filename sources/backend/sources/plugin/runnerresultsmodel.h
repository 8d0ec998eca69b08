// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <KRunner/QueryMatch>

#include <QAbstractItemModel>
#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QVector>

#include <memory>
#include <tuple>

class SearchSettings;

namespace Plasma {
class AbstractRunner;
class RunnerManager;
} // namespace Plasma

/**
 * The search results as the runners deliver them: one top-level row per match
 * category, each with one child row per match of that category. A batch of
 * matches that changes them rebuilds the whole tree in one model reset; one
 * that finds nothing while another manager still searches the same text
 * keeps the previous text's rows. Role numbers are those of
 * ResultsModel::Roles.
 *
 * Runners that search large indexes on disk (files, help) get a runner manager
 * of their own: a manager holds every match of a new query until all of its
 * runners are done, so in one manager a slow search would hold back the
 * applications. The batches of all managers are merged into one tree, the
 * first manager's matches first.
 */
class RunnerResultsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Grouping {
        FixedGrouping = 0,
        AdaptiveGrouping = 1,
    };
    Q_ENUM(Grouping)

    explicit RunnerResultsModel(QObject *parent = nullptr);
    ~RunnerResultsModel() override;

    /** The runner configuration file that the program ships, through the XDG data directories. */
    static QString configFile();

    QString queryString() const;
    bool querying() const;
    /** The manager of every runner that has none of its own. */
    Plasma::RunnerManager *runnerManager() const;
    QStringList categories() const;

    /** Prepares @p query and launches it in the runner @p runner, or in every allowed runner when empty. */
    void queryRunner(QString query, const QString &runner);
    /** Drops every result and ends the match session. */
    void clear();

    /** Loads only the runners of @p ids, each of the slow ones in a manager of its own. */
    void setAllowedRunners(const QStringList &ids);
    /** The loaded runner of that id in any of the managers, or null. */
    Plasma::AbstractRunner *runner(const QString &id) const;

    /** The match of a match row; an invalid match for any other index. */
    Plasma::QueryMatch fetchMatch(const QModelIndex &index) const;
    QJsonObject details(const QModelIndex &index) const;
    void triggerMatch(const QModelIndex &index, const QString &actionId, const QVariant &argument);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

Q_SIGNALS:
    void queryStringChangeRequested(const QString &queryString, int pos);
    void queryStringChanged(const QString &queryString);
    void queryingChanged();
    void matchesChanged();

private:
    struct Source
    {
        Plasma::RunnerManager *manager = nullptr;
        QList<Plasma::QueryMatch> matches;
        QString query; // as the manager holds it
        bool querying = false;
    };

    // What tells a new version of the settings file: its inode, size and time of change.
    using SettingsStamp = std::tuple<quint64, qint64, qint64, qint64>;

    Plasma::RunnerManager *addManager();
    void deleteManager(Plasma::RunnerManager *manager);
    /** The search settings, read again only when the file has changed. */
    const SearchSettings &searchSettings();
    Source *sourceOf(const QObject *manager);
    void setQuerying(bool querying);
    void onMatchesChanged(Plasma::RunnerManager *manager, const QList<Plasma::QueryMatch> &matches);
    void onQueryFinished(Plasma::RunnerManager *manager);
    /** The matches of every manager by category, without those the settings or the system leave out. */
    QHash<QString, QVector<Plasma::QueryMatch>> mergedMatches();
    void showMatches(const QHash<QString, QVector<Plasma::QueryMatch>> &byCategory);
    QVariant categoryData(int row, int role) const;

    Plasma::RunnerManager *m_manager = nullptr;
    QString m_queryString;
    bool m_querying = false;
    QString m_runner;
    QStringList m_categories;
    QHash<QString, QVector<Plasma::QueryMatch>> m_matches;
    // m_sources[0] is m_manager; the slow runners' managers follow.
    QVector<Source> m_sources;
    // The rows are still those of the text before the one searched for.
    bool m_previousRows = false;
    std::unique_ptr<SearchSettings> m_settings;
    SettingsStamp m_settingsStamp;
};
