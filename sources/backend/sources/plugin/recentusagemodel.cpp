// SPDX-License-Identifier: GPL-3.0-or-later
#include "recentusagemodel.h"

#include "actionlist.h"
#include "entryactions.h"
#include "kivodesktopentry.h"
#include "kivodirs.h"
#include "kivolibrary.h"
#include "kivologging.h"
#include "programlauncher.h"
#include "recentstatslibrary.h"
#include "startmenuoverride.h"
#include "utils.h"

#include <KActivities/Stats/ResultModel>

#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QUrl>

#include <cstdio>

namespace KAStats = KActivities::Stats;

namespace {

// Roles of the activity statistics' result model (the header's values; its library is loaded later).
constexpr int ResourceRole = KAStats::ResultModel::ResourceRole;
constexpr int LastUpdateRole = KAStats::ResultModel::LastUpdateRole;
constexpr int MimeTypeRole = KAStats::ResultModel::MimeType;

// Must match the prefix that the query in kivoCreateRecentResults() lets through, or modules would
// be taken for documents.
const QString KcmPrefix = QStringLiteral("kcm/");

void printUnknownAction(const QString &actionId)
{
    std::fprintf(stderr, "Unknown actionId: %s\n", actionId.toUtf8().constData());
    std::fflush(stderr);
}

QString directoryOf(int dirId)
{
    return Utils::kivoDir(dirId) + QLatin1Char('/');
}

// A plain path is taken as it stands: a "#" or "?" in a file name is no URL fragment or query.
QUrl documentUrl(const QString &resource)
{
    if (resource.startsWith(QLatin1Char('/'))) {
        return QUrl::fromLocalFile(resource);
    }
    // Text without a scheme gets "file", so that isLocalFile() holds for it; a resource that
    // brings its own scheme keeps it.
    QUrl url(resource, QUrl::TolerantMode);
    if (url.scheme().isEmpty()) {
        url.setScheme(QStringLiteral("file"));
    }
    return url;
}

// For the local file "/home/u/a.txt" this is "/home/u". For a remote one the file name is cut from
// the URL, then the slash left at its end.
QString containingFolder(const QString &resource)
{
    const QUrl url = documentUrl(resource);
    if (url.isLocalFile()) {
        return QFileInfo(url.toLocalFile()).absolutePath();
    }
    return url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).toString();
}

