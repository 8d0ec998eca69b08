// SPDX-License-Identifier: GPL-3.0-or-later
#include "forwardingmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace {

// A small AbstractModel that records what reaches it.
class RowsModel : public AbstractModel
{
    Q_OBJECT
public:
    explicit RowsModel(const QStringList &rows, QObject *parent = nullptr)
        : AbstractModel(parent)
        , m_rows(rows)
    { }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list: a row has no children of its own.
        return parent.isValid() ? 0 : m_rows.size();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows past the end give an empty value, which get(5) relies on in getHasEveryRoleName().
        if (!index.isValid() || index.row() >= m_rows.size()) {
            return QVariant();
        }
        return role == Qt::DisplayRole ? QVariant(m_rows.at(index.row())) : QVariant();
    }
    QString description() const override { return "rows"; }
    int separatorCount() const override { return 2; }
    bool trigger(int row, const QString &actionId, const QVariant &argument) override
    {
        // Keeps every call with its arguments, so a test can check that they arrive unchanged.
        triggered << QVariantList{row, actionId, argument};
        return true;
    }
    void refresh() override { ++refreshes; }
    // Row 0 gives the model itself, a pointer that a test can recognise after forwarding; the
    // other rows give none.
    AbstractModel *modelForRow(int row) override { return row == 0 ? this : nullptr; }

    QList<QVariantList> triggered;
    // Counts calls of refresh(), which iconSize() uses to see when a new size causes one.
    int refreshes = 0;

private:
    QStringList m_rows;
};

} // namespace

