// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop files the menu writes, its favorites and its launch helpers, on
// real files in the temporary home of the test session.

#include "utils.h"
#include "kivodirs.h"
#include "kivofiles.h"
#include "kivologging.h"
#include "recordingstandins.h"
#include "stderrcapture.h"
#include "testfiles.h"

#include <KConfigGroup>
#include <KDesktopFile>
#include <KIO/DesktopExecParser>
#include <KService>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

using Values = QMap<QString, QString>;
// Lets a QMap, whose type name contains a comma, be used through its short name as a test column
// and in QFETCH.
Q_DECLARE_METATYPE(Values)

namespace {

// Hidden entries are listed too, so a temporary file left behind by a writer shows up in the
// comparison. The list is sorted by name, and a missing folder gives the same empty list as an
// empty one.
QStringList fileNames(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Every value of the "Desktop Entry" group, read by KDE's own reader; a
// localized key carries its locale, as in "Name[ru_RU]".
Values desktopValues(const QString &path)
{
    Values result;
    const KDesktopFile file(path);
    const QMap<QString, QString> plain = file.desktopGroup().entryMap();
    for (auto it = plain.cbegin(); it != plain.cend(); ++it) {
        result.insert(it.key(), it.value());
    }
    // For a key without a translation the reader falls back to the plain value, so only values
    // that differ are added. A file with a Russian Name thus gives both "Name" and "Name[ru_RU]",
    // while an untranslated Icon appears once.
    for (const QString &locale : {QStringLiteral("ru_RU")}) {
        KDesktopFile localized(path);
        localized.setLocale(locale);
        const KConfigGroup group = localized.desktopGroup();
        for (auto it = plain.cbegin(); it != plain.cend(); ++it) {
            const QString value = group.readEntry(it.key().toUtf8().constData(), QString());
            if (value != it.value()) {
                result.insert(it.key() + QLatin1Char('[') + locale + QLatin1Char(']'), value);
            }
        }
    }
    return result;
}

// The arguments that KDE passes to the program of a desktop file's Exec
// value. KService takes an entry with Hidden=true for deleted, so the value is
// parsed from a plain application entry.
QStringList execArguments(const QString &path)
{
    const QString exec = KDesktopFile(path).desktopGroup().readEntry("Exec", QString());
    QTemporaryFile plain(QDir::tempPath() + QStringLiteral("/XXXXXX.desktop"));
    // Opening creates the file and fixes its unique name; closing it keeps the name for the config
    // below. The file is deleted when the object goes out of scope, after the parser is done.
    plain.open();
    plain.close();
    KConfig config(plain.fileName(), KConfig::SimpleConfig);
    KConfigGroup group = config.group("Desktop Entry");
    group.writeEntry("Type", "Application");
    group.writeEntry("Name", "Exec");
    group.writeEntry("Exec", exec);
    // The entry is only in memory until this call. KService reads the file itself and would
    // otherwise find it empty.
    config.sync();
    const KService service(plain.fileName());
    // The first element is the program, so it is cut off and only its arguments remain.
    return KIO::DesktopExecParser(service, {}).resultingArguments().mid(1);
}

// Files may grow to @p bytes while it lives: a full disk that root cannot
// write past either. Growing further fails with EFBIG instead of a signal.
class FileSizeLimit
{
public:
    // Ignores SIGXFSZ before lowering the limit, because its default action would end the process
    // at the first write that is too long. Only the soft limit is lowered. The hard one stays, so
    // the destructor may raise the limit again without special rights.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse order, so the signal stays ignored as long as the low limit is
    // in force. The limit holds for the whole process, so the object should live only around the
    // call under test.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// Turns on debug messages of the general category for as long as it lives, for tests that announce
// such a message and would fail if it were filtered out. The accessor returns a const category,
// hence the cast. The destructor switches them off, whatever the state was before.
class DebugOutput
{
public:
    DebugOutput() { const_cast<QLoggingCategory &>(LOG_GENERAL()).setEnabled(QtDebugMsg, true); }
    ~DebugOutput() { const_cast<QLoggingCategory &>(LOG_GENERAL()).setEnabled(QtDebugMsg, false); }
};

} // namespace

// Calls the Utils functions and compares the resulting files byte by byte or as parsed values,
// together with the full list of names in the folder, so leftovers are noticed. init() resets the
// folders before every test and every row, which makes file tests independent of each other. The
// launch tests use recording programs in m_standIns, which note their arguments. Since those
// records survive from test to test, a launch test calls forget() before it starts anything.
class UtilsTest : public QObject
{
    Q_OBJECT

private:
    // Ends with a slash, as do work() and autostart(), so a file name can be appended directly.
    QString out() const { return QDir::homePath() + QStringLiteral("/out/"); }
    QString work() const { return QDir::homePath() + QStringLiteral("/work/"); }
    QString autostart() const { return Utils::kivoDir(KivoDirAutostart) + QLatin1Char('/'); }
    QString toolSource() const { return work() + QStringLiteral("kivo-test-tool.desktop"); }

    // Writes the tool's desktop file; the file that adding it to the favorites
    // or writing a shortcut replaces.
    QString writeToolAndTarget(bool favorite, const QByteArray &contents) const
    {
        // Makes the favorites folder beforehand: the default favorites are created only where it
        // is missing, and would otherwise appear beside the tool. The returned target is only a
        // path. The caller decides whether an old file or a link lies there.
        QDir().mkpath(Utils::favoritesDir());
        writeTestFile(toolSource(), contents);
        return favorite ? Utils::favoritesDir() + QStringLiteral("kivo-test-tool.desktop")
                        : out() + QStringLiteral("Display.desktop");
    }

    // Shared by all tests, so that no real opener or settings program is started.
    RecordingStandIns m_standIns;

private Q_SLOTS:
    void initTestCase()
    {
        // init() deletes whole folders, among them ".kivo" in the home. In a user's real home this
        // would destroy settings, so everything stops here if the home is not below the temporary
        // folder.
        QVERIFY2(QDir::homePath().startsWith(QDir::tempPath()), "runs only in a temporary home");
        m_standIns.add(QStringLiteral("kivo-open"));
        m_standIns.add(QStringLiteral("marel-systemsettings"));
        // KIO parses Exec values only for programs it finds.
        m_standIns.add(QStringLiteral("xdg-open"));
    }

    void init()
    {
        // The autostart folder and ".kivo" are only removed, not made again, so tests can see
        // whether the code creates them when needed.
        for (const QString &dir :
            QStringList{out(), work(), autostart(), QDir::homePath() + QStringLiteral("/.kivo")}) {
            QDir(dir).removeRecursively();
        }
        QDir().mkpath(out());
        QDir().mkpath(work());
    }

    void desktopFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<Values>("values");

        const QString report = work() + QStringLiteral("report.pdf");
        QTest::newRow("link to a file") << "link" << QStringList{report, out()} << out() + "report.pdf.desktop"
                                        << Values{{"Type", "Link"}, {"URL", report}, {"Name", "report.pdf"}};
        QTest::newRow("link to a URL") << "link" << QStringList{"https://example.org/docs/page.html", out()}
                                       << out() + "page.html.desktop"
                                       << Values{{"Type", "Link"}, {"URL", "https://example.org/docs/page.html"},
                                              {"Name", "page.html"}};
        // The suffix is always appended, even to a name that already has it. A link to
        // "app.desktop" is therefore "app.desktop.desktop" and cannot be confused with its target.
        QTest::newRow("link to a desktop file")
            << "link" << QStringList{work() + "app.desktop", out()} << out() + "app.desktop.desktop"
            << Values{{"Type", "Link"}, {"URL", work() + "app.desktop"}, {"Name", "app.desktop"}};
        QTest::newRow("help page") << "help" << QStringList{"Kate Handbook", "assistant -showUrl qthelp://kate", out()}
                                   << out() + "Kate Handbook.desktop"
                                   << Values{{"Type", "Application"}, {"Exec", "assistant -showUrl qthelp://kate"},
                                          {"Name", "Kate Handbook"}, {"Icon", "help-browser"},
                                          {"Categories", "Utility;"}};
        QTest::newRow("settings module") << "kcm" << QStringList{"Display", "kcm_display", out(), "video-display"}
                                         << out() + "Display.desktop"
                                         << Values{{"Type", "Application"},
                                                {"Exec", "marel-systemsettings kcm_display"}, {"Name", "Display"},
                                                {"Icon", "video-display"}, {"Categories", "Settings;"}};
        // Here the file name and the shown name are separate arguments: "Projects" names the file
        // and "My projects" goes into Name.
        QTest::newRow("place") << "place" << QStringList{"Projects", "My projects", "/srv/projects", "folder"}
                               << Utils::placesDir() + "Projects.desktop"
                               << Values{{"Type", "Link"}, {"URL", "/srv/projects"}, {"Name", "My projects"},
                                      {"Icon", "folder"}};
    }

    void desktopFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(Values, values);
        QDir().mkpath(Utils::placesDir());

        // The second write replaces the first.
        for (int i = 0; i < 2; ++i) {
            if (kind == QLatin1String("link")) {
                Utils::createLinkShortcut(arguments[0], arguments[1]);
            } else if (kind == QLatin1String("help")) {
                Utils::createHelpShortcut(arguments[0], arguments[1], arguments[2]);
            } else if (kind == QLatin1String("kcm")) {
                Utils::createKcmShortcut(arguments[0], arguments[1], arguments[2], arguments[3]);
            } else {
                Utils::createPlaceShortcut(arguments[0], arguments[1], arguments[2], arguments[3]);
            }
        }
        // The folder must hold exactly this one file after two writes: no numbered second copy and
        // no temporary file. The next line compares the whole group, so an unexpected extra key
        // fails as well.
        QCOMPARE(fileNames(QFileInfo(file).absolutePath()), QStringList{QFileInfo(file).fileName()});
        QCOMPARE(desktopValues(file), values);
    }

