// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry.h"

#include <QSequentialIterable>
#include <QTest>

// Checks Entry as a plain value: how sortChildren() orders and numbers a parent's children, what
// makes an entry a category, and how a QList<Entry> passes through QVariant in both directions.
// The slots build their entries with entry(), share no state and need neither files nor windows,
// so they can run in any order. QTest runs sortChildren() once for each row of
// sortChildren_data().
class EntryTest : public QObject
{
    Q_OBJECT

private:
    static Entry entry(const QString &id, const QString &name)
    {
        Entry result;
        result.setId(id);
        result.setName(name);
        return result;
    }

private Q_SLOTS:
    void sortChildren_data()
    {
        QTest::addColumn<QStringList>("sortOrder");
        QTest::addColumn<QStringList>("expectedIds");

        // Children: a "Zeta", b "alpha", c "Beta", d "beta".
        QTest::newRow("no sort order: by name, ignoring case") << QStringList() << QStringList{"b", "c", "d", "a"};
        QTest::newRow("listed first, in the list's order") << QStringList{"d", "a"} << QStringList{"d", "a", "b", "c"};
        // "missing" and "gone" take up no place: c leads as the only listed child, then b "alpha",
        // d "beta" and a "Zeta" follow by name.
        QTest::newRow("names that are no child are ignored")
            << QStringList{"missing", "c", "gone"} << QStringList{"c", "b", "d", "a"};
        QTest::newRow("a name listed twice counts where it first appears")
            << QStringList{"a", "b", "a"} << QStringList{"a", "b", "c", "d"};
        QTest::newRow("every child listed") << QStringList{"c", "a", "d", "b"} << QStringList{"c", "a", "d", "b"};
    }

    void sortChildren()
    {
        QFETCH(QStringList, sortOrder);
        QFETCH(QStringList, expectedIds);

        Entry parent;
        // "Beta" and "beta" differ only in case, so rows that leave both unlisted also settle a
        // tie: c has to come before d.
        parent.setChildren({entry("a", "Zeta"), entry("b", "alpha"), entry("c", "Beta"), entry("d", "beta")});
        parent.setSortOrder(sortOrder);
        parent.sortChildren();

        QStringList ids;
        const QList<Entry> children = parent.children();
        for (int i = 0; i < children.size(); ++i) {
            ids << children.at(i).id();
            // Sorting also rewrites each child's priority to its position, counted from 0.
            QCOMPARE(children.at(i).priority(), uint(i));
        }
        QCOMPARE(ids, expectedIds);
    }

    void sortChildrenKeepsGrandchildren()
    {
        Entry category = entry("cat", "Category");
        category.setChildren({entry("app", "Application")});
        Entry root;
        // "Category" sorts before "Z", so the entry with a child moves from index 1 to 0 and has
        // to take its own children along.
        root.setChildren({entry("z", "Z"), category});
        root.sortChildren();
        QCOMPARE(root.children().at(0).children(), category.children());
    }

    void kinds()
    {
        Entry application = entry("app.desktop", "Application");
        QVERIFY(!application.isCategory());
        QVERIFY(!application.hasChildren());

        Entry folder;
        // A sort order alone makes an entry a category, even while it has no children.
        folder.setSortOrder({"app.desktop"});
        QVERIFY(folder.isCategory());
        QVERIFY(!folder.hasChildren());

        Entry nameless;
        nameless.setChildren({application});
        QVERIFY(nameless.isCategory());
        QVERIFY(nameless.hasChildren());
    }

    void listConvertsToAndFromVariantList()
    {
        const QList<Entry> entries{entry("a", "A"), entry("b", "B")};
        const QVariant value = QVariant::fromValue(entries);

        QVERIFY(value.canConvert<QVariantList>());
        const QVariantList list = value.toList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).value<Entry>().id(), QStringLiteral("b"));

        QVERIFY(value.canConvert<QVariantList>());
        QSequentialIterable iterable = value.value<QSequentialIterable>();
        QCOMPARE(iterable.size(), 2);

        // Back, as QML hands an array to a property of the list type; what is no Entry is dropped.
        QVariant back = QVariant(QVariantList{list.at(0), QStringLiteral("not an entry"), list.at(1)});
        QVERIFY(back.convert(qMetaTypeId<QList<Entry>>()));
        // Three elements went in and two come out, in their order and equal to the originals.
        QCOMPARE(back.value<QList<Entry>>(), entries);
    }
};

QTEST_GUILESS_MAIN(EntryTest)
#include "entrytest.moc"
