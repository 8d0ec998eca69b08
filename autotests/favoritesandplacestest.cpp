// SPDX-License-Identifier: GPL-3.0-or-later
// The "Favorites" and "Computer" tabs' models on real folders of a temporary
// home, with their defaults, orders, overrides, removal and reloads.

#include "desktopentryloader.h"
#include "favoritesmodelproxy.h"
#include "kivodesktopentry.h"
#include "modelrows.h"
#include "placesmodelproxy.h"
#include "recordingstandins.h"
#include "testfiles.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Ends in an open Name key: a test appends the name, a newline and then any further keys, as in
// Application + "Tool\nNoDisplay=true\n". Without that newline the next key would become part of
// the name.
const QByteArray Application = "[Desktop Entry]\nType=Application\nExec=kivo-test-tool\nName=";

// A proxy as a tab holds it, with both models under test.
template <typename Proxy> struct Tab
{
    // Pass false to fill the rows by hand through setEntries(), as orderWithoutBirthTimes() does;
    // there is then no reload to wait for with loaded().
    explicit Tab(bool autopopulate = true)
    {
        proxy.setTreeMode(false);
        proxy.setAutopopulate(autopopulate);
    }

    // Waits for the reload that the tab's set-up started.
    bool loaded()
    {
        // The spy hears only what is emitted from here on, so call this right after construction,
        // before the event loop runs. If the signal has already passed, wait() runs into its
        // timeout and returns false.
        QSignalSpy spy(&proxy, &EntryModelProxy::entriesChanged);
        return spy.wait();
    }

    // Reads the rows through the proxy, in the order a tab shows them. Folders are stripped, so a
    // file in a subfolder appears under its bare name, and two files of the same name can't be
    // told apart.
    QStringList fileNames() const
    {
        QStringList names;
        for (int row = 0; row < proxy.rowCount(); ++row) {
            names << QFileInfo(proxy.index(row, 0).data(EntryModel::PathRole).toString()).fileName();
        }
        return names;
    }

    // Gives -1 for a file that is not listed, which the tests use to check that a row has gone.
    int row(const QString &fileName) const { return fileNames().indexOf(fileName); }

    // Has to stay declared before the two testers: members are built in this order and destroyed
    // in reverse, and both testers hold on to the proxy or its source model. The testers already
    // exist when the constructor's body runs, so they also watch the changes made there.
    Proxy proxy;
    QAbstractItemModelTester proxyTester{&proxy};
    QAbstractItemModelTester modelTester{proxy.sourceModel()};
};

using FavoritesTab = Tab<FavoritesModelProxy>;
using PlacesTab = Tab<PlacesModelProxy>;

// Sets nothing but the path, and the file need not exist, which is how orderWithoutBirthTimes()
// gets entries that have no birth time.
Entry entryAt(const QString &path)
{
    Entry entry;
    entry.setPath(path);
    return entry;
}

} // namespace

class FavoritesAndPlacesTest : public QObject
{
    Q_OBJECT

private:
    // The tests append file names directly to these paths, so each of them has to end in a slash.
    QString favorites() const { return Utils::favoritesDir(); }
    QString places() const { return Utils::placesDir(); }
    QString work() const { return QDir::homePath() + "/work/"; }

