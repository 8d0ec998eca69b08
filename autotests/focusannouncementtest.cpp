// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the focus: a list hands its focus on to a
// row, and an open context menu is part of the application.
#include "applicationaccessible.h"
#include "focuspassingfilter.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QMenu>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Names of the objects reported as focused, in order of arrival. It lives outside the class
// because Qt takes a plain function as update handler, and that function has no test object to
// write to.
QStringList s_focused;

void recordFocus(QAccessibleEvent *event)
{
    // Other kinds of event are dropped, and so is a focus event whose object has no accessible
    // interface.
    if (event->type() == QAccessible::Focus && event->accessibleInterface()) {
        s_focused.append(event->accessibleInterface()->text(QAccessible::Name));
    }
}

} // namespace

// Watches the accessibility events that Qt would send to a screen reader. initTestCase() switches
// accessibility on and redirects the events to recordFocus(), and listAnnouncesItsRow() reads them
// from s_focused. applicationHasItsOpenMenu() does not use the events but asks the application's
// accessible interface for its children.
class FocusAnnouncementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Has to be set before the first QQuickWindow is created; software rendering lets the test
        // run without a graphics card.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        // Installed before anything asks for the application's interface, because Qt keeps an
        // interface once it has made it.
        QAccessible::installFactory(ApplicationAccessible::factory);
        // What a screen reader does at its start: Qt then tells of its objects.
        QDBusInterface bus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"));
        // The property's value is wrapped in a QDBusVariant because Set expects a variant there.
        // Without a session bus that offers this service the reply is an error, and the whole test
        // fails here.
        const QDBusMessage reply = bus.call(QStringLiteral("Set"), QStringLiteral("org.a11y.Status"),
            QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(true)));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(QAccessible::isActive());
        // From here on the events come here and not to the bus.
        QAccessible::installUpdateHandler(recordFocus);
    }

    void listAnnouncesItsRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("focused");
        QTest::newRow("rows: the first row alone") << 3 << QStringList{"Row 0"};
        // The name belongs to the item around the ListView, which has none of its own, so that
        // item has to be the one announced.
        QTest::newRow("empty: the list, which keeps the focus") << 0 << QStringList{"Rows"};
    }

    void listAnnouncesItsRow()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, focused);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick 2.15
            Item {
                property int rows
                width: 100; height: 100
                Item {
                    anchors.fill: parent
                    Accessible.role: Accessible.List
                    Accessible.name: "Rows"
                    ListView {
                        objectName: "list"
                        anchors.fill: parent
                        model: rows
                        currentIndex: -1
                        delegate: Item {
                            width: 100; height: 10
                            Accessible.role: Accessible.ListItem
                            Accessible.name: "Row " + index
                        }
                        onActiveFocusChanged: {
                            if (activeFocus && currentIndex < 0 && count > 0) {
                                currentIndex = 0
                            }
                        }
                    }
                }
            })",
            QUrl());
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext())));
        QVERIFY2(root, qPrintable(component.errorString()));
        // Set between beginCreate() and completeCreate(), so the list finds its rows when it is
        // completed.
        root->setProperty("rows", rows);
        component.completeCreate();
        root->setParentItem(window.contentItem());
        auto *list = root->findChild<QQuickItem *>(QStringLiteral("list"));
        FocusPassingFilter filter;
        filter.setItem(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Showing the window may already have moved the focus; only what follows
        // forceActiveFocus() is to count.
        s_focused.clear();
        list->forceActiveFocus();
        QTRY_COMPARE(s_focused, focused);
        QCoreApplication::processEvents();
        // QTRY_COMPARE stops at the first match, so a surplus event could still be waiting.
        // Handling pending events and comparing again would reveal the list announced after its
        // row.
        QCOMPARE(s_focused, focused);
    }

    void applicationHasItsOpenMenu()
    {
        QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(application);
        // The objects of the children; a child that does not know its own index counts as none.
        const auto children = [application] {
            QList<QObject *> objects;
            for (int i = 0; i < application->childCount(); ++i) {
                QAccessibleInterface *child = application->child(i);
                // Checks both directions, child(i) and indexOfChild(); a mismatch adds a null
                // pointer, which the test later rules out.
                objects.append(child && application->indexOfChild(child) == i ? child->object() : nullptr);
            }
            return objects;
        };
        QMenu menu;
        menu.addAction(QStringLiteral("Add to:"));
        // The menu has no parent and is not open yet, so it must not be counted among the
        // children.
        QVERIFY(!children().contains(&menu));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(children().contains(&menu));
        QVERIFY(!children().contains(nullptr));
        // The way up has to agree with the way down: the menu names as its parent the application
        // that lists it.
        QCOMPARE(QAccessible::queryAccessibleInterface(&menu)->parent()->object(), qApp);
        menu.close();
        QVERIFY(!children().contains(&menu));
    }
};

QTEST_MAIN(FocusAnnouncementTest)
#include "focusannouncementtest.moc"
