// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationsmodel.h"
#include "applicationsmodelproxy.h"
#include "menu.h"
#include "modelrows.h"
#include "startmenuutils.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

namespace {

// Gives the text of an application's desktop file. Exec and Icon follow from the name: "Chess"
// gives Exec=chess and Icon=icon-chess. The extra text lands in the same group and has to consist
// of whole lines.
QByteArray application(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + "\nIcon=icon-"
        + name.toLower() + "\n" + extra;
}

// Gives the text of a folder's .directory file. "Games" leads to the comment "About Games" and the
// icon "folder-games", which treeMode() expects back. An empty sort order leaves the key in place
// without a value.
QByteArray folder(const QByteArray &name, const QByteArray &sortOrder, const QByteArray &extra = QByteArray())
{
    return "[Desktop Entry]\nType=Directory\nName=" + name + "\nComment=About " + name + "\nIcon=folder-"
        + name.toLower() + "\nSortOrder=" + sortOrder + "\n" + extra;
}

// An entry made in memory, with just the three fields that the sorting test varies.
Entry entry(const QString &name, const QString &category, uint priority)
{
    Entry result;
    result.setName(name);
    result.setCategoryName(category);
    result.setPriority(priority);
    return result;
}

// Keeps the order of the entries, so that comparing the result checks order as well as content.
QStringList names(const QList<Entry> &entries)
{
    QStringList result;
    for (const Entry &entry : entries) {
        result << entry.name();
    }
    return result;
}

// Runs the scan directly in the calling thread, with no model in between. Settings go in and
// results come out as a hash; a result without "entries" would read as an empty list.
QList<Entry> collect(bool treeMode)
{
    return ApplicationsModel::collectApplications({{"treeMode", treeMode}}).value("entries").value<QList<Entry>>();
}

} // namespace

// Tests the scan of the menu folder, and the sorting and forwarding done by the proxy, against a
// folder that init() builds anew before each test. The scan is checked directly through collect().
// The proxy tests count entriesChanged to tell how often entries were loaded, and use the QTRY_
// macros where a load may end later.
class ApplicationsModelTest : public QObject
{
    Q_OBJECT

private:
    // Root of the menu folder, set once in initTestCase(); init() and write() work below it.
    QString m_menuDir;

