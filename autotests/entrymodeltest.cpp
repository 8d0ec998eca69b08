// SPDX-License-Identifier: GPL-3.0-or-later
#include "entrymodel.h"
#include "actionlist.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// Counts the calls of collect(). Atomic because these may run in a worker thread while the test
// reads the number.
QAtomicInt s_collections;
// Released by a held collector once it has begun, so a test can wait until the worker really is
// inside collect().
QSemaphore s_started;
// A held collector blocks here until the test releases it. A test that holds one must release
// exactly once, or the worker never ends.
QSemaphore s_gate;

// Serves the entries it is given; its collector can be held until the test lets it go.
class ListModel : public EntryModel
{
    Q_OBJECT
public:
    using EntryModel::addWatchPaths;
    using EntryModel::EntryModel;

    // What the next collection delivers. It is copied into the task's arguments, so a later change
    // does not affect a collection already under way.
    QList<Entry> next;
    // Only for updates in the other thread. In the GUI thread the collector would block the very
    // thread that has to release it.
    bool holdCollector = false;

protected:
    // Gives a function together with a copy of the values it needs. The function is static and
    // never sees the model, so it can finish even after the model has been deleted.
    CollectorTask collectorTask() const override
    {
        return {{{"treeMode", treeMode()}, {"entries", QVariant::fromValue(next)}, {"hold", holdCollector}}, &collect};
    }

    // Takes the hash that collect() returned and makes its entries the rows of the model.
    void applyCollected(const QVariantHash &result) override
    {
        setEntries(result.value("entries").value<QList<Entry>>());
    }

private:
    static QVariantHash collect(const QVariantHash &arguments)
    {
        // Counted before the hold, so a test sees the running collection while it is still
        // blocked.
        s_collections.fetchAndAddOrdered(1);
        if (arguments.value("hold").toBool()) {
            s_started.release();
            s_gate.acquire();
        }
        return {{"entries", arguments.value("entries")}};
    }
};

Entry entry(const QString &name, const QString &icon = QString())
{
    Entry result;
    result.setName(name);
    result.setIcon(icon);
    return result;
}

} // namespace

// The tests drive a small model whose collector counts its calls and can be held, which makes
// reloads visible: how many happen, when they happen and in which thread. Counters and semaphores
// are shared by the models of a test. init() resets only the counter, so each test has to leave
// the semaphores balanced.
class EntryModelTest : public QObject
{
    Q_OBJECT

private:
    // Holds the icon theme and, outside the theme, the picture for the icon given as a file.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A theme of our own with the icons "kivo-test" and "system-run".
        QDir().mkpath(m_dir.filePath("icons/kivotest/32x32/apps"));
        QFile index(m_dir.filePath("icons/kivotest/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=kivotest\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\nType=Fixed\n");
        // Closing writes the buffered text to disk before the theme is read.
        index.close();
        QImage image(32, 32, QImage::Format_ARGB32);
        // One plain colour, so that icons() can recognise the picture by a single pixel.
        image.fill(Qt::red);
        QVERIFY(image.save(m_dir.filePath("icons/kivotest/32x32/apps/kivo-test.png")));
        QVERIFY(image.save(m_dir.filePath("icons/kivotest/32x32/apps/system-run.png")));
        QVERIFY(image.save(m_dir.filePath("picture.png")));
        // Replaces the search paths, so the result does not depend on the themes installed on the
        // machine.
        QIcon::setThemeSearchPaths({m_dir.filePath("icons")});
        QIcon::setThemeName("kivotest");
    }

    void init() { s_collections = 0; }

    void roleNames()
    {
        ListModel model;
        // The numbers are written out instead of using the enumerators, so that renumbering a role
        // fails here.
        const QHash<int, QByteArray> expected{
            {0, "display"},
            {1, "decoration"},
            {2, "edit"},
            {3, "tooltip"},
            {4, "statusTip"},
            {5, "whatsThis"},
            {260, "hasChildren"},
            {261, "categoryid"},
            {262, "category"},
            {263, "categorygroupid"},
            {264, "categorygroup"},
            {265, "priority"},
            {266, "children"},
            {268, "path"},
            {269, "menu"},
        };
        QCOMPARE(model.roleNames(), expected);
    }