// Whether a resource of the rows first to last shows in another row too.
bool hasDuplicates(const QAbstractItemModel *model, int first, int last)
{
    // Each new row is compared with the whole list, not just with the rows before the insertion,
    // so a pair inserted together is found as well. With "a" already in row 1, inserting "a" as
    // row 0 gives true.
    for (int row = first; row <= last; ++row) {
        const QVariant resource = model->index(row, 0).data(ResourceRole);
        for (int other = 0; other < model->rowCount(); ++other) {
            if (other != row && model->index(other, 0).data(ResourceRole) == resource) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The result model may exist when this returns or may come later, depending on the state that
// followActivityManager() finds; until then the model has no rows.
RecentUsageModel::RecentUsageModel(QObject *parent)
    : ForwardingModel(parent)
{
    qCDebug(LOG_GENERAL) << "RecentUsageModel construction begin";
    followActivityManager();
    qCDebug(LOG_GENERAL) << "RecentUsageModel construction completed";
}

RecentUsageModel::~RecentUsageModel()
{
    // The result model is a child of this object and would otherwise live until the QObject
    // destructor, when this class's members are already gone.
    dropResultModel();
}

// Makes a result model and puts it in place of the current one, if there is one. Called when the
// manager's state becomes known, and from the event loop to read the list again. When no new model
// can be made, the current source stays as it is.
void RecentUsageModel::createResultModel()
{
    if (m_managerState == ActivityManagerState::Unknown) {
        return; // made once the manager's state is known
    }
    // Looked up once, on the first call that gets past the state check; the outcome, null
    // included, holds for the rest of the process. The decltype takes only the signature from the
    // header, so nothing here links to the library.
    static const auto create = reinterpret_cast<decltype(&kivoCreateRecentResults)>(
        KivoLibrary::symbol("libKivoRecentStats.so", "kivoCreateRecentResults"));
    QAbstractItemModel *resultModel = create ? create(this) : nullptr;
    if (!resultModel) {
        return;
    }
    // The statistics library inserts the first result of an empty list twice (KF 5.103): the list
    // would show the resource twice until the menu restarts. A new query reads the list as stored.
    connect(resultModel, &QAbstractItemModel::rowsInserted, this,
        [this, resultModel](const QModelIndex &, int first, int last) {
            // One insertion signal is enough: while a new reading is queued, further duplicates do
            // not queue another.
            if (!m_rereadPending && hasDuplicates(resultModel, first, last)) {
                m_rereadPending = true;
                // Queued, because createResultModel() deletes the very model that is emitting this
                // signal.
                QMetaObject::invokeMethod(this, &RecentUsageModel::createResultModel, Qt::QueuedConnection);
            }
        });
    // The new model becomes the source before the old one is deleted, so the views never stand on
    // a deleted model. On the first call there is no old one, and deleting null does nothing.
    setSourceModel(resultModel);
    delete m_resultModel;
    m_resultModel = resultModel;
    // Cleared only now that the new model is in place; from here on a duplicate may ask for
    // another reading.
    m_rereadPending = false;
}

// Detaches the rows first and deletes afterwards. The pointer must become null, since
// followActivityManager() makes a new model only where there is none.
void RecentUsageModel::dropResultModel()
{
    setSourceModel(nullptr);
    delete m_resultModel;
    m_resultModel = nullptr;
}

void RecentUsageModel::followActivityManager()
{
    // While the manager's state is unknown (it has just started and not yet
    // answered) the statistics library waits for it in a loop that handles
    // events; a wait nested in such a loop may never end, at full load of a
    // core (KF 5.103). So the result model lives only while the state is
    // known: made once the manager has answered or is known to be missing,
    // made anew after the manager starts.
    const auto onStatus = [this](ActivityManagerState state) {
        // Compares with the previous state, so the message appears on the change and not with each
        // report.
        if (state == ActivityManagerState::NotRunning && m_managerState != state) {
            qCDebug(LOG_GENERAL) << "No activity manager: the recent items stay empty until it starts";
        }
        // Stored before the branches below: createResultModel() reads it and would return at once
        // if it still said Unknown.
        m_managerState = state;
        if (state == ActivityManagerState::Unknown) {
            // A change between two known states keeps the present model and its rows; only passing
            // through Unknown drops it, and the next known state makes a new one.
            dropResultModel();
        } else if (!m_resultModel) {
            createResultModel();
        }
    };
    static const auto follow = reinterpret_cast<decltype(&kivoFollowActivityManager)>(
        KivoLibrary::symbol("libKivoActivities.so", "kivoFollowActivityManager"));
    // The state returned by the call goes through the same handler as later changes. Without the
    // library the state stays Unknown, so no result model is made and the list remains empty.
    if (follow) {
        onStatus(follow(this, onStatus));
    }
}

// Reads the source directly, since data() of this class does not answer the statistics library's
// roles. The row number needs no mapping because ForwardingModel shows the rows unchanged. Without
// a source the value is invalid, which resourceAt() turns into an empty string.
QVariant RecentUsageModel::rowValueAt(int row, int role) const
{
    const QAbstractItemModel *source = sourceModel();
    return source ? source->data(source->index(row, 0), role) : QVariant();
}

QString RecentUsageModel::resourceAt(int row) const
{
    return rowValueAt(row, ResourceRole).toString();
}

bool RecentUsageModel::isApplication(const QString &resource) const
{
    // The cheap test of the suffix comes first, so that a desktop entry is built only for names
    // that can be one.
    if (!resource.endsWith(QLatin1String(".desktop"))) {
        return false;
    }
    const KivoDesktopEntry entry(resource.toStdString());
    return entry.isLoaded() && entry.isValid() && !entry.exec().empty();
}

bool RecentUsageModel::isSettingsModule(const QString &resource) const
{
    return resource.startsWith(KcmPrefix);
}

// Worked out anew on each call, as nothing is cached. A desktop file that cannot be loaded, or has
// no Exec line, falls through to Document.
RecentUsageModel::Kind RecentUsageModel::kindOf(const QString &resource) const
{
    if (isApplication(resource)) {
        return Kind::Application;
    }
    return isSettingsModule(resource) ? Kind::SettingsModule : Kind::Document;
}

QVariant RecentUsageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    const int row = index.row();
    const QString resource = resourceAt(row);
    switch (role) {
    case DescriptionRole:
        if (m_resultModel) {
            // The time is in seconds since the epoch and is shown in local time: in UTC, 86400
            // would read "00:00 02.01.1970".
            const auto lastUse = QDateTime::fromSecsSinceEpoch(rowValueAt(row, LastUpdateRole).toUInt());
            return tr("Last launch: %1").arg(lastUse.toString(QStringLiteral("hh:mm dd.MM.yyyy")));
        }
        return QVariant();
    case MenuRole:
        return actionList(kindOf(resource));
    case UrlRole:
        return resource;
    case DisabledRole:
        // Nothing opens a settings module where neither the settings program nor a fallback is installed.
        return isSettingsModule(resource)
            && !ProgramLauncher::canStart(
                QStringLiteral("marel-systemsettings"), {resource.section(QLatin1Char('/'), 1, 1)});
    // Only these two roles go on to the switch below; other roles end here, before kindOf() has to
    // look at a desktop file.
    case Qt::DisplayRole:
    case Qt::DecorationRole:
        break;
    default:
        return QVariant();
    }
    switch (kindOf(resource)) {
    case Kind::Application:
        return appData(resource, role);
    case Kind::SettingsModule:
        return kcmData(resource, role);
    case Kind::Document:
        qCDebug(LOG_GENERAL) << "querying mimetype for resource" << resource;
        return docData(resource, role, rowValueAt(row, MimeTypeRole).toString());
    }
    return QVariant();
}

QVariant RecentUsageModel::appData(const QString &resource, int role) const
{
    KivoDesktopEntry entry(resource.toStdString());
    if (!entry.isLoaded() || !entry.isValid()) {
        return QVariant();
    }
    // The override changes the entry in place, so it has to come before the name and icon are
    // read. It is looked up by file name alone, "a.desktop" for
    // "/usr/share/applications/a.desktop".
    StartMenuUtils::overrideDesktopEntry(
        entry, QFileInfo(resource).fileName(), QStringLiteral("/usr/share/kivo/desktop-entries-override"));
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(entry.localNameOrFallback());
    case Qt::DecorationRole:
        return QString::fromStdString(entry.localIconOrFallback());
    default:
        return QVariant();
    }
}

// Takes the texts from the resource itself, counting the parts between slashes from 0:
// "kcm/mouse/Mouse/input-mouse" gives "Mouse" for part 2 and "input-mouse" for part 3. A missing
// part gives an empty string. The decoration is an icon name here, as in appData(), while
// docData() returns a QIcon.
QVariant RecentUsageModel::kcmData(const QString &resource, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return resource.section(QLatin1Char('/'), 2, 2);
    case Qt::DecorationRole:
        return resource.section(QLatin1Char('/'), 3, 3);
    default:
        return QVariant();
    }
}

