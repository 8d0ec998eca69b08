// SPDX-License-Identifier: GPL-3.0-or-later
#include "searchmatchactions.h"

#include "actionlist.h"
#include "entryactions.h"
#include "helpsearchengine.h"
#include "kivodesktopentry.h"
#include "kivodirs.h"
#include "programlauncher.h"
#include "runnerresultsmodel.h"
#include "utils.h"

#include <KRunner/QueryMatch>

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

#include <cstdio>

namespace {

// The texts of search results are translated as the results model's.
constexpr char Context[] = "RunnerResultsModel";

// The kind selects a match's details, its menu and the code that triggers its actions. An item
// added to the menu of one kind therefore needs handling in the trigger code of that same kind.
enum class Kind { Help, Application, Settings, File };

Kind kindOf(const Plasma::QueryMatch &match)
{
    const QString category = match.matchCategory();
    if (category == QLatin1String("Help")) {
        return Kind::Help;
    }
    if (category == QLatin1String("Applications")) {
        return Kind::Application;
    }
    if (category == QLatin1String("Settings")) {
        return Kind::Settings;
    }
    // The comparisons above are exact and case-sensitive, so a category spelled "help" also ends
    // here and gets the file menu and the file actions.
    return Kind::File;
}

QString dirPath(int id)
{
    return Utils::kivoDir(id) + QLatin1Char('/');
}

// A folder that shortcuts go to, created when missing (a new user has no desktop or autostart folder yet).
QString shortcutDir(int id)
{
    const QString directory = dirPath(id);
    QDir().mkpath(directory);
    return directory;
}

QString localPath(const Plasma::QueryMatch &match)
{
    return match.data().toUrl().toLocalFile();
}

QString dateText(const QDateTime &time)
{
    // An invalid time, such as the birth time on a file system that keeps none, becomes an empty
    // text, which makes searchMatchDetails() leave the field out.
    return time.isValid() ? QLocale::system().toString(time, QLocale::ShortFormat) : QString();
}

void reportFailedCopy(const QString &source, const QString &target)
{
    // Both paths go into one arg() call, which fills the places in a single pass: a "%2" inside
    // the source path stays as it is.
    std::fprintf(stderr, "%s\n",
        RunnerResultsModel::tr("Failed to copy %1 to %2").arg(source, target).toLocal8Bit().constData());
    std::fflush(stderr);
}

QVariantMap addShortcutItem(const QString &label)
{
    QVariantMap item = Utils::makeAddToItem(Context);
    item.insert(QStringLiteral("text"), label);
    item.insert(QStringLiteral("icon"), QStringLiteral("emblem-symbolic-link-symbolic"));
    return item;
}

QVariantMap propertiesItem()
{
    QVariantMap item = Utils::makePropertiesItem(Context);
    item.insert(QStringLiteral("text"), RunnerResultsModel::tr("&Properties"));
    return item;
}

// The ids of the items a list offers to trigger; submenus are only containers.
void collectActionIds(const QVariantList &items, QStringList &ids)
{
    // Walks the menu depth first. An item without "subActions" gives an empty list, which ends the
    // recursion.
    for (const QVariant &value : items) {
        const QVariantMap item = value.toMap();
        if (item.value(QStringLiteral("type")) == QLatin1String("action")) {
            ids << item.value(QStringLiteral("actionId")).toString();
        }
        collectActionIds(item.value(QStringLiteral("subActions")).toList(), ids);
    }
}

const QString TerminalProgram = QStringLiteral("/usr/bin/kivo-term");

QStringList terminalArguments(const QString &command)
{
    // The command is a single argument, blanks included. searchMatchActionList() passes an empty
    // one to test the options alone.
    return {QStringLiteral("--noclose"), QStringLiteral("-e"), command};
}

void triggerHelpAction(const Plasma::QueryMatch &match, const QString &actionId)
{
    const QString collection = HelpSearchEngine::instance()->collectionFile();
    const QString url = match.data().toUrl().toString();
    if (actionId == QLatin1String("run")) {
        Utils::startDetached(QStringLiteral("assistant"),
            {QStringLiteral("-collectionFile"), collection, QStringLiteral("-showUrl"), url});
        // Running ends here; every other id goes on to create a shortcut and differs only in the
        // folder it is put in.
        return;
    }
    // A shortcut keeps a command line: each argument is quoted, so blanks in the
    // collection's path or the page's URL do not split them.
    const QString command = QStringLiteral("assistant -collectionFile ") + Utils::execArgument(collection)
        + QStringLiteral(" -showUrl ") + Utils::execArgument(url);
    QString directory;
    if (actionId == QLatin1String("addToFavorites")) {
        Utils::createDefaultFavorites();
        directory = Utils::favoritesDir();
    } else if (actionId == QLatin1String("addToDesktop")) {
        directory = shortcutDir(KivoDirDesktop);
    } else if (actionId == QLatin1String("addToTaskbar")) {
        directory = shortcutDir(KivoDirTaskbar);
    } else {
        // The ids were checked against the menu before, so this branch takes whatever has no
        // branch of its own. A further target in the shortcut menu needs its own branch above, or
        // its shortcut lands in the autostart folder.
        directory = shortcutDir(KivoDirAutostart);
    }
    Utils::createHelpShortcut(match.text(), command, directory);
}

void sendTo(const QString &path, int dirId)
{
    // A match whose URL is not a local file has an empty path, and there is nothing to copy.
    if (path.isEmpty()) {
        return;
    }
    const QString directory = dirPath(dirId);
    // Only the result of the launch is looked at: the copy itself is not waited for, so its
    // outcome is not reported here.
    if (!Utils::startDetached(QStringLiteral("kivo-fops"), {QStringLiteral("--copy"), path, directory})) {
        reportFailedCopy(path, directory);
    }
}

void putOnClipboard(QMimeData *data)
{
    // The clipboard takes ownership of the data, which is why the callers create it with new and
    // do not delete it.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void triggerFileAction(const QString &path, const QString &actionId)
{
    // The folder that holds the file: "/data/a.txt" gives "/data". Only "showInFM" uses it; the
    // other actions work on the path itself.
    const QString directory = QFileInfo(path).path();
    if (actionId == QLatin1String("copy")) {
        auto *data = new QMimeData;
        // The file goes in as a URL, which lets a file manager paste the file, while "copyPath"
        // puts in the bare path as text.
        data->setUrls({QUrl::fromLocalFile(path)});
        putOnClipboard(data);
    } else if (actionId == QLatin1String("copyPath")) {
        auto *data = new QMimeData;
        data->setText(path);
        putOnClipboard(data);
    } else if (actionId == QLatin1String("sendToDesktop")) {
        sendTo(path, KivoDirDesktop);
    } else if (actionId == QLatin1String("sendToHome")) {
        sendTo(path, KivoDirHome);
    } else if (actionId == QLatin1String("sendToDocuments")) {
        sendTo(path, KivoDirDocuments);
    } else if (actionId == QLatin1String("openWith")) {
        // The opener offers the programs for what it is given: the file, not its folder.
        Utils::startDetached(QStringLiteral("kivo-open"), {QStringLiteral("-o"), path});
    } else if (actionId == QLatin1String("showInFM")) {
        Utils::startDetached(QStringLiteral("kivo-open"), {QStringLiteral("-e"), directory});
    } else if (actionId == QLatin1String("addToFavorites")) {
        Utils::createDefaultFavorites();
        Utils::createLinkShortcut(path, Utils::favoritesDir());
    } else if (actionId == QLatin1String("addToDesktop")) {
        Utils::createLinkShortcut(path, shortcutDir(KivoDirDesktop));
    } else if (actionId == QLatin1String("addToTaskbar")) {
        Utils::createLinkShortcut(path, shortcutDir(KivoDirTaskbar));
    } else if (actionId == QLatin1String("addToAutostart")) {
        Utils::createAutostartShortcut(path);
    } else if (actionId == QLatin1String("properties")) {
        Utils::startDetached(QStringLiteral("kivo-props"), {QStringLiteral("-s"), path});
    } else {
        // This is where "run" arrives, along with any id that has no branch above: a new menu item
        // without one would open the file.
        Utils::openPath(path);
    }
}

} // namespace

namespace Utils {

QIcon searchMatchIcon(const Plasma::QueryMatch &match)
{
    if (match.iconName().isEmpty()) {
        return match.icon();
    }
    return QIcon::fromTheme(match.iconName(), QIcon::fromTheme(QStringLiteral("system-run")));
}

QJsonObject searchMatchDetails(const Plasma::QueryMatch &match)
{
    if (!match.isValid()) {
        return QJsonObject();
    }
    QJsonArray fields;
    // With "always" set, a field is kept even when its value is empty: the record of a help page
    // has its subtext field in any case, while the file fields below drop out when empty.
    auto add = [&fields](const char *role, const QString &label, const QString &value, bool always = false) {
        if (always || (!label.isEmpty() && !value.isEmpty())) {
            fields.append(QJsonObject{{QStringLiteral("role"), QLatin1String(role)}, {QStringLiteral("label"), label},
                {QStringLiteral("value"), value}});
        }
    };
    if (kindOf(match) == Kind::Help) {
        add("subtext", RunnerResultsModel::tr("Subtext"), match.subtext(), true);
    } else {
        const QString path = match.subtext();
        // The path comes from the subtext here, not from the match's URL as in localPath(). For a
        // path that does not exist, the name is still cut from the text and the size is 0, while
        // the three times are invalid and their fields drop out.
        const QFileInfo info(path);
        add("name", RunnerResultsModel::tr("Name"), info.fileName());
        add("type", RunnerResultsModel::tr("Type"), QMimeDatabase().mimeTypeForFile(path).name());
        add("path", RunnerResultsModel::tr("Path"), path);
        // The traditional format counts in powers of 1024 with two decimals: 1536 bytes are 1536 /
        // 1024 = 1.50 kB in an English locale.
        add("size", RunnerResultsModel::tr("Size"),
            QLocale().formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat));
        add("opened", RunnerResultsModel::tr("Opened"), dateText(info.lastRead()));
        add("created", RunnerResultsModel::tr("Created"), dateText(info.birthTime()));
        add("modified", RunnerResultsModel::tr("Modified"), dateText(info.lastModified()));
    }
    return {{QStringLiteral("fields"), fields}};
}

bool searchMatchCanRun(const Plasma::QueryMatch &match)
{
    if (kindOf(match) != Kind::Settings) {
        return true;
    }
    const QUrl url = match.data().toUrl();
    return !url.toString().startsWith(QLatin1String("kcm://"))
        || ProgramLauncher::canStart(QStringLiteral("marel-systemsettings"), {url.host()});
}

QVariantList searchMatchActionList(const Plasma::QueryMatch &match)
{
    switch (kindOf(match)) {
    case Kind::Help:
    case Kind::Settings:
        return {addShortcutItem(RunnerResultsModel::tr("Add shortcut:"))};
    case Kind::Application: {
        QVariantMap terminal = makeActionItem(RunnerResultsModel::tr("Open in &terminal"),
            QStringLiteral("dialog-scripts-symbolic"), QStringLiteral("openInTerminal"));
        // Whether the terminal can start depends on its options only: the desktop file is read when it is asked to.
        if (!ProgramLauncher::canStart(TerminalProgram, terminalArguments(QString()))) {
            // The item stays in the menu, shown as disabled, so the menu keeps the same layout
            // whether or not the terminal is there.
            terminal.insert(QStringLiteral("enabled"), false);
        }
        return {
            addShortcutItem(RunnerResultsModel::tr("Add shortcut:")), terminal, makeSeparatorItem(), propertiesItem()};
    }
    // The file menu is the longest and is built after the switch.
    case Kind::File:
        break;
    }
    const QVariantList sendTo = {
        makeActionItem(RunnerResultsModel::tr("&Desktop"), QStringLiteral("user-desktop-symbolic"),
            QStringLiteral("sendToDesktop")),
        makeActionItem(
            RunnerResultsModel::tr("&Home"), QStringLiteral("user-home-symbolic"), QStringLiteral("sendToHome")),
        makeActionItem(RunnerResultsModel::tr("&Documents"), QStringLiteral("folder-documents-symbolic"),
            QStringLiteral("sendToDocuments")),
    };
    return {
        makeActionItem(RunnerResultsModel::tr("&Copy"), QStringLiteral("edit-copy-symbolic"), QStringLiteral("copy")),
        makeSubmenuItem(RunnerResultsModel::tr("&Send to"), QStringLiteral("document-send-symbolic"),
            QStringLiteral("sendToMenu"), sendTo),
        makeActionItem(RunnerResultsModel::tr("&Open with..."), QStringLiteral("document-open-with-symbolic"),
            QStringLiteral("openWith")),
        makeActionItem(RunnerResultsModel::tr("&Show in file manager"), QStringLiteral("system-file-manager-symbolic"),
            QStringLiteral("showInFM")),
        addShortcutItem(RunnerResultsModel::tr("Add shortcut to:")),
        makeActionItem(RunnerResultsModel::tr("Copy &path"), QStringLiteral("edit-copy-path-symbolic"),
            QStringLiteral("copyPath")),
        makeSeparatorItem(), propertiesItem()};
}

// Reads the text once from left to right. "viewer %U" loses the code and then the blank left at
// its end, giving "viewer"; "date +%%H" becomes "date +%H".
QString commandLine(const QString &exec)
{
    QString command;
    command.reserve(exec.size());
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A percent sign that is the last character has no code after it and is copied like any
        // other character.
        if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // Stepping over the code here keeps it from being read again: in "%%U" the second
            // percent sign belongs to the first, so the result is "%U" and the U is not taken for
            // a field code.
            const QChar code = exec.at(++i);
            if (code == QLatin1Char('%')) {
                command += code;
            } else if (!code.isLetter()) {
                // Only letters are dropped as field codes; other pairs stay whole, so "50%-x" is
                // unchanged.
                command += c;
                command += code;
            }
            continue;
        }
        command += c;
    }
    // Trims the ends only: a code removed from the middle leaves both of its blanks, so "app %f
    // -x" keeps two between the words.
    return command.trimmed();
}