    // Creates missing parent folders and replaces an existing file. A failed check returns from
    // this function only, so the calling test still runs on, already marked as failed.
    void write(const QString &relativePath, const QByteArray &content)
    {
        const QString path = m_menuDir + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

    // Sets the properties as a tab page does, and waits for the one reload they cause.
    static void setUp(ApplicationsModelProxy &proxy, bool treeMode, const QString &sortBy, bool sortCats, bool sortApps,
        bool autopopulate)
    {
        // Connected before the first setter, so that no signal is missed. Five setters are called,
        // yet only one load is expected.
        QSignalSpy loaded(&proxy, &EntryModelProxy::entriesChanged);
        proxy.setTreeMode(treeMode);
        proxy.setSortBy(sortBy);
        proxy.setSortCatsAlphabetically(sortCats);
        proxy.setSortAppsAlphabetically(sortApps);
        proxy.setAutopopulate(autopopulate);
        // Without autopopulate the expected count is 0, which holds at once, so there is no
        // waiting for a late signal.
        QTRY_COMPARE(loaded.count(), autopopulate ? 1 : 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The session runner gives the test a cache folder of its own.
        QVERIFY(qEnvironmentVariableIsSet("KIVO_TEST_HOME"));
        m_menuDir = StartMenuUtils::menuDir();
    }

    // The menu's root lists Games and Office; Tools has an unusable folder file,
    // Empty no application, and one application lies in the root itself.
    void init()
    {
        // The menu folder can be a symbolic link. Then only the link is removed and its target is
        // left alone; otherwise the whole tree goes, and a folder that does not exist is fine too.
        QFileInfo old(m_menuDir);
        if (old.isSymLink()) {
            QFile::remove(m_menuDir);
        } else {
            QDir(m_menuDir).removeRecursively();
        }
        // Office comes before Games, against the alphabet, so that the tests can tell this order
        // from one by name. Empty has no application and Missing has no folder; neither may show
        // up as a category.
        write(".directory", folder("Applications", "Office,Games,Empty,Missing"));
        write("rootapp.desktop", application("Root App"));
        write("Games/.directory", folder("Games", "chess.desktop,arcade.desktop"));
        write("Games/chess.desktop", application("Chess"));
        write("Games/arcade.desktop", application("arcade"));
        write("Games/.secret.desktop", application("Secret"));
        write("Games/hidden.desktop", application("Hidden", "NoDisplay=true\n"));
        write("Games/elsewhere.desktop", application("Elsewhere", "OnlyShowIn=GNOME;\n"));
        write("Office/.directory", folder("Office", ""));
        write("Office/writer.desktop", application("Writer"));
        write("Office/calc.desktop", application("Calc"));
        // A lone 0xE9 byte is é in Latin-1 but not valid UTF-8. This file and the three other
        // broken items in Office must be skipped without losing Writer and Calc.
        write("Office/latin1.desktop", application("Caf\xe9"));
        write("Office/truncated.desktop", "[Desktop Entry]\nType=Appl");
        write("Tools/.directory", folder("Tools", "", "NoDisplay=true\n"));
        write("Tools/hammer.desktop", application("Hammer"));
        write("Empty/.directory", folder("Empty", ""));
        // This folder and the link below carry the .desktop suffix without being readable files:
        // one is a directory, the other has no target.
        QDir().mkpath(m_menuDir + "/Office/folder.desktop");
        QFile::link(m_menuDir + "/nothing", m_menuDir + "/Office/dangling.desktop");
    }

    void treeMode()
    {
        const QList<Entry> categories = collect(true);
        // Listed ones in the root's order, then the rest by name; the nameless one sorts first there.
        QCOMPARE(names(categories), (QStringList{"Office", "Games", "", "Applications"}));
        // Priorities number the finished order from 0, so sorting by priority gives back the order
        // of the scan.
        for (int i = 0; i < categories.size(); ++i) {
            QCOMPARE(categories.at(i).priority(), uint(i));
            QVERIFY(categories.at(i).isCategory());
        }

        const Entry games = categories.at(1);
        QCOMPARE(games.id(), "Games");
        QCOMPARE(games.path(), m_menuDir + "/Games/.directory");
        QCOMPARE(games.tooltip(), "About Games");
        QCOMPARE(games.icon(), "folder-games");
        // A category's path is its .directory file, while its categoryId is the folder itself. Its
        // applications carry the same categoryId.
        QCOMPARE(games.categoryId(), m_menuDir + "/Games");
        QCOMPARE(games.categoryName(), "Games");
        QCOMPARE(games.sortOrder(), (QStringList{"chess.desktop", "arcade.desktop"}));
        // Hidden files count; NoDisplay and other desktops' entries do not.
        QCOMPARE(names(games.children()), (QStringList{"Chess", "arcade", "Secret"}));

        const Entry chess = games.children().at(0);
        QCOMPARE(chess.id(), "chess.desktop");
        QCOMPARE(chess.path(), m_menuDir + "/Games/chess.desktop");
        QCOMPARE(chess.icon(), "icon-chess");
        // application() writes no Comment line, so there is no tooltip.
        QCOMPARE(chess.tooltip(), QString());
        QCOMPARE(chess.categoryId(), m_menuDir + "/Games");
        QCOMPARE(chess.categoryName(), "Games");
        QVERIFY(!chess.isCategory());

        // Broken files are left out, the rest of their folder stays.
        QCOMPARE(names(categories.at(0).children()), (QStringList{"Calc", "Writer"}));

        // NoDisplay in the .directory file of Tools takes away the name and path of the category,
        // but not the application in the folder.
        const Entry nameless = categories.at(2);
        QCOMPARE(nameless.path(), QString());
        QCOMPARE(names(nameless.children()), QStringList{"Hammer"});
        QCOMPARE(nameless.children().at(0).categoryName(), QString());

        // The application lying in the root gets a category as well, named by the root's own
        // .directory file.
        const Entry root = categories.at(3);
        QCOMPARE(root.id(), "menu");
        QCOMPARE(names(root.children()), QStringList{"Root App"});
        QCOMPARE(root.children().at(0).categoryName(), "Applications");
    }

    void flatMode()
    {
        const QList<Entry> applications = collect(false);
        QStringList rows;
        for (const Entry &application : applications) {
            QVERIFY(!application.hasChildren());
            // Hammer has no category name and therefore reads "/Hammer".
            rows << application.categoryName() + "/" + application.name();
        }
        // Root App, three from Games, two from Office and Hammer make 7. The size is compared
        // first because the set below would hide duplicates; the set leaves the order open.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(QSet<QString>(rows.cbegin(), rows.cend()),
            (QSet<QString>{"Applications/Root App", "Games/Chess", "Games/arcade", "Games/Secret", "Office/Writer",
                "Office/Calc", "/Hammer"}));
    }

    void missingMenuDirectory()
    {
        // Removes what init() has just built; the next test gets a new folder.
        QDir(m_menuDir).removeRecursively();
        QCOMPARE(collect(true), QList<Entry>());
        QCOMPARE(collect(false), QList<Entry>());
    }

    // Removes the folder while a scan of it runs in another thread. How much the scan still finds
    // depends on timing, so each round only checks that it ends and returns no more than a full
    // scan could.
    void directoryVanishingDuringScans()
    {
        // The flat count, 7, also bounds the rounds in tree mode, where a full scan gives 4
        // categories.
        const int complete = collect(false).size();
        for (int round = 0; round < 20; ++round) {
            // The framework calls init() once per test, but each round needs a complete folder to
            // remove.
            init();
            QFuture<QVariantHash> scan = QtConcurrent::run(
                &ApplicationsModel::collectApplications, QVariantHash{{"treeMode", round % 2 == 0}});
            QDir(m_menuDir).removeRecursively();
            // Besides making the result available, this keeps the next round from rebuilding the
            // folder under a running scan.
            scan.waitForFinished();
            QVERIFY(scan.result().value("entries").value<QList<Entry>>().size() <= complete);
        }
    }

    void viewModes_data()
    {
        QTest::addColumn<bool>("treeMode");
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<bool>("sortCats");
        QTest::addColumn<QStringList>("rows");

        // Names compare whatever their case.
        QTest::newRow("tree by priority") << true << "" << false << QStringList{"Office", "Games", "", "Applications"};
        // The nameless category leads, since an empty name sorts before the others.
        QTest::newRow("tree by category")
            << true << "display" << true << QStringList{"", "Applications", "Games", "Office"};
        // Sorted by category and by name within it: Hammer has none, Root App is in Applications,
        // the next three are in Games and the last two in Office.
        QTest::newRow("cats") << false << "category" << false
                              << QStringList{"Hammer", "Root App", "arcade", "Chess", "Secret", "Calc", "Writer"};
        QTest::newRow("names") << false << "display" << false
                               << QStringList{"arcade", "Calc", "Chess", "Hammer", "Root App", "Secret", "Writer"};
        // A key other than "category" gives the same rows as "display" in flat mode.
        QTest::newRow("flat, other key") << false << "path" << false
                                         << QStringList{
                                                "arcade", "Calc", "Chess", "Hammer", "Root App", "Secret", "Writer"};
    }

    void viewModes()
    {
        QFETCH(bool, treeMode);
        QFETCH(QString, sortBy);
        QFETCH(bool, sortCats);
        QFETCH(QStringList, rows);

        ApplicationsModelProxy proxy;
        // Stays attached for the whole test and checks that the proxy's signals and indexes remain
        // consistent while it loads and sorts.
        QAbstractItemModelTester tester(&proxy);
        setUp(proxy, treeMode, sortBy, sortCats, false, true);
        QCOMPARE(displayColumn(proxy), rows);
        // The proxy's operations take proxy rows.
        for (int row = 0; row < proxy.rowCount(); ++row) {
            const QModelIndex index = proxy.index(row, 0);
            QCOMPARE(proxy.entry(index).name(), rows.at(row));
            QCOMPARE(proxy.getEntries(row), index.data(EntryModel::ChildrenRole).value<QList<Entry>>());
        }
        // An invalid index gives an empty entry, and a row just past the end an empty list.
        QCOMPARE(proxy.entry(QModelIndex()), Entry());
        QCOMPARE(proxy.getEntries(rows.size()), QList<Entry>());
    }

    // Each row names a property and a value that has to change it, because one notification is
    // expected. treeMode gets false, as a new proxy starts in tree mode.
    void proxyForwardsProperties_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("autopopulate") << QByteArray("autopopulate") << QVariant(true);
        QTest::newRow("treeMode") << QByteArray("treeMode") << QVariant(false);
        QTest::newRow("sortBy") << QByteArray("sortBy") << QVariant("display");
        QTest::newRow("sortAppsAlphabetically") << QByteArray("sortAppsAlphabetically") << QVariant(true);
        QTest::newRow("sortCatsAlphabetically") << QByteArray("sortCatsAlphabetically") << QVariant(true);
        QTest::newRow("updateInOtherThread") << QByteArray("updateInOtherThread") << QVariant(true);
    }

