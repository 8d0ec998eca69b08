// SPDX-License-Identifier: GPL-3.0-or-later
// The "Parameters" tab's model on a fixture of settings modules (plug-ins and
// desktop files) and settings applications, with recording stand-ins for the
// programs its actions start.

#include "parametersmodel.h"
#include "kcmoduleitem.h"
#include "kivodirs.h"
#include "modelrows.h"
#include "parametersmodelproxy.h"
#include "recordingstandins.h"
#include "settingsmap.h"
#include "stderrcapture.h"
#include "testfiles.h"
#include "utils.h"

#include <KConfigGroup>
#include <KDesktopFile>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Both folders are string literals that the build passes in as macros. Expected paths are put
// together from them, so the checks do not depend on where the source tree lies.
const QString FixtureData = QStringLiteral(KIVO_SETTINGS_FIXTURE_DATA);
const QString FixturePlugins = QStringLiteral(KIVO_SETTINGS_FIXTURE_PLUGINS);
// Lies outside the fixture. collectParameters() is expected to give this very path for the System
// settings row, and the row counts as openable without the file as long as kivo-open is there.
const QString SystemSettings = QStringLiteral("/usr/share/applications/marel-systemsettings.desktop");

QString fixtureApp(const QString &relativePath)
{
    return FixtureData + QStringLiteral("/applications/") + relativePath;
}

// Runs the collecting step directly, without a model or a thread. The list is fetched by key and
// type, so if "entries" is renamed or its type changes, this still compiles and gives an empty
// list.
QList<Entry> collect(bool treeMode, bool sortCats = false)
{
    return ParametersModel::collectParameters({{"treeMode", treeMode}, {"sortCatsAlphabetically", sortCats}})
        .value("entries")
        .value<QList<Entry>>();
}

// "category id/name" of each entry, children in brackets.
QStringList rows(const QList<Entry> &entries)
{
    QStringList result;
    for (const Entry &entry : entries) {
        // An entry without a category starts with the bare slash, as in "/System settings". A
        // category row shows its own id before the bracket and its members' ids inside:
        // "display/Display [display/Screens]".
        QString row = entry.categoryId() + "/" + entry.name();
        if (entry.hasChildren()) {
            row += " [" + rows(entry.children()).join(", ") + "]";
        }
        result << row;
    }
    return result;
}

// Sets what the menus and actions are tested with; category, priority and tooltip keep their
// defaults, so such rows say nothing about ordering.
Entry row(const QString &path, const QString &name, const QString &icon)
{
    Entry entry;
    entry.setPath(path);
    entry.setName(name);
    entry.setIcon(icon);
    return entry;
}

} // namespace

