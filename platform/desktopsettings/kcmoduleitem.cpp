// SPDX-License-Identifier: GPL-3.0-or-later
#include "kcmoduleitem.h"

#include "kivodirs.h"
#include "kivofiles.h"
#include "kivologging.h"

#include <KConfig>
#include <KConfigGroup>
#include <KDesktopFile>
#include <KPluginMetaData>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

namespace {

// Must equal the id of a row in Categories: getKCModuleTree() falls back to that row's item, and
// without it the lookup would give a null parent, so the module would hang in no tree and nothing
// would delete it.
const QString OtherCategory = QStringLiteral("Other");
// KDE's settings place modules without a weight after those with one.
constexpr int DefaultWeight = 100;

// Relative to Qt's library paths. The order matters in addPluginModules(): an id found in an
// earlier folder hides the same id in a later one. modulePaths() and isInstalled() use the same
// list, so a folder added here reaches all three.
const char *const PluginFolders[]
    = {"plasma/kcms/systemsettings", "plasma/kcms/systemsettings_qwidgets", "plasma/kcms", "kcms"};

// A row with a group must stand after the row of that group, because getKCModuleTree() resolves
// the parent while it walks the table once. The order of the rows also sets the weights.
struct Category
{
    const char *id;
    const char *text;
    const char *icon;
    const char *group; ///< the id of the category that holds this one; null on the first level
};

// The desktop's categories in the order the user sees them.
const Category Categories[] = {
    {"login", QT_TRANSLATE_NOOP("KCModuleItem", "Sessions and users"), "preferences-system-users", nullptr},
    {"personalization", QT_TRANSLATE_NOOP("KCModuleItem", "Personalization"), "preferences-desktop-theme-global",
        nullptr},
    {"search", QT_TRANSLATE_NOOP("KCModuleItem", "Search"), "preferences-desktop-search", nullptr},
    {"apps-launch", QT_TRANSLATE_NOOP("KCModuleItem", "Startup and default applications"), "preferences-system-startup",
        nullptr},
    {"language-and-region", QT_TRANSLATE_NOOP("KCModuleItem", "Language and region"), "preferences-desktop-locale",
        nullptr},
    {"display", QT_TRANSLATE_NOOP("KCModuleItem", "Display"), "preferences-desktop-display", nullptr},
    {"input", QT_TRANSLATE_NOOP("KCModuleItem", "Mouse and touchpad"), "preferences-desktop-mouse", nullptr},
    {"keyboard", QT_TRANSLATE_NOOP("KCModuleItem", "Keyboard"), "preferences-desktop-keyboard", nullptr},
    {"power", QT_TRANSLATE_NOOP("KCModuleItem", "Power"), "preferences-system-power-management", nullptr},
    {"printers-and-scanners", QT_TRANSLATE_NOOP("KCModuleItem", "Printers and scanners"), "printer", nullptr},
    {"system", QT_TRANSLATE_NOOP("KCModuleItem", "System"), "preferences-system", nullptr},
    {"network-services", QT_TRANSLATE_NOOP("KCModuleItem", "Network and services"), "preferences-system-network",
        nullptr},
    {"client-and-server", QT_TRANSLATE_NOOP("KCModuleItem", "Client and server"), "network-server", nullptr},
    {"system-security", QT_TRANSLATE_NOOP("KCModuleItem", "Security"), "preferences-security", nullptr},
    {"system-security-policy", QT_TRANSLATE_NOOP("KCModuleItem", "Security policy"), "security-high",
        "system-security"},
    {"system-security-users-and-groups", QT_TRANSLATE_NOOP("KCModuleItem", "Users and groups"),
        "preferences-desktop-user", "system-security"},
    {"system-security-access", QT_TRANSLATE_NOOP("KCModuleItem", "Access control"), "preferences-system-login",
        "system-security"},
    {"system-security-events-and-audit", QT_TRANSLATE_NOOP("KCModuleItem", "Events and audit"), "utilities-log-viewer",
        "system-security"},
    {"system-security-restrictions", QT_TRANSLATE_NOOP("KCModuleItem", "Software restrictions"), "security-medium",
        "system-security"},
    {"system-security-integrity", QT_TRANSLATE_NOOP("KCModuleItem", "Integrity control"),
        "preferences-desktop-cryptography", "system-security"},
    {"system-security-firewall", QT_TRANSLATE_NOOP("KCModuleItem", "Firewall"), "preferences-security-firewall",
        "system-security"},
    {"Other", QT_TRANSLATE_NOOP("KCModuleItem", "Other"), "applications-other", nullptr},
};

// What both sources, plug-ins and desktop files, are reduced to before getKCModuleTree() makes
// items of them.
struct Module
{
    QString id;
    QString name;
    QString icon;
    QString comment;
    QStringList keywords;
    // KDE's own category as the metadata gives it, not an id from Categories; CategoryMap
    // translates it.
    QString kdeCategory;
    QString path;
    int weight = DefaultWeight;
};

// Where the category file puts modules: by module id, and by KDE's category.
struct CategoryMap
{
    QHash<QString, QString> modules;
    QHash<QString, QString> kdeCategories;

