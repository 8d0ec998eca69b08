// SPDX-License-Identifier: GPL-3.0-or-later
// The "kivoservices" runner through KRunner's runner manager, on a menu
// directory built from a small set of applications.
#include "menubuilder.h"
#include "startmenuutils.h"
#include "testfiles.h"

#include <KRunner/AbstractRunnerTest>

#include <QLocale>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

struct Fixture
{
    const char *id;
    QByteArray keys;
};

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
    {"org.example.sparkle", "Name=Sparkle\nExec=sparkle %F\n"},
    {"org.example.sparklepainter", "Name=Sparkle Painter\nExec=sparkle %F\n"},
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
        initProperties();
    }

    void order_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("exact name") << "kate" << QStringList{"Kate"};
        QTest::newRow("exact name, other case") << "KONSOLE" << QStringList{"Konsole"};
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
        QTest::newRow("several words, one not found") << "libre calc" << QStringList{};
        QTest::newRow("localized name") << "taschen" << QStringList{"Taschenrechner"};
        QTest::newRow("untranslated name") << "calculator" << QStringList{"Taschenrechner"};
        QTest::newRow("localized generic name") << "wissenschaft" << QStringList{"Taschenrechner"};
        QTest::newRow("letter missing") << "konsle" << QStringList{"Konsole"};
        QTest::newRow("letter wrong") << "firefix" << QStringList{"Firefox"};
        QTest::newRow("neighbours swapped") << "wrtier" << QStringList{"LibreOffice Writer"};
        QTest::newRow("mistake in a keyword") << "intrenet" << QStringList{"Firefox"};
        QTest::newRow("four letters, one mistake") << "kzte" << QStringList{"Kate"};
        QTest::newRow("three letters, no mistakes") << "kta" << QStringList{};
        QTest::newRow("applications without a command line") << "mail" << QStringList{"Mail Reader", "Mail Archiver"};
        QTest::newRow("applications with the same command line")
            << "sparkle" << QStringList{"Sparkle", "Sparkle Painter"};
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
        QCOMPARE(match.id(), installedPath("org.kde.kate"));
        QCOMPARE(match.iconName(), "kate");

        QCOMPARE(sortedMatches("writer").first().type(), Plasma::QueryMatch::PossibleMatch);
    }

    void menuChanges()
    {
        writeApplication("org.example.newcomer", "Name=Newcomer\nExec=newcomer\n");
        QVERIFY(buildMenu());
        QTRY_COMPARE_WITH_TIMEOUT(names("newcomer"), QStringList{"Newcomer"}, 10000);

        QVERIFY(QFile::remove(installedPath("org.example.newcomer")));
        QVERIFY(buildMenu());
        QTRY_COMPARE_WITH_TIMEOUT(names("newcomer"), QStringList{}, 10000);
        QCOMPARE(names("kate"), QStringList{"Kate"});
    }

    // Of more matches than a query keeps, the best ones: here the shorter names.
    void bestHundred()
    {
        for (int i = 1; i < 150; ++i) {
            writeApplication(QStringLiteral("org.example.widget%1").arg(i),
                "Name=Widget " + QByteArray::number(i) + "\nExec=widget-" + QByteArray::number(i) + "\n");
        }
        QVERIFY(buildMenu());
        QTRY_COMPARE_WITH_TIMEOUT(names("widget").size(), 100, 10000);
        const QStringList found = names("widget");
        for (int i = 1; i < 100; ++i) {
            QVERIFY2(found.contains(QStringLiteral("Widget %1").arg(i)), qPrintable(QString::number(i)));
        }
    }
};

QTEST_MAIN(ServicesRunnerTest)
#include "servicesrunnertest.moc"
