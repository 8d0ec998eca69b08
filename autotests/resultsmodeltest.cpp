// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultsmodel.h"
#include "runnermodel.h"
#include "runnerresultsmodel.h"
#include "testmatches.h"

#include <KRunner/RunnerManager>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Exposes the chain's source, as the menu's own models reach it.
class TestResultsModel : public ResultsModel
{
public:
    // Runs on construction, so it comes before any query or batch of a test.
    TestResultsModel() { allowNoRunners(resultsModel()); }
    using ResultsModel::resultsModel;
};

// Categories "C0", "C1", ... holding the given numbers of matches, sorted in that order.
QList<FixtureMatch> categoriesOf(const QList<int> &counts)
{
    // Relevance falls by 0.1 per category and 0.0001 per match, so up to 1000 matches fit before
    // two categories overlap: m999 of C0 has 0.8001, m000 of C1 has 0.8. The zero-padded names
    // keep text order equal to number order.
    QList<FixtureMatch> matches;
    for (int category = 0; category < counts.size(); ++category) {
        for (int i = 0; i < counts.at(category); ++i) {
            matches.append({QStringLiteral("C%1").arg(category), QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')),
                0.9 - category * 0.1 - i * 0.0001});
        }
    }
    return matches;
}

// The flat list as "category:count" per category row.
QStringList sections(const QAbstractItemModel &model)
{
    QStringList result;
    // -1 means that no category row has been seen, so an empty model gives an empty list. A match
    // row ahead of the first category would raise this to 0 and show up as the entry ":0", which
    // fails the comparison.
    int count = -1;
    QString category;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (index.data(ResultsModel::IsCategoryRole).toBool()) {
            if (count >= 0) {
                result << QStringLiteral("%1:%2").arg(category).arg(count);
            }
            category = index.data().toString();
            count = 0;
        } else {
            ++count;
        }
    }
    // The loop writes a category out when it meets the next one, so the last one is still pending
    // here.
    if (count >= 0) {
        result << QStringLiteral("%1:%2").arg(category).arg(count);
    }
    return result;
}

// Category rows are included, so an expected list names each category ahead of its matches.
QStringList texts(const QAbstractItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result << model.index(row, 0).data().toString();
    }
    return result;
}

} // namespace