    void execValuesStayOneArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "kcm_display";
        QTest::newRow("blank") << "two words";
        QTest::newRow("quotes") << "say \"hi\" and 'bye'";
        // These characters have a meaning in a shell or inside a quoted Exec value, so the writer
        // has to quote or escape them for the argument to come back unchanged.
        QTest::newRow("shell characters") << "$HOME `id` a\\b;c|d&e>f<g*?#~()";
        // In an Exec value "%f" and "%u" stand for files and URLs that the launcher fills in. A
        // literal percent sign has to be written as "%%", or parts of the argument would vanish.
        QTest::newRow("percent") << "100% %f %u";
    }

    void execValuesStayOneArgument()
    {
        QFETCH(QString, argument);
        Utils::createKcmShortcut(QStringLiteral("Module"), argument, out(), QString());
        // Compares what KDE would pass to the program, not the text in the file, so the way of
        // quoting may change as long as exactly one argument with the same characters comes out.
        QCOMPARE(execArguments(out() + QStringLiteral("Module.desktop")), QStringList{argument});

        const QString path = work() + argument.replace(QLatin1Char('/'), QLatin1Char('_'));
        writeTestFile(path, "text");
        Utils::createAutostartShortcut(path);
        const QString entry = autostart() + QFileInfo(path).fileName() + QStringLiteral(".desktop");
        QCOMPARE(execArguments(entry), QStringList{path});
    }

    void autostartEntryForFile_data()
    {
        QTest::addColumn<QString>("target"); // relative to work(), or absolute
        QTest::addColumn<bool>("createAsFile");
        QTest::newRow("text file") << "notes.txt" << true;
        QTest::newRow("directory") << "music" << false;
        // The file need not exist: an entry is written for it all the same.
        QTest::newRow("missing file") << "later.txt" << false;
        // The suffix is compared with its case, so this is treated as an ordinary file to be
        // opened, although its contents are a valid application entry. The result is
        // "tool.DESKTOP.desktop".
        QTest::newRow("desktop suffix in capitals") << "tool.DESKTOP" << true;
    }

    void autostartEntryForFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, createAsFile);
        const QString path = work() + target;
        if (createAsFile) {
            // Even "notes.txt" gets the contents of an application entry, which shows that the
            // name decides and not what is inside.
            writeTestFile(path, "[Desktop Entry]\nType=Application\nExec=tool\nName=Tool\n");
        } else if (target == QLatin1String("music")) {
            QDir().mkpath(path);
        }

        Utils::createAutostartShortcut(path);
        QCOMPARE(fileNames(autostart()), QStringList{target + QStringLiteral(".desktop")});
        QCOMPARE(desktopValues(autostart() + target + QStringLiteral(".desktop")),
            (Values{{"Exec", "xdg-open \"" + path + "\""}, {"NoDisplay", "true"}, {"Icon", "applications-other"},
                {"Name", "Run for file \"" + target + "\""}, {"Name[ru_RU]", "Запуск файла \"" + target + "\""},
                {"Comment", "Generated file for autostart \"" + path + "\""},
                {"Comment[ru_RU]", "Сгенерированный файл для автозапуска \"" + path + "\""}, {"Type", "Application"}}));
    }

    void autostartOfLinkRunsItsUrl()
    {
        const QString link = work() + QStringLiteral("manual.desktop");
        writeTestFile(link, "[Desktop Entry]\nType=Link\nName=Manual\nURL=https://example.org/manual\n");
        Utils::createAutostartShortcut(link);
        // The entry keeps the link's own file name without a second suffix, unlike the entry for
        // an ordinary file, and Exec opens the link's URL rather than the desktop file.
        QCOMPARE(fileNames(autostart()), QStringList{QStringLiteral("manual.desktop")});
        QCOMPARE(desktopValues(autostart() + QStringLiteral("manual.desktop")).value(QStringLiteral("Exec")),
            QStringLiteral("xdg-open \"https://example.org/manual\""));
    }

    void autostartOfApplicationEnablesIt()
    {
        const QByteArray application = "[Desktop Entry]\nType=Application\nExec=kivo-test-tool --start\nName=Tool\n";
        const QString path = work() + QStringLiteral("kivo-test-tool.desktop");
        writeTestFile(path, application);
        // An entry the user disabled earlier is replaced.
        writeTestFile(autostart() + QStringLiteral("kivo-test-tool.desktop"), "[Desktop Entry]\nHidden=true\n");

        Utils::createAutostartShortcut(path);
        QCOMPARE(fileNames(autostart()), QStringList{QStringLiteral("kivo-test-tool.desktop")});
        // An application's entry is copied byte for byte instead of being generated. This also
        // removes the Hidden=true that had switched it off.
        QCOMPARE(readTestFile(autostart() + QStringLiteral("kivo-test-tool.desktop")), application);
    }

    void autostartWithoutPathWritesNothing()
    {
        DebugOutput debug;
        const QString link = work() + QStringLiteral("broken.desktop");
        writeTestFile(link, "[Desktop Entry]\nType=Link\nName=Broken\n");
        // An empty path and a link without a URL end the same way, since neither leaves anything
        // to open. Each announced message covers one occurrence, so it is announced anew in every
        // round.
        for (const QString &path : {QString(), link}) {
            QTest::ignoreMessage(QtDebugMsg, "Cant generate autostart shortcut with an empty path");
            Utils::createAutostartShortcut(path);
        }
        QCOMPARE(fileNames(autostart()), QStringList());
    }

    void defaultPlacesOnce()
    {
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/.kivo")));
        Utils::createDefaultPlaces();
        const QString places = Utils::placesDir();
        QCOMPARE(fileNames(places),
            (QStringList{"Desktop.desktop", "Documents.desktop", "Downloads.desktop", "Home.desktop", "Images.desktop",
                "Music.desktop", "Network.desktop", "Storage devices.desktop", "Trash.desktop", "Video.desktop"}));
        QCOMPARE(desktopValues(places + QStringLiteral("Home.desktop")),
            (Values{{"Type", "Link"}, {"URL", QDir::homePath()}, {"Name", "Home"}, {"Icon", "user-home-symbolic"}}));
        QCOMPARE(desktopValues(places + QStringLiteral("Trash.desktop")).value(QStringLiteral("URL")),
            Utils::kivoDir(KivoDirTrash));
        QCOMPARE(desktopValues(places + QStringLiteral("Network.desktop")),
            (Values{{"Type", "Link"}, {"URL", "kivo-fm:Network"}, {"Name", "Network"}, {"Icon", "network-symbolic"}}));

        // The user's changes stay, also when nothing is left.
        QVERIFY(QFile::remove(places + QStringLiteral("Trash.desktop")));
        writeTestFile(places + QStringLiteral("Home.desktop"), "[Desktop Entry]\nType=Link\nURL=/srv\nName=Mine\n");
        Utils::createDefaultPlaces();
        // Ten places less the removed "Trash.desktop" make nine: the second call neither brings it
        // back nor overwrites the edited "Home.desktop".
        QCOMPARE(fileNames(places).size(), 9);
        QCOMPARE(desktopValues(places + QStringLiteral("Home.desktop")).value(QStringLiteral("Name")),
            QStringLiteral("Mine"));
        for (const QString &name : fileNames(places)) {
            QFile::remove(places + name);
        }
        Utils::createDefaultPlaces();
        QCOMPARE(fileNames(places), QStringList());

        // The existence of the folder is what marks the places as created. An emptied folder is
        // left alone, while a deleted one is filled again with all ten.
        QVERIFY(QDir(places).removeRecursively());
        Utils::createDefaultPlaces();
        QCOMPARE(fileNames(places).size(), 10);
    }

    void defaultFavoritesOnce()
    {
        const QStringList installed = QDir(QStringLiteral("/usr/share/applications"))
                                          .entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        if (installed.isEmpty()) {
            QSKIP("needs an installed desktop file as the web browser");
        }
        const QString browser = installed.first();
        // The program answers with a line break at its end, as a command-line tool does, so the
        // caller has to trim the name before it looks for the file.
        m_standIns.add(QStringLiteral("xdg-settings"), browser.toUtf8() + "\n");

        QStringList expected{browser};
        for (const char *name : {"marel-systemsettings.desktop", "kivo-help.desktop", "org.kde.kcalc.desktop",
                 "org.kde.kate.desktop", "kivo-fm.desktop"}) {
            // Favorites whose application is not installed are left out, so the expected list
            // depends on the machine.
            if (QFile::exists(QStringLiteral("/usr/share/applications/") + QLatin1String(name))) {
                expected << QLatin1String(name);
            }
        }
        // fileNames() returns its list sorted by name, so the expected list needs the same order.
        expected.sort();

        Utils::createDefaultFavorites();
        QCOMPARE(m_standIns.arguments(QStringLiteral("xdg-settings")),
            (QStringList{QStringLiteral("get"), QStringLiteral("default-web-browser")}));
        QCOMPARE(fileNames(Utils::favoritesDir()), expected);
        QCOMPARE(readTestFile(Utils::favoritesDir() + browser),
            readTestFile(QStringLiteral("/usr/share/applications/") + browser));

        // Not recreated over the user's changes, and not asked again.
        QVERIFY(QFile::remove(Utils::favoritesDir() + browser));
        // Clears the record of the first call. Otherwise the last check would find that start and
        // could not tell whether the second call asked again.
        m_standIns.forget(QStringLiteral("xdg-settings"));
        Utils::createDefaultFavorites();
        QCOMPARE(fileNames(Utils::favoritesDir()).size(), expected.size() - 1);
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("xdg-settings")));
    }

    void browserFallsBackToFirefox()
    {
        RecordingStandIns noBrowserQuery;
        noBrowserQuery.hide(QStringLiteral("xdg-settings"));
        DebugOutput debug;
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression(QStringLiteral("^No default web browser from xdg-settings")));
        const QString firefox = QStringLiteral("/usr/share/applications/firefox.desktop");
        // Where Firefox is not installed, a second message follows because the fallback cannot be
        // copied either. It is announced only in that case, as an announced message that does not
        // come fails the test.
        if (!QFile::exists(firefox)) {
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("No default favorite \"%1\"").arg(firefox)));
        }
        Utils::createDefaultFavorites();
        // Holds on both kinds of machine: the favorite exists exactly when the application does.
        QCOMPARE(QFile::exists(Utils::favoritesDir() + QStringLiteral("firefox.desktop")), QFile::exists(firefox));
    }

    void addToFavoritesReplacesAndNeverLoses()
    {
        QDir().mkpath(Utils::favoritesDir());
        const QString favorite = Utils::favoritesDir() + QStringLiteral("kivo-test-tool.desktop");
        writeTestFile(favorite, "old");
        const QString source = work() + QStringLiteral("kivo-test-tool.desktop");
        writeTestFile(source, "new");

        Utils::addToFavorites(source);
        QCOMPARE(readTestFile(favorite), QByteArray("new"));

        // A copy that fails keeps the favorite it was to replace.
        QVERIFY(QFile::remove(source));
        StderrCapture stderrText;
        Utils::addToFavorites(source);
        QCOMPARE(readTestFile(favorite), QByteArray("new"));
        QVERIFY2(stderrText.text().contains(QStringLiteral("Failed to copy %1 to %2\n").arg(source, favorite)),
            qPrintable(stderrText.text()));
        // Neither the successful nor the failed copy may leave a temporary file beside the
        // favorite.
        QCOMPARE(fileNames(Utils::favoritesDir()), QStringList{QStringLiteral("kivo-test-tool.desktop")});
    }

    void addToFavoritesCreatesTheKivoFolder()
    {
        // No ".kivo" in the home: a first start outside a Kivo session.
        m_standIns.add(QStringLiteral("xdg-settings"), "kivo-no-such-browser.desktop\n");
        const QString source = work() + QStringLiteral("kivo-test-tool.desktop");
        writeTestFile(source, "[Desktop Entry]\n");
        Utils::addToFavorites(source);
        QVERIFY(QFile::exists(Utils::favoritesDir() + QStringLiteral("kivo-test-tool.desktop")));
    }

    void titlesStayInTheirDirectory_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("parent") << "../escape"
                                << ".._escape.desktop";
        QTest::newRow("grandparent") << "../../escape"
                                     << ".._.._escape.desktop";
        // A name made of dots alone has its dots replaced, whereas the dots in "../escape" stay
        // and only the slash becomes "_".
        QTest::newRow("dots only") << ".."
                                   << "__.desktop";
        QTest::newRow("absolute") << "/etc/escape"
                                  << "_etc_escape.desktop";
        QTest::newRow("inner slash") << "Input/Output"
                                     << "Input_Output.desktop";
        QTest::newRow("line break") << "two\nlines"
                                    << "two_lines.desktop";
        // Each control character turns into one underscore: the tab gives "a_b" and the escape
        // character adds the last "_".
        QTest::newRow("tab and escape") << "a\tb\x1b"
                                        << "a_b_.desktop";
        QTest::newRow("empty") << ""
                               << "_.desktop";
    }

    void titlesStayInTheirDirectory()
    {
        QFETCH(QString, title);
        QFETCH(QString, file);
        const QString dir = out() + QStringLiteral("sub/");
        QDir().mkpath(dir);
        // The target folder lies two levels below the home, so "../escape" would land in out() and
        // "../../escape" in the home itself. Both listings are compared at the end to catch a file
        // that got out.
        const QStringList homeBefore = fileNames(QDir::homePath());

        Utils::createKcmShortcut(title, QStringLiteral("kcm_x"), dir, QString());
        QCOMPARE(fileNames(dir), QStringList{file});
        if (!title.isEmpty()) { // an empty value is no key at all
            // Only the file name is altered. The Name value must still give the full title,
            // including slashes and line breaks.
            QCOMPARE(desktopValues(dir + file).value(QStringLiteral("Name")), title);
        }
        // Clears the folder so that the listing after the help shortcut shows what that second
        // writer made, not the file of the first.
        QVERIFY(QFile::remove(dir + file));
        Utils::createHelpShortcut(title, QStringLiteral("assistant"), dir);
        QCOMPARE(fileNames(dir), QStringList{file});
        QCOMPARE(fileNames(out()), QStringList{QStringLiteral("sub")});
        QCOMPARE(fileNames(QDir::homePath()), homeBefore);
    }

    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("target");
        // As root a read-only directory is still writable; these fail for anyone.
        QTest::newRow("directory is a file") << "plain-file/"
                                             << "plain-file/Display.desktop";
        QTest::newRow("target is a directory") << ""
                                               << "Display.desktop";
    }

    void failedWriteLeavesNothing()
    {
        QFETCH(QString, directory);
        QFETCH(QString, target);
        writeTestFile(out() + QStringLiteral("plain-file"), "keep");
        // Puts a folder where the shortcut should go. It is not empty, so it cannot simply be
        // removed as an empty folder to make room. Both obstacles exist in every row, and the
        // row's directory selects which one is met.
        QDir().mkpath(out() + QStringLiteral("Display.desktop/inside"));
        const QStringList before = fileNames(out());

        StderrCapture stderrText;
        Utils::createKcmShortcut(
            QStringLiteral("Display"), QStringLiteral("kcm_display"), out() + directory, QString());
        QVERIFY2(stderrText.text().contains(QStringLiteral("Failed to write %1\n").arg(out() + target)),
            qPrintable(stderrText.text()));
        // The same names as before mean that the failed attempt left no temporary file, and the
        // next two checks show that the obstacles themselves are untouched.
        QCOMPARE(fileNames(out()), before);
        QCOMPARE(readTestFile(out() + QStringLiteral("plain-file")), QByteArray("keep"));
        QCOMPARE(fileNames(out() + QStringLiteral("Display.desktop")), QStringList{QStringLiteral("inside")});
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::newRow("replacing a favorite") << true;
        QTest::newRow("writing a desktop file over an old one") << false;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(bool, favorite);
        // Larger than the limit; the line on standard error is not.
        const QByteArray contents
            = "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\nComment=" + QByteArray(8192, 'x') + "\n";
        const QString source = toolSource();
        // Source and old target are written before the limit is set, since writing the source, at
        // more than 8192 bytes, would fail under it.
        const QString target = writeToolAndTarget(favorite, contents);
        writeTestFile(target, "old");

        StderrCapture stderrText;
        {
            // The contents exceed 4096 bytes, so the write breaks off partway. The inner block
            // ends the limit before the results are read and compared, while the error line for
            // the favorite is still written under it.
            const FileSizeLimit limit(4096);
            if (favorite) {
                Utils::addToFavorites(source);
            } else {
                // The writer that every desktop file of the menu goes through.
                QString error;
                QVERIFY(!kivoWriteFileAtomically(target, contents, &error));
                QVERIFY(!error.isEmpty());
            }
        }
        QCOMPARE(readTestFile(target), QByteArray("old"));
        // The partly written file must be gone as well, or a full disk would collect fragments
        // with every attempt.
        QCOMPARE(fileNames(QFileInfo(target).path()), QStringList{QFileInfo(target).fileName()});
        if (favorite) {
            QVERIFY2(stderrText.text().contains(QStringLiteral("Failed to copy %1 to %2\n").arg(source, target)),
                qPrintable(stderrText.text()));
        }
    }

    void linkAtTheTargetIsReplacedNotFollowed_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::newRow("shortcut") << false;
        QTest::newRow("favorite") << true;
    }

    void linkAtTheTargetIsReplacedNotFollowed()
    {
        QFETCH(bool, favorite);
        const QString victim = work() + QStringLiteral("victim");
        writeTestFile(victim, "precious");
        const QString target
            = writeToolAndTarget(favorite, "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
        // A writer that opened the target by name would follow this link and overwrite the file
        // behind it. Putting a finished file in the link's place leaves that file alone, which the
        // three checks below confirm.
        QVERIFY(QFile::link(victim, target));

        if (favorite) {
            Utils::addToFavorites(toolSource());
        } else {
            Utils::createKcmShortcut(QStringLiteral("Display"), QStringLiteral("kcm_display"), out(), QString());
        }
        QCOMPARE(readTestFile(victim), QByteArray("precious"));
        QVERIFY(!QFileInfo(target).isSymLink());
        // The favorite is a copy of the tool's file and so says "Tool", while the shortcut is
        // generated from the title "Display". The name proves that the new contents arrived.
        QCOMPARE(desktopValues(target).value(QStringLiteral("Name")), QLatin1String(favorite ? "Tool" : "Display"));
    }

    void failedWriteInReadOnlyDirectoryKeepsTheOldFile()
    {
        if (geteuid() == 0) {
            QSKIP("root writes into read-only directories");
        }
        writeTestFile(out() + QStringLiteral("Display.desktop"), "old");
        // Without write permission on the folder no file can be created or replaced in it, though
        // it can still be entered and listed.
        QVERIFY(QFile::setPermissions(out(), QFile::ReadOwner | QFile::ExeOwner));
        StderrCapture stderrText;
        Utils::createKcmShortcut(QStringLiteral("Display"), QStringLiteral("kcm_display"), out(), QString());
        // Restored before the first check, because a failing check leaves the function at once and
        // init() could then not clear the folder for the next test.
        QFile::setPermissions(out(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(stderrText.text().contains(QStringLiteral("Failed to write %1Display.desktop\n").arg(out())));
        QCOMPARE(fileNames(out()), QStringList{QStringLiteral("Display.desktop")});
        QCOMPARE(readTestFile(out() + QStringLiteral("Display.desktop")), QByteArray("old"));
    }

    void openPathStartsTheOpener()
    {
        const QString path = work() + QStringLiteral("a file with \"quotes\" and $dollar.txt");
        m_standIns.forget(QStringLiteral("kivo-open"));
        Utils::openPath(path);
        // The program is started without waiting for it, so its record may appear only after a
        // moment. The path must then arrive as one argument with its quotes and dollar sign
        // unchanged, as no shell takes part.
        QTRY_VERIFY(m_standIns.wasStarted(QStringLiteral("kivo-open")));
        QCOMPARE(m_standIns.arguments(QStringLiteral("kivo-open")), (QStringList{QStringLiteral("-e"), path}));
    }

    void runKcmStartsTheSystemSettings()
    {
        m_standIns.forget(QStringLiteral("marel-systemsettings"));
        Utils::runKcm(
            QStringLiteral("kcm_display"), QStringLiteral("Display / Monitor"), QStringLiteral("video-display"));
        QTRY_VERIFY(m_standIns.wasStarted(QStringLiteral("marel-systemsettings")));
        // Only the module goes to the program. The title and the icon passed to runKcm must not
        // turn up as arguments.
        QCOMPARE(
            m_standIns.arguments(QStringLiteral("marel-systemsettings")), QStringList{QStringLiteral("kcm_display")});
    }

    void missingProgramIsADebugMessage()
    {
        RecordingStandIns nothing;
        nothing.hide(QStringLiteral("kivo-open"));
        DebugOutput debug;
        // Without the opener the frameworks open what is there; nothing opens a file that is not.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Cannot start \"kivo-open\"")));
        Utils::openPath(work() + QStringLiteral("x.txt"));
    }

    void sudoUserHome_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("home");
        // getpwuid() returns a pointer to storage that a later call may overwrite, so the values
        // are copied into the row right away.
        const passwd *me = getpwuid(getuid());
        QVERIFY(me);
        QTest::newRow("not under sudo") << QByteArray() << QString();
        // The expected home has its symbolic links resolved, as the result is a canonical path. On
        // a machine whose home folder is a link, the plain entry would not match.
        QTest::newRow("caller") << QByteArray(me->pw_name)
                                << QFileInfo(QFile::decodeName(me->pw_dir)).canonicalFilePath();
        QTest::newRow("unknown user") << QByteArray("kivo-no-such-user") << QString();
    }

    void sudoUserHome()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, home);
        // A null user means that the variable is absent, which is not the same as a variable with
        // an empty value.
        if (user.isNull()) {
            qunsetenv("SUDO_USER");
        } else {
            qputenv("SUDO_USER", user);
        }
        const QString result = Utils::sudoUserHome();
        const QString configDir = Utils::desktopConfigDir();
        // Both results are fetched before the variable is removed, and it is removed before any
        // check, so a failed row cannot pass it on to later tests.
        qunsetenv("SUDO_USER");
        QCOMPARE(result, home);
        // QCOMPARE takes a null and an empty string as equal, so the line above would accept
        // either. This one makes sure that "no such home" is reported as null.
        QCOMPARE(result.isNull(), home.isNull());
        QCOMPARE(
            configDir, home.isNull() ? QDir::homePath() + QStringLiteral("/.kivo") : home + QStringLiteral("/.kivo"));
    }
};

// Uses an application object without GUI support, so these tests run without a display.
QTEST_GUILESS_MAIN(UtilsTest)
#include "utilstest.moc"
