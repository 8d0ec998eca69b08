// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultsmodel.h"

#include "categorydistributionproxymodel.h"
#include "categoryfilterproxymodel.h"
#include "runnerresultsmodel.h"
#include "sortproxymodel.h"

#include <KDescendantsProxyModel>
#include <KModelIndexProxyMapper>
#include <KRunner/AbstractRunner>

// Chains models so that raw runner results turn into one flat list: they are sorted, limited per
// category, flattened from a tree into rows and filtered by category, with this proxy at the end
// of the chain. Getters and setters pass to the stage that holds the value, and only the chosen
// runner is kept here. Choosing a runner launches nothing by itself; its id travels with the text
// of the next setQueryString. Signals of the stages are passed on as this model's own.
ResultsModel::ResultsModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_resultsModel(new RunnerResultsModel(this))
    , m_sortModel(new SortProxyModel(this))
    , m_distributionModel(new CategoryDistributionProxyModel(this))
    , m_flattenModel(new KDescendantsProxyModel(this))
    , m_categoryFilterModel(new CategoryFilterProxyModel(this))
{
    // Dynamic sorting keeps the order when source rows change, without another sort() call.
    m_sortModel->setDynamicSortFilter(true);
    m_sortModel->sort(0, Qt::DescendingOrder);

    connect(m_resultsModel, &RunnerResultsModel::queryStringChanged, this, &ResultsModel::queryStringChanged);
    connect(m_resultsModel, &RunnerResultsModel::queryingChanged, this, &ResultsModel::queryingChanged);
    connect(m_resultsModel, &RunnerResultsModel::queryStringChangeRequested, this,
        &ResultsModel::queryStringChangeRequested);
    connect(m_resultsModel, &RunnerResultsModel::matchesChanged, this, &ResultsModel::matchesChanged);
    // The sort model gets the query text when a batch of matches is in place, not when the text
    // changes, because rows of the previous query stay up until then.
    connect(m_resultsModel, &RunnerResultsModel::matchesChanged, m_sortModel,
        [this] { m_sortModel->setQueryString(m_resultsModel->queryString()); });
    connect(m_distributionModel, &CategoryDistributionProxyModel::limitChanged, this, &ResultsModel::limitChanged);
    connect(m_categoryFilterModel, &CategoryFilterProxyModel::categoryChanged, this,
        &ResultsModel::filterByCategoryChanged);

    // The order matters: the limit keeps the best rows only if they are sorted already, and it
    // needs the category tree that flattening removes.
    m_sortModel->setSourceModel(m_resultsModel);
    m_distributionModel->setSourceModel(m_sortModel);
    m_flattenModel->setSourceModel(m_distributionModel);
    m_categoryFilterModel->setSourceModel(m_flattenModel);
    setSourceModel(m_categoryFilterModel);
}

ResultsModel::~ResultsModel() = default;

QString ResultsModel::queryString() const
{
    return m_resultsModel->queryString();
}

void ResultsModel::setQueryString(const QString &queryString)
{
    m_resultsModel->queryRunner(queryString, runner());
}

int ResultsModel::limit() const
{
    return m_distributionModel->limit();
}

void ResultsModel::setLimit(int limit)
{
    m_distributionModel->setLimit(limit);
}

void ResultsModel::resetLimit()
{
    setLimit(0);
}

bool ResultsModel::querying() const
{
    return m_resultsModel->querying();
}

QString ResultsModel::runner() const
{
    // The QPointer turns null when the runner is deleted, so the id then reads as empty and
    // queries go to all managers again.
    return m_runner ? m_runner->id() : QString();
}

void ResultsModel::setRunner(const QString &runner)
{
    if (runner == this->runner()) {
        return;
    }
    // An id that no manager knows also gives null, and runner() is empty afterwards.
    m_runner = runner.isEmpty() ? nullptr : m_resultsModel->runner(runner);
    Q_EMIT runnerChanged();
}

QString ResultsModel::runnerName() const
{
    return m_runner ? m_runner->name() : QString();
}

QIcon ResultsModel::runnerIcon() const
{
    return m_runner ? m_runner->icon() : QIcon();
}

Plasma::RunnerManager *ResultsModel::runnerManager() const
{
    return m_resultsModel->runnerManager();
}

QString ResultsModel::filterByCategory() const
{
    return m_categoryFilterModel->category();
}

void ResultsModel::setFilterByCategory(const QString &category)
{
    m_categoryFilterModel->setCategory(category);
}

QHash<int, QByteArray> ResultsModel::roleNames() const
{
    // Starts from the base defaults, not from the source model's names as a proxy normally does.
    // Roles left out here, such as RelevanceRole, have no name for QML.
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(Qt::DisplayRole, "display");
    names.insert(Qt::DecorationRole, "decoration");
    names.insert(Qt::ToolTipRole, "tooltip");
    names.insert(EnabledRole, "enabled");
    names.insert(MatchCategoryRole, "matchcategory");
    names.insert(SearchCategoryRole, "searchcategory");
    names.insert(SubtextRole, "subtext");
    names.insert(MenuRole, "menu");
    names.insert(IsCategoryRole, "iscategory");
    names.insert(SectionRole, "section");
    return names;
}

QStringList ResultsModel::categories() const
{
    return m_resultsModel->categories();
}

void ResultsModel::triggerIndex(const QModelIndex &index, const QString &actionId, const QVariant &argument)
{
    // The mapper walks back through the whole chain to the row in the runner results. An index
    // without a counterpart there comes out invalid and runs nothing.
    const KModelIndexProxyMapper mapper(this, m_resultsModel);
    const QModelIndex mapped = mapper.mapLeftToRight(index);
    if (mapped.isValid()) {
        m_resultsModel->triggerMatch(mapped, actionId, argument);
    }
}

RunnerResultsModel *ResultsModel::resultsModel() const
{
    return m_resultsModel;
}
