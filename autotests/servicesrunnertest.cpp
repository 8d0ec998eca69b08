// SPDX-License-Identifier: GPL-3.0-or-later
// The "kivoservices" runner through KRunner's runner manager, on a menu
// directory built from a small set of applications.
#include "applicationindex.h"
#include "menubuilder.h"
#include "startmenuutils.h"
#include "testfiles.h"

#include <KRunner/AbstractRunnerTest>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

// Installs a small set of desktop files, builds a menu directory from them and checks what the
// search runner and the application index make of it. Files are added or removed in the
// applications folder, and buildMenu() then makes the menu that the runner and readNames() take
// their applications from. Queries go through sortedMatches(), which puts the manager's answers
// into the menu's order. The tests share one installation, so a test that adds files has to remove
// them again, or stand last as bestSixty() does.
struct Fixture
{
    const char *id;
    QByteArray keys;
};

// The texts are chosen against each other: KWrite's generic name is Kate's without the first word,
// Konqueror's contains Firefox's, and the two mail entries have no Exec. A changed word here can
// move results in order_data(), also in rows about other applications.
const Fixture Applications[] = {
    {"org.kde.kate",
        "Name=Kate\nGenericName=Advanced Text Editor\nKeywords=text;editor;\n"
        "Comment=Edit text files\nExec=kate -b %U\nIcon=kate\n"},
    {"org.kde.kwrite",
        "Name=KWrite\nGenericName=Text Editor\nKeywords=text;editor;\n"
        "Comment=Simple text editor\nExec=kwrite %U\nIcon=kwrite\n"},
    {"org.example.texteditor", "Name=Text Editor\nComment=Edit plain text\nExec=text-editor\nIcon=text-editor\n"},
    {"firefox",
        "Name=Firefox\nGenericName=Web Browser\nKeywords=Internet;WWW;\nComment=Browse the Web\n"
        "Exec=firefox %u\nIcon=firefox\n"},
    {"org.kde.konqueror",
        "Name=Konqueror\nGenericName=File Manager and Web Browser\n"
        "Exec=konqueror\nIcon=konqueror\n"},
    {"org.example.firewall",
        "Name=Firewall Configuration\nGenericName=Firewall\nExec=firewall-config\n"
        "Icon=firewall\n"},
    {"org.kde.konsole",
        "Name=Konsole\nGenericName=Terminal\nKeywords=shell;prompt;command;\n"
        "Comment=Command line access\nExec=konsole\nIcon=utilities-terminal\n"},
    {"libreoffice-writer",
        "Name=LibreOffice Writer\nGenericName=Word Processor\nKeywords=Text;Letter;Fax;\n"
        "Comment=Create and edit text and graphics in letters and reports\n"
        "Exec=libreoffice --writer %U\nIcon=libreoffice-writer\n"},
    {"org.kde.kcalc",
        "Name=Calculator\nName[de]=Taschenrechner\nGenericName=Scientific Calculator\n"
        "GenericName[de]=Wissenschaftlicher Rechner\nExec=kcalc\nIcon=accessories-calculator\n"},
    {"org.example.mail", "Name=Mail Reader\nDBusActivatable=true\nIcon=mail\n"},
    {"org.example.mailsorter", "Name=Mail Archiver\nDBusActivatable=true\nIcon=mail\n"},
    {"org.example.hidden", "Name=Hidden Firefly\nNoDisplay=true\nExec=firefly\n"},
};

QString applicationsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
}

QString installedPath(const QString &id)
{
    return applicationsDir() + QLatin1Char('/') + id + QStringLiteral(".desktop");
}

void writeApplication(const QString &id, const QByteArray &keys)
{
    writeTestFile(installedPath(id), "[Desktop Entry]\nType=Application\nCategories=Utility;\n" + keys);
}

bool buildMenu()
{
    return MenuBuilder(StartMenuUtils::menuDir()).build({applicationsDir()});
}

// Every application of the menu directory as read, in a fixed order.
QStringList readNames(const QString &cacheFile)
{
    QStringList names;
    for (const ApplicationIndex::Application &application :
        ApplicationIndex::read(StartMenuUtils::menuDir(), cacheFile)) {
        // Joins the three values so that a change in name, path or command makes the lists differ.
        // Sorting then makes the comparison independent of the reading order.
        names << application.name + QLatin1Char(' ') + application.desktopFile + QLatin1Char(' ') + application.command;
    }
    names.sort();
    return names;
}

} // namespace

