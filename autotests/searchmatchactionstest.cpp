// SPDX-License-Identifier: GPL-3.0-or-later
// What a search result shows beyond its text, and what its actions do to files,
// the clipboard and the programs started (recording stand-ins).

#include "searchmatchactions.h"
#include "helpsearchengine.h"
#include "kivodirs.h"
#include "recordingstandins.h"
#include "resultsmodel.h"
#include "runnerresultsmodel.h"
#include "stderrcapture.h"
#include "testfiles.h"
#include "testmatches.h"
#include "utils.h"

#include <KRunner/RunnerManager>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMimeData>
#include <QTest>

namespace {

// The values a test sets on a match. The tests fill it by position, so the order of the members
// matters; id and icon name may be left out and are then empty.
struct MatchFields
{
    QString category;
    QString text;
    QString subtext;
    QVariant data;
    QString id = QString();
    QString iconName = QString();
};

// Builds a match of @p runner from the fields alone. Type and relevance keep the framework's
// defaults, as the tests here do not look at them.
Plasma::QueryMatch fixtureMatch(Plasma::AbstractRunner *runner, const MatchFields &fields)
{
    Plasma::QueryMatch match(runner);
    match.setMatchCategory(fields.category);
    match.setText(fields.text);
    match.setSubtext(fields.subtext);
    match.setData(fields.data);
    match.setId(fields.id);
    match.setIconName(fields.iconName);
    return match;
}

// The model's one match row holding @p fields.
QModelIndex deliver(RunnerResultsModel *model, Plasma::AbstractRunner *runner, const MatchFields &fields)
{
    // The signal stands in for a finished search. The model rebuilds its rows while it is emitted,
    // so the index can be taken right after. It holds until the next batch: a row from an earlier
    // deliver() must not be used after a later one.
    Q_EMIT model->runnerManager()->matchesChanged({fixtureMatch(runner, fields)});
    return model->index(0, 0, model->index(0, 0));
}

// The roles in the order of the "fields" array, so a comparison checks the order of the lines as
// well as their presence. Details without fields give an empty list.
QStringList fieldRoles(const QJsonObject &details)
{
    QStringList roles;
    const QJsonArray fields = details.value(QStringLiteral("fields")).toArray();
    for (const QJsonValue &field : fields) {
        roles << field[QLatin1String("role")].toString();
    }
    return roles;
}

// The value of the first field with this role. A missing field gives an empty string, just like a
// field that is there but empty, so a test that cares about the difference has to check
// fieldRoles() too.
QString fieldValue(const QJsonObject &details, const QString &role)
{
    const QJsonArray fields = details.value(QStringLiteral("fields")).toArray();
    for (const QJsonValue &field : fields) {
        if (field[QLatin1String("role")].toString() == role) {
            return field[QLatin1String("value")].toString();
        }
    }
    return QString();
}

// "type:actionId" of each item, submenus with their items in brackets.
QString shape(const QVariantList &items)
{
    // For example, a submenu "addTo" with one action "copy" becomes "submenu:addTo[action:copy]".
    // A separator has no actionId and stays the bare word "separator", so one string comparison
    // covers kind, id, order and nesting.
    QStringList parts;
    for (const QVariant &value : items) {
        const QVariantMap item = value.toMap();
        QString part = item.value(QStringLiteral("type")).toString();
        if (item.contains(QStringLiteral("actionId"))) {
            part += QLatin1Char(':') + item.value(QStringLiteral("actionId")).toString();
        }
        // Sub-lists are written by the same function, which ends at items without "subActions".
        if (item.contains(QStringLiteral("subActions"))) {
            part += QLatin1Char('[') + shape(item.value(QStringLiteral("subActions")).toList()) + QLatin1Char(']');
        }
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Part of each expected list below, with the same four actions in the same order for every
// category.
const QString AddTo = QStringLiteral(
    "submenu:addTo[action:addToFavorites action:addToDesktop action:addToTaskbar action:addToAutostart]");

} // namespace

// Lets MatchFields be a column of test data, which is kept in variants. The macro has to stand
// outside of namespaces and before the first use of the type in addColumn().
Q_DECLARE_METATYPE(MatchFields)

class SearchMatchActionsTest : public QObject
{
    Q_OBJECT

private:
    // Ends with a slash, so file names can be appended directly. init() deletes this folder with
    // all its contents, so the tests need a home folder of their own.
    QString work() const { return QDir::homePath() + QStringLiteral("/work/"); }
    QString desktop() const { return Utils::kivoDir(KivoDirDesktop) + QLatin1Char('/'); }

    // An application match: subtext and data name the same desktop file. The icon name is one no
    // theme has, which makes the model fall back to a general icon.
    MatchFields application() const
    {
        return {QStringLiteral("Applications"), QStringLiteral("Tool"), work() + QStringLiteral("tool.desktop"),
            QUrl::fromLocalFile(work() + QStringLiteral("tool.desktop")), QStringLiteral("tool --verbose 'a b'"),
            QStringLiteral("kivo-no-such-icon")};
    }
    // The blank in the file name is there on purpose: wherever the path reaches a program, it must
    // arrive as one argument.
    MatchFields file() const
    {
        const QString path = work() + QStringLiteral("my notes.txt");
        return {QStringLiteral("Document"), QStringLiteral("my notes.txt"), path, QUrl::fromLocalFile(path)};
    }
    // A help page has a URL but no local path, hence the empty subtext. The blank in the URL
    // matters for the quoting that shortcuts() checks.
    MatchFields help() const
    {
        return {QStringLiteral("Help"), QStringLiteral("Keys and mouse"), QString(),
            QUrl(QStringLiteral("qthelp://org.kivo.help/doc/keys page.html"))};
    }

    RecordingStandIns m_standIns;
    // One runner for all matches. As a member it outlives the model of each test, whose rows hold
    // matches that refer to it.
    FixtureRunner m_runner;
    RunnerResultsModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // The private session's data folders may hold no icon theme; the system's has breeze.
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
        QIcon::setThemeName(QStringLiteral("breeze"));
        for (const char *program :
            {"kivo-open", "kivo-props", "kivo-fops", "assistant", "marel-systemsettings", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }
        // The terminal is started by its absolute path, which a stand-in cannot take.
    }

    // Runs before each data row and gives it empty folders. The desktop folder is removed and not
    // made again, which lets shortcuts() show that the action creates it.
    void init()
    {
        for (const QString &dir : QStringList{
                 work(), desktop(), Utils::kivoDir(KivoDirAutostart), QDir::homePath() + QStringLiteral("/.kivo")}) {
            QDir(dir).removeRecursively();
        }
        writeTestFile(
            work() + QStringLiteral("tool.desktop"), "[Desktop Entry]\nType=Application\nExec=tool\nName=Tool\n");
        // These 11 bytes, the line end included, are the size that fileDetails() expects.
        writeTestFile(file().subtext, "plain text\n");
        m_model = new RunnerResultsModel(this);
        // No real runner may add rows, or the first row of the first category would not be the one
        // delivered by the test.
        allowNoRunners(m_model);
        m_tester = new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
    }

    // The tester goes first because it watches the model. Both have this object as parent and
    // would otherwise pile up until the end of the run. Forgetting the recorded starts keeps one
    // row's program calls out of the checks of the next.
    void cleanup()
    {
        delete m_tester;
        delete m_model;
        for (const char *program : {"kivo-open", "kivo-props", "kivo-fops", "assistant", "marel-systemsettings"}) {
            m_standIns.forget(QLatin1String(program));
        }
    }

    // A name the theme knows is used as it is; any other gives "system-run", so a row is not left
    // without an icon.
    void icon_data()
    {
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("theme icon") << "folder"
                                    << "folder";
        QTest::newRow("unknown to the theme") << "kivo-no-such-icon"
                                              << "system-run";
    }

    // Starts from the application match and changes its icon name only. The name of the resulting
    // icon tells which theme icon was chosen, without comparing pictures.
    void icon()
    {
        QFETCH(QString, iconName);
        QFETCH(QString, expected);
        MatchFields fields = application();
        fields.iconName = iconName;
        const QModelIndex row = deliver(m_model, &m_runner, fields);
        QCOMPARE(row.data(Qt::DecorationRole).value<QIcon>().name(), expected);
        QVERIFY(!m_model->index(0, 0).data(Qt::DecorationRole).isValid());
    }

    // A match may bring a picture instead of an icon name. file() leaves the name empty, so the
    // match's own icon has to be used and not the fallback for unknown names.
    void ownIconWithoutName()
    {
        Plasma::QueryMatch match = fixtureMatch(&m_runner, file());
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        match.setIcon(QIcon(pixmap));
        // Emitted directly, as deliver() builds its match from MatchFields, which cannot hold a
        // picture.
        Q_EMIT m_model->runnerManager()->matchesChanged({match});
        const QIcon icon = m_model->index(0, 0, m_model->index(0, 0)).data(Qt::DecorationRole).value<QIcon>();
        // One pixel from the middle is enough: the whole picture was filled with red.
        QCOMPARE(icon.pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    }

    // Compares the details of an existing file with what the file system says. The tooltip role
    // must give the same object, as views may ask for either.
    void fileDetails()
    {
        const QModelIndex row = deliver(m_model, &m_runner, file());
        const QJsonObject details = m_model->details(row);
        QCOMPARE(row.data(Qt::ToolTipRole).toJsonObject(), details);
        const QStringList roles = fieldRoles(details);
        // The file system here may record no birth time.
        QStringList expected{"name", "type", "path", "size", "opened", "created", "modified"};
        // The expectation follows the file system: where it has no birth time, the "created" line
        // must be missing, not empty.
        if (!QFileInfo(file().subtext).birthTime().isValid()) {
            expected.removeAll(QStringLiteral("created"));
        }
        QCOMPARE(roles, expected);
        QCOMPARE(fieldValue(details, "name"), QStringLiteral("my notes.txt"));
        QCOMPARE(fieldValue(details, "type"), QStringLiteral("text/plain"));
        QCOMPARE(fieldValue(details, "path"), file().subtext);
        QCOMPARE(fieldValue(details, "size"), QLocale().formattedDataSize(11, 2, QLocale::DataSizeTraditionalFormat));
        // Times are written in the system's locale, the size above in the application's default
        // one; the expected texts have to follow that difference.
        QCOMPARE(fieldValue(details, "modified"),
            QLocale::system().toString(QFileInfo(file().subtext).lastModified(), QLocale::ShortFormat));
        const QJsonObject first = details.value("fields").toArray().first().toObject();
        QCOMPARE(first.value("label").toString(), QStringLiteral("Name"));
        // As text, for views that show a plain tooltip.
        QVERIFY(
            row.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Name: my notes.txt\nType: text/plain\n")));
    }

    // Only the subtext is changed; the data still names the existing notes file. The missing times
    // and the size of 0 therefore show that the details come from the path in the subtext.
    void missingFileDetails()
    {
        MatchFields fields = file();
        fields.subtext = work() + QStringLiteral("gone.png");
        const QJsonObject details = m_model->details(deliver(m_model, &m_runner, fields));
        QCOMPARE(fieldRoles(details), QStringList({"name", "type", "path", "size"}));
        // There is no content to look at, so the type comes from the file name's ending.
        QCOMPARE(fieldValue(details, "type"), QStringLiteral("image/png"));
        QCOMPARE(fieldValue(details, "size"), QLocale().formattedDataSize(0, 2, QLocale::DataSizeTraditionalFormat));
    }

    void helpDetails_data()
    {
        QTest::addColumn<QString>("subtext");
        QTest::newRow("text") << "Arrows move through the list";
        QTest::newRow("empty") << "";
    }

    // A help page shows its subtext and nothing about files. With an empty subtext the field must
    // still be there, which is why the roles are checked before the value.
    void helpDetails()
    {
        QFETCH(QString, subtext);
        MatchFields fields = help();
        fields.subtext = subtext;
        const QJsonObject details = m_model->details(deliver(m_model, &m_runner, fields));
        QCOMPARE(fieldRoles(details), QStringList{"subtext"});
        QCOMPARE(fieldValue(details, "subtext"), subtext);
    }

    // A category row and an invalid index both give an empty object, so a caller need not check
    // the index first.
    void noDetailsOutsideMatchRows()
    {
        deliver(m_model, &m_runner, file());
        QVERIFY(m_model->details(m_model->index(0, 0)).isEmpty());
        QVERIFY(m_model->details(QModelIndex()).isEmpty());
    }

    // Three categories have a list of their own; every other name, known or not, gets the list for
    // files. The names are compared exactly: "help" in small letters gets the file list.
    void actionLists_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("expected");
        QTest::newRow("help") << "Help" << AddTo;
        QTest::newRow("settings") << "Settings" << AddTo;
        QTest::newRow("application") << "Applications" << AddTo + " action:openInTerminal separator action:properties";
        const QString file = "action:copy submenu:sendToMenu[action:sendToDesktop action:sendToHome "
                             "action:sendToDocuments] action:openWith action:showInFM "
            + AddTo + " action:copyPath separator action:properties";
        QTest::newRow("document") << "Document" << file;
        QTest::newRow("any other category") << "Spreadsheets" << file;
        QTest::newRow("case matters") << "help" << file;
    }

    // All rows use the same text file and differ in the category only, so the list is shown to
    // depend on the category and not on the file.
    void actionLists()
    {
        QFETCH(QString, category);
        QFETCH(QString, expected);
        MatchFields fields = file();
        fields.category = category;
        const QModelIndex row = deliver(m_model, &m_runner, fields);
        const QVariantList menu = row.data(ResultsModel::MenuRole).toList();
        QCOMPARE(shape(menu), expected);
        QVERIFY(!m_model->index(0, 0).data(ResultsModel::MenuRole).isValid());
        const QVariantMap first = menu.first().toMap();
        // True for the lists of help, settings and applications; the file lists begin with "copy"
        // and skip this check of the submenu's text and icon.
        if (first.value("actionId") == QLatin1String("addTo")) {
            QCOMPARE(first.value("text").toString(), QStringLiteral("Add shortcut:"));
            QCOMPARE(first.value("icon").toString(), QStringLiteral("emblem-symbolic-link-symbolic"));
        }
    }

    // What "openInTerminal" runs of an application's Exec.
    void commandLine_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("command");

        // A field code that is a whole argument goes together with its blank: "kate -b %U %i"
        // becomes "kate -b". Inside an argument only the code goes, so "--url=%u" leaves "--url=".
        // Quoted text keeps its quotes and double blanks, and a single percent sign at the end
        // stays.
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

    // Calls the function directly instead of the action, as the terminal's start cannot be
    // recorded.
    void commandLine()
    {
        QFETCH(QString, exec);
        QFETCH(QString, command);

        QCOMPARE(Utils::commandLine(exec), command);
    }

    // Runs before init() has made the files for the rows, so only paths may be computed here and
    // no file can be read.
    void startedPrograms_data()
    {
        QTest::addColumn<MatchFields>("fields");
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        const QString tool = work() + QStringLiteral("tool.desktop");
        const QString notes = file().subtext;
        // Asked from the same instance that the action uses, so the expected argument follows
        // whatever path the search engine has chosen.
        const QString collection = HelpSearchEngine::instance()->collectionFile();
        QTest::newRow("application run") << application() << "run"
                                         << "kivo-open" << QStringList{"-e", tool};
        QTest::newRow("application properties") << application() << "properties"
                                                << "kivo-props" << QStringList{"-s", tool};
        QTest::newRow("file run") << file() << "run"
                                  << "kivo-open" << QStringList{"-e", notes};
        QTest::newRow("file properties") << file() << "properties"
                                         << "kivo-props" << QStringList{"-s", notes};
        QTest::newRow("open with gets the file") << file() << "openWith"
                                                 << "kivo-open" << QStringList{"-o", notes};
        // The file manager gets the folder that holds the file, without a slash at the end; the
        // file itself is not passed.
        QTest::newRow("show in file manager gets the folder")
            << file() << "showInFM"
            << "kivo-open" << QStringList{"-e", QDir::homePath() + "/work"};
        QTest::newRow("send to desktop") << file() << "sendToDesktop"
                                         << "kivo-fops" << QStringList{"--copy", notes, desktop()};
        QTest::newRow("send to home") << file() << "sendToHome"
                                      << "kivo-fops" << QStringList{"--copy", notes, QDir::homePath() + "/"};
        QTest::newRow("send to documents")
            << file() << "sendToDocuments"
            << "kivo-fops" << QStringList{"--copy", notes, Utils::kivoDir(KivoDirDocuments) + "/"};
        // Three kinds of arguments in a fixed order: the collection file, then the page as a
        // readable URL. The blank in it needs no quotes, since the arguments are passed as a list.
        QTest::newRow("help run") << help() << "run"
                                  << "assistant"
                                  << QStringList{
                                         "-collectionFile", collection, "-showUrl", help().data.toUrl().toString()};
        QTest::newRow("settings module run") << MatchFields{"Settings", "Search", QString(),
            QUrl(QStringLiteral("kcm://kivo_kcm_search")), QString(), "preferences-system-search"}
                                             << "run"
                                             << "marel-systemsettings" << QStringList{"kivo_kcm_search"};
        // The same category, but with a desktop file instead of a module URL: it is opened like an
        // application.
        QTest::newRow("settings application run")
            << MatchFields{"Settings", "Tool", tool, QUrl::fromLocalFile(tool)} << "run"
            << "kivo-open" << QStringList{"-e", tool};
    }

    // Triggers the action on a delivered row and compares the whole argument list, so a path split
    // at its blank or an argument too many fails.
    void startedPrograms()
    {
        QFETCH(MatchFields, fields);
        QFETCH(QString, actionId);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        m_model->triggerMatch(deliver(m_model, &m_runner, fields), actionId, QVariant());
        // The program runs on its own after triggerMatch() has returned, so its record is polled
        // for up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(m_standIns.arguments(program), arguments, 10000);
    }

    void sendToWithoutProgram()
    {
        // Without the file tool the frameworks copy; a file that is gone is copied neither way.
        const QByteArray path = qgetenv("PATH");
        m_standIns.hide(QStringLiteral("kivo-fops"));
        m_model->triggerMatch(deliver(m_model, &m_runner, file()), QStringLiteral("sendToDesktop"), QVariant());
        // The copy runs as a job in the event loop, so the test waits for the contents and not
        // just for the call to return.
        QTRY_COMPARE_WITH_TIMEOUT(readTestFile(desktop() + file().text), QByteArray("plain text\n"), 20000);
        // No job view server here: no progress window either.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());

        MatchFields gone = file();
        // Both subtext and data have to name the missing file, so that neither leads to one that
        // exists.
        gone.subtext = work() + QStringLiteral("gone.txt");
        gone.data = QUrl::fromLocalFile(gone.subtext);
        // Starts after the first copy has finished, so it holds the messages of the second one
        // only. That failure is reported within the call, hence no waiting.
        StderrCapture errors;
        m_model->triggerMatch(deliver(m_model, &m_runner, gone), QStringLiteral("sendToDesktop"), QVariant());
        QCOMPARE(errors.text(), QStringLiteral("Failed to copy %1 to %2\n").arg(gone.subtext, desktop()));
        m_standIns.add(QStringLiteral("kivo-fops"));
        qputenv("PATH", path);
    }

    void moduleWithoutSettingsProgram()
    {
        // Neither the settings program nor KDE's: a module result would do nothing, so it is left out.
        const QByteArray path = qgetenv("PATH");
        m_standIns.hide(QStringLiteral("marel-systemsettings"));
        const MatchFields module{"Settings", "Search", QString(), QUrl(QStringLiteral("kcm://kivo_kcm_search"))};
        // Two matches go in and one category comes out: without a program to open it, the module
        // is dropped along with its "Settings" row. The file in the same batch is not affected.
        Q_EMIT m_model->runnerManager()->matchesChanged(
            {fixtureMatch(&m_runner, module), fixtureMatch(&m_runner, file())});
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(m_model->index(0, 0, m_model->index(0, 0)).data(Qt::DisplayRole).toString(), file().text);
        m_standIns.add(QStringLiteral("marel-systemsettings"));
        qputenv("PATH", path);
        // The program is looked for again with each batch, so the same model shows the module as
        // soon as the program is back.
        Q_EMIT m_model->runnerManager()->matchesChanged({fixtureMatch(&m_runner, module)});
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(m_model->index(0, 0, m_model->index(0, 0)).data(Qt::DisplayRole).toString(), module.text);
    }

    // "copy" offers the file itself as a URL list, to be pasted as a file; "copyPath" offers plain
    // text. The second must not leave the URLs of the first behind.
    void clipboard()
    {
        const QModelIndex row = deliver(m_model, &m_runner, file());
        m_model->triggerMatch(row, QStringLiteral("copy"), QVariant());
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(QStringLiteral("text/uri-list")));
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(file().subtext)});

        m_model->triggerMatch(row, QStringLiteral("copyPath"), QVariant());
        QCOMPARE(QGuiApplication::clipboard()->text(), file().subtext);
        // The clipboard's data is fetched anew, as the object from the first copy belongs to the
        // clipboard and is no longer valid once it has changed.
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasUrls());
    }

    void shortcuts()
    {
        // A file gets a link on the desktop, a folder created for it.
        m_model->triggerMatch(deliver(m_model, &m_runner, file()), QStringLiteral("addToDesktop"), QVariant());
        // The shortcut is named after the match's text with ".desktop" added, so the file's own
        // ending stays in the name.
        const QByteArray link = readTestFile(desktop() + QStringLiteral("my notes.txt.desktop"));
        QVERIFY2(link.contains("Type=Link"), link.constData());

        // A help page's shortcut runs the viewer; the URL with its blank stays one argument.
        m_model->triggerMatch(deliver(m_model, &m_runner, help()), QStringLiteral("addToDesktop"), QVariant());
        const QByteArray page = readTestFile(desktop() + QStringLiteral("Keys and mouse.desktop"));
        // The collection path is quoted only if it needs it, by the same helper as the rest of the
        // program. The URL holds a blank, so it is expected in double quotes.
        const QString exec = QStringLiteral("Exec=assistant -collectionFile %1 -showUrl \"%2\"")
                                 .arg(Utils::execArgument(HelpSearchEngine::instance()->collectionFile()),
                                     help().data.toUrl().toString());
        QVERIFY2(page.contains(exec.toUtf8()), page.constData());

        // An application's desktop file is copied; a second copy keeps the first and says so.
        const QModelIndex tool = deliver(m_model, &m_runner, application());
        m_model->triggerMatch(tool, QStringLiteral("addToDesktop"), QVariant());
        // The copy keeps the name of the desktop file, "tool.desktop", and not the match's text
        // "Tool".
        QCOMPARE(readTestFile(desktop() + QStringLiteral("tool.desktop")), readTestFile(work() + "tool.desktop"));
        // Captures the second attempt only. The message names the full target file, unlike the one
        // for a failed "sendToDesktop", which names the folder.
        StderrCapture errors;
        m_model->triggerMatch(tool, QStringLiteral("addToDesktop"), QVariant());
        QCOMPARE(errors.text(),
            QStringLiteral("Failed to copy %1 to %2\n").arg(work() + "tool.desktop", desktop() + "tool.desktop"));
    }

    // Ids a match must refuse: submenus, which only group actions, ids that exist for another
    // category, and plain nonsense. A settings module is refused "properties" because it has no
    // file to show them for.
    void unknownActions_data()
    {
        QTest::addColumn<MatchFields>("fields");
        QTest::addColumn<QString>("actionId");
        QTest::newRow("submenu addTo") << file() << "addTo";
        QTest::newRow("submenu sendToMenu") << file() << "sendToMenu";
        QTest::newRow("file has no terminal") << file() << "openInTerminal";
        QTest::newRow("help has no properties") << help() << "properties";
        QTest::newRow("application has no copy") << application() << "copy";
        QTest::newRow("module has no properties")
            << MatchFields{"Settings", "Search", QString(), QUrl(QStringLiteral("kcm://kivo_kcm_search"))}
            << "properties";
        QTest::newRow("nonsense") << application() << "rm -rf";
    }

    void unknownActions()
    {
        QFETCH(MatchFields, fields);
        QFETCH(QString, actionId);
        StderrCapture errors;
        m_model->triggerMatch(deliver(m_model, &m_runner, fields), actionId, QVariant());
        QCOMPARE(errors.text(), QStringLiteral("Unknown actionId: %1\n").arg(actionId));
        for (const char *program : {"kivo-open", "kivo-props", "kivo-fops", "assistant", "marel-systemsettings"}) {
            QVERIFY(!m_standIns.wasStarted(QLatin1String(program)));
        }
    }

    // A category row ignores known and unknown ids alike. Unlike on a match row, "nonsense" does
    // not even give a message, as there is no match to act on.
    void categoryRowDoesNothing()
    {
        deliver(m_model, &m_runner, file());
        StderrCapture errors;
        m_model->triggerMatch(m_model->index(0, 0), QStringLiteral("run"), QVariant());
        m_model->triggerMatch(m_model->index(0, 0), QStringLiteral("nonsense"), QVariant());
        QCOMPARE(errors.text(), QString());
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("kivo-open")));
    }

    // The views trigger a row of the flat list; the action reaches the match it shows.
    void triggerIndexThroughTheChain()
    {
        // A local class for two reasons: the using-declaration makes the inner model reachable for
        // the test, and the constructor turns the real runners off before any query can run.
        class Results : public ResultsModel
        {
        public:
            Results() { allowNoRunners(resultsModel()); }
            using ResultsModel::resultsModel;
        } results;
        const QString other = work() + QStringLiteral("other.txt");
        // Two matches of different categories, so that the flat list has more than one row and its
        // row numbers differ from those in the tree, where each match is row 0 of its category.
        Q_EMIT results.resultsModel()->runnerManager()->matchesChanged(
            {fixtureMatch(&m_runner, {"Applications", "Tool", QString(), QUrl::fromLocalFile(work() + "tool.desktop")}),
                fixtureMatch(&m_runner, {"Document", "other.txt", other, QUrl::fromLocalFile(other)})});
        // The order of the flat list is not assumed; the row is found by its text, and -1 stands
        // for not found.
        int row = -1;
        for (int i = 0; i < results.rowCount(); ++i) {
            if (results.index(i, 0).data().toString() == QLatin1String("other.txt")) {
                row = i;
            }
        }
        // Refuses row 0 as well as a missing one: a trigger that always took the first row would
        // otherwise pass unnoticed.
        QVERIFY(row > 0);
        results.triggerIndex(results.index(row, 0), QStringLiteral("run"), QVariant());
        // The recorded path is that of the second match, so the row was mapped back through every
        // model in between.
        QTRY_COMPARE_WITH_TIMEOUT(m_standIns.arguments(QStringLiteral("kivo-open")), (QStringList{"-e", other}), 10000);
    }
};

// The tests need a full application object and not just an event loop: they use the clipboard,
// pixmaps and the list of top-level widgets.
QTEST_MAIN(SearchMatchActionsTest)
#include "searchmatchactionstest.moc"
