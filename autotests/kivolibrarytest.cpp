// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivolibrary.h"

#include <QRegularExpression>
#include <QTest>

// Checks that KivoLibrary::symbol() finds functions in modules loaded at run time, and that a
// missing function or library gives a null pointer and a warning.
class KivoLibraryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void symbol_data()
    {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("found");

        // The modules that the menu loads at their first use, from the build tree as when installed.
        QTest::newRow("activities: report")
            << QByteArray("libKivoActivities.so") << QByteArray("kivoNotifyResourceAccessed") << true;
        QTest::newRow("activities: manager state")
            << QByteArray("libKivoActivities.so") << QByteArray("kivoFollowActivityManager") << true;
        QTest::newRow("recent statistics")
            << QByteArray("libKivoRecentStats.so") << QByteArray("kivoCreateRecentResults") << true;
        // The library itself loads here and only the lookup fails, whereas the next row already
        // fails at loading; both must warn in the same form.
        QTest::newRow("no such function")
            << QByteArray("libKivoActivities.so") << QByteArray("kivoNoSuchFunction") << false;
        QTest::newRow("no such library") << QByteArray("libKivoMissing.so") << QByteArray("kivoAnything") << false;
    }

    void symbol()
    {
        QFETCH(QByteArray, library);
        QFETCH(QByteArray, name);
        QFETCH(bool, found);

        if (!found) {
            // Announced before the call, and thereby required: the test also fails when the
            // warning does not come. The closing ".+" asks for a reason after the library's name,
            // whatever its wording.
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("^Cannot load %1 from %2 .+")
                                       .arg(QString::fromLatin1(name), QString::fromLatin1(library))));
        }
        QCOMPARE(KivoLibrary::symbol(library.constData(), name.constData()) != nullptr, found);
    }
};

QTEST_GUILESS_MAIN(KivoLibraryTest)
#include "kivolibrarytest.moc"
