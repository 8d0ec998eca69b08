// SPDX-License-Identifier: GPL-3.0-or-later
#include "startmenuutils.h"

#include <QLocale>
#include <QTest>

class StartMenuUtilsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The collator takes the locale of its first use.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void compareNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("case") << "ark"
                              << "Zoom";
        QTest::newRow("capital first") << "Ark"
                                       << "zoom";
        QTest::newRow("accent") << "Écran"
                                << "Firefox";
        QTest::newRow("accent after the plain letter") << "ecran"
                                                       << "écrans";
        QTest::newRow("ligature") << "Œuvre"
                                  << "Papier";
        QTest::newRow("cyrillic") << "браузер"
                                  << "Яндекс";
        QTest::newRow("latin before cyrillic") << "Zoom"
                                               << "Архив";
        QTest::newRow("greek") << "άλφα"
                               << "Ωμέγα";
        QTest::newRow("digits before letters") << "2048"
                                               << "Atlas";
    }

    void compareNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(StartMenuUtils::compareNames(first, second) < 0);
        QVERIFY(StartMenuUtils::compareNames(second, first) > 0);
    }

    void onlyEqualNamesAreAlike()
    {
        QVERIFY(StartMenuUtils::compareNames(QStringLiteral("Kate"), QStringLiteral("kate")) < 0);
        QCOMPARE(StartMenuUtils::compareNames(QStringLiteral("kate"), QStringLiteral("kate")), 0);
    }
};

QTEST_GUILESS_MAIN(StartMenuUtilsTest)
#include "startmenuutilstest.moc"