    // The module's own entry wins over the one for its KDE category, and a module with neither
    // goes to OtherCategory. With "Modules" lacking the id and "KDE Categories" mapping the
    // module's category to "display", the result is "display". The id comes from the file
    // unchecked, so it may name no row of Categories; the caller has to handle that.
    QString categoryOf(const Module &module) const
    {
        return modules.value(module.id, kdeCategories.value(module.kdeCategory, OtherCategory));
    }
};

CategoryMap loadCategoryMap()
{
    CategoryMap map;
    const QString path = QString::fromStdString(GetKivoDataFile("kivo-start-menu/kcmcategoriesrc"));
    if (path.isEmpty()) {
        qCDebug(LOG_GENERAL) << "No settings-module categories found; every module goes to" << OtherCategory;
        return map;
    }
    // SimpleConfig reads this one file alone, without merging kdeglobals or files of the same name
    // from other configuration folders.
    const KConfig config(path, KConfig::SimpleConfig);
    const auto read = [&config](const char *group, QHash<QString, QString> &target) {
        const QMap<QString, QString> entries = config.group(group).entryMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            target.insert(it.key(), it.value());
        }
    };
    read("Modules", map.modules);
    read("KDE Categories", map.kdeCategories);
    return map;
}

// A metadata string in the user's language, as KDE's metadata translates it ("Key[de_DE]", "Key[de]").
QJsonValue translated(const QJsonObject &object, const QString &key)
{
    // Languages come in the user's order of preference, written with a dash, while the metadata
    // keys use an underscore. "de-DE" becomes "de_DE", so "Key[de_DE]" is tried first, then
    // "Key[de]", and only then the next language.
    for (QString language : QLocale().uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        for (const QString &name : {language, language.section(QLatin1Char('_'), 0, 0)}) {
            const QJsonValue value = object.value(key + QLatin1Char('[') + name + QLatin1Char(']'));
            // A translation that is present but empty still counts; only a missing key moves the
            // search on.
            if (!value.isUndefined()) {
                return value;
            }
        }
    }
    return object.value(key);
}

// Keywords come as one comma-separated text or as a list.
QStringList keywordList(const QJsonValue &value)
{
    QStringList words;
    if (value.isArray()) {
        for (const QJsonValue &word : value.toArray()) {
            words << word.toString();
        }
    } else {
        // A missing value reads as an empty text, which splits into one empty word; the removal
        // below turns that into an empty list.
        words = value.toString().split(QLatin1Char(','));
    }
    for (QString &word : words) {
        word = word.trimmed();
    }
    // Has to follow the trimming, so that words of blanks only go as well: "mouse, ,pointer,"
    // gives "mouse" and "pointer".
    words.removeAll(QString());
    return words;
}

// The weight may be a JSON number or a text holding one: 50 and "50" both give 50, while "abc" or
// a missing key gives DefaultWeight. The number case is tested separately because toString() of a
// JSON number is empty.
int weightOf(const QJsonValue &value)
{
    bool ok = false;
    const int weight = value.isDouble() ? value.toInt() : value.toString().toInt(&ok);
    return value.isDouble() || ok ? weight : DefaultWeight;
}