QVariant RecentUsageModel::docData(const QString &resource, int role, const QString &mimeType) const
{
    const QUrl url = documentUrl(resource);
    if (!url.isValid()) {
        return QVariant();
    }
    // Comes from the same library as the result model and is likewise looked up once; without it a
    // document row has neither name nor icon.
    static const auto describe = reinterpret_cast<decltype(&kivoDescribeRecentDocument)>(
        KivoLibrary::symbol("libKivoRecentStats.so", "kivoDescribeRecentDocument"));
    if (!describe) {
        return QVariant();
    }
    QString text;
    QString iconName;
    describe(url, mimeType, &text, &iconName);
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::DecorationRole:
        // An icon name that the theme lacks falls back to the theme's "unknown" icon.
        return QIcon::fromTheme(iconName, QIcon::fromTheme(QStringLiteral("unknown")));
    default:
        return QVariant();
    }
}

// The ids given here are the ones that the trigger functions compare, so a new item needs a branch
// there. A settings module gets three items, an application five with the separator, and a
// document seven.
QVariantList RecentUsageModel::actionList(Kind kind) const
{
    QVariantList actions{
        Utils::makeActionItem(
            tr("Remove from the list"), QStringLiteral("edit-delete-symbolic"), QStringLiteral("remove")),
        Utils::makeActionItem(
            tr("Clean all"), QStringLiteral("edit-clear-history-symbolic"), QStringLiteral("cleanall")),
        Utils::makeAddToItem("RecentUsageModel"),
    };
    if (kind != Kind::SettingsModule) {
        actions << Utils::makeSeparatorItem() << Utils::makePropertiesItem("RecentUsageModel");
    }
    if (kind == Kind::Document) {
        actions << Utils::makeActionItem(
            tr("Open with..."), QStringLiteral("document-open-with-symbolic"), QStringLiteral("openWith"))
                << Utils::makeActionItem(tr("Show in file manager"), QStringLiteral("system-file-manager-symbolic"),
                       QStringLiteral("openInFM"));
    }
    return actions;
}

// Checks the row, reads its resource and hands both to the function for its kind. The resource is
// read before the action runs, because "remove" and "cleanall" may take the row out of the list.
bool RecentUsageModel::trigger(int row, const QString &actionId, const QVariant &argument)
{
    qCDebug(LOG_GENERAL) << row << actionId << argument;
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    const QString resource = resourceAt(row);
    qCDebug(LOG_GENERAL) << resource;
    switch (kindOf(resource)) {
    case Kind::Application:
        return triggerApplication(row, resource, actionId, argument);
    case Kind::SettingsModule:
        return triggerSettingsModule(row, resource, actionId, argument);
    case Kind::Document:
        return triggerDocument(row, resource, actionId, argument);
    }
    return false;
}

