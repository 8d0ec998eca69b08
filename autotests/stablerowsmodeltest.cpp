// SPDX-License-Identifier: GPL-3.0-or-later
#include "stablerowsmodel.h"

#include "modelrows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

namespace {

// What a view learns from the model, one line per signal.
class ChangeLog : public QObject
{
public:
    // Each signal adds a line with its rows as "first-last", both ends included, so a change of
    // the top row alone reads "changed 0-0". Signals from before the construction are missed, so a
    // test creates the log after the model has its first rows.
    explicit ChangeLog(QAbstractItemModel *model)
    {
        connect(
            model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
                lines << QStringLiteral("changed %1-%2").arg(first.row()).arg(last.row());
            });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            lines << QStringLiteral("inserted %1-%2").arg(first).arg(last);
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            lines << QStringLiteral("removed %1-%2").arg(first).arg(last);
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { lines << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { lines << QStringLiteral("layout"); });
    }

    QStringList lines;
};

} // namespace

// Each test puts a StableRowsModel on a source, changes the source and compares what a view would
// have been told with what the model then shows. The QAbstractItemModelTester beside it checks the
// model's own consistency at every signal and reports a breach as a test failure.
class StableRowsModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sourceReset_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("keyRoles");
        QTest::addColumn<QStringList>("changes");

        const QStringList display{"display"};
        QTest::newRow("same rows: nothing")
            << QStringList{"a", "b"} << QStringList{"a", "b"} << display << QStringList{};
        // Rows are compared by position. "b" is in row 1 both times, so it splits the changes into
        // two ranges instead of one 0-3.
        QTest::newRow("rows that differ") << QStringList{"a", "b", "c", "d"} << QStringList{"x", "b", "y", "z"}
                                          << display << QStringList{"changed 0-0", "changed 2-3"};
        // Row 0 exists before and after and only changes; the two rows beyond the old end are the
        // inserted ones.
        QTest::newRow("more rows") << QStringList{"a"} << QStringList{"b", "c", "d"} << display
                                   << QStringList{"changed 0-0", "inserted 1-2"};
        QTest::newRow("fewer rows") << QStringList{"a", "b", "c"} << QStringList{"a"} << display
                                    << QStringList{"removed 1-2"};
        // Even an emptied source is reported as removed rows, not as a reset.
        QTest::newRow("to none") << QStringList{"a", "b"} << QStringList{} << display << QStringList{"removed 0-1"};
        QTest::newRow("from none") << QStringList{} << QStringList{"a", "b"} << display << QStringList{"inserted 0-1"};
        // With nothing to compare by, equal texts count as changed too: rows 0 and 1 are reported
        // although "a" and "b" stay.
        QTest::newRow("no key roles: every row differs") << QStringList{"a", "b"} << QStringList{"a", "b", "c"}
                                                         << QStringList{} << QStringList{"changed 0-1", "inserted 2-2"};
        QTest::newRow("unknown role names count as none")
            << QStringList{"a"} << QStringList{"a"} << QStringList{"nosuchrole"} << QStringList{"changed 0-0"};
    }

    // A new set of rows in the source (a reset) reaches a view as changed rows and rows at the end.
    void sourceReset()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, keyRoles);
        QFETCH(QStringList, changes);

        QStringListModel source(before);
        StableRowsModel model;
        model.setKeyRoles(keyRoles);
        model.setSourceModel(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(displayColumn(model), before);

        // Created after the first fill, so that the log holds only the reaction to the new list.
        ChangeLog log(&model);
        QSignalSpy aboutToBeReplaced(&model, &StableRowsModel::rowsAboutToBeReplaced);
        QSignalSpy replaced(&model, &StableRowsModel::rowsReplaced);
        // The rows a view shows are still the old ones when it is told that they go.
        connect(&model, &StableRowsModel::rowsAboutToBeReplaced, this, [&] { QCOMPARE(displayColumn(model), before); });
        // The list model resets within this call and the signals are delivered directly, so the
        // log is complete on return.
        source.setStringList(after);
        QCOMPARE(log.lines, changes);
        QCOMPARE(displayColumn(model), after);
        // Once each for every data row, also for "same rows", where no other signal comes.
        QCOMPARE(aboutToBeReplaced.count(), 1);
        QCOMPARE(replaced.count(), 1);
    }

    // Rows inserted, removed or edited in the source, and a sort that moves them.
    void sourceChanges()
    {
        QStringListModel list({"c", "a", "b"});
        QSortFilterProxyModel source;
        source.setSourceModel(&list);
        StableRowsModel model;
        model.setKeyRoles({"display"});
        model.setSourceModel(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChangeLog log(&model);

        // A sort arrives from the proxy as a layout change. From c, a, b to a, b, c each position
        // gets another text, so all three rows are reported as changed and no "layout" is passed
        // on.
        source.sort(0);
        QCOMPARE(displayColumn(model), (QStringList{"a", "b", "c"}));
        QCOMPARE(log.lines, (QStringList{"changed 0-2"}));

        // The new row is empty at first and sorts to the top, where it stays once it is called
        // "0".
        QVERIFY(list.insertRows(0, 1));
        QVERIFY(list.setData(list.index(0), "0"));
        QCOMPARE(displayColumn(model), (QStringList{"0", "a", "b", "c"}));

        // The edit alters the sort key, so the proxy moves the row from the top to the end. The
        // list itself now holds d, c, a, b.
        QVERIFY(list.setData(list.index(0), "d"));
        QCOMPARE(displayColumn(model), (QStringList{"a", "b", "c", "d"}));
        QVERIFY(!log.lines.contains("reset"));

        // Neighbours in the list, but rows 2 and 0 of the sorted source, so the model has to cope
        // with two separate removals.
        QVERIFY(list.removeRows(1, 2)); // "c" and "a"
        QCOMPARE(displayColumn(model), (QStringList{"b", "d"}));
        QVERIFY(!log.lines.contains("reset"));
    }

    // A proxy has its roles only once it has a source: a view has to be told with a reset.
    void rolesOfALaterSource()
    {
        QSortFilterProxyModel source;
        StableRowsModel model;
        model.setKeyRoles({"display"});
        model.setSourceModel(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChangeLog log(&model);

        QStandardItemModel list;
        // These names replace the default ones, so the roles really differ from what the model had
        // before.
        list.setItemRoleNames({{Qt::DisplayRole, "display"}, {Qt::UserRole + 1, "id"}});
        list.appendRow(new QStandardItem(QStringLiteral("a")));
        source.setSourceModel(&list);
        // The row "a" arrives as part of the reset; an extra "inserted 0-0" would make a view
        // count it twice.
        QCOMPARE(log.lines, (QStringList{"reset"}));
        QCOMPARE(model.roleNames(), list.roleNames());
        QCOMPARE(displayColumn(model), (QStringList{"a"}));
    }

    void sourceDestroyed()
    {
        auto *source = new QStringListModel({"a", "b"});
        StableRowsModel model;
        model.setSourceModel(source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The source goes while it is still set. Afterwards the model has to be empty and must not
        // hand out the dead pointer.
        delete source;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.sourceModel(), nullptr);
    }
};

QTEST_GUILESS_MAIN(StableRowsModelTest)

#include "stablerowsmodeltest.moc"