// Adds the plug-in modules; @p known collects their ids and library names.
void addPluginModules(QList<Module> &modules, QSet<QString> &known)
{
    for (const char *folder : PluginFolders) {
        const QVector<KPluginMetaData> plugins = KPluginMetaData::findPlugins(QLatin1String(folder));
        for (const KPluginMetaData &plugin : plugins) {
            // The file name without folder and last suffix, for example "kcm_mouse" for
            // "kcm_mouse.so". It is recorded beside the id because a desktop file may refer to the
            // same module by its library.
            const QString library = QFileInfo(plugin.fileName()).completeBaseName();
            if (plugin.isHidden() || known.contains(plugin.pluginId()) || known.contains(library)) {
                continue;
            }
            // Recorded before the check for a name, so a plug-in left out for having none still
            // keeps a desktop file with its id or library from being added.
            known << plugin.pluginId() << library;
            const QJsonObject raw = plugin.rawData();
            Module module;
            module.id = plugin.pluginId();
            module.name = plugin.name();
            module.icon = plugin.iconName();
            module.comment = plugin.description();
            module.keywords = keywordList(translated(raw, QStringLiteral("X-KDE-Keywords")));
            module.kdeCategory = raw.value(QStringLiteral("X-KDE-System-Settings-Parent-Category")).toString();
            module.weight = weightOf(raw.value(QStringLiteral("X-KDE-Weight")));
            module.path = plugin.metaDataFileName();
            if (module.name.isEmpty()) {
                qCDebug(LOG_GENERAL) << "Settings module without a name left out:" << module.path;
                continue;
            }
            modules << module;
        }
    }
}

// Whether the desktop file at @p path may be a settings module's. Most files there (the web search providers, with
// dozens of translations each) are not, and parsing them took most of the time of reading the modules.
bool mayNameModules(const QString &path)
{
    // A cheap filter on the raw bytes. A wrong yes costs only a parse, since addServiceModules()
    // checks the parsed entries again, but a wrong no would lose a module. That is why an escape
    // also counts: "KCM\x6fdule" reads as "KCModule" once parsed. A file that cannot be read
    // counts as no module.
    QByteArray contents;
    if (!kivoReadSmallFile(path, &contents)) {
        return false;
    }
    // The service type as written, or hidden in an escape.
    return contents.contains("KCModule") || contents.contains("\\x");
}

// Adds the modules that are described by desktop files and not already known as plug-ins.
void addServiceModules(QList<Module> &modules, QSet<QString> &known)
{
    // The user's own data folder comes first, so of several files with the same id the first that
    // passes the checks below is taken.
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dataDir : dataDirs) {
        // The suffix compared as a name filter would, ignoring case, without the regular expression it compiles.
        QDirIterator it(dataDir + QStringLiteral("/kservices5"), QDir::Files | QDir::Readable,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
                continue;
            }
            const QString id = it.fileInfo().completeBaseName();
            // The checks run from cheap to costly: the id needs no reading, mayNameModules() reads
            // the bytes, and only what is left is parsed by KDesktopFile.
            if (known.contains(id)) {
                continue;
            }
            if (!mayNameModules(path)) {
                continue;
            }
            const KDesktopFile file(path);
            const KConfigGroup group = file.desktopGroup();
            // The deciding test, on parsed values: the bytes found by mayNameModules() may have
            // stood in a comment or another key.
            if (file.readType() != QLatin1String("Service")
                || !group.readEntry("X-KDE-ServiceTypes", QStringList()).contains(QLatin1String("KCModule"))) {
                continue;
            }
            // Catches a desktop file named differently from the plug-in it describes:
            // "mouse.desktop" with the library "kcm_mouse" is skipped when that plug-in is already
            // known.
            const QString library = QFileInfo(group.readEntry("X-KDE-Library")).completeBaseName();
            if (file.noDisplay() || group.readEntry("Hidden", false) || known.contains(library)) {
                continue;
            }
            known << id;
            Module module;
            module.id = id;
            module.name = file.readName();
            module.icon = file.readIcon();
            module.comment = file.readComment();
            // KConfig has already picked the translated entry, so translated() is not needed here;
            // the text takes the comma branch of keywordList().
            module.keywords = keywordList(group.readEntry("X-KDE-Keywords"));
            module.kdeCategory = group.readEntry("X-KDE-System-Settings-Parent-Category");
            module.weight = group.readEntry("X-KDE-Weight", DefaultWeight);
            module.path = path;
            if (module.name.isEmpty()) {
                qCDebug(LOG_GENERAL) << "Settings module without a name left out:" << path;
                continue;
            }
            modules << module;
        }
    }
}

} // namespace