// True means that the id belongs here, even when there is no result model to act on; the callers
// then do not report it as unknown.
bool RecentUsageModel::triggerCommon(int row, const QString &actionId)
{
    if (actionId == QLatin1String("remove")) {
        if (m_resultModel) {
            // The slots are called by name, so this code needs no link to the statistics library.
            // A renamed slot would show only at run time.
            QMetaObject::invokeMethod(m_resultModel, "forgetResource", Q_ARG(int, toSourceIndex(index(row, 0)).row()));
        }
    } else if (actionId == QLatin1String("cleanall")) {
        if (m_resultModel) {
            QMetaObject::invokeMethod(m_resultModel, "forgetAllResources");
        }
    } else {
        return false;
    }
    return true;
}

bool RecentUsageModel::triggerApplication(int row, const QString &resource, const QString &actionId, const QVariant &)
{
    // The menu's own entries also rename and edit the menu; a recent application does neither.
    const bool menuOnly = actionId == QLatin1String("rename") || actionId == QLatin1String("editmenu");
    // The order of the tests matters: the common actions first, then the ids barred here, and only
    // then the entry's own actions. "rename" thus never reaches triggerEntryAction() and is
    // reported as unknown.
    if (!triggerCommon(row, actionId) && (menuOnly || !Utils::triggerEntryAction(actionId, resource))) {
        printUnknownAction(actionId);
    }
    return false;
}

bool RecentUsageModel::triggerSettingsModule(
    int row, const QString &resource, const QString &actionId, const QVariant &)
{
    if (triggerCommon(row, actionId)) {
        return false;
    }
    // Same parts as in kcmData(), with the module's id as part 1.
    const QString module = resource.section(QLatin1Char('/'), 1, 1);
    const QString name = resource.section(QLatin1Char('/'), 2, 2);
    const QString icon = resource.section(QLatin1Char('/'), 3, 3);
    if (actionId == QLatin1String("addToFavorites")) {
        // FavoritesModel creates the default favorites only while their folder is missing, so they
        // are made before the shortcut; a folder holding just this shortcut would stay without
        // them.
        Utils::createDefaultFavorites();
        Utils::createKcmShortcut(name, module, Utils::favoritesDir(), icon);
    } else if (actionId == QLatin1String("addToDesktop")) {
        Utils::createKcmShortcut(name, module, directoryOf(KivoDirDesktop), icon);
    } else if (actionId == QLatin1String("addToTaskbar")) {
        Utils::createKcmShortcut(name, module, directoryOf(KivoDirTaskbar), icon);
    } else if (actionId == QLatin1String("addToAutostart")) {
        Utils::createKcmShortcut(name, module, directoryOf(KivoDirAutostart), icon);
    } else if (actionId == QLatin1String("run")) {
        // Here the module comes before the name, the other way round than in createKcmShortcut();
        // both are strings, so the compiler would not notice a swap.
        Utils::runKcm(module, name, icon);
    } else {
        printUnknownAction(actionId);
    }
    return false;
}

// Ids not handled by triggerCommon() are compared one by one, and what matches none is printed.
// Unlike the module's branch, this one also knows "properties", "openWith" and "openInFM".
bool RecentUsageModel::triggerDocument(int row, const QString &resource, const QString &actionId, const QVariant &)
{
    if (triggerCommon(row, actionId)) {
        return false;
    }
    const QString open = QStringLiteral("kivo-open");
    if (actionId == QLatin1String("addToFavorites")) {
        Utils::createDefaultFavorites();
        Utils::createLinkShortcut(resource, Utils::favoritesDir());
    } else if (actionId == QLatin1String("addToDesktop")) {
        Utils::createLinkShortcut(resource, directoryOf(KivoDirDesktop));
    } else if (actionId == QLatin1String("addToTaskbar")) {
        Utils::createLinkShortcut(resource, directoryOf(KivoDirTaskbar));
    } else if (actionId == QLatin1String("addToAutostart")) {
        // Autostart has its own helper for documents, which takes no folder, unlike the link
        // shortcuts above.
        Utils::createAutostartShortcut(resource);
    } else if (actionId == QLatin1String("properties")) {
        Utils::startDetached(QStringLiteral("kivo-props"), {QStringLiteral("-s"), resource});
    } else if (actionId == QLatin1String("run")) {
        Utils::openPath(resource);
    } else if (actionId == QLatin1String("openWith")) {
        // The chooser needs the document, to offer the programs for its type.
        Utils::startDetached(open, {QStringLiteral("-o"), resource});
    } else if (actionId == QLatin1String("openInFM")) {
        // Passes the folder and not the document: "/home/u" for "/home/u/a.txt".
        Utils::startDetached(open, {QStringLiteral("-e"), containingFolder(resource)});
    } else {
        printUnknownAction(actionId);
    }
    return false;
}
