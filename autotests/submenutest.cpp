// SPDX-License-Identifier: GPL-3.0-or-later
// Where a sub-menu opens beside its item, on the offscreen platform's screen.
#include "submenu.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class SubMenuTest : public QObject
{
    Q_OBJECT

private:
    QQuickWindow m_window;
    QQuickItem *m_item = nullptr;
    QRect m_area;

    void placeItem(int x, int y, int width, int height)
    {
        m_item->setPosition(QPointF(x, y));
        m_item->setSize(QSizeF(width, height));
    }

    static int topMargin(SubMenu &menu) { return menu.margins()->property("top").toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_area = QGuiApplication::primaryScreen()->availableGeometry();
        m_window.setGeometry(m_area);
        m_item = new QQuickItem(m_window.contentItem());
    }

    void noItem()
    {
        SubMenu menu;
        QCOMPARE(menu.popupPosition(nullptr, QSize(100, 100)), QPoint(0, 0));
        QQuickItem orphan;
        QCOMPARE(menu.popupPosition(&orphan, QSize(100, 100)), QPoint(0, 0));
        // QML asks for items that are in no window yet.
        QCOMPARE(menu.availableScreenRectForItem(&orphan), m_area);
        QCOMPARE(menu.availableScreenRectForItem(nullptr), m_area);
    }

    void opensToTheRight()
    {
        SubMenu menu;
        menu.setOffset(5);
        placeItem(100, 100, 200, 30);
        QCOMPARE(
            menu.popupPosition(m_item, QSize(150, 90)), QPoint(m_area.x() + 305, m_area.y() + 100 - topMargin(menu)));
        QVERIFY(!menu.facingLeft());
    }

    void nearTheRightEdge()
    {
        SubMenu menu;
        menu.setOffset(5);
        QSignalSpy facingLeft(&menu, &SubMenu::facingLeftChanged);

        // Ending exactly at the edge still fits.
        const int fittingX = m_area.width() - 155 - 5 - 150;
        placeItem(fittingX, 100, 150, 30);
        QCOMPARE(menu.popupPosition(m_item, QSize(155, 90)).x(), m_area.x() + m_area.width() - 155);
        QVERIFY(!menu.facingLeft());

        // One pixel more and it ends at the item's left edge.
        placeItem(fittingX + 1, 100, 150, 30);
        QCOMPARE(menu.popupPosition(m_item, QSize(155, 90)).x(), m_area.x() + fittingX + 1 - 155);
        QVERIFY(menu.facingLeft());
        QCOMPARE(facingLeft.count(), 1);

        // Facing left stays, also where the right side has room again.
        placeItem(10, 100, 150, 30);
        QCOMPARE(menu.popupPosition(m_item, QSize(155, 90)).x(), m_area.x() + 165);
        QVERIFY(menu.facingLeft());
        QCOMPARE(facingLeft.count(), 1);
    }

    void nearTheBottomEdge_data()
    {
        QTest::addColumn<int>("itemY");
        QTest::addColumn<int>("itemHeight");
        QTest::addColumn<int>("popupHeight");
        QTest::newRow("fits") << 100 << 30 << 90;
        QTest::newRow("one step") << m_area.height() - 80 << 30 << 90;
        QTest::newRow("several steps") << m_area.height() - 40 << 25 << 200;
        QTest::newRow("exact multiple") << m_area.height() - 31 << 30 << 91;
    }

    // The popup moves up by the fewest whole item heights that make its bottom fit.
    void nearTheBottomEdge()
    {
        QFETCH(int, itemY);
        QFETCH(int, itemHeight);
        QFETCH(int, popupHeight);
        SubMenu menu;
        placeItem(50, itemY, 100, itemHeight);
        const int unmoved = m_area.y() + itemY - topMargin(menu);
        const int y = menu.popupPosition(m_item, QSize(120, popupHeight)).y();
        const int bottom = m_area.y() + m_area.height();

        QCOMPARE((unmoved - y) % itemHeight, 0);
        QVERIFY(y + popupHeight <= bottom);
        if (y != unmoved) {
            QVERIFY(y + itemHeight + popupHeight > bottom);
        }
    }
};

QTEST_MAIN(SubMenuTest)

#include "submenutest.moc"
