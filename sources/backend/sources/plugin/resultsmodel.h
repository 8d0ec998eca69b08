// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPointer>
#include <QSortFilterProxyModel>

class CategoryDistributionProxyModel;
class CategoryFilterProxyModel;
class KDescendantsProxyModel;
class RunnerResultsModel;
class SortProxyModel;

namespace Plasma {
class AbstractRunner;
class RunnerManager;
} // namespace Plasma

/**
 * The search model that views bind to: the runners' results sorted (the
 * applications first), cut to each category's share of the row limit,
 * flattened into one list in which each category row precedes its matches,
 * and, with a category set, only that category's enabled matches.
 */
class ResultsModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString queryString READ queryString WRITE setQueryString NOTIFY queryStringChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit RESET resetLimit NOTIFY limitChanged)
    Q_PROPERTY(bool querying READ querying NOTIFY queryingChanged)
    Q_PROPERTY(QString runner READ runner WRITE setRunner NOTIFY runnerChanged)
    Q_PROPERTY(QString runnerName READ runnerName NOTIFY runnerChanged)
    Q_PROPERTY(QIcon runnerIcon READ runnerIcon NOTIFY runnerChanged)
    Q_PROPERTY(Plasma::RunnerManager *runnerManager READ runnerManager CONSTANT)
    Q_PROPERTY(QString filterByCategory READ filterByCategory WRITE setFilterByCategory NOTIFY filterByCategoryChanged)

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        TypeRole,
        RelevanceRole,
        EnabledRole,
        MatchCategoryRole,
        SearchCategoryRole,
        SubtextRole,
        DuplicateRole,
        MenuRole,
        MultiLineRole,
        IsCategoryRole,
        DataRole,
        SectionRole,
    };
    Q_ENUM(Roles)

    enum Grouping {
        FixedGrouping = 0,
        AdaptiveGrouping = 1,
    };
    Q_ENUM(Grouping)

    enum Distribution {
        FixedDistribution = 0,
        LinearDistribution = 1,
    };
    Q_ENUM(Distribution)

    explicit ResultsModel(QObject *parent = nullptr);
    ~ResultsModel() override;

    QString queryString() const;
    void setQueryString(const QString &queryString);
    int limit() const;
    void setLimit(int limit);
    void resetLimit();
    bool querying() const;
    QString runner() const;
    void setRunner(const QString &runner);
    QString runnerName() const;
    QIcon runnerIcon() const;
    Plasma::RunnerManager *runnerManager() const;
    QString filterByCategory() const;
    void setFilterByCategory(const QString &category);

    QHash<int, QByteArray> roleNames() const override;

    /** The categories of the current results, in no particular order. */
    Q_INVOKABLE QStringList categories() const;

    /** Runs @p actionId on the match that @p index of this model shows. */
    void triggerIndex(const QModelIndex &index, const QString &actionId, const QVariant &argument);

Q_SIGNALS:
    void queryStringChanged(const QString &queryString);
    void limitChanged();
    void queryingChanged();
    void matchesChanged();
    void runnerChanged();
    void queryStringChangeRequested(const QString &queryString, int pos);
    void filterByCategoryChanged();

protected:
    RunnerResultsModel *resultsModel() const;

private:
    QPointer<Plasma::AbstractRunner> m_runner;
    RunnerResultsModel *m_resultsModel;
    SortProxyModel *m_sortModel;
    CategoryDistributionProxyModel *m_distributionModel;
    KDescendantsProxyModel *m_flattenModel;
    CategoryFilterProxyModel *m_categoryFilterModel;
};