// Tests ForwardingModel in front of three kinds of source: none, a plain Qt model, and RowsModel,
// which also has the operations of AbstractModel. The later slots test what AbstractModel itself
// provides, using RowsModel directly. In most of the forwarding tests a QAbstractItemModelTester
// is attached before the source is set, so it also checks the change of source.
class ForwardingModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSource()
    {
        // With no source every call still has to give a neutral answer: zero, an empty string, a
        // null pointer, false or an invalid index.
        ForwardingModel model;
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.description(), QString());
        QCOMPARE(model.separatorCount(), 0);
        QCOMPARE(model.labelForRow(0), QString());
        QCOMPARE(model.modelForRow(0), nullptr);
        QVERIFY(!model.trigger(0, "run", QVariant()));
        QVERIFY(!model.index(0, 0).isValid());
        QVERIFY(!model.canFetchMore(QModelIndex()));
    }

    void forwardsToAnAbstractModel()
    {
        RowsModel source({"first", "second"});
        ForwardingModel model;
        QAbstractItemModelTester tester(&model);
        model.setSourceModel(&source);

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "second");
        QCOMPARE(model.description(), "rows");
        QCOMPARE(model.separatorCount(), 2);
        // RowsModel does not define labelForRow(), so this label comes from AbstractModel and
        // equals the row's display text.
        QCOMPARE(model.labelForRow(1), "second");
        QCOMPARE(model.modelForRow(0), &source);
        QVERIFY(model.trigger(1, "open", 7));
        QCOMPARE(source.triggered, (QList<QVariantList>{{1, "open", 7}}));
        // The source has rows 0 and 1, so 2 is the first row past the end.
        QVERIFY(!model.index(2, 0).isValid());
    }

    void plainSource()
    {
        QStringListModel source({"a", "b", "c"});
        ForwardingModel model;
        QAbstractItemModelTester tester(&model);
        model.setSourceModel(&source);

        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString(), "c");
        // The AbstractModel operations have nothing to forward to.
        QCOMPARE(model.labelForRow(2), QString());
        QCOMPARE(model.description(), QString());
        QVERIFY(!model.trigger(0, "run", QVariant()));
    }

    void countFollowsTheSource_data()
    {
        QTest::addColumn<QString>("change");
        // Holds the text that the matching handler in countFollowsTheSource() appends, so the two
        // spellings have to agree.
        QTest::addColumn<QByteArray>("structuralSignal");
        QTest::newRow("insert") << "insert" << QByteArray("rowsInserted");
        QTest::newRow("remove") << "remove" << QByteArray("rowsRemoved");
        QTest::newRow("reset") << "reset" << QByteArray("modelReset");
    }

    void countFollowsTheSource()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, structuralSignal);

        QStringListModel source({"a", "b"});
        ForwardingModel model;
        QAbstractItemModelTester tester(&model);
        model.setSourceModel(&source);

        QByteArrayList order;
        // All handlers write to one list, because separate spies would count the signals but not
        // show which came first.
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&] { order << "rowsInserted"; });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [&] { order << "rowsRemoved"; });
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { order << "modelReset"; });
        connect(&model, &AbstractModel::countChanged, this, [&] { order << "countChanged"; });

        if (change == "insert") {
            // Two rows go in before row 1, so the count rises from 2 to 4, yet this is one
            // insertion and gives one signal.
            source.insertRows(1, 2);
        } else if (change == "remove") {
            source.removeRows(0, 1);
        } else {
            // Replacing the whole string list resets the source and leaves one row.
            source.setStringList({"x"});
        }
        // Exactly one signal of each kind, with countChanged last, so that whoever reads the count
        // in answer to it finds the rows already changed.
        QCOMPARE(order, (QByteArrayList{structuralSignal, "countChanged"}));
        QCOMPARE(model.rowCount(), source.rowCount());
    }

    void dataChangesAreForwarded()
    {
        QStringListModel source({"a", "b"});
        ForwardingModel model;
        QAbstractItemModelTester tester(&model);
        model.setSourceModel(&source);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        source.setData(source.index(1, 0), "B");
        QCOMPARE(changed.count(), 1);
        // Indexes of different models are never equal, so this also shows that the signal carries
        // the forwarding model's own index and not the source's.
        QCOMPARE(changed.first().at(0).value<QModelIndex>(), model.index(1, 0));
        QCOMPARE(changed.first().at(1).value<QModelIndex>(), model.index(1, 0));
        QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "B");
    }

    void sourceDestroyed()
    {
        // Created on the heap because the test deletes it while the model still uses it.
        auto *source = new QStringListModel({"a", "b"});
        ForwardingModel model;
        QAbstractItemModelTester tester(&model);
        model.setSourceModel(source);
        // Both spies start after the source is set, so the single signal each one counts comes
        // from the source's destruction.
        QSignalSpy count(&model, &AbstractModel::countChanged);
        QSignalSpy separators(&model, &AbstractModel::separatorCountChanged);
        delete source;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.sourceModel(), nullptr);
        QCOMPARE(count.count(), 1);
        QCOMPARE(separators.count(), 1);
    }

    void sameSourceAgain()
    {
        QStringListModel source({"a"});
        ForwardingModel model;
        model.setSourceModel(&source);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &AbstractModel::countChanged);
        QSignalSpy sourceChanged(&model, &ForwardingModel::sourceModelChanged);
        QSignalSpy description(&model, &AbstractModel::descriptionChanged);
        // Setting the same source again is no shortcut: the model resets and sends each of these
        // signals once more.
        model.setSourceModel(&source);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(count.count(), 1);
        QCOMPARE(sourceChanged.count(), 1);
        QCOMPARE(description.count(), 1);

        // Connecting again does not double the forwarding.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        source.insertRows(0, 1);
        QCOMPARE(inserted.count(), 1);
        // One signal from setting the source again and one from the inserted row. Doubled
        // connections would give 3 here and 2 for rowsInserted.
        QCOMPARE(count.count(), 2);
    }

    void getHasEveryRoleName()
    {
        RowsModel model({"only"});
        const QStringList names{"display", "decoration", "tooltip", "description", "group", "favoriteId", "isSeparator",
            "isParent", "hasChildren", "hasActionList", "actionList", "url", "disabled", "menu"};
        // Row 5 does not exist, yet the map has to hold all 14 names with invalid values, so a
        // caller finds each key whatever the row.
        const QVariantMap missing = model.get(5);
        QCOMPARE(missing.size(), 14);
        for (const QString &name : names) {
            QVERIFY2(missing.contains(name), qPrintable(name));
            QVERIFY(!missing.value(name).isValid());
        }
        QCOMPARE(model.get(0).value("display").toString(), "only");
        QVERIFY(!model.roleNames().contains(261));
        QVERIFY(!model.roleNames().contains(268));
        QCOMPARE(model.roleNames().value(Qt::ToolTipRole), "tooltip");
    }

    void iconSize()
    {
        RowsModel model({});
        QSignalSpy changed(&model, &AbstractModel::iconSizeChanged);
        QCOMPARE(model.iconSize(), 32);
        // 32 is the size it already has, so there is neither a signal nor a refresh; the change to
        // 48 below causes one of each.
        model.setIconSize(32);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.refreshes, 0);
        model.setIconSize(48);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.refreshes, 1);
    }

    void favoritesModel()
    {
        RowsModel favorites({});
        RowsModel lone({});
        // A model with no favorites model set and no parent gives a null pointer.
        QCOMPARE(lone.favoritesModel(), nullptr);

        // A model inside another asks the outermost one.
        RowsModel root({});
        // Nesting goes by QObject parent, so root deletes both inner models and the test must not.
        auto *middle = new RowsModel({}, &root);
        auto *inner = new RowsModel({}, middle);
        // Set on the outermost model alone, after the others exist; inner finds it past middle,
        // which has none of its own.
        root.setFavoritesModel(&favorites);
        QCOMPARE(inner->favoritesModel(), &favorites);
        QCOMPARE(root.favoritesModel(), &favorites);

        QSignalSpy changed(inner, &AbstractModel::favoritesModelChanged);
        inner->setFavoritesModel(&lone);
        // The second call changes nothing, so only one signal is counted. From now on inner's own
        // model goes before the one from root.
        inner->setFavoritesModel(&lone);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(inner->favoritesModel(), &lone);

        // A forwarding model gives its source's.
        ForwardingModel forwarding;
        forwarding.setSourceModel(inner);
        QCOMPARE(forwarding.favoritesModel(), &lone);
    }
};

QTEST_GUILESS_MAIN(ForwardingModelTest)
#include "forwardingmodeltest.moc"