bool triggerSearchMatchAction(const Plasma::QueryMatch &match, const QString &actionId)
{
    // "run" is accepted for every kind without being looked up in the menu, so it is put in by
    // hand.
    QStringList offered{QStringLiteral("run")};
    collectActionIds(searchMatchActionList(match), offered);
    // Nothing has been started at this point. The trigger functions rely on this check, since
    // their last branches take any id they do not know.
    if (!match.isValid() || !offered.contains(actionId)) {
        return false;
    }
    const QString path = localPath(match);
    switch (kindOf(match)) {
    case Kind::Help:
        triggerHelpAction(match, actionId);
        break;
    case Kind::Application:
        if (actionId == QLatin1String("openInTerminal")) {
            // The desktop file is read only now, so its command is the current one, not that of
            // the time when the menu was built. No files are passed along, so the field codes have
            // nothing to stand for and are removed.
            const KivoDesktopEntry file(path.toStdString());
            startDetached(TerminalProgram, terminalArguments(commandLine(QString::fromStdString(file.exec()))));
        } else {
            triggerEntryAction(actionId, path);
        }
        break;
    case Kind::Settings: {
        const QUrl url = match.data().toUrl();
        // A settings module has no desktop file path, so it is identified by the URL's host and
        // gets its title and icon name from the match; other settings entries are handled by path,
        // as applications are.
        if (url.toString().startsWith(QLatin1String("kcm://"))) {
            triggerKcmAction(actionId, url.host(), match.text(), searchMatchIcon(match).name());
        } else {
            triggerEntryAction(actionId, path);
        }
        break;
    }
    case Kind::File:
        triggerFileAction(path, actionId);
        break;
    }
    // True means that the id was accepted and passed on, not that the program it starts has
    // succeeded.
    return true;
}

} // namespace Utils