// Tests the flat list that ResultsModel makes from the tree of its source model. Most tests build
// their own runner and model, hand a batch to the source and read the rows back, so they do not
// depend on each other's order. Category rows count as rows, which is why the expected row counts
// exceed the number of matches.
class ResultsModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode redirects the standard paths, so the user's own settings neither affect the
    // results nor get changed.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt D-Bus turns on delivery for the first connection from the event
    // loop, with a helper object that deletes itself; these tests run no loop.
    void cleanupTestCase()
    {
        // The order matters: the first call lets the helper do its work and ask for its deletion.
        // Outside an event loop a plain call leaves deferred deletes queued, so the second call
        // asks for them by type.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void distribution_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("kept");

        // The limit is a ceiling, not a quota to be filled: 30 + 10 + 1 keeps 41 matches although
        // 90 were offered for 60 places.
        QTest::newRow("60: 50, 30, 10") << 60 << QList<int>{50, 30, 10} << QStringList{"C0:30", "C1:10", "C2:1"};
        QTest::newRow("60: 10, 10") << 60 << QList<int>{10, 10} << QStringList{"C0:10", "C1:10"};
        QTest::newRow("60: one category of 100") << 60 << QList<int>{100} << QStringList{"C0:60"};
        QTest::newRow("60: four of 40") << 60 << QList<int>{40, 40, 40, 40}
                                        << QStringList{"C0:30", "C1:15", "C2:1", "C3:1"};
        // The second category keeps 20 here, against 10 in the first row, because the first one
        // has only 5 matches to show.
        QTest::newRow("60: small first category leaves more to the next")
            << 60 << QList<int>{5, 50} << QStringList{"C0:5", "C1:20"};
        // No category vanishes because of the limit, so three categories keep three matches even
        // with a limit of 2.
        QTest::newRow("limit below the categories: one each")
            << 2 << QList<int>{5, 5, 5} << QStringList{"C0:1", "C1:1", "C2:1"};
        QTest::newRow("limit 1, one category") << 1 << QList<int>{5} << QStringList{"C0:1"};
        // A limit of 0 means unlimited, not an empty list.
        QTest::newRow("no limit") << 0 << QList<int>{50, 30} << QStringList{"C0:50", "C1:30"};
    }

    void distribution()
    {
        QFETCH(int, limit);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, kept);

        // Declared ahead of the model and so destroyed after it: the matches the model holds were
        // made for this runner.
        FixtureRunner runner;
        TestResultsModel model;
        // Checks the model's signals and indexes against Qt's model rules while the batch arrives,
        // not just the final rows.
        QAbstractItemModelTester tester(&model);
        model.setLimit(limit);
        deliverBatch(model.resultsModel(), &runner, categoriesOf(counts));
        QCOMPARE(sections(model), kept);
    }

    void limitWrites()
    {
        FixtureRunner runner;
        TestResultsModel model;
        QSignalSpy changed(&model, &ResultsModel::limitChanged);
        model.setLimit(60);
        // Writing the same limit again must not signal.
        model.setLimit(60);
        QCOMPARE(changed.count(), 1);
        deliverBatch(model.resultsModel(), &runner, categoriesOf({100}));
        // 60 matches and their category row.
        QCOMPARE(model.rowCount(), 61);

        // Goes through the property system, as QML does when it assigns undefined. reset() returns
        // false if the property has no reset function.
        QVERIFY(model.metaObject()->property(model.metaObject()->indexOfProperty("limit")).reset(&model));
        QCOMPARE(model.limit(), 0);
        QCOMPARE(changed.count(), 2);
        // All 100 matches are back without a new batch, so the limit hides matches and does not
        // discard them.
        QCOMPARE(model.rowCount(), 101);
    }

    void sortOrder_data()
    {
        QTest::addColumn<QList<FixtureMatch>>("matches");
        QTest::addColumn<QStringList>("order");

        // Applications and Settings lead whatever their relevance: 0.2 and 0.1 come ahead of a
        // document with 0.99. The remaining categories follow by relevance, 0.99 before 0.5.
        QTest::newRow("applications, settings, then the best other category")
            << QList<FixtureMatch>{{"Document", "plan", 0.99}, {"Settings", "mouse", 0.1},
                   {"Applications", "writer", 0.2}, {"Help", "keys", 0.5}}
            << QStringList{"Applications", "writer", "Settings", "mouse", "Document", "plan", "Help", "keys"};
        // An exact match with 0.1 beats a possible match with 0.9; relevance counts only between
        // matches of equal type.
        QTest::newRow("type before relevance")
            << QList<FixtureMatch>{{"Help", "possible", 0.9, Plasma::QueryMatch::PossibleMatch},
                   {"Help", "exact", 0.1, Plasma::QueryMatch::ExactMatch}}
            << QStringList{"Help", "exact", "possible"};
        QTest::newRow("equal: greater text first") << QList<FixtureMatch>{{"Help", "alpha"}, {"Help", "gamma"},
            {"Help", "beta"}} << QStringList{"Help", "gamma", "beta", "alpha"};
        // The two values differ by about 1e-13 and must count as equal, which leaves the decision
        // to the text. An exact comparison would put beta first.
        QTest::newRow("fuzzy-equal relevance: by text") << QList<FixtureMatch>{{"Help", "beta", 0.5000000000001},
            {"Help", "gamma", 0.5}} << QStringList{"Help", "gamma", "beta"};
        // The counterpart to the row above: a real difference in relevance overrides the text
        // order, which would put gamma first.
        QTest::newRow("0.6 above 0.5") << QList<FixtureMatch>{{"Help", "gamma", 0.5}, {"Help", "beta", 0.6}}
                                       << QStringList{"Help", "beta", "gamma"};
    }

    void sortOrder()
    {
        QFETCH(QList<FixtureMatch>, matches);
        QFETCH(QStringList, order);

        FixtureRunner runner;
        TestResultsModel model;
        QAbstractItemModelTester tester(&model);
        deliverBatch(model.resultsModel(), &runner, matches);
        QCOMPARE(texts(model), order);
    }

    void categoryFilter()
    {
        FixtureRunner runner;
        TestResultsModel model;
        QAbstractItemModelTester tester(&model);
        deliverBatch(model.resultsModel(), &runner,
            {{"Document", "plan", 0.9}, {"Document", "hidden", 0.8, Plasma::QueryMatch::ExactMatch, false},
                {"Document", "notes", 0.7}, {"Help", "keys"}, {"Applications", "writer"}});
        QSignalSpy changed(&model, &ResultsModel::filterByCategoryChanged);

        model.setFilterByCategory(QStringLiteral("Document"));
        // A filter removes the category rows, the other categories and the disabled match, even
        // though that one is an exact match.
        QCOMPARE(texts(model), (QStringList{"plan", "notes"}));
        model.setFilterByCategory(QStringLiteral("Document"));
        // Unlike the limit, the filter signals on each write, also when the value stays the same.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(texts(model), (QStringList{"plan", "notes"}));

        model.setFilterByCategory(QStringLiteral("Audio"));
        QCOMPARE(model.rowCount(), 0);

        model.setFilterByCategory(QString());
        // An empty filter shows everything again: five matches, the disabled one included, and
        // three category rows.
        QCOMPARE(model.rowCount(), 8);
    }

    // QML delegates find the data by these names, so renaming one breaks them without a compile
    // error.
    void roleNames()
    {
        const TestResultsModel model;
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.value(Qt::DisplayRole), QByteArray("display"));
        QCOMPARE(names.value(Qt::DecorationRole), QByteArray("decoration"));
        QCOMPARE(names.value(Qt::EditRole), QByteArray("edit"));
        QCOMPARE(names.value(Qt::ToolTipRole), QByteArray("tooltip"));
        QCOMPARE(names.value(Qt::StatusTipRole), QByteArray("statusTip"));
        QCOMPARE(names.value(Qt::WhatsThisRole), QByteArray("whatsThis"));
        QCOMPARE(names.value(ResultsModel::EnabledRole), QByteArray("enabled"));
        QCOMPARE(names.value(ResultsModel::MatchCategoryRole), QByteArray("matchcategory"));
        QCOMPARE(names.value(ResultsModel::SearchCategoryRole), QByteArray("searchcategory"));
        QCOMPARE(names.value(ResultsModel::SubtextRole), QByteArray("subtext"));
        QCOMPARE(names.value(ResultsModel::MenuRole), QByteArray("menu"));
        QCOMPARE(names.value(ResultsModel::IsCategoryRole), QByteArray("iscategory"));
        QCOMPARE(names.value(ResultsModel::SectionRole), QByteArray("section"));
        // These roles must stay without a name, which keeps them out of reach for delegates.
        for (int role : {257, 258, 259, 264, 266, 268}) {
            QVERIFY2(!names.contains(role), qPrintable(QString::number(role)));
        }
    }

    void forwardsTheResultsSignals()
    {
        FixtureRunner runner;
        TestResultsModel model;
        QSignalSpy query(&model, &ResultsModel::queryStringChanged);
        QSignalSpy matches(&model, &ResultsModel::matchesChanged);
        QSignalSpy requested(&model, &ResultsModel::queryStringChangeRequested);

        model.setQueryString(QStringLiteral("kate x"));
        QCOMPARE(query.count(), 1);
        // The query reads back in its prepared form, without the one-letter part.
        QCOMPARE(model.queryString(), QStringLiteral("kate"));
        QVERIFY(model.querying());
        deliverBatch(model.resultsModel(), &runner, {{"Help", "keys"}});
        QCOMPARE(matches.count(), 1);
        QCOMPARE(model.categories(), QStringList{"Help"});

        // Emits the manager's own signal to play a runner that asks for another search text. Text
        // and cursor position must pass through unchanged, including the trailing blank; 5 is the
        // position after it.
        Q_EMIT model.runnerManager()->setSearchTerm(QStringLiteral("kate "), 5);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0), (QVariantList{"kate ", 5}));
    }

    // An id is kept only if a manager knows it, so this test needs the kivohelp runner to be
    // found.
    void runnerWrites()
    {
        RunnerModel model;
        QSignalSpy changed(&model, &ResultsModel::runnerChanged);
        model.setRunner(QStringLiteral("kivohelp"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.runner(), QStringLiteral("kivohelp"));
        QVERIFY(!model.runnerName().isEmpty());
        model.setRunner(QStringLiteral("kivohelp"));
        QCOMPARE(changed.count(), 1);
        model.setRunner(QString());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(model.runner(), QString());
        QVERIFY(model.runnerName().isEmpty());

        // An id that no manager has leaves the runner unset.
        model.setRunner(QStringLiteral("nosuchrunner"));
        // The write still signals, although runner() is empty both before and after it.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(model.runner(), QString());
    }

    // The model has no rows, so row 0 is as much out of range as -1. The test passes if both calls
    // return without a crash.
    void triggerOutOfRange()
    {
        FixtureRunner runner;
        RunnerModel model;
        QCOMPARE(model.limit(), 60);
        model.trigger(0, QStringLiteral("run"), QVariant());
        model.trigger(-1, QStringLiteral("run"), QVariant());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the generated moc code must be included below it.
QTEST_MAIN(ResultsModelTest)
#include "resultsmodeltest.moc"