    void data()
    {
        Entry child = entry("Child");
        Entry row = entry("Row");
        row.setTooltip("Tip");
        row.setPath("/path/row.desktop");
        row.setCategoryId("/menu/cat");
        row.setCategoryName("Cat");
        row.setCategoryGroupId("group");
        row.setCategoryGroupName("Group");
        row.setPriority(7);
        // The child is what makes the row report true for IsCategoryRole below.
        row.setChildren({child});

        ListModel model;
        QAbstractItemModelTester tester(&model);
        model.setEntries({row});
        const QModelIndex index = model.index(0, 0);
        QCOMPARE(model.data(index, Qt::DisplayRole).toString(), "Row");
        QCOMPARE(model.data(index, Qt::ToolTipRole).toString(), "Tip");
        QCOMPARE(model.data(index, EntryModel::IsCategoryRole), QVariant(true));
        QCOMPARE(model.data(index, EntryModel::CategoryIdRole).toString(), "/menu/cat");
        QCOMPARE(model.data(index, EntryModel::CategoryNameRole).toString(), "Cat");
        QCOMPARE(model.data(index, EntryModel::CategoryGroupIdRole).toString(), "group");
        QCOMPARE(model.data(index, EntryModel::CategoryGroupNameRole).toString(), "Group");
        QCOMPARE(model.data(index, EntryModel::PriorityRole), QVariant(7u));
        QCOMPARE(model.data(index, EntryModel::ChildrenRole).value<QList<Entry>>(), QList<Entry>{child});
        QCOMPARE(model.data(index, EntryModel::PathRole).toString(), "/path/row.desktop");
        QCOMPARE(model.data(index, EntryModel::MenuRole).toList(), Utils::makeEntryActionList("EntryModel"));
        // These roles have enumerators but no data in this model, and 400 is no role at all. Both
        // kinds must give an invalid value and not an empty string.
        for (const int unserved : {int(EntryModel::IdRole), int(EntryModel::EnabledRole), int(EntryModel::SubtextRole),
                 int(EntryModel::DataRole), 400}) {
            QVERIFY(!model.data(index, unserved).isValid());
        }
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());