class ServicesRunnerTest : public AbstractRunnerTest
{
    Q_OBJECT

private:
    // The matches in the order the menu shows them: by type, then by relevance.
    QList<Plasma::QueryMatch> sortedMatches(const QString &query)
    {
        // The manager ignores a query that repeats the last one.
        manager->reset();
        launchQuery(query);
        QList<Plasma::QueryMatch> matches = manager->matches();
        // Type comes first: an exact match with low relevance still stands above a possible match
        // with a higher one. Equal ones keep the manager's order, which order() does not accept
        // within a type: it demands falling relevance.
        std::stable_sort(matches.begin(), matches.end(), [](const Plasma::QueryMatch &a, const Plasma::QueryMatch &b) {
            return a.type() != b.type() ? a.type() > b.type() : a.relevance() > b.relevance();
        });
        return matches;
    }

    QStringList names(const QString &query)
    {
        QStringList result;
        for (const Plasma::QueryMatch &match : sortedMatches(query)) {
            result << match.text();
        }
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Read with a translated name, as a German user would.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const Fixture &application : Applications) {
            writeApplication(QLatin1String(application.id), application.keys);
        }
        QVERIFY(buildMenu());
        // Comes last, as the runner is loaded here and should find the German locale and the
        // finished menu.
        initProperties();
    }

    void order_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("exact name") << "kate" << QStringList{"Kate"};
        QTest::newRow("exact name, other case") << "KONSOLE" << QStringList{"Konsole"};
        // "Firefox" is shorter than "Firewall Configuration". Konqueror comes in through "File" in
        // its generic name, one letter away from "fire", and Kate through "files" in its comment.
        // "Hidden Firefly" has a word with the same start and must stay out.
        QTest::newRow("name prefixes, shorter first, then mistakes in a generic name and a comment")
            << "fire" << QStringList{"Firefox", "Firewall Configuration", "Konqueror", "Kate"};
        QTest::newRow("word inside a name before a mistake") << "writer" << QStringList{"LibreOffice Writer", "KWrite"};
        QTest::newRow("exact name, then generic names")
            << "text editor" << QStringList{"Text Editor", "KWrite", "Kate"};
        QTest::newRow("name, generic name, keywords, comment")
            << "edit" << QStringList{"Text Editor", "KWrite", "Kate", "LibreOffice Writer"};
        QTest::newRow("generic names, the closer first") << "browser" << QStringList{"Firefox", "Konqueror"};
        QTest::newRow("keyword") << "shell" << QStringList{"Konsole"};
        QTest::newRow("several words") << "libre writer" << QStringList{"LibreOffice Writer"};
        QTest::newRow("several words, any order") << "writer libre" << QStringList{"LibreOffice Writer"};
        // All words must be found in the same application: "libre" fits LibreOffice Writer and
        // "calc" the calculator, but neither application fits both.
        QTest::newRow("several words, one not found") << "libre calc" << QStringList{};
        QTest::newRow("localized name") << "taschen" << QStringList{"Taschenrechner"};
        QTest::newRow("untranslated name") << "calculator" << QStringList{"Taschenrechner"};
        QTest::newRow("localized generic name") << "wissenschaft" << QStringList{"Taschenrechner"};
        QTest::newRow("letter missing") << "konsle" << QStringList{"Konsole"};
        QTest::newRow("letter wrong") << "firefix" << QStringList{"Firefox"};
        QTest::newRow("neighbours swapped") << "wrtier" << QStringList{"LibreOffice Writer"};
        QTest::newRow("mistake in a keyword") << "intrenet" << QStringList{"Firefox"};
        QTest::newRow("four letters, one mistake") << "kzte" << QStringList{"Kate"};
        // Swapping two letters would give "kat", the start of Kate, but a word this short must
        // match as typed, while "kzte" above, with four letters, may have one mistake.
        QTest::newRow("three letters, no mistakes") << "kta" << QStringList{};
        QTest::newRow("applications without a command line") << "mail" << QStringList{"Mail Reader", "Mail Archiver"};
        // The one application with this word has NoDisplay set. "Firefox" differs from the query
        // in two letters, which is too much for a word of seven.
        QTest::newRow("not shown in the menu") << "firefly" << QStringList{};
        QTest::newRow("nothing") << "zzzz" << QStringList{};
    }

    void order()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);

        const QList<Plasma::QueryMatch> matches = sortedMatches(query);
        QStringList found;
        for (int i = 0; i < matches.size(); ++i) {
            found << matches.at(i).text();
            // Within a type the relevance must really fall; with equal values the order would
            // depend on how the manager returned them, and the test could pass by luck.
            if (i > 0 && matches.at(i).type() == matches.at(i - 1).type()) {
                QVERIFY2(matches.at(i).relevance() < matches.at(i - 1).relevance(), qPrintable(found.join(',')));
            }
        }
        QCOMPARE(found, expected);
    }

    void fields()
    {
        const QList<Plasma::QueryMatch> matches = sortedMatches("kate");
        QCOMPARE(matches.size(), 1);
        const Plasma::QueryMatch &match = matches.first();
        QCOMPARE(match.text(), "Kate");
        QCOMPARE(match.matchCategory(), "Applications");
        QCOMPARE(match.type(), Plasma::QueryMatch::ExactMatch);
        QCOMPARE(match.subtext(), installedPath("org.kde.kate"));
        QCOMPARE(match.data().toUrl(), QUrl::fromLocalFile(installedPath("org.kde.kate")));
        QCOMPARE(match.id(), "kate -b");
        QCOMPARE(match.iconName(), "kate");

        QCOMPARE(sortedMatches("writer").first().id(), "libreoffice --writer");
        QCOMPARE(sortedMatches("writer").first().type(), Plasma::QueryMatch::PossibleMatch);
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("command");

        // The same rows as in searchmatchactionstest.cpp, where they are applied to
        // Utils::commandLine(). Both functions have to treat Exec lines alike, so change the two
        // tables together.
        const struct
        {
            const char *name;
            const char *exec;
            const char *command;
        } rows[] = {
            {"no field codes", "konsole --separate", "konsole --separate"},
            {"codes as arguments", "kate -b %U %i", "kate -b"},
            {"code inside an argument", "app --url=%u --x", "app --url= --x"},
            {"percent sign", "printf 100%%", "printf 100%"},
            {"quoted arguments stay", "sh -c \"echo 'a  b'\" %f", "sh -c \"echo 'a  b'\""},
            {"percent sign at the end", "app 5%", "app 5%"},
        };
        for (const auto &row : rows) {
            QTest::newRow(row.name) << QString::fromUtf8(row.exec) << QString::fromUtf8(row.command);
        }
    }

    void commandLine()
    {
        QFETCH(QString, exec);
        QFETCH(QString, command);

        QCOMPARE(ApplicationIndex::commandLine(exec), command);
    }

    void menuChanges()
    {
        writeApplication("org.example.newcomer", "Name=Newcomer\nExec=newcomer\n");
        QVERIFY(buildMenu());
        QTRY_COMPARE_WITH_TIMEOUT(names("newcomer"), QStringList{"Newcomer"}, 10000);

        QVERIFY(QFile::remove(installedPath("org.example.newcomer")));
        QVERIFY(buildMenu());
        QTRY_COMPARE_WITH_TIMEOUT(names("newcomer"), QStringList{}, 10000);
        // An empty list after the removal could also mean that the runner lost everything; finding
        // Kate rules that out.
        QCOMPARE(names("kate"), QStringList{"Kate"});
    }

    // A file changed in place, or a TryExec program gone, shows at the next reading over the cache.
    void cacheFollowsChanges()
    {
        const QString cacheFile = QDir::tempPath() + QStringLiteral("/servicesrunnertest-cache");
        QFile::remove(cacheFile);
        const QStringList parsed = readNames(QString());
        // The first reading finds no cache and writes it, the second finds it there; both must
        // give what was read without one.
        QCOMPARE(readNames(cacheFile), parsed);
        QVERIFY(QFileInfo::exists(cacheFile));
        QCOMPARE(readNames(cacheFile), parsed);

        const QByteArray kate = readTestFile(installedPath("org.kde.kate"));
        // Changed without buildMenu(): the menu is not built again, so the reading over the cache
        // has to notice the change in the desktop file itself. The old content is put back below,
        // and that second change must be noticed too.
        writeApplication("org.kde.kate", "Name=Kate Editor\nExec=kate -b %U\nIcon=kate\n");
        QVERIFY(
            readNames(cacheFile).contains(QStringLiteral("Kate Editor %1 kate -b").arg(installedPath("org.kde.kate"))));
        writeTestFile(installedPath("org.kde.kate"), kate);
        QCOMPARE(readNames(cacheFile), parsed);

        const QString program = QDir::tempPath() + QStringLiteral("/servicesrunnertest-program");
        writeTestFile(program, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        writeApplication("org.example.tried", "Name=Tried\nExec=tried\nTryExec=" + program.toUtf8() + "\n");
        QVERIFY(buildMenu());
        QCOMPARE(readNames(cacheFile).size(), parsed.size() + 1);
        // Only the program goes, while the desktop file and the menu stay as they are, so the
        // TryExec check cannot be answered from the cache alone.
        QVERIFY(QFile::remove(program));
        QCOMPARE(readNames(cacheFile), parsed);
        QVERIFY(QFile::remove(installedPath("org.example.tried")));
        QVERIFY(buildMenu());
    }

    void damagedCache_data()
    {
        // From that share of the file on, that many bytes (-1: the rest) are replaced.
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("replacement");

        QTest::newRow("empty") << 0.0 << -1 << QByteArray();
        QTest::newRow("cut short") << 0.9 << -1 << QByteArray();
        QTest::newRow("garbage") << 0.0 << -1 << QByteArray(5000, '\xff');
        // Starting at the end replaces nothing and adds three bytes. In the last row eight bytes
        // take the place of eight, so the file keeps its size and a look at the length alone would
        // miss the damage.
        QTest::newRow("garbage after the end") << 1.0 << -1 << QByteArray("\x01\x02\x03");
        QTest::newRow("half the file, then garbage") << 0.5 << -1 << QByteArray(300, '\x7f');
        QTest::newRow("bytes changed in the middle") << 0.5 << 8 << QByteArray(8, '\x01');
    }

    // A cache that does not hold together is read past: the applications are parsed and the cache written anew.
    void damagedCache()
    {
        QFETCH(double, from);
        QFETCH(int, length);
        QFETCH(QByteArray, replacement);

        const QString cacheFile = QDir::tempPath() + QStringLiteral("/servicesrunnertest-cache");
        QFile::remove(cacheFile);
        const QStringList parsed = readNames(cacheFile);
        const QByteArray written = readTestFile(cacheFile);
        QVERIFY(!written.isEmpty());
        // With 1000 bytes and 0.5 the position is 500, and a length of -1 stands for the 500 bytes
        // left. The damage is done to a copy, because replace() changes its object and the written
        // bytes are needed for the last check.
        const int position = int(from * written.size());
        const QByteArray damaged
            = QByteArray(written).replace(position, length < 0 ? written.size() - position : length, replacement);
        // Guards against replacement bytes that equal the old ones, which would leave an intact
        // cache and prove nothing.
        QVERIFY(damaged != written);
        writeTestFile(cacheFile, damaged);

        QCOMPARE(readNames(cacheFile), parsed);
        // The new cache must equal the first byte by byte, so its content may not depend on
        // anything that differs between two readings, such as the time of writing.
        QCOMPARE(readTestFile(cacheFile), written);
    }

    // Of more matches than the menu shows, the best ones: here the shorter names, "Widget 1" to "Widget 9" first,
    // then names with two digits.
    void bestSixty()
    {
        // Makes 149 widgets: 9 with one digit, 90 with two and 50 with three. The 60 best are
        // therefore the first 9 and 51 of the two-digit ones, with no three-digit name among them.
        for (int i = 1; i < 150; ++i) {
            writeApplication(QStringLiteral("org.example.widget%1").arg(i),
                "Name=Widget " + QByteArray::number(i) + "\nExec=widget-" + QByteArray::number(i) + "\n");
        }
        QVERIFY(buildMenu());
        QTRY_COMPARE_WITH_TIMEOUT(names("widget").size(), 60, 10000);
        const QStringList found = names("widget");
        QStringList shortest = found.mid(0, 9);
        shortest.sort();
        for (int i = 1; i < 10; ++i) {
            QCOMPARE(shortest.at(i - 1), QStringLiteral("Widget %1").arg(i));
        }
        for (const QString &name : found) {
            QVERIFY2(name.size() <= QStringLiteral("Widget 99").size(), qPrintable(name));
        }
    }
};

QTEST_MAIN(ServicesRunnerTest)
#include "servicesrunnertest.moc"