    // Writes a favorite born later than the one written before. The file system's clock is
    // coarser than ours, so the file is written again until its birth time shows it.
    void writeNewer(const QString &path, const QByteArray &contents)
    {
        // Removing the file first makes the next write create a new one with a new birth time;
        // rewriting it in place would keep the old time, and the wait would run out after 5
        // seconds. A failure here leaves only this helper, and the calling test carries on.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile::remove(path);
                writeTestFile(path, contents);
                return QFileInfo(path).birthTime() > m_lastBirth;
            },
            5000));
        m_lastBirth = QFileInfo(path).birthTime();
    }

    RecordingStandIns m_standIns;
    QTemporaryDir m_dataDir;
    // File name of the application that plays the web browser; empty if no installed one is shown,
    // and defaultFavoritesOnce() is then skipped.
    QString m_browser;
    // Birth time of the last file written in order. A test sets it from its first file before it
    // calls writeNewer(), which then moves it forward.
    QDateTime m_lastBirth;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dataDir.isValid());
        // Overrides of the test's own, found before the system's.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dataDir.path()) + ':' + qgetenv("XDG_DATA_DIRS"));
        // Sorted by name, so the same set of installed applications gives the same browser on
        // every run.
        const QStringList installed = QDir("/usr/share/applications").entryList({"*.desktop"}, QDir::Files, QDir::Name);
        for (const QString &name : installed) {
            // An entry that is not shown would never appear as a favorite, so it can't serve as
            // the expected browser.
            if (Utils::isShownDesktopEntry(
                    KivoDesktopEntry(QString("/usr/share/applications/" + name).toStdString()))) {
                m_browser = name;
                break;
            }
        }
        m_standIns.add("xdg-settings", m_browser.toUtf8() + "\n");
    }

    void init()
    {
        // removeRecursively() also succeeds when the folder does not exist, so the first test
        // passes here too. All of this lies below QDir::homePath(), so the home has to be a
        // temporary one.
        QVERIFY(QDir(QDir::homePath() + "/.kivo").removeRecursively());
        QVERIFY(QDir(work()).removeRecursively());
        // The folder is created again at once because XDG_DATA_DIRS keeps naming this path for the
        // whole run.
        QVERIFY(QDir(m_dataDir.path()).removeRecursively() && QDir().mkpath(m_dataDir.path()));
        // Makes wasStarted() speak of the coming test alone.
        m_standIns.forget("xdg-settings");
    }

    void defaultFavoritesOnce()
    {
        if (m_browser.isEmpty()) {
            QSKIP("needs an installed application as the web browser");
        }
        QStringList expected{m_browser};
        for (const char *name : {"marel-systemsettings.desktop", "kivo-help.desktop", "org.kde.kcalc.desktop",
                 "org.kde.kate.desktop", "kivo-fm.desktop"}) {
            // Defaults that are not installed are not expected, so the test does not depend on
            // which of these applications the system has.
            if (QFile::exists("/usr/share/applications/" + QLatin1String(name))) {
                expected << QLatin1String(name);
            }
        }
        // Both lists are sorted because this test is about which favorites are created; their
        // order is checked elsewhere.
        expected.sort();
        {
            // The block ends this tab's life, so the tab created after it stands for a new start
            // on the same folder.
            FavoritesTab tab;
            QVERIFY(tab.loaded());
            QStringList shown = tab.fileNames();
            shown.sort();
            QCOMPARE(shown, expected);
            QVERIFY(m_standIns.wasStarted("xdg-settings"));

            tab.proxy.trigger(tab.row(m_browser), "remove", QVariant());
            QVERIFY(!QFile::exists(favorites() + m_browser));
            // Compared without waiting: the row has to go with the action itself and not only with
            // a later reload.
            QCOMPARE(tab.proxy.rowCount(), expected.size() - 1);
        }
        // The next start keeps the user's choice and does not ask for the browser again.
        m_standIns.forget("xdg-settings");
        FavoritesTab tab;
        QVERIFY(tab.loaded());
        QCOMPARE(tab.proxy.rowCount(), expected.size() - 1);
        QVERIFY(!tab.fileNames().contains(m_browser));
        QVERIFY(!QFile::exists(favorites() + m_browser));
        QVERIFY(!m_standIns.wasStarted("xdg-settings"));
    }

    void newestFirstAndFollowsTheFolder()
    {
        writeTestFile(favorites() + "firefox.desktop", Application + "Firefox\n");
        m_lastBirth = QFileInfo(favorites() + "firefox.desktop").birthTime();
        // birthTime() is invalid where the file system keeps none, and writeNewer() would then
        // have nothing to compare with.
        if (!m_lastBirth.isValid()) {
            QSKIP("the file system reports no birth times");
        }
        writeNewer(favorites() + "chromium.desktop", Application + "Chromium\n");
        writeNewer(favorites() + "b.desktop", Application + "B\n");
        FavoritesTab tab;
        QVERIFY(tab.loaded());
        QCOMPARE(tab.fileNames(), (QStringList{"b.desktop", "chromium.desktop", "firefox.desktop"}));

        // Another program adds and deletes favorites: the tab follows without a restart.
        writeNewer(favorites() + "a.desktop", Application + "A\n");
        QTRY_COMPARE(tab.fileNames(), (QStringList{"a.desktop", "b.desktop", "chromium.desktop", "firefox.desktop"}));
        QVERIFY(QFile::remove(favorites() + "chromium.desktop"));
        QTRY_COMPARE(tab.fileNames(), (QStringList{"a.desktop", "b.desktop", "firefox.desktop"}));
    }

    void orderWithoutBirthTimes_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        // By file name chromium.desktop would come before firefox.desktop, so the expected order
        // shows that between two defaults the position decides.
        QTest::newRow("defaults by their positions")
            << QStringList{"kivo-help.desktop", "org.kde.kate.desktop", "chromium.desktop", "firefox.desktop"}
            << QStringList{"firefox.desktop", "chromium.desktop", "org.kde.kate.desktop", "kivo-help.desktop"};
        // The comparison ignores case at first, since plain character order would put "B" before
        // "a". Only the tie between "B" and "b" is decided by case, capital first.
        QTest::newRow("others by file name")
            << QStringList{"b.desktop", "B.desktop", "a.desktop"} << QStringList{"a.desktop", "B.desktop", "b.desktop"};
        // With just one default among them its position has no say: alpha, firefox, zeta is plain
        // order by file name.
        QTest::newRow("a default and another by file name") << QStringList{"zeta.desktop", "firefox.desktop",
            "alpha.desktop"} << QStringList{"alpha.desktop", "firefox.desktop", "zeta.desktop"};
    }

    void orderWithoutBirthTimes()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        // Files that do not exist have no birth time.
        QList<Entry> entries;
        for (const QString &file : qAsConst(files)) {
            entries << entryAt(work() + file);
        }
        FavoritesTab tab(false);
        tab.proxy.setEntries(entries);
        QCOMPARE(tab.fileNames(), expected);
    }

    void whatIsListed_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("listed");

        QTest::newRow("in a subfolder") << "sub/deeper/tool.desktop" << Application + "Tool\n" << true;
        QTest::newRow("hidden file") << ".tool.desktop" << Application + "Tool\n" << false;
        QTest::newRow("other suffix") << "tool.txt" << Application + "Tool\n" << false;
        // The byte e9 opens a sequence of three bytes in UTF-8, but a newline follows it, so the
        // file can't be decoded.
        QTest::newRow("not UTF-8") << "tool.desktop" << Application + "T\xe9\n" << false;
        QTest::newRow("no Desktop Entry group")
            << "tool.desktop" << QByteArray("[Other]\nType=Application\nExec=t\nName=T\n") << false;
        QTest::newRow("no Name") << "tool.desktop" << QByteArray("[Desktop Entry]\nType=Application\nExec=t\n")
                                 << false;
        QTest::newRow("not displayed") << "tool.desktop" << Application + "Tool\nNoDisplay=true\n" << false;
        QTest::newRow("not for Kivo") << "tool.desktop" << Application + "Tool\nOnlyShowIn=Other;\n" << false;
        // Listing does not depend on the program in Exec being installed.
        QTest::newRow("program of a missing target") << "tool.desktop"
                                                     << QByteArray("[Desktop Entry]\nType=Application\n"
                                                                   "Exec=kivo-uninstalled-tool\nName=Tool\n")
                                                     << true;
    }

    void whatIsListed()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        QFETCH(bool, listed);
        // This file shows that a rejected neighbour does not stop the reload. It also means the
        // favorites folder already exists, and the expected list accordingly holds no defaults.
        writeTestFile(favorites() + "good.desktop", Application + "Good\n");
        writeTestFile(favorites() + fileName, contents);
        FavoritesTab tab;
        QVERIFY(tab.loaded());
        QStringList expected{"good.desktop"};
        if (listed) {
            // For "sub/deeper/tool.desktop" this adds "tool.desktop", the form that fileNames()
            // returns.
            expected << QFileInfo(fileName).fileName();
        }
        QStringList shown = tab.fileNames();
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
    }

    void unreadableEntriesAreSkipped()
    {
        writeTestFile(favorites() + "good.desktop", Application + "Good\n");
        // The link's target is never created. The favorites folder has to exist by now, which the
        // file written before sees to.
        QVERIFY(QFile::link(work() + "gone.desktop", favorites() + "dangling.desktop"));
        QVERIFY(QDir().mkpath(favorites() + "folder.desktop"));
        FavoritesTab tab;
        QVERIFY(tab.loaded());
        QCOMPARE(tab.fileNames(), QStringList{"good.desktop"});
    }

    void linksShowTheirTargetsIcon()
    {
        QVERIFY(QDir().mkpath(work() + "folder"));
        writeTestFile(work() + "notes.txt", "text");
        QDir().mkpath(favorites());
        Utils::createLinkShortcut(work() + "folder", favorites());
        Utils::createLinkShortcut(work() + "notes.txt", favorites());
        // The target /srv is a folder, but an icon that the file names itself goes before the one
        // derived from the target.
        writeTestFile(favorites() + "icon.desktop", "[Desktop Entry]\nType=Link\nURL=/srv\nName=Own\nIcon=own-icon\n");
        FavoritesTab tab;
        QVERIFY(tab.loaded());
        const auto icon
            = [&tab](const QString &fileName) { return tab.proxy.entry(tab.proxy.index(tab.row(fileName), 0)).icon(); };
        QCOMPARE(icon("folder.desktop"), QStringLiteral("inode-directory"));
        // The shortcut's name is the target's full name plus ".desktop", so notes.txt keeps its
        // own suffix in the middle.
        QCOMPARE(icon("notes.txt.desktop"), QStringLiteral("text-plain"));
        QCOMPARE(icon("icon.desktop"), QStringLiteral("own-icon"));
    }

    void removalDeletesOnlyTheFavorite()
    {
        writeTestFile(work() + "target.txt", "kept");
        writeTestFile(work() + "gone.txt", "gone");
        QDir().mkpath(favorites());
        Utils::createLinkShortcut(work() + "target.txt", favorites());
        Utils::createLinkShortcut(work() + "gone.txt", favorites());
        // Deleted only after its shortcut was made, which leaves a favorite that points to
        // nothing.
        QVERIFY(QFile::remove(work() + "gone.txt"));
        writeTestFile(work() + "tool.desktop", Application + "Tool\n");
        // The original stays in the work folder and shares its file name with the favorite, so the
        // check after the loop can tell whether removal touched the wrong one.
        Utils::addToFavorites(work() + "tool.desktop");
        writeTestFile(favorites() + "sub/other.desktop", Application + "Other\n");

        FavoritesTab tab;
        QVERIFY(tab.loaded());
        // A favorite whose target is gone still shows, and goes when asked.
        for (const QString &favorite : QStringList{"gone.txt.desktop", "target.txt.desktop", "tool.desktop"}) {
            QVERIFY(tab.row(favorite) >= 0);
            tab.proxy.trigger(tab.row(favorite), "remove", QVariant());
            QVERIFY(!QFile::exists(favorites() + favorite));
            // The row has to be gone at once, before the change in the folder causes a reload.
            QCOMPARE(tab.row(favorite), -1);
        }
        QCOMPARE(readTestFile(work() + "target.txt"), QByteArray("kept"));
        QVERIFY(QFile::exists(work() + "tool.desktop"));
        QVERIFY(QFile::exists(favorites() + "sub/other.desktop"));
        // The folder's change reloads the list, which agrees.
        QTRY_COMPARE(tab.fileNames(), QStringList{"other.desktop"});
    }

    void favoritesActionList()
    {
        writeTestFile(favorites() + "tool.desktop", Application + "Tool\n");
        FavoritesTab tab;
        QVERIFY(tab.loaded());
        const QVariantList actions = tab.proxy.index(0, 0).data(EntryModel::MenuRole).toList();
        // The submenu's ids follow their parent "addTo" as one string in brackets. A favorite can
        // be removed but offers no "addToFavorites"; in placesActions() it is the other way round.
        QCOMPARE(actionIds(actions),
            (QStringList{"remove", "addTo", "[addToDesktop addToTaskbar addToAutostart]", "separator", "properties"}));
        QCOMPARE(actions.first().toMap().value("text"), QVariant("Remove from Favorites"));
        QCOMPARE(actions.first().toMap().value("icon"), QVariant("bookmark-remove-symbolic"));
        QVERIFY(!tab.proxy.sourceModel()->data(QModelIndex(), EntryModel::MenuRole).isValid());
    }

    void overriddenNameAndIcon()
    {
        writeTestFile(favorites() + "tool.desktop", Application + "Tool\nIcon=tool\n");
        writeTestFile(favorites() + "other.desktop", Application + "Other\nIcon=other\n");
        // The override is matched by file name and holds only the keys it replaces, so
        // other.desktop, which has none, keeps its own name and icon.
        writeTestFile(m_dataDir.filePath("kivo/desktop-entries-override/tool.desktop"),
            "[Desktop Entry]\nName=Overridden\nIcon=overridden\n");
        FavoritesTab tab;
        QVERIFY(tab.loaded());
        const Entry tool = tab.proxy.entry(tab.proxy.index(tab.row("tool.desktop"), 0));
        QCOMPARE(tool.name(), QStringLiteral("Overridden"));
        QCOMPARE(tool.icon(), QStringLiteral("overridden"));
        const Entry other = tab.proxy.entry(tab.proxy.index(tab.row("other.desktop"), 0));
        QCOMPARE(other.name(), QStringLiteral("Other"));
        QCOMPARE(other.icon(), QStringLiteral("other"));
    }

    void defaultPlacesOnceInTheirOrder()
    {
        const QStringList fixed{"Home.desktop", "Desktop.desktop", "Documents.desktop", "Images.desktop",
            "Music.desktop", "Video.desktop", "Downloads.desktop", "Trash.desktop", "Storage devices.desktop",
            "Network.desktop"};
        {
            PlacesTab tab;
            QVERIFY(tab.loaded());
            // Compared unsorted, since the order of the default places is part of what is tested.
            QCOMPARE(tab.fileNames(), fixed);
            QCOMPARE(tab.proxy.index(0, 0).data(Qt::DisplayRole), QVariant("Home"));
            // The folder was created by the first reload, and is watched from then on.
            QVERIFY(QFile::remove(places() + "Music.desktop"));
            QTRY_COMPARE(tab.proxy.rowCount(), 9);
            QCOMPARE(tab.row("Music.desktop"), -1);
        }
        PlacesTab tab;
        QVERIFY(tab.loaded());
        QStringList remaining = fixed;
        remaining.removeOne("Music.desktop");
        QCOMPARE(tab.fileNames(), remaining);
        QVERIFY(!QFile::exists(places() + "Music.desktop"));
    }

    void otherPlacesFollowByName()
    {
        Utils::createDefaultPlaces();
        // File names and Name keys are chosen to disagree: by file a-zed comes first, by name
        // "Alpha" does, so the expected order shows that the name counts.
        writeTestFile(places() + "a-zed.desktop", "[Desktop Entry]\nType=Link\nURL=/srv\nName=Zed\n");
        writeTestFile(places() + "z-alpha.desktop", "[Desktop Entry]\nType=Link\nURL=/srv\nName=Alpha\n");
        // Without a URL this link is not listed, so it is absent from the expected rows.
        writeTestFile(places() + "broken.desktop", "[Desktop Entry]\nType=Link\nName=No URL\n");
        PlacesTab tab;
        QVERIFY(tab.loaded());
        // The ten default places fill rows 0 to 9, so mid(9) gives the last of them and everything
        // that follows.
        QCOMPARE(tab.fileNames().mid(9), (QStringList{"Network.desktop", "z-alpha.desktop", "a-zed.desktop"}));

        // Under another name, the trash leaves the fixed order.
        QVERIFY(QFile::rename(places() + "Trash.desktop", places() + "Bin.desktop"));
        // With the trash gone from the fixed order, nine places remain in rows 0 to 8. "Storage
        // devices" moves up to row 7, and Bin.desktop sorts among the others by name.
        QTRY_COMPARE(tab.fileNames().mid(7),
            (QStringList{
                "Storage devices.desktop", "Network.desktop", "z-alpha.desktop", "Bin.desktop", "a-zed.desktop"}));
    }

    void placesActions()
    {
        Utils::createDefaultPlaces();
        PlacesTab tab;
        QVERIFY(tab.loaded());
        const QVariantList actions = tab.proxy.index(0, 0).data(EntryModel::MenuRole).toList();
        QCOMPARE(actionIds(actions),
            (QStringList{
                "addTo", "[addToFavorites addToDesktop addToTaskbar addToAutostart]", "separator", "properties"}));

        tab.proxy.trigger(tab.row("Downloads.desktop"), "addToFavorites", QVariant());
        QCOMPARE(readTestFile(favorites() + "Downloads.desktop"), readTestFile(places() + "Downloads.desktop"));
        // Adding copies the place into the favorites, so all ten places are still here.
        QCOMPARE(tab.proxy.rowCount(), 10);
    }
};

QTEST_MAIN(FavoritesAndPlacesTest)
#include "favoritesandplacestest.moc"
