// SPDX-License-Identifier: GPL-3.0-or-later
#include "startmenuutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

// Checks the name order, the desktop file search and the parallel loop of StartMenuUtils. Qt Test
// calls initTestCase first, so the French locale is set before any comparison, and then runs a
// test once per row of its _data slot, where it has one. QFETCH reads a row's columns by name and
// type, so both must match between the two slots. The file search works on a temporary tree, and
// the thread count comes from /proc, which ties that test to Linux.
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
        // By code unit "Z" (0x5A) comes before "a" (0x61), so a plain string comparison would fail
        // this row.
        QTest::newRow("case") << "ark"
                              << "Zoom";
        QTest::newRow("capital first") << "Ark"
                                       << "zoom";
        // "É" is U+00C9, beyond every ASCII letter; only a collation that treats it as a kind of E
        // puts it before F.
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

    // Each row names the smaller string first. Checking both directions catches a comparison that
    // answers the same whichever way round it is asked, which would break sorting.
    void compareNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(StartMenuUtils::compareNames(first, second) < 0);
        QVERIFY(StartMenuUtils::compareNames(second, first) > 0);
    }

    // Names that differ only in case still get a fixed order, capital first; 0 is left for
    // identical strings.
    void onlyEqualNamesAreAlike()
    {
        QVERIFY(StartMenuUtils::compareNames(QStringLiteral("Kate"), QStringLiteral("kate")) < 0);
        QCOMPARE(StartMenuUtils::compareNames(QStringLiteral("kate"), QStringLiteral("kate")), 0);
    }

    void desktopFilesUnder_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("expected");

        const QStringList shown{"A.DESKTOP", "a.desktop", "file-link.desktop", "sub/c.desktop", "sub/deeper/d.desktop"};
        QTest::newRow("without hidden entries") << false << shown;
        QTest::newRow("with hidden entries")
            << true << shown + QStringList{".hidden.desktop", ".hidden/e.desktop", "sub/.f.desktop"};
    }

    // Files named so, in any case, in subfolders and behind links; each folder once, also one linked to twice.
    void desktopFilesUnder()
    {
        QFETCH(bool, hidden);
        QFETCH(QStringList, expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("root"));
        // "desktop" has no dot and must not be found. "a.desktop" and "A.DESKTOP" are two files
        // only where the file system tells case apart.
        for (const char *name : {"a.desktop", "A.DESKTOP", "notes.txt", "desktop", ".hidden.desktop", "sub/c.desktop",
                 "sub/.f.desktop", "sub/deeper/d.desktop", ".hidden/e.desktop"}) {
            const QString path = root + QLatin1Char('/') + QLatin1String(name);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root + QStringLiteral("/a.desktop"), root + QStringLiteral("/file-link.desktop")));
        QVERIFY(QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/sub-link")));
        // This link leads back to the root, so a walk that did not remember its folders would go
        // round through sub/deeper/loop again.
        QVERIFY(QFile::link(root, root + QStringLiteral("/sub/deeper/loop")));

        QStringList found;
        for (const QString &path : StartMenuUtils::desktopFilesUnder(root, hidden)) {
            // Drops the root and the slash after it: with "/tmp/x/root", 11 characters long,
            // mid(12) leaves "a.desktop".
            found << path.mid(root.size() + 1);
        }
        // The linked subfolder shows under one of its two names.
        found.replaceInStrings(QRegularExpression(QStringLiteral("^sub-link/")), QStringLiteral("sub/"));
        // The order of the results is left open, but duplicates survive sorting, so a folder
        // walked twice fails the comparison.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    void inParallel_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("threads");
        QTest::newRow("nothing") << 0 << 4;
        QTest::newRow("here alone") << 5 << 1;
        QTest::newRow("more threads than work") << 3 << 8;
        QTest::newRow("many") << 1000 << 4;
    }

    // Every index once, and no thread stays behind: an idle one would keep its allocator's cache.
    void inParallel()
    {
        QFETCH(int, count);
        QFETCH(int, threads);
        // The count includes "." and "..", which does no harm as it is only compared with an
        // earlier count.
        const auto threadsOfProcess = [] { return QDir(QStringLiteral("/proc/self/task")).count(); };
        const uint before = threadsOfProcess();
        // Sized once, since atomics can be neither copied nor moved; all counters start at 0.
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> side{0};
        const Qt::HANDLE here = QThread::currentThreadId();
        StartMenuUtils::inParallel(count, threads, [&](int index) {
            ++runs[index];
            if (QThread::currentThreadId() != here) {
                ++side;
            }
            QThread::usleep(100);
        });
        // Read straight after the call, so inParallel must not return before the last index has
        // run.
        for (int index = 0; index < count; ++index) {
            QCOMPARE(runs[index].load(), 1);
        }
        // With one thread allowed, all the work must stay on the calling thread; the other rows
        // leave the sharing open.
        if (threads == 1) {
            QCOMPARE(side.load(), 0);
        }
        QTRY_COMPARE(threadsOfProcess(), before); // a thread that has finished ends a moment later
    }
};

QTEST_GUILESS_MAIN(StartMenuUtilsTest)
#include "startmenuutilstest.moc"