    void proxyForwardsProperties()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);

        ApplicationsModelProxy proxy;
        QObject *model = proxy.sourceModel();
        // Going through the meta-object by name lets one test body serve all the rows.
        const QMetaProperty property
            = proxy.metaObject()->property(proxy.metaObject()->indexOfProperty(name.constData()));
        QCOMPARE(property.notifySignal().name(), name + "Changed");
        // The SIGNAL() macro marks a signature with a leading "2". A signature put together at run
        // time needs the same mark for the spy to accept it.
        QSignalSpy notified(&proxy, QByteArray("2" + property.notifySignal().methodSignature()).constData());

        QVERIFY(property.write(&proxy, value));
        QCOMPARE(model->property(name.constData()), value);
        QCOMPARE(property.read(&proxy), value);
        QCOMPARE(notified.count(), 1);

        // Changes made on the model reach the proxy's bindings too.
        const QVariant back = value.type() == QVariant::Bool ? QVariant(!value.toBool()) : QVariant("category");
        // The second value differs from the first, such as false after true or "category" after
        // "display", so a second notification is due.
        QVERIFY(model->setProperty(name.constData(), back));
        QCOMPARE(property.read(&proxy), back);
        QCOMPARE(notified.count(), 2);
    }

    void proxyForwardsWorkingState()
    {
        ApplicationsModelProxy proxy;
        QSignalSpy working(&proxy, &EntryModelProxy::updateThreadWorkingChanged);
        proxy.setUpdateInOtherThread(true);
        proxy.setAutopopulate(true);
        // One signal for the start of the work and one for its end; after the second the flag is
        // down again and the rows are there.
        QTRY_COMPARE(working.count(), 2);
        QVERIFY(!proxy.updateThreadWorking());
        QCOMPARE(proxy.rowCount(), 4);
    }

    // The second column: a category's children handed to a new proxy.
    void categoryColumn_data()
    {
        QTest::addColumn<bool>("sortApps");
        QTest::addColumn<QStringList>("rows");
        // Chess and arcade are listed in the folder's sort order; Secret is not listed and follows
        // them.
        QTest::newRow("by priority") << false << QStringList{"Chess", "arcade", "Secret"};
        QTest::newRow("by name, whatever the case") << true << QStringList{"arcade", "Chess", "Secret"};
    }

    void categoryColumn()
    {
        QFETCH(bool, sortApps);
        QFETCH(QStringList, rows);

        ApplicationsModelProxy categories;
        categories.setAutopopulate(true);
        QTRY_COMPARE(categories.rowCount(), 4);
        const QModelIndex games = categories.index(1, 0);
        QCOMPARE(games.data().toString(), "Games");
        QVERIFY(games.data(EntryModel::IsCategoryRole).toBool());

        // Not autopopulated: this proxy shows just the entries it is given.
        ApplicationsModelProxy column;
        QAbstractItemModelTester tester(&column);
        column.setSortAppsAlphabetically(sortApps);
        column.setEntries(categories.getEntries(1));
        // Compared without waiting, since setEntries() takes effect at once.
        QCOMPARE(displayColumn(column), rows);
        QCOMPARE(categories.entry(games).children(), categories.getEntries(1));
        // A view without a current row asks with -1 and gets an empty list.
        QCOMPARE(categories.getEntries(-1), QList<Entry>());
    }

    void lessThan_data()
    {
        QTest::addColumn<bool>("treeMode");
        QTest::addColumn<bool>("autopopulate");
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<bool>("sortCats");
        QTest::addColumn<bool>("sortApps");
        QTest::addColumn<QStringList>("rows");

        // Rows: B (cat Y, priority 1), a (cat X, 2), A (cat Y, 2), C (cat X, 1). Names sort
        // whatever their case; "A" and "a" by their character codes.
        QTest::newRow("flat, category") << false << false << "category" << false << false
                                        << QStringList{"a", "C", "A", "B"};
        QTest::newRow("flat, display") << false << false << "display" << false << false
                                       << QStringList{"A", "a", "B", "C"};
        // sortCats is set, yet the rows are not grouped by category: in flat mode it has no say.
        QTest::newRow("flat, other") << false << false << "" << true << true << QStringList{"A", "a", "B", "C"};
        // B and C have priority 1, A and a have 2. Within a priority the name decides, and "A"
        // precedes "a" because its code is 65 against 97. The sortBy value plays no part in tree
        // mode.
        QTest::newRow("categories by priority, then name")
            << true << true << "category" << false << false << QStringList{"B", "C", "A", "a"};
        // Category X holds a and C, category Y holds A and B; names decide within each, whatever
        // the priorities.
        QTest::newRow("categories by category")
            << true << true << "" << true << false << QStringList{"a", "C", "A", "B"};
        // Tree mode without autopopulate stands for the second column, whose rows are
        // applications. sortCats is ignored there, and as sortApps is off, priority comes first.
        QTest::newRow("applications by priority, then name")
            << true << false << "display" << true << false << QStringList{"B", "C", "A", "a"};
        QTest::newRow("applications by name")
            << true << false << "" << false << true << QStringList{"A", "a", "B", "C"};
    }

    void lessThan()
    {
        QFETCH(bool, treeMode);
        QFETCH(bool, autopopulate);
        QFETCH(QString, sortBy);
        QFETCH(bool, sortCats);
        QFETCH(bool, sortApps);
        QFETCH(QStringList, rows);

        // With no folder the autopopulated rows load nothing, so only the four entries below are
        // sorted. setUp() waits for that load, which could otherwise replace them.
        QDir(m_menuDir).removeRecursively();
        ApplicationsModelProxy proxy;
        QAbstractItemModelTester tester(&proxy);
        setUp(proxy, treeMode, sortBy, sortCats, sortApps, autopopulate);
        proxy.setEntries({entry("B", "Y", 1), entry("a", "X", 2), entry("A", "Y", 2), entry("C", "X", 1)});
        QCOMPARE(displayColumn(proxy), rows);
    }

    void sortByResortsWithoutReload()
    {
        ApplicationsModelProxy proxy;
        QAbstractItemModelTester tester(&proxy);
        QSignalSpy loaded(&proxy, &EntryModelProxy::entriesChanged);
        proxy.setTreeMode(false);
        proxy.setSortBy("category");
        proxy.setAutopopulate(true);
        QTRY_COMPARE(loaded.count(), 1);

        QSignalSpy sortBy(&proxy, &EntryModelProxy::sortByChanged);
        proxy.setSortBy("display");
        QCOMPARE(sortBy.count(), 1);
        // Compared without waiting, as the sorting is done within the setter. By category the
        // first row was Hammer, which has none.
        QCOMPARE(displayColumn(proxy).first(), "arcade");
        // "tree" to "names": one reload for treeMode, a re-sort for sortBy.
        proxy.setTreeMode(true);
        // The two modes hold different entries, so a switch needs a new scan.
        QTRY_COMPARE(loaded.count(), 2);
        QCOMPARE(proxy.rowCount(), 4);
        proxy.setTreeMode(false);
        QTRY_COMPARE(loaded.count(), 3);
        // The sort key set earlier still holds after the reloads: Writer is last by name.
        QCOMPARE(displayColumn(proxy).last(), "Writer");
    }

    void followsTheMenuDirectory()
    {
        ApplicationsModelProxy proxy;
        QSignalSpy loaded(&proxy, &EntryModelProxy::entriesChanged);
        proxy.setAutopopulate(true);
        QTRY_COMPARE(loaded.count(), 1);
        // No property is set after the first load, so the second can only come from this change on
        // disk.
        write("Office/viewer.desktop", application("Viewer"));
        QTRY_COMPARE(loaded.count(), 2);
        // Office is row 0 and now holds Viewer beside Calc and Writer.
        QCOMPARE(proxy.getEntries(0).size(), 3);
    }

    void menuUpdates()
    {
        ApplicationsModelProxy proxy;
        QAbstractItemModelTester tester(&proxy);
        QSignalSpy loaded(&proxy, &EntryModelProxy::entriesChanged);
        proxy.setAutopopulate(true);
        QTRY_COMPARE(loaded.count(), 1);

        // While the menu rewrites the directory, changes in it are not looked at.
        Menu *menu = Menu::instance();
        // Runs when the update starts. The file written here must not cause a load of its own, so
        // the count below goes from 1 to 2 and not further.
        connect(menu, &Menu::updateStarted, this, [this] { write("Games/during.desktop", application("During")); });
        QSignalSpy finished(menu, &Menu::updateFinished);
        menu->update();
        QVERIFY(finished.wait(20000));
        // The menu object is shared, so a connection left in place would write the file again on a
        // later update.
        disconnect(menu, &Menu::updateStarted, this, nullptr);
        QTRY_COMPARE(loaded.count(), 2);

        // The rewritten directory is watched in turn.
        write("later.desktop", application("Later"));
        QTRY_COMPARE(loaded.count(), 3);
        // The row of the category is not assumed after the update, so each one is searched.
        bool found = false;
        for (const Entry &category : proxy.entries()) {
            found = found || names(category.children()).contains("Later");
        }
        QVERIFY(found);
    }
};

QTEST_MAIN(ApplicationsModelTest)
#include "applicationsmodeltest.moc"
