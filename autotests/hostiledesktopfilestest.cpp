// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop files that another program, a broken package or a careless user
// leaves in an applications or favorites folder: each is read by the desktop
// file reader, both menu builders and the favorites loader, which must neither
// hang, nor exhaust memory, nor lose the good files beside it.

#include "desktopentryloader.h"
#include "kivodesktopentry.h"
#include "menubuilder.h"
#include "startmenuutils.h"
#include "testfiles.h"

#include <KSycoca>

#include <QDateTime>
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

// The applications of a menu directory, wherever they lie in it.
QStringList applicationsBelow(const QString &dir)
{
    QStringList names;
    QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden,
        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        names << QFileInfo(it.next()).fileName();
    }
    names.sort();
    return names;
}

// What lies in @p dir besides @p expected (a pattern of names).
QStringList unexpectedEntries(const QString &dir, const QString &expected)
{
    return QDir(dir)
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^(?!(%1)$)").arg(expected)));
}

} // namespace

// The files lie in the one data folder that KService's database is built over.
class HostileDesktopFilesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_data;

    static QDateTime databaseTime() { return QFileInfo(KSycoca::absoluteFilePath()).lastModified(); }

    // KService's database notices a change only in a later second than its own.
    static void waitPastDatabase()
    {
        const QDateTime built = databaseTime();
        QTRY_VERIFY(!built.isValid() || QDateTime::currentSecsSinceEpoch() > built.toSecsSinceEpoch());
    }

    // KService looks at its folders at most every 1.5 s: asks until it has rebuilt its database.
    static void updateDatabase(const QDateTime &before)
    {
        QTRY_VERIFY_WITH_TIMEOUT((KSycoca::self()->ensureCacheValid(), databaseTime() != before), 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_data = m_root.filePath(QStringLiteral("data"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_data));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("cache"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("etc"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
        qunsetenv("XDG_MENU_PREFIX");
        // The menu file lists every application in the top menu.
        writeTestFile(m_root.filePath(QStringLiteral("etc/menus/kf5-applications.menu")),
            "<!DOCTYPE Menu PUBLIC '-//freedesktop//DTD Menu 1.0//EN'"
            " 'http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd'>\n"
            "<Menu><Name>Applications</Name><DefaultAppDirs/><Include><All/></Include></Menu>\n");
        QVERIFY(!MenuBuilder::menuFile().isEmpty());
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("menuFile"); // the menu builder over KService's menu tree, else over the categories
        QTest::addColumn<bool>("shown"); // by the reader and the favorites loader
        QTest::addColumn<bool>("inMenu");
        QTest::addColumn<QString>("builderSays"); // a debug message of the menu builder

        const QStringList shown{"byte-order mark", "many keys", "Exec with shell characters", "names with ../"};
        const QStringList refused{"FIFO", "link to a FIFO", "link to /dev/zero", "larger than any desktop file",
            "binary garbage", "link loop", "invalid UTF-8"};
        for (const bool menuFile : {false, true}) {
            const char *builder = menuFile ? "menu file" : "categories";
            for (const QString &kind : shown) {
                QTest::addRow("%s, %s", qPrintable(kind), builder) << kind << menuFile << true << true << QString();
            }
            for (const QString &kind : refused) {
                QTest::addRow("%s, %s", qPrintable(kind), builder) << kind << menuFile << false << false << QString();
            }
            // Only a link in the menu directory needs a file name of the id's length.
            QTest::addRow("id longer than a file name, %s", builder)
                << QStringLiteral("id longer than a file name") << menuFile << true << false
                << QStringLiteral("too long for a file name");
        }
    }

    void hostileFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, menuFile);
        QFETCH(bool, shown);
        QFETCH(bool, inMenu);
        QFETCH(QString, builderSays);

        const QDateTime database = databaseTime();
        if (menuFile) {
            waitPastDatabase();
        }
        const QString apps = m_data + QStringLiteral("/applications");
        QVERIFY(QDir(m_data).removeRecursively());
        writeTestFile(apps + QStringLiteral("/good.desktop"), application("Good"));
        const QString hostile = createHostile(kind, apps);
        QTemporaryDir out;
        QVERIFY(out.isValid());

        QElapsedTimer timer;
        timer.start();
        if (menuFile) {
            updateDatabase(database);
        }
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

        const QString menu = out.filePath(QStringLiteral("menu"));
        if (!builderSays.isEmpty()) {
            StartMenuUtils::enableDebug(true);
            QTest::ignoreMessage(QtDebugMsg,
                QRegularExpression(builderSays + QStringLiteral(".*") + QRegularExpression::escape(hostile)));
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Menu directory written")));
        }
        QVERIFY(menuFile ? MenuBuilder(menu).build() : MenuBuilder(menu).build({apps}));
        StartMenuUtils::enableDebug(false);
        const QString hostileId = QDir(apps).relativeFilePath(hostile).replace(QLatin1Char('/'), QLatin1Char('-'));
        QStringList expected{"good.desktop"};
        if (inMenu) {
            expected << hostileId;
            expected.sort();
        }
        QCOMPARE(applicationsBelow(menu), expected);
        // Nothing was written beside the menu directory and its one tree, nor into the applications.
        QCOMPARE(unexpectedEntries(out.path(), QStringLiteral("menu|menu-.{6}")), QStringList());
        QCOMPARE(unexpectedEntries(m_data, QStringLiteral("applications|fifo")), QStringList());
        // Refusing is quick: nothing waits for a FIFO's writer or reads a device to its end.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }
};
QTEST_GUILESS_MAIN(HostileDesktopFilesTest)
#include "hostiledesktopfilestest.moc"
