// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop files that another program, a broken package or a careless user
// leaves in an applications or favorites folder: each is read by the desktop
// file reader, the menu builder and the favorites loader, which must neither
// hang, nor exhaust memory, nor lose the good files beside it.

#include "desktopentryloader.h"
#include "kivodesktopentry.h"
#include "menubuilder.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

#ifdef KIVO_SANITIZE
// Under the sanitizers KDE's reader takes minutes for 100,000 keys.
constexpr int ManyKeys = 10000;
#else
constexpr int ManyKeys = 100000;
#endif

QByteArray application(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + "\n" + extra;
}

// Creates the file of @p kind in @p dir and returns its path.
QString createHostile(const QString &kind, const QString &dir)
{
    const QString path = dir + QStringLiteral("/hostile.desktop");
    if (kind == QLatin1String("byte-order mark")) {
        writeTestFile(path, "\xEF\xBB\xBF" + application("Hostile"));
    } else if (kind == QLatin1String("FIFO")) {
        mkfifo(QFile::encodeName(path).constData(), 0600);
    } else if (kind == QLatin1String("link to a FIFO")) {
        const QString fifo = dir + QStringLiteral("/../fifo");
        mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QFile::link(fifo, path);
    } else if (kind == QLatin1String("link to /dev/zero")) {
        QFile::link(QStringLiteral("/dev/zero"), path);
    } else if (kind == QLatin1String("larger than any desktop file")) {
        writeTestFile(path, application("Hostile"));
        truncate(QFile::encodeName(path).constData(), 50 * 1024 * 1024); // sparse: costs no disk
    } else if (kind == QLatin1String("binary garbage")) {
        QByteArray garbage(4096, '\0');
        for (int i = 0; i < garbage.size(); ++i) {
            garbage[i] = char((i * 7919) % 251);
        }
        writeTestFile(path, garbage);
    } else if (kind == QLatin1String("many keys")) {
        QByteArray keys;
        for (int i = 0; i < ManyKeys; ++i) {
            keys += "X-Key" + QByteArray::number(i) + "=value\n";
        }
        writeTestFile(path, application("Hostile", keys));
    } else if (kind == QLatin1String("link loop")) {
        QFile::link(dir + QStringLiteral("/loop.desktop"), path);
        QFile::link(path, dir + QStringLiteral("/loop.desktop"));
    } else if (kind == QLatin1String("invalid UTF-8")) {
        writeTestFile(path, application("Hostile\xff\xfe"));
    } else if (kind == QLatin1String("Exec with shell characters")) {
        writeTestFile(path,
            "[Desktop Entry]\nType=Application\nName=Hostile\nExec=sh -c 'touch /tmp/x' ; rm -rf ~ `id` $(id) | &\n");
    } else if (kind == QLatin1String("names with ../")) {
        writeTestFile(path, application("Hostile", "Name[de]=../../../etc/passwd\nIcon=../../../../etc/shadow\n"));
    } else if (kind == QLatin1String("id longer than a file name")) {
        // Its id, "<folder>-<file>", is 300 characters: too long for one file name.
        const QString longPath = dir + QLatin1Char('/') + QString(150, QLatin1Char('d')) + QLatin1Char('/')
            + QString(142, QLatin1Char('f')) + QStringLiteral(".desktop");
        writeTestFile(longPath, application("Hostile"));
        return longPath;
    }
    return path;
}

QStringList fileNamesBelow(const QString &dir)
{
    QStringList names;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        names << QFileInfo(it.next()).fileName();
    }
    names.sort();
    return names;
}

} // namespace

class HostileDesktopFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown"); // by the reader and the favorites loader
        QTest::addColumn<bool>("inMenu");

        const QStringList shown{"byte-order mark", "many keys", "Exec with shell characters", "names with ../"};
        const QStringList refused{"FIFO", "link to a FIFO", "link to /dev/zero", "larger than any desktop file",
            "binary garbage", "link loop", "invalid UTF-8"};
        for (const QString &kind : shown) {
            QTest::newRow(qPrintable(kind)) << kind << true << true;
        }
        for (const QString &kind : refused) {
            QTest::newRow(qPrintable(kind)) << kind << false << false;
        }
        // Only a copy in the menu directory needs a file name of the id's length.
        QTest::newRow("id longer than a file name") << QStringLiteral("id longer than a file name") << true << false;
    }

    void hostileFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QFETCH(bool, inMenu);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString apps = root.filePath(QStringLiteral("applications"));
        writeTestFile(apps + QStringLiteral("/good.desktop"), application("Good"));
        const QString hostile = createHostile(kind, apps);

        QElapsedTimer timer;
        timer.start();
        {
            const KivoDesktopEntry entry(QFile::encodeName(hostile).toStdString());
            QCOMPARE(Utils::isShownDesktopEntry(entry), shown);
        }

        QStringList names;
        for (const Entry &entry : Utils::loadDesktopEntries(true, {apps})) {
            names << entry.name();
        }
        names.sort();
        QCOMPARE(names, shown ? QStringList({"Good", "Hostile"}) : QStringList{"Good"});

        const QString menu = root.filePath(QStringLiteral("menu"));
        QVERIFY(MenuBuilder(menu).build({apps}));
        const QString hostileId = QDir(apps).relativeFilePath(hostile).replace(QLatin1Char('/'), QLatin1Char('-'));
        QStringList expected{".directory", ".directory", "good.desktop"};
        if (inMenu) {
            expected << hostileId;
            expected.sort();
        }
        QCOMPARE(fileNamesBelow(menu), expected);
        // Nothing was written beside the menu directory and its one tree.
        const QStringList written
            = QDir(root.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                  .filter(QRegularExpression(QStringLiteral("^(?!applications$|fifo$|menu$|menu-)")));
        QCOMPARE(written, QStringList());
        // Refusing is quick: nothing waits for a FIFO's writer or reads a device to its end.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(HostileDesktopFilesTest)
#include "hostiledesktopfilestest.moc"
