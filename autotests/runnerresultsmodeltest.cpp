// SPDX-License-Identifier: GPL-3.0-or-later
#include "runnerresultsmodel.h"
#include "resultsmodel.h"
#include "searchsettings.h"
#include "testmatches.h"

#include <KRunner/RunnerManager>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replaces the whole settings file. QVERIFY returns from this helper only: after a failed open the
// test is marked as failed, but the caller runs on. The file is closed when the helper returns, so
// the next batch reads the full contents.
void writeSearchSettings(const QByteArray &contents)
{
    // Opening a file for writing does not create its folder, which may be missing in a fresh test
    // location.
    QDir().mkpath(QFileInfo(SearchSettings::filePath()).absolutePath());
    QFile file(SearchSettings::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// Allows only the help runner, which gets a manager of its own; that manager, or null.
Plasma::RunnerManager *allowHelpOnly(RunnerResultsModel *model)
{
    // Two ids go in, but one extra manager must come out: the id without a runner may not get a
    // manager of its own.
    model->setAllowedRunners({QStringLiteral("kivohelp"), QStringLiteral("kivonosuchrunner")});
    const QList<Plasma::RunnerManager *> managers = model->findChildren<Plasma::RunnerManager *>();
    // The main manager and the help runner's make two. Any other number gives null, which the
    // callers check with QVERIFY before they emit signals on the result.
    if (managers.size() != 2) {
        return nullptr;
    }
    // The order of the children is not relied on: whichever of the two is not the main manager is
    // the help runner's.
    return managers.at(0) == model->runnerManager() ? managers.at(1) : managers.at(0);
}

} // namespace

// Feeds the model batches made by the test and checks the rows, signals and queries that follow.
// Most tests switch the real runners off, so that the rows come from deliverBatch() alone; the
// managers still take the query and report its end through the event loop. Tests that need a
// second source of matches allow the help runner and emit its manager's signal by hand.
class RunnerResultsModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Must come before the first path is asked for: from here on QStandardPaths gives test
    // locations, so files at its paths are not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test and each data row. Without a settings file the model uses its
    // defaults, so a test that writes one needs no clean-up.
    void init() { QFile::remove(SearchSettings::filePath()); }

    // Each row pairs a typed text with the query the model must store. "keepsResults" is looked at
    // only where the prepared text is not empty.
    void prepareQuery_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<bool>("keepsResults");

        // Both parts have one letter and are dropped, so nothing is left to search for and the
        // test expects an empty model.
        QTest::newRow("one-letter parts only") << "a b"
                                               << "" << false;
        QTest::newRow("lone comma") << "foo,bar"
                                    << "foo bar" << false;
        QTest::newRow("double comma stays") << "foo,,bar"
                                            << "foo,,bar" << false;
        QTest::newRow("one-letter part dropped") << "kate x"
                                                 << "kate" << false;
        // Dropping one-letter parts does not apply to a text that is a single character as a
        // whole: "x" stays, while the x of "kate x" goes.
        QTest::newRow("one character unchanged") << "x"
                                                 << "x" << false;
        QTest::newRow("one space: old results stay") << " "
                                                     << " " << true;
        QTest::newRow("leading blank dropped, trailing kept") << " foo "
                                                              << "foo " << false;
        QTest::newRow("inner blanks survive") << "foo  bar"
                                              << "foo  bar" << false;
        // The full stop and the exclamation mark each become a blank. The last one is then a
        // trailing blank, which is kept as in the row for " foo ".
        QTest::newRow("punctuation at the ends") << "foo.bar!"
                                                 << "foo bar " << false;
        QTest::newRow("non-latin text") << "почта,клиент"
                                        << "почта клиент" << false;
    }

    // Gives the model one row from an earlier query first, as only then can the test tell a text
    // that clears the rows from one that leaves them.
    void prepareQuery()
    {
        QFETCH(QString, typed);
        QFETCH(QString, prepared);
        QFETCH(bool, keepsResults);

        FixtureRunner runner;
        RunnerResultsModel model;
        allowNoRunners(&model);
        // Checks the model's structure and signals at each change from here on, so it is attached
        // before the first batch.
        QAbstractItemModelTester tester(&model);
        model.queryRunner(QStringLiteral("previous"), QString());
        deliverBatch(&model, &runner, {{"Applications", "Previous"}});
        QCOMPARE(model.rowCount(), 1);

        QSignalSpy changed(&model, &RunnerResultsModel::queryStringChanged);
        model.queryRunner(typed, QString());
        QCOMPARE(model.queryString(), prepared);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), prepared);
        // An empty query takes effect within the call: the rows are gone and no search runs,
        // without a turn of the event loop.
        if (prepared.isEmpty()) {
            QCOMPARE(model.rowCount(), 0);
            QVERIFY(!model.querying());
        } else if (keepsResults) {
            // The model stores the blank as its query, but the manager is not asked again. The two
            // differ here: queryString() is " " while the manager still holds "previous".
            QCOMPARE(model.rowCount(), 1);
            QCOMPARE(model.runnerManager()->query(), QStringLiteral("previous"));
        } else {
            // The manager trims what it is given.
            QCOMPARE(model.runnerManager()->query(), prepared.trimmed());
        }
    }

    // Counts queryStringChanged to tell which calls the model takes as a new query. " foo " after
    // "foo" is none, as they differ in outer blanks only, and the stored text stays "foo".
    void repeatedQueries()
    {
        RunnerResultsModel model;
        allowNoRunners(&model);
        QSignalSpy changed(&model, &RunnerResultsModel::queryStringChanged);

        model.queryRunner(QStringLiteral("foo"), QString());
        model.queryRunner(QStringLiteral(" foo "), QString());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.queryString(), QStringLiteral("foo"));

        // The stored query is the prepared one, so this text is new every time.
        model.queryRunner(QStringLiteral("a foo"), QString());
        // The same typed text twice gives two signals: one from before and these two make three.
        model.queryRunner(QStringLiteral("a foo"), QString());
        QCOMPARE(changed.count(), 3);

        // The stored text is "foo" already, so the other runner id alone makes this a new query
        // and brings the fourth signal.
        model.queryRunner(QStringLiteral("foo"), QStringLiteral("kivohelp"));
        QCOMPARE(changed.count(), 4);
    }

    // A query switches querying on and its end switches it off, which makes two signals. clear()
    // on a model that is already idle must not add a third.
    void querySettleOnFinish()
    {
        RunnerResultsModel model;
        allowNoRunners(&model);
        QSignalSpy querying(&model, &RunnerResultsModel::queryingChanged);
        model.queryRunner(QStringLiteral("foo"), QString());
        QVERIFY(model.querying());
        // The end of the search is reported through the event loop even with no runner allowed, so
        // the test has to wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(!model.querying(), 10000);
        QCOMPARE(querying.count(), 2);
        model.clear();
        QCOMPARE(querying.count(), 2);
    }

    // One model sees both versions of the file, which shows that the settings are read again for
    // each batch and not kept from the model's construction.
    void searchSettingsPerBatch()
    {
        FixtureRunner runner;
        RunnerResultsModel model;
        allowNoRunners(&model);
        QSignalSpy matchesChanged(&model, &RunnerResultsModel::matchesChanged);
        const QList<FixtureMatch> help{{"Help", "Keys"}, {"Help", "Tabs"}};

        writeSearchSettings("[Search]\nIndexHelp=false\n");
        deliverBatch(&model, &runner, help);
        // With both matches filtered out their category row goes too, as an empty category is not
        // shown. The batch still counts as an answer, so matchesChanged is emitted once.
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(matchesChanged.count(), 1);

        writeSearchSettings("[Search]\nIndexHelp=true\n");
        deliverBatch(&model, &runner, help);
        QCOMPARE(model.categories(), QStringList{"Help"});
        QCOMPARE(model.rowCount(model.index(0, 0)), 2);
    }

    // The expected lists are in the order of QStringList::sort(), which compares case-sensitively:
    // "applications" comes after "Video" because capitals sort before small letters.
    void categoriesBySettings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("shown");

        const QStringList all{"Applications", "Archive", "Audio", "Document", "Folder", "Help", "Image", "Settings",
            "Video", "applications"};
        QTest::newRow("defaults: every category") << QByteArray() << all;
        // The one media setting covers three categories: Audio, Image and Video.
        QTest::newRow("no media") << QByteArray("[Search]\nIndexMedia=false\n")
                                  << QStringList{"Applications", "Archive", "Document", "Folder", "Help", "Settings",
                                         "applications"};
        // "Applications" is left out and "applications" stays, since a setting applies to the
        // exact category name only.
        QTest::newRow("no applications, case-sensitive")
            << QByteArray("[Search]\nIndexApplications=false\nIndexSettings=false\n")
            << QStringList{"Archive", "Audio", "Document", "Folder", "Help", "Image", "Video", "applications"};
        QTest::newRow("no documents and archives")
            << QByteArray("[Search]\nIndexDocuments=false\nIndexArchives=false\n")
            << QStringList{"Applications", "Audio", "Folder", "Help", "Image", "Settings", "Video", "applications"};
    }

    // Puts one match into each category, so a category is shown exactly when its match passes the
    // settings. The model's own order is not tested here, hence the sorting before the comparison.
    void categoriesBySettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, shown);
        writeSearchSettings(settings);

        FixtureRunner runner;
        RunnerResultsModel model;
        allowNoRunners(&model);
        QList<FixtureMatch> batch;
        for (const char *category : {"Applications", "Archive", "Audio", "Document", "Folder", "Help", "Image",
                 "Settings", "Video", "applications"}) {
            batch.append({category, QString::fromUtf8(category) + " match"});
        }
        deliverBatch(&model, &runner, batch);
        QStringList categories = model.categories();
        categories.sort();
        QCOMPARE(categories, shown);
    }

    // What a category row reports for its matches. Applications and Settings have a fixed type,
    // which is also added to the best relevance: 10000 + 0.75 gives 10000.75. Other categories
    // take both values from their matches.
    void categoryRows_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("relevance");

        QTest::newRow("Applications") << "Applications" << 10000 << 10000.75;
        QTest::newRow("Settings") << "Settings" << 1000 << 1000.75;
        QTest::newRow("other") << "Document" << int(Plasma::QueryMatch::ExactMatch) << 0.75;
    }

    void categoryRows()
    {
        QFETCH(QString, category);
        QFETCH(int, type);
        QFETCH(double, relevance);

        FixtureRunner runner;
        RunnerResultsModel model;
        allowNoRunners(&model);
        // The best match stands in the middle, so a model that took the first or the last match's
        // values would fail. For "Document" the row must show ExactMatch and 0.75, not the 0.25 or
        // 0.5 of its neighbours.
        deliverBatch(&model, &runner,
            {{category, "low", 0.25, Plasma::QueryMatch::PossibleMatch},
                {category, "best", 0.75, Plasma::QueryMatch::ExactMatch}, {category, "mid", 0.5}});
        const QModelIndex row = model.index(0, 0);
        QCOMPARE(row.data(Qt::DisplayRole).toString(), category);
        QCOMPARE(row.data(ResultsModel::TypeRole).toInt(), type);
        QCOMPARE(row.data(ResultsModel::RelevanceRole).toDouble(), relevance);
        QCOMPARE(row.data(ResultsModel::IsCategoryRole).toBool(), true);
        // A category row answers these roles with an invalid variant, so a view can tell "no
        // value" from an empty one.
        for (int role :
            {int(Qt::DecorationRole), int(Qt::ToolTipRole), int(ResultsModel::IdRole), int(ResultsModel::EnabledRole),
                int(ResultsModel::SubtextRole), int(ResultsModel::DataRole), int(ResultsModel::SectionRole)}) {
            QVERIFY2(!row.data(role).isValid(), qPrintable(QString::number(role)));
        }
        // Without flags the row can be neither selected nor dragged; it serves as a heading and as
        // the parent of its matches.
        QCOMPARE(model.flags(row), Qt::NoItemFlags);
    }

    // Checks the two-level tree: categories at the top, their matches below, nothing under a
    // match. The two Document matches are apart in the batch but must end up under one category.
    void matchRowsAndTree()
    {
        FixtureRunner runner;
        RunnerResultsModel model;
        allowNoRunners(&model);
        QAbstractItemModelTester tester(&model);
        deliverBatch(&model, &runner,
            {{"Document", "notes.txt", 0.4, Plasma::QueryMatch::PossibleMatch, false}, {"Help", "Keys"},
                {"Document", "plan.odt"}});
        // The position of a category is looked up, as this test does not fix which of the two
        // comes first.
        const int document = model.categories().indexOf("Document");
        QVERIFY(document >= 0);
        const QModelIndex category = model.index(document, 0);
        QCOMPARE(model.rowCount(category), 2);

        const QModelIndex match = model.index(0, 0, category);
        // A match index carries its category's row plus one as internal id: 2 if Document is at
        // row 1. parent() must lead back to that category.
        QCOMPARE(match.internalId(), quintptr(document + 1));
        QCOMPARE(model.parent(match), category);
        QCOMPARE(model.rowCount(match), 0);
        QCOMPARE(match.data(Qt::DisplayRole).toString(), QStringLiteral("notes.txt"));
        // The runner framework prefixes the id with the runner's id (empty here).
        QCOMPARE(match.data(ResultsModel::IdRole).toString(), QStringLiteral("_Document/notes.txt"));
        QCOMPARE(match.data(ResultsModel::TypeRole).toInt(), int(Plasma::QueryMatch::PossibleMatch));
        QCOMPARE(match.data(ResultsModel::RelevanceRole).toDouble(), 0.4);
        QCOMPARE(match.data(ResultsModel::EnabledRole).toBool(), false);
        QCOMPARE(match.data(ResultsModel::MatchCategoryRole).toString(), QStringLiteral("Document"));
        QCOMPARE(match.data(ResultsModel::SearchCategoryRole).toString(), QStringLiteral("Document"));
        QCOMPARE(match.data(ResultsModel::SectionRole).toString(), QStringLiteral("Document"));
        QCOMPARE(match.data(ResultsModel::SubtextRole).toString(), QStringLiteral("/fixture/notes.txt"));
        QCOMPARE(match.data(ResultsModel::DataRole).toUrl(), QUrl::fromLocalFile("/fixture/notes.txt"));
        QCOMPARE(match.data(ResultsModel::IsCategoryRole).toBool(), false);
        QCOMPARE(match.data(ResultsModel::MultiLineRole).toBool(), false);
        QVERIFY(!match.data(ResultsModel::DuplicateRole).isValid());
        QVERIFY(!match.data(ResultsModel::SectionRole + 1).isValid());
        QVERIFY(model.flags(match) & Qt::ItemIsDragEnabled);
        QCOMPARE(model.fetchMatch(match).text(), QStringLiteral("notes.txt"));

        // Indexes of rows that do not exist.
        QVERIFY(!model.index(2, 0, category).isValid());
        QVERIFY(!model.index(0, 1, category).isValid());
        QVERIFY(!model.index(-1, 0).isValid());
        QVERIFY(!model.index(model.categories().size(), 0).isValid());
        QVERIFY(!model.index(0, 0, match).isValid());
        QVERIFY(!model.fetchMatch(category).isValid());
        QVERIFY(!model.fetchMatch(QModelIndex()).isValid());
        QCOMPARE(model.columnCount(category), 1);

        QCOMPARE(model.mimeTypes(), QStringList{"text/uri-list"});
        QCOMPARE(int(model.supportedDragActions()), 5);
        // Null, not an empty object: neither an empty list nor a category row has anything to
        // drag.
        QCOMPARE(model.mimeData({}), nullptr);
        QCOMPARE(model.mimeData({category}), nullptr);

        // The next batch replaces the whole tree.
        deliverBatch(&model, &runner, {{"Help", "Tabs"}});
        QCOMPARE(model.categories(), QStringList{"Help"});
        QCOMPARE(model.index(0, 0, model.index(0, 0)).data().toString(), QStringLiteral("Tabs"));
    }

    // Matches of the help runner's manager join those of the main one in a single tree, and each
    // manager's batch replaces only its own share.
    void slowRunnersMergeFromTheirOwnManager()
    {
        FixtureRunner runner;
        RunnerResultsModel model;
        QAbstractItemModelTester tester(&model);
        Plasma::RunnerManager *help = allowHelpOnly(&model);
        QVERIFY(help);

        model.queryRunner(QStringLiteral("keys"), QString());
        deliverBatch(&model, &runner, {{"Applications", "Keyboard"}});
        QCOMPARE(model.categories(), QStringList{"Applications"});
        // A batch that brings what the rows show already keeps them: the slow runners mostly find nothing again.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy matchesChanged(&model, &RunnerResultsModel::matchesChanged);
        // The help manager has nothing and had nothing, so the rows stay without a reset.
        // matchesChanged is still emitted, because the text has matches from the main manager by
        // now.
        Q_EMIT help->matchesChanged({});
        QCOMPARE(reset.count(), 0);
        QCOMPARE(matchesChanged.count(), 1);
        const QList<Plasma::QueryMatch> pages{makeMatch(&runner, {"Help", "Keys"})};
        Q_EMIT help->matchesChanged(pages);
        // The second, equal batch changes no row. Together the three emissions give one reset but
        // three matchesChanged signals.
        Q_EMIT help->matchesChanged(pages);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(matchesChanged.count(), 3);
        QStringList categories = model.categories();
        categories.sort();
        QCOMPARE(categories, (QStringList{"Applications", "Help"}));

        // A new query's first batch shows none of the previous query's matches.
        model.queryRunner(QStringLiteral("tabs"), QString());
        deliverBatch(&model, &runner, {{"Applications", "Tabs"}});
        // "Help" is gone although its manager has not answered for "tabs" yet: its earlier matches
        // belong to "keys" and may not show under the new text.
        QCOMPARE(model.categories(), QStringList{"Applications"});
        QCOMPARE(model.index(0, 0, model.index(0, 0)).data().toString(), QStringLiteral("Tabs"));
    }

    // The first query of each list is waited for until the runner has started on it; the others
    // are launched on top of it without waiting.
    void destroyedMidQuery_data()
    {
        QTest::addColumn<QStringList>("queries");
        QTest::newRow("the query runs") << QStringList{"slow 200"};
        // The manager's previous query goes on in the background once a new one is launched.
        QTest::newRow("a previous query runs") << QStringList{"slow 200", "slow 1"};
    }

    // A model that goes while a runner matches: the runner finishes its match and goes after it.
    void destroyedMidQuery()
    {
        QFETCH(QStringList, queries);
        // The plugin folder must be known before the model looks the runner up by its id.
        QCoreApplication::addLibraryPath(QStringLiteral(KIVO_SLOW_RUNNER_PLUGINS));
        // The match ends at a moment of its own after the model went: a few rounds, for the timing.
        for (int round = 0; round < 10; ++round) {
            QTemporaryDir dir;
            // A new folder and log in each round, so that a "destroyed" of the round before cannot
            // end this round's wait. The variable is set before the model exists, and so before
            // its runner can write.
            const QString log = dir.filePath(QStringLiteral("log"));
            qputenv("KIVO_SLOW_RUNNER_LOG", QFile::encodeName(log));
            // A log that does not exist yet reads as an empty list, which lets the test poll
            // before the runner has written its first line.
            const auto events = [&log] {
                QFile file(log);
                return file.open(QIODevice::ReadOnly)
                    ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                    : QStringList();
            };

            // On the heap, as the test has to delete it at a chosen moment, while the runner
            // matches.
            auto *model = new RunnerResultsModel;
            model->setAllowedRunners({QStringLiteral("kivoslowtestrunner")});
            // Stops here if the plugin was not loaded; otherwise the wait for "started" would
            // merely time out.
            QVERIFY(model->runner(QStringLiteral("kivoslowtestrunner")));
            model->queryRunner(queries.first(), QString());
            // The model may go only after the match has begun, or the round would test an idle
            // runner.
            QTRY_COMPARE(events(), QStringList{"started"});
            for (const QString &query : queries.mid(1)) {
                model->queryRunner(query, QString());
            }
            delete model;
            // Not while it matches, nor on a thread of the runners, where its timers and watchers cannot go.
            QTRY_VERIFY_WITH_TIMEOUT(events().last().startsWith("destroyed"), 10000);
            // The wait ends at any last line that starts with "destroyed"; only the bare word
            // passes here, so a line with something added fails at once instead of after the
            // time-out.
            QCOMPARE(events().last(), QStringLiteral("destroyed"));
        }
    }

    // Two managers are needed: one answers with nothing while the other is still searching. Until
    // some match arrives for the new text, the rows of the old one stay.
    void emptyBatchKeepsThePreviousRows()
    {
        FixtureRunner runner;
        RunnerResultsModel model;
        QAbstractItemModelTester tester(&model);
        Plasma::RunnerManager *help = allowHelpOnly(&model);
        QVERIFY(help);
        model.queryRunner(QStringLiteral("tab"), QString());
        deliverBatch(&model, &runner, {{"Applications", "Tab"}, {"Applications", "Tabs"}});
        // Asks for fresh indexes on each call, since a reset makes earlier ones invalid.
        const auto firstMatch = [&model] { return model.index(0, 0, model.index(0, 0)).data().toString(); };

        // The help manager answers first with nothing while the applications are still searched for.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy matchesChanged(&model, &RunnerResultsModel::matchesChanged);
        model.queryRunner(QStringLiteral("tabs"), QString());
        Q_EMIT help->matchesChanged({});
        QCOMPARE(reset.count(), 0);
        // Nothing is announced either: a listener that took the signal as an answer would act on
        // rows of the previous text.
        QCOMPARE(matchesChanged.count(), 0);
        QCOMPARE(firstMatch(), QStringLiteral("Tab"));
        deliverBatch(&model, &runner, {{"Applications", "Tabs"}});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(matchesChanged.count(), 1);
        QCOMPARE(firstMatch(), QStringLiteral("Tabs"));

        // Once the text has matches, a later manager's empty answer counts as one.
        Q_EMIT help->matchesChanged({});
        QCOMPARE(matchesChanged.count(), 2);

        // Nothing anywhere: the rows go when the search ends, not before.
        model.queryRunner(QStringLiteral("tabsx"), QString());
        // Both managers have now answered with nothing, yet the one category row stays, because
        // more matches may come until the search ends.
        deliverBatch(&model, &runner, {});
        Q_EMIT help->matchesChanged({});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(matchesChanged.count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!model.querying(), 10000);
        // The end of the search without a match clears the rows, and the clearing is announced as
        // well.
        QCOMPARE(model.rowCount(), 0);
        // The real managers' own answers may come on the way too.
        QVERIFY(matchesChanged.count() >= 3);
    }

    // clear() works at once in the middle of a query: rows and categories go in one reset, and
    // querying() is false without waiting for the manager to finish.
    void clearEndsTheSession()
    {
        FixtureRunner runner;
        RunnerResultsModel model;
        allowNoRunners(&model);
        model.queryRunner(QStringLiteral("keys"), QString());
        deliverBatch(&model, &runner, {{"Help", "Keys"}});
        // Set up after the batch, so that only the reset of clear() is counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.categories().isEmpty());
        QVERIFY(!model.querying());
    }
};

QTEST_MAIN(RunnerResultsModelTest)
#include "runnerresultsmodeltest.moc"