// The tests take the model apart in three ways: collect() checks the entries as gathered, a
// ParametersModelProxy checks ordering and reloading with its worker thread, and a ParametersModel
// filled from actionRows() checks menus, enabled rows and triggered actions. They share
// process-wide state: the environment, the plug-in paths, the folders of the test home and the
// recorded program starts. init() and cleanup() put that state back around each test and each data
// row, so a test may change it freely but must not count on what an earlier one left.
class ParametersModelTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the programs are added once; what they recorded is
    // dropped after each test by forget().
    RecordingStandIns m_standIns;
    // Stays empty and serves as data folder and plug-in folder at once; it is deleted together
    // with the test object.
    QTemporaryDir m_empty;

    static QString userApplications()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications/";
    }

    // The fixture as the machine's only settings modules and applications.
    static void useFixture()
    {
        // Replaces the list of system data folders, so the machine's own modules and applications
        // stay out of the results. The user's data folder is looked up separately and remains in
        // use, which is why cleanup() has to empty it.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(FixtureData));
        // The list is replaced as a whole, Qt's own plug-in folders included, so a later plug-in
        // lookup sees nothing but the fixture.
        QCoreApplication::setLibraryPaths({FixturePlugins});
    }

    // A machine without settings modules: nothing in the data and plug-in folders.
    void useEmptyMachine()
    {
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_empty.path()));
        QCoreApplication::setLibraryPaths({m_empty.path()});
    }

    // Module, application and category rows with the System settings row last.
    static QList<Entry> actionRows()
    {
        // The category has children and an empty path. It is the row on which triggers are
        // expected to do nothing.
        Entry category = row(QString(), "Access control", "system-lock-screen");
        category.setChildren({row("kcm://marel_kcm_devices_and_rules", "Device rules", "drive-removable-media")});
        // Tests address these rows by number: 0 is the module, 1 the application, 2 the category
        // and 3 System settings. ignoredTriggers() also takes 4 as the first row that does not
        // exist, so a change in number or order must be carried over there and into the data
        // tables.
        return {row("kcm://kcm_fixture_proxy", "Proxy", "preferences-system-network-proxy"),
            row(fixtureApp("org.kivo.sysmon.desktop"), "System monitor", "icon-org.kivo.sysmon"), category,
            row(SystemSettings, "System settings", "preferences-system")};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // init() and cleanup() delete folders recursively, among them the user's applications
        // folder, so the run must not go on without a test home. When initTestCase() fails, Qt
        // Test runs none of the test functions.
        QVERIFY(qEnvironmentVariableIsSet("KIVO_TEST_HOME"));
        QVERIFY(QDir().mkpath(userApplications()));
        // The first three are the ones cleanup() resets, because tests ask whether they were
        // started; no test here asks that about xdg-settings.
        for (const char *program : {"kivo-open", "kivo-props", "marel-systemsettings", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }
    }

    void init()
    {
        // Needed before each test, as settingsMapShipped() and noModulesInstalled() switch to the
        // empty machine and may leave it set.
        useFixture();
        // Leftover shortcuts would change results: a copy onto an existing file is refused and
        // reported, and ignoredTriggers() expects the desktop folder to be empty.
        for (const QString &dir : QStringList{Utils::kivoDir(KivoDirDesktop), Utils::kivoDir(KivoDirTaskbar),
                 Utils::kivoDir(KivoDirAutostart), Utils::favoritesDir()}) {
            QDir(dir).removeRecursively();
        }
    }

    void cleanup()
    {
        for (const char *program : {"kivo-open", "kivo-props", "marel-systemsettings"}) {
            m_standIns.forget(QLatin1String(program));
        }
        // The folder is made again at once, so that each test finds it present and empty. A tool
        // left behind by reloadsWhenApplicationsChange() would turn up as an extra row in later
        // collections.
        QDir(userApplications()).removeRecursively();
        QDir().mkpath(userApplications());
    }

    void moduleTree()
    {
        // The root owns the tree. The plain pointers gathered in the hash below are good only
        // while this variable lives.
        const std::unique_ptr<MDS::AbstractItem> root = MDS::KCModuleItem::getKCModuleTree();
        QCOMPARE(root->name(), QString());
        QHash<QString, const MDS::AbstractItem *> items;
        // The lambda calls itself, which needs a named std::function; auto would not do. A QVERIFY
        // that fails in here marks the test as failed but returns from the current call alone, so
        // the walk goes on with the other branches.
        std::function<void(const MDS::AbstractItem *)> index = [&](const MDS::AbstractItem *item) {
            for (const MDS::AbstractItem *child : item->childs()) {
                QVERIFY(child->parent() == item);
                items.insert(child->name(), child);
                index(child);
            }
        };
        index(root.get());

        // Every category of the desktop, the security ones in a group of their own.
        for (const char *id :
            {"login", "personalization", "search", "apps-launch", "language-and-region", "display", "input", "keyboard",
                "power", "printers-and-scanners", "system", "network-services", "client-and-server", "Other"}) {
            QVERIFY2(items.contains(id) && items.value(id)->parent() == root.get(), id);
        }
        const MDS::AbstractItem *security = items.value("system-security");
        QVERIFY(security);
        // Checked by number and prefix instead of by name. The dash at the end of the prefix keeps
        // the group's own id, system-security, from counting as a member.
        QCOMPARE(security->childs().size(), 7);
        for (const MDS::AbstractItem *category : security->childs()) {
            QVERIFY(category->name().startsWith("system-security-"));
        }
        // Holds for categories without modules too. The root is not in the hash, since the walk
        // inserts children only, so its empty name does no harm here.
        for (const MDS::AbstractItem *item : qAsConst(items)) {
            QVERIFY2(!item->text().isEmpty() && !item->icon().isEmpty(), qPrintable(item->name()));
        }

        // Modules by id, by KDE's category, or under "Other"; plug-ins and desktop files alike.
        const QHash<QString, QString> filed{
            {"marel_kcm_user", "login"},
            {"kcm_fixture_display", "display"},
            {"kcm_fixture_network", "network-services"},
            {"kcm_fixture_proxy", "network-services"},
            {"marel_kcm_devices_and_rules", "system-security-access"},
            {"kcm_fixture_unsorted", "Other"},
            {"kcm_grub2", "system"},
            {"kcm_fixture_sound", "Other"},
        };
        QStringList modules;
        for (const MDS::AbstractItem *item : qAsConst(items)) {
            // Categories and modules share the hash; the type tells them apart.
            if (item->type() == MDS::AbstractItem::RunnableType) {
                modules << item->name();
                // A module missing from the table is compared with an empty string and so fails
                // under any named category. Directly under the root, whose name is empty, it would
                // pass here; the count below is what catches it.
                QCOMPARE(item->parent()->name(), filed.value(item->name()));
            }
        }
        // Hidden, broken, duplicate and other services are left out.
        QCOMPARE(modules.size(), filed.size());

        // The cast is not checked at run time; it relies on the steps above having found this name
        // among the modules.
        const auto *user = static_cast<const MDS::KCModuleItem *>(items.value("marel_kcm_user"));
        QCOMPARE(user->text(), "User account");
        QCOMPARE(user->icon(), "user-identity");
        QCOMPARE(user->weight(), 10);
        QCOMPARE(user->comment(), "Your name and picture");
        QCOMPARE(user->keywords(), (QStringList{"account", "password"}));
        // For a plug-in the metadata path is the library itself; for kcm_grub2 below it is the
        // desktop file.
        QCOMPARE(user->metadataPath(), FixturePlugins + "/plasma/kcms/systemsettings/marel_kcm_user.so");
        const auto *display = static_cast<const MDS::KCModuleItem *>(items.value("kcm_fixture_display"));
        QCOMPARE(display->text(), "Screens");
        QCOMPARE(display->keywords(), (QStringList{"monitor", "resolution"}));
        const auto *grub = static_cast<const MDS::KCModuleItem *>(items.value("kcm_grub2"));
        QCOMPARE(grub->text(), "Boot loader");
        QCOMPARE(grub->comment(), "Start-up menu of the computer");
        QCOMPARE(grub->keywords(), (QStringList{"grub", "boot"}));
        QCOMPARE(grub->metadataPath(), FixtureData + "/kservices5/kcm_grub2.desktop");
        // By name Connections would come before Proxy. With this weight it comes after, which is
        // the order flatList() expects.
        QCOMPARE(static_cast<const MDS::KCModuleItem *>(items.value("kcm_fixture_network"))->weight(), 20);
    }

    void settingsMapShipped()
    {
        // With the data folders empty, the three records below cannot come from the fixture; they
        // have to be part of what the program brings along.
        useEmptyMachine();
        const QHash<QString, SettingsMapRecord> records = SettingsMap::loadSettingsMap();
        for (const char *name : {"org.kde.plasma-systemmonitor", "org.kde.partitionmanager", "system-config-printer"}) {
            QVERIFY2(records.value(name).show, name);
            QVERIFY2(!records.value(name).category.isEmpty(), name);
        }
        QCOMPARE(records.value("system-config-printer").category, "printers-and-scanners");

        useFixture();
        // This record names no category, just a fallback one. flatList() shows the outcome: the
        // tool is filed under network-services.
        const SettingsMapRecord fallback = SettingsMap::loadSettingsMap().value("org.kivo.fallback");
        QVERIFY(fallback.show);
        QCOMPARE(fallback.category, QString());
        QCOMPARE(fallback.fallbackCategory, "network-services");
        // Zero stands for no weight and does not move the tool to the front: in flatList() it
        // follows Proxy and Connections.
        QCOMPARE(fallback.weight, 0);
    }

    void flatList()
    {
        // Ids are compared by character code, so "Other" with its capital comes before "display",
        // and the System settings row with its empty id comes before both. Inside "system" the
        // names run against the alphabet, System monitor, Nested tool, Boot loader, which shows
        // that weight decides there.
        const QList<Entry> entries = collect(false);
        // Categories by id, each in the tree's order: weights first, then names, applications without weight last.
        QCOMPARE(rows(entries),
            (QStringList{"/System settings", "Other/Sound", "Other/Unsorted", "Other/YaST tool", "display/Screens",
                "login/User account", "network-services/Proxy", "network-services/Connections",
                "network-services/Fallback tool", "system/System monitor", "system/Nested tool", "system/Boot loader",
                "system-security-access/Device rules"}));

        // The positions used from here on are those of the list just checked; a new fixture item
        // that sorts earlier shifts them all.
        const Entry systemSettings = entries.at(0);
        QCOMPARE(systemSettings.path(), SystemSettings);
        QCOMPARE(systemSettings.icon(), "preferences-system");
        QCOMPARE(systemSettings.tooltip(), "Centralized system management in a single window");
        // Zero is the lowest priority value, so this row also comes first where rows are ordered
        // by priority, as in treeMode().
        QCOMPARE(systemSettings.priority(), 0u);

        const Entry user = entries.at(5);
        QCOMPARE(user.path(), "kcm://marel_kcm_user");
        QCOMPARE(user.icon(), "user-identity");
        // Not the module's own comment, which moduleTree() reads as "Your name and picture".
        QCOMPARE(user.tooltip(), "View and edit user account data");
        QCOMPARE(user.categoryName(), "Sessions and users");
        // A first-level category is its members' group.
        QCOMPARE(user.categoryGroupId(), "login");
        QCOMPARE(user.categoryGroupName(), "Sessions and users");

        const Entry yast = entries.at(3);
        QCOMPARE(yast.path(), fixtureApp("org.kivo.yast.desktop"));
        QCOMPARE(yast.icon(), "applications-other-symbolic");
        // Found two folders below applications, so the search for desktop files goes into
        // subfolders.
        QCOMPARE(entries.at(10).path(), fixtureApp("kivodesktop/tools/org.kivo.nested.desktop"));
        QCOMPARE(entries.at(9).icon(), "icon-org.kivo.sysmon");

        // Here category and group differ, unlike for the user account: the module's category,
        // system-security-access, lies inside system-security, and the group is that outer one.
        const Entry rules = entries.at(12);
        QCOMPARE(rules.categoryName(), "Access control");
        QCOMPARE(rules.categoryGroupId(), "system-security");
        QCOMPARE(rules.categoryGroupName(), "Security");
        QCOMPARE(rules.tooltip(), "Managing access rules for connected devices");
    }

    void treeMode()
    {
        // Compared with the flat list, one row changes: Device rules moves into a row for Access
        // control. The other categories lie directly under the root and add no row of their own.
        const QList<Entry> entries = collect(true);
        // First-level categories give their members; a category in a group is a row of its own.
        QCOMPARE(rows(entries),
            (QStringList{"/System settings", "Other/Sound", "Other/Unsorted", "Other/YaST tool", "display/Screens",
                "login/User account", "network-services/Proxy", "network-services/Connections",
                "network-services/Fallback tool", "system/System monitor", "system/Nested tool", "system/Boot loader",
                "system-security-access/Access control [system-security-access/Device rules]"}));
        const Entry access = entries.last();
        QCOMPARE(access.icon(), "preferences-system-login");
        QCOMPARE(access.categoryGroupId(), "system-security");
        QCOMPARE(access.categoryGroupName(), "Security");
        QCOMPARE(access.tooltip(), "Managing access control mechanisms in the system");
        // A category has nothing to start, and the empty path says so.
        QVERIFY(access.path().isEmpty());

        // Priorities follow the tree: categories and members depth first, by weight.
        QStringList byPriority;
        // The entries come ordered by category id, so the tree's order has to be read from the
        // priorities. User account is sixth in the list but second here, because login is the
        // tree's first category. std::sort may swap equal elements, so the check relies on the
        // priorities being distinct.
        QList<Entry> sorted = entries;
        std::sort(
            sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) { return a.priority() < b.priority(); });
        for (const Entry &entry : sorted) {
            byPriority << entry.name();
        }
        QCOMPARE(byPriority,
            (QStringList{"System settings", "User account", "Screens", "System monitor", "Nested tool", "Boot loader",
                "Proxy", "Connections", "Fallback tool", "Access control", "Sound", "Unsorted", "YaST tool"}));
    }

    void groupedTree()
    {
        const QList<Entry> entries = collect(true, true);
        // With categories sorted alphabetically, each one becomes a row, first-level ones too, and
        // the System settings row is gone. The list itself is still ordered by id; ordering by
        // name is left to the proxy, as the orders() table shows.
        QCOMPARE(rows(entries),
            (QStringList{"Other/Other [Other/Sound, Other/Unsorted, Other/YaST tool]",
                "display/Display [display/Screens]", "login/Sessions and users [login/User account]",
                "network-services/Network and services [network-services/Proxy, network-services/Connections, "
                "network-services/Fallback tool]",
                "system/System [system/System monitor, system/Nested tool, system/Boot loader]",
                "system-security-access/Access control [system-security-access/Device rules]"}));
        for (const Entry &category : entries) {
            // Groups have no use when the categories are themselves the rows, so neither they nor
            // their members name one.
            QCOMPARE(category.categoryGroupId(), QString());
            for (const Entry &member : category.children()) {
                QCOMPARE(member.categoryGroupId(), QString());
                QCOMPARE(member.categoryGroupName(), QString());
            }
        }
        QCOMPARE(entries.at(2).tooltip(), "Managing sessions and settings of the current user");
    }

    void noModulesInstalled()
    {
        useEmptyMachine();
        // Not even the System settings row is left, although it belongs to no category and needs
        // no module of its own.
        QCOMPARE(collect(false), QList<Entry>());
        QCOMPARE(collect(true), QList<Entry>());
        QCOMPARE(collect(true, true), QList<Entry>());

        ParametersModelProxy proxy;
        // Watches the model's signals and checks its structure after each change, so a wrong
        // insert or reset fails the test without any explicit check.
        QAbstractItemModelTester tester(&proxy);
        QSignalSpy working(&proxy, &EntryModelProxy::updateThreadWorkingChanged);
        proxy.setUpdateInOtherThread(true);
        // Switched on last because it starts the load; the options set before it must already be
        // in place.
        proxy.setAutopopulate(true);
        // One signal when the worker starts and one when it ends. The row count is zero before and
        // after the load, so it could not tell that the load is over.
        QTRY_COMPARE(working.count(), 2);
        QVERIFY(!proxy.updateThreadWorking());
        QCOMPARE(proxy.rowCount(), 0);
    }

    void orders_data()
    {
        QTest::addColumn<bool>("treeMode");
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<bool>("sortCats");
        QTest::addColumn<QStringList>("rows");

        // An empty sort key keeps the order of the priorities, the same thirteen names as in
        // treeMode().
        QTest::newRow("tree") << true << "" << false
                              << QStringList{"System settings", "User account", "Screens", "System monitor",
                                     "Nested tool", "Boot loader", "Proxy", "Connections", "Fallback tool",
                                     "Access control", "Sound", "Unsorted", "YaST tool"};
        // The six categories are the rows here. Their members are children of the entries and do
        // not show up in the model's single column.
        QTest::newRow("tree, categories alphabetically")
            << true << "display" << true
            << QStringList{
                   "Access control", "Display", "Network and services", "Other", "Sessions and users", "System"};
        // Sorts by the category's name, not its id, then by the row's name. Device rules comes
        // second because its category is called Access control, and User account comes late
        // because login is called Sessions and users.
        QTest::newRow("cats") << false << "category" << false
                              << QStringList{"System settings", "Device rules", "Screens", "Connections",
                                     "Fallback tool", "Proxy", "Sound", "Unsorted", "YaST tool", "User account",
                                     "Boot loader", "Nested tool", "System monitor"};
        QTest::newRow("names") << false << "display" << false
                               << QStringList{"Boot loader", "Connections", "Device rules", "Fallback tool",
                                      "Nested tool", "Proxy", "Screens", "Sound", "System monitor", "System settings",
                                      "Unsorted", "User account", "YaST tool"};
    }

    void orders()
    {
        QFETCH(bool, treeMode);
        QFETCH(QString, sortBy);
        QFETCH(bool, sortCats);
        QFETCH(QStringList, rows);

        ParametersModelProxy proxy;
        QAbstractItemModelTester tester(&proxy);
        // Counts finished loads. The setters below must not start one each; the single load
        // belongs to setAutopopulate().
        QSignalSpy loaded(&proxy, &EntryModelProxy::entriesChanged);
        proxy.setTreeMode(treeMode);
        proxy.setSortBy(sortBy);
        proxy.setSortCatsAlphabetically(sortCats);
        proxy.setUpdateInOtherThread(true);
        proxy.setAutopopulate(true);
        QTRY_COMPARE(loaded.count(), 1);
        // The worker has to be done as well, so that the proxy is neither read nor destroyed in
        // the middle of a load.
        QTRY_VERIFY(!proxy.updateThreadWorking());
        QCOMPARE(displayColumn(proxy), rows);
    }

    void secondColumnOrder_data()
    {
        QTest::addColumn<bool>("sortApps");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("tree's order") << false << QStringList{"System monitor", "Nested tool", "Boot loader"};
        QTest::newRow("alphabetically") << true << QStringList{"Boot loader", "Nested tool", "System monitor"};
    }

    void secondColumnOrder()
    {
        QFETCH(bool, sortApps);
        QFETCH(QStringList, rows);
        const QList<Entry> categories = collect(true, true);
        ParametersModelProxy proxy;
        QAbstractItemModelTester tester(&proxy);
        proxy.setSortAppsAlphabetically(sortApps);
        // Fills the proxy by hand, without autopopulate, as a second column showing one category
        // would. Position 4 is System in the order that groupedTree() checks.
        proxy.setEntries(categories.at(4).children());
        QCOMPARE(displayColumn(proxy), rows);
    }

    void reloadsWhenApplicationsChange()
    {
        ParametersModelProxy proxy;
        QAbstractItemModelTester tester(&proxy);
        proxy.setTreeMode(false);
        proxy.setSortBy("display");
        proxy.setUpdateInOtherThread(true);
        proxy.setAutopopulate(true);
        // The thirteen rows of flatList().
        QTRY_COMPARE(proxy.rowCount(), 13);
        // Waits for the first load to end, so that the file written next has to bring about a load
        // of its own.
        QTRY_VERIFY(!proxy.updateThreadWorking());

        // A YaST tool of the user's own, and a broken file beside it.
        writeTestFile(userApplications() + "org.kivo.mine.desktop",
            "[Desktop Entry]\nType=Application\nName=My tool\nExec=mytool\nX-SuSE-YaST-Group=Misc\n");
        writeTestFile(userApplications() + "org.kivo.garbage.desktop", "\xff\xfe\x00garbage");
        // Nothing here asks for a reload; the proxy must notice the new file in the folder by
        // itself.
        QTRY_VERIFY(displayColumn(proxy).contains("My tool"));
        QTRY_VERIFY(!proxy.updateThreadWorking());
        // One more than before: the user's tool is added, the broken file adds no row.
        QCOMPARE(proxy.rowCount(), 14);
    }

    void menus()
    {
        ParametersModel model;
        QAbstractItemModelTester tester(&model);
        model.setEntries(actionRows());
        // The form actionIds() gives: the id of the submenu's item, then its sub-list as one
        // bracketed string.
        const QStringList addTo{"addTo", "[addToFavorites addToDesktop addToTaskbar addToAutostart]"};
        const QStringList full = addTo + QStringList{"separator", "properties"};
        // The module's menu has no properties item, yet startsPrograms() shows that the id works
        // for a module when it is triggered.
        QCOMPARE(actionIds(model.index(0, 0).data(EntryModel::MenuRole).toList()), addTo);
        QCOMPARE(actionIds(model.index(1, 0).data(EntryModel::MenuRole).toList()), full);
        QCOMPARE(actionIds(model.index(2, 0).data(EntryModel::MenuRole).toList()), full);
        QCOMPARE(actionIds(model.index(3, 0).data(EntryModel::MenuRole).toList()), full);
        const QVariantMap addToItem = model.index(0, 0).data(EntryModel::MenuRole).toList().first().toMap();
        QCOMPARE(addToItem.value("text"), "Add to:");
        QCOMPARE(addToItem.value("icon"), "edit-add-symbolic");
        QCOMPARE(model.data(QModelIndex(), EntryModel::MenuRole), QVariant());
    }

    void rowsThatCannotOpenAreNotEnabled_data()
    {
        // Module, application, category, System settings (whose desktop file is not installed).
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QVariantList>("enabled");
        // With kivo-open present, System settings counts as openable although its desktop file is
        // missing.
        QTest::newRow("the desktop's programs")
            << QStringList{"kivo-open", "marel-systemsettings"} << QVariantList{true, true, true, true};
        // Without kivo-open the file itself must exist. The application's desktop file lies in the
        // fixture, that of System settings does not. The module is served by kcmshell5.
        QTest::newRow("the single-module runner") << QStringList{"kcmshell5"} << QVariantList{true, true, true, false};
        // Only the module row changes against the case above, as nothing is left that could show a
        // module.
        QTest::newRow("no settings program") << QStringList() << QVariantList{false, true, true, false};
    }

    void rowsThatCannotOpenAreNotEnabled()
    {
        QFETCH(QStringList, programs);
        QFETCH(QVariantList, enabled);
        const QByteArray path = qgetenv("PATH");
        RecordingStandIns only;
        only.hide(QStringLiteral("kivo-open"));
        for (const QString &program : programs) {
            only.add(program);
        }
        ParametersModel model;
        model.setEntries(actionRows());
        QCOMPARE(model.roleNames().value(EntryModel::EnabledRole), "enabled");
        QVariantList values;
        for (int row = 0; row < model.rowCount(); ++row) {
            values << model.index(row, 0).data(EntryModel::EnabledRole);
        }
        QCOMPARE(values, enabled);
        qputenv("PATH", path);
    }

    void startsPrograms_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("run a module") << 0 << "run"
                                      << "marel-systemsettings" << QStringList{"kcm_fixture_proxy"};
        QTest::newRow("module properties") << 0 << "properties"
                                           << "kivo-props" << QStringList{"-s", "kcm_fixture_proxy"};
        QTest::newRow("run an application") << 1 << "run"
                                            << "kivo-open" << QStringList{"-e", fixtureApp("org.kivo.sysmon.desktop")};
        QTest::newRow("application properties")
            << 1 << "properties"
            << "kivo-props" << QStringList{"-s", fixtureApp("org.kivo.sysmon.desktop")};
        // Opened through its desktop file like any application, not by starting
        // marel-systemsettings directly.
        QTest::newRow("run System settings") << 3 << "run"
                                             << "kivo-open" << QStringList{"-e", SystemSettings};
    }

    void startsPrograms()
    {
        QFETCH(int, row);
        QFETCH(QString, actionId);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        ParametersModel model;
        model.setEntries(actionRows());
        model.trigger(row, actionId, QVariant());
        QTRY_VERIFY(m_standIns.wasStarted(program));
        QCOMPARE(m_standIns.arguments(program), arguments);
    }

    void moduleShortcuts_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("directory");
        // favoritesDir() ends with a slash already; the other folders need one added, because the
        // test appends the file name directly.
        QTest::newRow("favorites") << "addToFavorites" << Utils::favoritesDir();
        QTest::newRow("desktop") << "addToDesktop" << Utils::kivoDir(KivoDirDesktop) + "/";
        QTest::newRow("taskbar") << "addToTaskbar" << Utils::kivoDir(KivoDirTaskbar) + "/";
        QTest::newRow("autostart") << "addToAutostart" << Utils::kivoDir(KivoDirAutostart) + "/";
    }

    void moduleShortcuts()
    {
        QFETCH(QString, actionId);
        QFETCH(QString, directory);
        ParametersModel model;
        model.setEntries(actionRows());
        // init() has removed the target folder, so the action must create it together with the
        // file. The result is checked at once, without waiting.
        model.trigger(0, actionId, QVariant());
        // A module has no desktop file to copy, so a new one is written, named after the entry.
        const QString path = directory + "Proxy.desktop";
        QVERIFY(QFile::exists(path));
        const KDesktopFile shortcut(path);
        QCOMPARE(shortcut.readName(), "Proxy");
        QCOMPARE(shortcut.readIcon(), "preferences-system-network-proxy");
        QCOMPARE(shortcut.desktopGroup().readEntry("Exec"), "marel-systemsettings kcm_fixture_proxy");
    }

    void applicationCopies()
    {
        ParametersModel model;
        model.setEntries(actionRows());
        const QString source = fixtureApp("org.kivo.sysmon.desktop");
        const QString target = Utils::kivoDir(KivoDirDesktop) + "/org.kivo.sysmon.desktop";
        // The desktop folder is prepared here; the favorites folder used further down is not, and
        // the copy has to work there as well.
        QDir().mkpath(Utils::kivoDir(KivoDirDesktop));
        model.trigger(1, "addToDesktop", QVariant());
        QCOMPARE(readTestFile(target), readTestFile(source));

        // A file of that name is kept, and the failure reported.
        writeTestFile(target, "mine");
        // Capturing starts after the first copy, so the exact comparison below covers the refused
        // one alone.
        StderrCapture stderrText;
        model.trigger(1, "addToDesktop", QVariant());
        QCOMPARE(stderrText.text(), QStringLiteral("Failed to copy %1 to %2\n").arg(source, target));
        QCOMPARE(readTestFile(target), QByteArray("mine"));

        model.trigger(1, "addToFavorites", QVariant());
        QCOMPARE(readTestFile(Utils::favoritesDir() + "org.kivo.sysmon.desktop"), readTestFile(source));
    }

    void ignoredTriggers()
    {
        ParametersModel model;
        model.setEntries(actionRows());
        // One capture spans both loops: it must still be empty after the first, and the second
        // adds all that is counted later.
        StderrCapture stderrText;
        // Categories and rows that do not exist: nothing, not even a report.
        for (int row : {2, -1, 4}) {
            for (const char *actionId : {"run", "properties", "addToDesktop", "nonsense"}) {
                model.trigger(row, QLatin1String(actionId), QVariant());
            }
        }
        QCOMPARE(stderrText.text(), QString());
        // Ids outside the tables, also those of the application tab's entries and the submenu's own.
        for (int row : {0, 1}) {
            for (const char *actionId : {"rename", "editmenu", "addTo", "Run"}) {
                model.trigger(row, QLatin1String(actionId), QVariant());
            }
        }
        // Two rows with four ids each. "Run" is among them because ids are compared with regard to
        // case.
        QCOMPARE(stderrText.text().count("Unknown actionId: "), 8);
        QVERIFY(stderrText.text().startsWith("Unknown actionId: rename\n"));
        QVERIFY(QDir(Utils::kivoDir(KivoDirDesktop)).isEmpty());
        // A last start, had there been one, would have been recorded by now.
        model.trigger(1, "run", QVariant());
        QTRY_VERIFY(m_standIns.wasStarted("kivo-open"));
        QVERIFY(!m_standIns.wasStarted("kivo-props"));
        QVERIFY(!m_standIns.wasStarted("marel-systemsettings"));
    }
};

QTEST_MAIN(ParametersModelTest)
#include "parametersmodeltest.moc"