        // The model is a flat list. Children do not appear as rows below their parent but only
        // through ChildrenRole and getEntries().
        QCOMPARE(model.rowCount(index), 0);
        QCOMPARE(model.columnCount(index), 1);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.getEntries(0), QList<Entry>{child});
        // With one row, -1 and 1 lie just outside the range and give an empty list.
        QCOMPARE(model.getEntries(-1), QList<Entry>());
        QCOMPARE(model.getEntries(1), QList<Entry>());
        QCOMPARE(model.entry(index), row);
        // An invalid index gives a default entry, so callers need not check first.
        QCOMPARE(model.entry(QModelIndex()), Entry());
    }

    void icons_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("themeName"); // empty for an icon from a file

        QTest::newRow("theme icon") << "kivo-test"
                                    << "kivo-test";
        // An empty name and a name unknown to the theme both end at "system-run", so a row always
        // has an icon.
        QTest::newRow("empty") << ""
                               << "system-run";
        QTest::newRow("missing from the theme") << "kivo-no-such-icon"
                                                << "system-run";
        QTest::newRow("file") << m_dir.filePath("picture.png") << "";
    }

    void icons()
    {
        QFETCH(QString, icon);
        QFETCH(QString, themeName);

        ListModel model;
        model.setEntries({entry("Row", icon)});
        const QIcon decoration = model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>();
        // An icon loaded from a file has no theme name, which tells it apart from the fallback
        // icon.
        QCOMPARE(decoration.name(), themeName);
        if (themeName.isEmpty()) {
            QCOMPARE(decoration.pixmap(32).toImage().pixelColor(0, 0), QColor(Qt::red));
        }
    }

    void settingTheSameEntriesStillResets()
    {
        ListModel model;
        QAbstractItemModelTester tester(&model);
        const QList<Entry> entries{entry("A")};
        model.setEntries(entries);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &EntryModel::entriesChanged);
        // Equal entries are not detected as unchanged: views reset and entriesChanged comes again.
        model.setEntries(entries);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(changed.count(), 1);
    }

    void reloadResetsOnce_data()
    {
        QTest::addColumn<bool>("otherThread");
        QTest::newRow("GUI thread") << false;
        QTest::newRow("worker thread") << true;
    }

    // The reload's reset and the entries setter's are one for a view.
    void reloadResetsOnce()
    {
        QFETCH(bool, otherThread);
        ListModel model;
        QAbstractItemModelTester tester(&model);
        model.next = {entry("A")};
        // Set before autopopulate, so the first reload already runs in the chosen thread.
        model.setUpdateInOtherThread(otherThread);
        QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setAutopopulate(true);
        QTRY_COMPARE(model.rowCount(), 1);
        // The rows may be there before the update counts as finished. Waiting for that too catches
        // a second reset at the end.
        QTRY_VERIFY(!model.updateThreadWorking());
        QCOMPARE(aboutToReset.count(), 1);
        QCOMPARE(reset.count(), 1);
    }

    // Six setters in a row ask for a reload, but the work is put off and done once with the final
    // values.
    void burstOfChangesReloadsOnce()
    {
        ListModel model;
        QAbstractItemModelTester tester(&model);
        model.next = {entry("A"), entry("B")};
        QSignalSpy changed(&model, &EntryModel::entriesChanged);
        QElapsedTimer sinceBurst;
        // Started before the first change, so the time measured below covers the whole delay.
        sinceBurst.start();
        model.setAutopopulate(true);
        model.setTreeMode(false);
        model.setSortAppsAlphabetically(true);
        model.setSortCatsAlphabetically(true);
        model.setSortBy("display");
        model.setUpdateInOtherThread(false);
        // No setter may collect while it is being called.
        QCOMPARE(int(s_collections), 0);
        QTRY_COMPARE(int(s_collections), 1);
        // The lower bound shows that the reload waited for a while and did not run at the first
        // turn of the event loop.
        QVERIFY(sinceBurst.elapsed() >= 9);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(changed.count(), 1);

        // A later change reloads again; had the burst left more reloads behind, they would have come first.
        model.setSortCatsAlphabetically(false);
        QTRY_COMPARE(int(s_collections), 2);
        QCOMPARE(changed.count(), 2);
    }

    // The first two calls below pass values the model has from the start, tree mode on and
    // alphabetical order off, and the third repeats the value just set.
    void unchangedValuesDoNotReload()
    {
        ListModel model;
        model.setAutopopulate(true);
        QTRY_COMPARE(int(s_collections), 1);
        QSignalSpy treeMode(&model, &EntryModel::treeModeChanged);
        QSignalSpy autopopulate(&model, &EntryModel::autopopulateChanged);
        model.setTreeMode(true);
        model.setSortAppsAlphabetically(false);
        model.setAutopopulate(true);
        QCOMPARE(treeMode.count(), 0);
        QCOMPARE(autopopulate.count(), 0);
        // Only the real change reloads.
        model.setSortCatsAlphabetically(true);
        QTRY_COMPARE(int(s_collections), 2);
    }

    void watchedPathsReloadOnlyWithAutopopulate()
    {
        QTemporaryDir watched;
        ListModel still;
        ListModel live;
        // Both models watch the same folder and share the counter, so the total of 2 at the end is
        // the live model's first load plus one reload.
        still.addWatchPaths({watched.path()});
        live.addWatchPaths({watched.path()});
        live.setAutopopulate(true);
        // The first load has to be over before the spies exist, or its entriesChanged would be
        // taken for a reaction to the new file.
        QTRY_COMPARE(int(s_collections), 1);

        QFile file(watched.filePath("new"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QSignalSpy liveChanged(&live, &EntryModel::entriesChanged);
        QSignalSpy stillChanged(&still, &EntryModel::entriesChanged);
        QTRY_COMPARE(liveChanged.count(), 1);
        QCOMPARE(stillChanged.count(), 0);
        QCOMPARE(int(s_collections), 2);
    }

    void workerThreadUpdate()
    {
        ListModel model;
        QAbstractItemModelTester tester(&model);
        // Done before the spies are made, so this reset is not counted.
        model.setEntries({entry("Old")});
        model.next = {entry("New 1"), entry("New 2")};
        model.holdCollector = true;
        model.setUpdateInOtherThread(true);
        QSignalSpy working(&model, &EntryModel::updateThreadWorkingChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        model.setAutopopulate(true);
        QTRY_COMPARE(working.count(), 1);
        QVERIFY(model.updateThreadWorking());
        // Waits until the worker is inside collect(). Only from here on is the count of 1 below
        // certain.
        s_started.acquire();
        QCOMPARE(model.rowCount(), 1); // the old rows stay until the result is in

        // Requests while working are dropped, not queued.
        model.refresh();
        QCOMPARE(int(s_collections), 1);

        s_gate.release();
        QTRY_VERIFY(!model.updateThreadWorking());
        // One signal for the start and one for the end.
        QCOMPARE(working.count(), 2);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "New 2");
        QCOMPARE(reset.count(), 1);
        QCOMPARE(int(s_collections), 1);

        // Idle again: the next request runs.
        model.holdCollector = false;
        model.refresh();
        // Two more signals for the second update, 2 + 2.
        QTRY_COMPARE(working.count(), 4);
        QCOMPARE(int(s_collections), 2);
    }

    // A model may be deleted while its collector still runs, and the late result must then go
    // nowhere.
    void destroyedWhileWorking()
    {
        auto *model = new ListModel;
        model->holdCollector = true;
        model->setUpdateInOtherThread(true);
        model->setAutopopulate(true);
        model->refresh();
        // Makes sure that the worker has started. Otherwise the model could be gone before there
        // was anything to interrupt.
        s_started.acquire();
        // The gate is still closed, so a destructor that waited for the worker would hang here.
        delete model;
        s_gate.release();
        // Lets the worker finish inside this test, so that any harm from its late result shows up
        // here and the next test starts with an idle pool.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(int(s_collections), 1);
    }
};

// Icons and pixmaps need a GUI application object, which a test without GUI would not have.
QTEST_MAIN(EntryModelTest)
#include "entrymodeltest.moc"