namespace MDS {

// The base class appends the item to the children of the parent, which then owns it; an item made
// with a null parent belongs to the caller.
KCModuleItem::KCModuleItem(
    int type, const QString &name, const QString &text, const QString &icon, int weight, AbstractItem *parent)
    : AbstractItem(type, name, parent)
    , m_icon(icon)
    , m_weight(weight)
{
    // The base constructor takes only the identifier, so the shown text is set here.
    setText(text);
}

QString KCModuleItem::icon() const
{
    return m_icon;
}

int KCModuleItem::weight() const
{
    return m_weight;
}

QString KCModuleItem::comment() const
{
    return m_comment;
}

void KCModuleItem::setComment(const QString &comment)
{
    m_comment = comment;
}

QStringList KCModuleItem::keywords() const
{
    return m_keywords;
}

void KCModuleItem::setKeywords(const QStringList &keywords)
{
    m_keywords = keywords;
}

// The file that described the module: the plug-in's metadata file or the desktop file under
// kservices5.
QString KCModuleItem::metadataPath() const
{
    return m_metadataPath;
}

void KCModuleItem::setMetadataPath(const QString &path)
{
    m_metadataPath = path;
}

// Builds the categories first, then hangs every module found under one of them. The caller owns
// the whole tree through the root. Children stand in the order they were added until
// childsSortByWeight() is called, and categories without modules stay in. Texts are translated
// while building, so a change of language needs a new tree.
std::unique_ptr<AbstractItem> KCModuleItem::getKCModuleTree()
{
    auto root = std::make_unique<KCModuleItem>(CategoryType, QString(), QString(), QString(), 0, nullptr);
    QHash<QString, AbstractItem *> categories;
    int weight = 0;
    for (const Category &category : Categories) {
        AbstractItem *parent = category.group ? categories.value(QLatin1String(category.group)) : root.get();
        const QString id = QLatin1String(category.id);
        // One counter runs through all levels: "login" gets 10, "personalization" 20,
        // "system-security" 140 and its first child 150. Siblings therefore keep the order of the
        // table when sorted by weight.
        categories.insert(id,
            new KCModuleItem(CategoryType, id, QCoreApplication::translate("KCModuleItem", category.text),
                QLatin1String(category.icon), weight += 10, parent));
    }

    QList<Module> modules;
    QSet<QString> known;
    // Plug-ins go first, because addServiceModules() uses the ids and libraries they leave in
    // known to skip desktop files for the same modules.
    addPluginModules(modules, known);
    addServiceModules(modules, known);
    const CategoryMap map = loadCategoryMap();
    for (const Module &module : qAsConst(modules)) {
        // The second fallback: categoryOf() may return an id that the category file names but the
        // table does not have, and such a module goes to OtherCategory too.
        AbstractItem *category = categories.value(map.categoryOf(module), categories.value(OtherCategory));
        auto *item = new KCModuleItem(RunnableType, module.id, module.name, module.icon, module.weight, category);
        item->setComment(module.comment);
        item->setKeywords(module.keywords);
        item->setMetadataPath(module.path);
    }
    return root;
}

// The folders that getKCModuleTree() draws modules from, as far as they exist at the time of the
// call; one created later appears only in a new call.
QStringList KCModuleItem::modulePaths()
{
    QStringList paths;
    const QStringList pluginRoots = QCoreApplication::libraryPaths();
    for (const QString &root : pluginRoots) {
        for (const char *folder : PluginFolders) {
            paths << root + QLatin1Char('/') + QLatin1String(folder);
        }
    }
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dataDir : dataDirs) {
        paths << dataDir + QStringLiteral("/kservices5");
    }
    QStringList existing;
    for (const QString &path : qAsConst(paths)) {
        // Duplicates are compared as text, so two different paths to one folder both stay.
        if (QFileInfo(path).isDir() && !existing.contains(path)) {
            existing << path;
        }
    }
    return existing;
}

bool KCModuleItem::isInstalled(const QString &id)
{
    // A slash marks a path, such as the names of application items, and not a module id; it would
    // also let the lookup below leave the kservices5 folder.
    if (id.isEmpty() || id.contains(QLatin1Char('/'))) {
        return false;
    }
    for (const char *folder : PluginFolders) {
        if (KPluginMetaData::findPluginById(QLatin1String(folder), id).isValid()) {
            return true;
        }
    }
    // Only the existence of the desktop file is tested; it is not parsed, so its service type and
    // hidden state play no part in the answer.
    return !QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("kservices5/") + id + QStringLiteral(".desktop"))
                .isEmpty();
}

} // namespace MDS
