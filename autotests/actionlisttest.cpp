// SPDX-License-Identifier: GPL-3.0-or-later
#include "actionlist.h"

#include <QTest>

// Checks the variant maps that the Utils action builders return: which keys an item carries, how
// submenus nest, and what the action list of an entry contains. The results are plain values, so
// each test calls a builder and compares keys and values directly, with no model or view involved.
// The tests share no state and depend on no order.
class ActionListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void argument_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("carried");

        // Only an invalid variant counts as no argument. Integer 0 converts to false and a null
        // string reports isNull(), yet both are valid variants and must be kept.
        QTest::newRow("none") << QVariant() << false;
        QTest::newRow("integer 0") << QVariant(0) << true;
        QTest::newRow("null string") << QVariant(QString()) << true;
        QTest::newRow("list") << QVariant(QVariantList{1, 2}) << true;
    }

    void argument()
    {
        QFETCH(QVariant, argument);
        QFETCH(bool, carried);

        const QVariantMap action = Utils::makeActionItem("Open", "document-open", "open", argument);
        // The empty list stands for the sub-actions, so that the argument lands in the parameter
        // after it.
        const QVariantMap submenu = Utils::makeSubmenuItem("More", "more", "more", {}, argument);
        for (const QVariantMap &item : {action, submenu}) {
            QCOMPARE(item.contains("actionArgument"), carried);
            if (carried) {
                QCOMPARE(item.value("actionArgument"), argument);
            }
        }
    }

    void keys()
    {
        const QVariantMap action = Utils::makeActionItem(QString(), QString(), QString());
        // QVariantMap keeps its keys sorted, hence the alphabetical list. An actionArgument or
        // subActions key would fail here, even with an empty value.
        QCOMPARE(action.keys(), (QStringList{"actionId", "icon", "text", "type"}));
        QCOMPARE(action.value("type").toString(), "action");
        // toString() gives an empty text for a null string and for an invalid variant alike, so
        // the stored type is compared.
        QCOMPARE(action.value("text").userType(), int(QMetaType::QString));

        QCOMPARE(Utils::makeSeparatorItem(), (QVariantMap{{"type", "separator"}}));
        QCOMPARE(Utils::makeTitleItem("Title"), (QVariantMap{{"type", "title"}, {"text", "Title"}}));
    }

    void nestedSubmenus()
    {
        const QVariantMap inner = Utils::makeSubmenuItem("Inner", "i", "inner", {Utils::makeActionItem("A", "a", "a")});
        const QVariantMap outer = Utils::makeSubmenuItem("Outer", "o", "outer", {inner, Utils::makeSeparatorItem()});
        QCOMPARE(outer.value("type").toString(), "submenu");
        const QVariantList subActions = outer.value("subActions").toList();
        QCOMPARE(subActions.size(), 2);
        // The inner submenu must survive being stored in the outer one with its own list intact.
        QCOMPARE(subActions.at(0).toMap().value("subActions").toList().at(0).toMap().value("actionId").toString(), "a");
    }

    void entryActionList()
    {
        const QVariantList list = Utils::makeEntryActionList("EntryModel");
        QCOMPARE(list.size(), 3);
        const QVariantMap addTo = list.at(0).toMap();
        QCOMPARE(addTo.value("text").toString(), "Add to:");
        QCOMPARE(addTo.value("actionId").toString(), "addTo");
        QCOMPARE(addTo.value("icon").toString(), "edit-add-symbolic");
        QStringList targets;
        for (const QVariant &item : addTo.value("subActions").toList()) {
            const QVariantMap map = item.toMap();
            QVERIFY(!map.contains("actionArgument"));
            // One string per target, such as "Desktop|addToDesktop|user-desktop-symbolic", lets a
            // single comparison cover text, id, icon and order.
            targets << map.value("text").toString() + "|" + map.value("actionId").toString() + "|"
                    + map.value("icon").toString();
        }
        QCOMPARE(targets,
            (QStringList{"Favorites|addToFavorites|favorites-symbolic", "Desktop|addToDesktop|user-desktop-symbolic",
                "Taskbar|addToTaskbar|user-taskbar-symbolic",
                "Autostart|addToAutostart|kivo-admin-autostart-symbolic"}));
        QCOMPARE(list.at(1).toMap(), Utils::makeSeparatorItem());
        QCOMPARE(list.at(2).toMap(), Utils::makeActionItem("Properties", "document-properties-symbolic", "properties"));
    }
};

QTEST_GUILESS_MAIN(ActionListTest)
#include "actionlisttest.moc"
