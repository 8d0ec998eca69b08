// SPDX-License-Identifier: GPL-3.0-or-later
// The Recent tab's model over a real activity manager: resources reported by
// the menu's own launch operations come back as rows of the right kind, and
// the rows' actions start the desktop's programs (recording stand-ins) or
// change the activity manager's records.
//
// The activity manager drops files under /tmp and in hidden folders, so the
// test runs with a home elsewhere (TMPDIR) and keeps its files in plain ones.

#include "recentusagemodel.h"
#include "kivodirs.h"
#include "modelrows.h"
#include "recordingstandins.h"
#include "stderrcapture.h"
#include "testfiles.h"
#include "utils.h"

#include <KActivities/Stats/ResultSet>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QRegularExpression>
#include <QTest>

namespace {

// Reports reach the model after about 3 s.
constexpr int ReportTimeout = 20000;

// The resource under which a settings module is recorded, its parts separated by slashes: the
// prefix, the module's id passed to the settings program, the title shown as the row's name, and
// the icon name.
const QString Kcm = QStringLiteral("kcm/kcm_kivo_test/Test module/preferences-system");

// A submenu takes two entries in these lists: its own id, then one string with the ids of its
// children in brackets.
const QStringList AddTo{
    QStringLiteral("addTo"), QStringLiteral("[addToFavorites addToDesktop addToTaskbar addToAutostart]")};
// The lists build on each other, so their definitions must stay in this order. They are compared
// as a whole, which makes the order of the ids part of the check: four entries here, six for an
// application, eight for a document.
const QStringList CommonActions = QStringList{QStringLiteral("remove"), QStringLiteral("cleanall")} + AddTo;
const QStringList ApplicationActions
    = CommonActions + QStringList{QStringLiteral("separator"), QStringLiteral("properties")};
const QStringList DocumentActions
    = ApplicationActions + QStringList{QStringLiteral("openWith"), QStringLiteral("openInFM")};

QString home(const QString &path)
{
    return QDir::homePath() + QLatin1Char('/') + path;
}

} // namespace

// The test functions share one model and one set of stored records, and Qt Test runs them in the
// order of declaration. reportedResourcesShowNewestFirst() creates the four rows that the actions
// and the removal work on, atMostThirtyRows() overfills the list, and cleanAllEmptiesTheList()
// clears what has gathered. A function moved or run by itself may therefore lack its rows.
class RecentUsageModelTest : public QObject
{
    Q_OBJECT

private:
    QString application() const { return home(QStringLiteral("apps/kivo-test-writer.desktop")); }
    // Without an Exec line this entry counts as a document: its row shows the file's name and has
    // the document actions.
    QString noExec() const { return home(QStringLiteral("apps/kivo-test-noexec.desktop")); }
    // The space and the # are deliberate test input: read as a URL without escaping, the path
    // would end at the # and the rest would become a fragment.
    QString document() const { return home(QStringLiteral("Documents/notes #1.txt")); }

    // Returns the first row with this resource, or -1 where the model has none.
    int rowOf(const QString &resource) const
    {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->data(m_model->index(row, 0), AbstractModel::UrlRole).toString() == resource) {
                return row;
            }
        }
        return -1;
    }

    // The resources from the top row down, so that one comparison covers content, order and
    // duplicates.
    QStringList resources() const
    {
        QStringList result;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            result << m_model->data(m_model->index(row, 0), AbstractModel::UrlRole).toString();
        }
        return result;
    }

    // The row is looked up at every call, since rows move when new reports arrive.
    QVariant valueOf(const QString &resource, int role) const
    {
        return m_model->data(m_model->index(rowOf(resource), 0), role);
    }

    // Reports one resource and waits until the model shows it on top.
    template <typename Report> void report(const QString &resource, Report report)
    {
        report();
        // value(0) gives an empty string for an empty list, so polling can begin before the first
        // row exists. Waiting here also fixes the order of successive reports: the next one is
        // sent after this one is on top.
        QTRY_COMPARE_WITH_TIMEOUT(resources().value(0), resource, ReportTimeout);
    }

    // What the activity manager has stored, beyond the model's limit.
    static int storedCount()
    {
        using namespace KActivities::Stats;
        using namespace KActivities::Stats::Terms;
        // Every call runs a new query, so a polling caller sees fresh numbers. The limit caps the
        // count at 100: a test that expects more records than that would wait in vain.
        const ResultSet stored(
            Query(UsedResources) | Agent::any() | Type::any() | Activity::current() | Url::file() | Limit(100));
        int count = 0;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            ++count;
        }
        return count;
    }

    const QStringList m_programs{
        QStringLiteral("kivo-open"), QStringLiteral("kivo-props"), QStringLiteral("marel-systemsettings")};
    RecordingStandIns m_standIns;
    RecentUsageModel *m_model = nullptr;
    // Checks the model's signals and indexes at each change during the whole run, so a faulty
    // insert or removal fails whichever test is running at that moment.
    QAbstractItemModelTester *m_tester = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Fails at once with the reason, where otherwise each report would wait out its 20
        // seconds.
        QVERIFY2(!QDir::homePath().startsWith(QLatin1String("/tmp/")), "the activity manager ignores /tmp");
        for (const QString &program : m_programs + QStringList{QStringLiteral("xdg-settings")}) {
            m_standIns.add(program);
        }
        // The folders a user has.
        for (const int dir : {KivoDirDesktop, KivoDirTaskbar}) {
            QVERIFY(QDir().mkpath(Utils::kivoDir(dir)));
        }
        // The name here differs from the one in the override below, so the row's name tells which
        // of the two files it came from. The icon is given only here and must survive the
        // override.
        writeTestFile(application(),
            "[Desktop Entry]\nType=Application\nName=Writer\nIcon=accessories-text-editor\nExec=kivo-test-writer\n");
        writeTestFile(qEnvironmentVariable("XDG_DATA_HOME")
                + QStringLiteral("/kivo/desktop-entries-override/kivo-test-writer.desktop"),
            "[Desktop Entry]\nName=Kivo Writer\n");
        writeTestFile(noExec(), "[Desktop Entry]\nType=Application\nName=No program\n");
        writeTestFile(document(), "notes\n");

        // The icons of a desktop; the platform of the test has none.
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
        // The test of the document row compares the name of a themed icon, which needs a theme
        // that has it.
        QIcon::setThemeName(QStringLiteral("breeze"));

        m_model = new RecentUsageModel(this);
        m_tester = new QAbstractItemModelTester(m_model, this);
        QCOMPARE(m_model->rowCount(), 0);
    }

    // Runs before each test function and before each data row of actions(). Without it, the
    // kivo-open start recorded for "application run" would also satisfy the wait in "document
    // run".
    void init()
    {
        for (const QString &program : m_programs) {
            m_standIns.forget(program);
        }
    }

    void reportedResourcesShowNewestFirst()
    {
        // Lower bound for the launch times checked at the end, so it is taken before the first
        // report.
        const qint64 start = QDateTime::currentSecsSinceEpoch();
        report(document(), [this] { Utils::openPath(document()); });
        report(noExec(), [this] { Utils::openPath(noExec()); });
        // The three arguments come back joined as the resource in Kcm.
        report(Kcm, [] {
            Utils::runKcm(
                QStringLiteral("kcm_kivo_test"), QStringLiteral("Test module"), QStringLiteral("preferences-system"));
        });
        report(application(), [this] { Utils::openPath(application()); });
        // Under load the model may briefly hold a row more while the activity manager's updates arrive.
        QTRY_COMPARE_WITH_TIMEOUT(resources(), (QStringList{application(), Kcm, noExec(), document()}), ReportTimeout);

        // Application: the desktop entry's name after the override, its icon name.
        QCOMPARE(valueOf(application(), Qt::DisplayRole), QVariant(QStringLiteral("Kivo Writer")));
        // A string here, while a document's decoration further down is a QIcon.
        QCOMPARE(valueOf(application(), Qt::DecorationRole), QVariant(QStringLiteral("accessories-text-editor")));
        QCOMPARE(actionIds(valueOf(application(), AbstractModel::MenuRole).toList()), ApplicationActions);
        // Settings module: the sections of the resource.
        QCOMPARE(valueOf(Kcm, Qt::DisplayRole), QVariant(QStringLiteral("Test module")));
        QCOMPARE(valueOf(Kcm, Qt::DecorationRole), QVariant(QStringLiteral("preferences-system")));
        // A module is not a file, so its menu has neither the separator nor the properties entry.
        QCOMPARE(actionIds(valueOf(Kcm, AbstractModel::MenuRole).toList()), CommonActions);
        // A module shows disabled only where nothing can open it.
        QCOMPARE(valueOf(Kcm, AbstractModel::DisabledRole), QVariant(false));
        {
            // The block limits the life of this second object, because the later "settings module
            // run" row needs the program to be found again.
            RecordingStandIns nothing;
            nothing.hide(QStringLiteral("marel-systemsettings"));
            // The same row gave false just above, with no event processed in between: the model
            // has to look for the program when the role is read, not when the row is created.
            QCOMPARE(valueOf(Kcm, AbstractModel::DisabledRole), QVariant(true));
            QCOMPARE(valueOf(document(), AbstractModel::DisabledRole), QVariant(false));
        }
        // Documents, a desktop file without a program among them: the file's name and an icon of its type.
        QCOMPARE(valueOf(noExec(), Qt::DisplayRole), QVariant(QStringLiteral("kivo-test-noexec.desktop")));
        QCOMPARE(actionIds(valueOf(noExec(), AbstractModel::MenuRole).toList()), DocumentActions);
        QCOMPARE(valueOf(document(), Qt::DisplayRole), QVariant(QStringLiteral("notes #1.txt")));
        QCOMPARE(valueOf(document(), Qt::DecorationRole).value<QIcon>().name(), QStringLiteral("text-plain"));
        QCOMPARE(actionIds(valueOf(document(), AbstractModel::MenuRole).toList()), DocumentActions);

        // Matches, for example, "Last launch: 14:05 03.02.2025" and captures the part after the
        // colon and space.
        const QRegularExpression lastLaunch(QStringLiteral("^Last launch: (\\d\\d:\\d\\d \\d\\d\\.\\d\\d\\.\\d{4})$"));
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, 0);
            const QRegularExpressionMatch match
                = lastLaunch.match(index.data(AbstractModel::DescriptionRole).toString());
            QVERIFY2(match.hasMatch(), qPrintable(index.data(AbstractModel::DescriptionRole).toString()));
            const QDateTime shown = QDateTime::fromString(match.captured(1), QStringLiteral("hh:mm dd.MM.yyyy"));
            // The description has no seconds, so the start is rounded down to its minute. With a
            // start at second 125, 125 / 60 * 60 gives 120; a launch at 130 is shown as 120, which
            // is below 125 but passes against 120.
            QVERIFY(shown.toSecsSinceEpoch() >= start / 60 * 60);
            QVERIFY(shown.toSecsSinceEpoch() <= QDateTime::currentSecsSinceEpoch());
            QCOMPARE(index.data(Qt::ToolTipRole), QVariant());
        }
    }

    // An empty program or file means that actions() skips that check. An empty error is still
    // compared: such a row must leave stderr silent.
    void actions_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");

        const QString desktop = Utils::kivoDir(KivoDirDesktop) + QLatin1Char('/');
        const QString taskbar = Utils::kivoDir(KivoDirTaskbar) + QLatin1Char('/');
        const QString autostart = Utils::kivoDir(KivoDirAutostart) + QLatin1Char('/');
        const QString favorites = Utils::favoritesDir();
        const QString app = application();
        const QString doc = document();
        const QString none;

        QTest::newRow("application run") << app << "run"
                                         << "kivo-open" << QStringList{"-e", app} << none << none;
        QTest::newRow("application properties") << app << "properties"
                                                << "kivo-props" << QStringList{"-s", app} << none << none;
        // The name of the created file depends on the kind of resource. An application keeps the
        // name of its desktop file, a module takes its title, as in "Test module.desktop", and a
        // document gets the suffix after its full name, as in "notes #1.txt.desktop".
        QTest::newRow("application to favorites")
            << app << "addToFavorites" << none << QStringList() << favorites + "kivo-test-writer.desktop" << none;
        QTest::newRow("application to desktop")
            << app << "addToDesktop" << none << QStringList() << desktop + "kivo-test-writer.desktop" << none;
        QTest::newRow("application to taskbar")
            << app << "addToTaskbar" << none << QStringList() << taskbar + "kivo-test-writer.desktop" << none;
        QTest::newRow("application to autostart")
            << app << "addToAutostart" << none << QStringList() << autostart + "kivo-test-writer.desktop" << none;
        // An id that the application's menu does not offer is reported on stderr and otherwise
        // ignored.
        QTest::newRow("application rename")
            << app << "rename" << none << QStringList() << none << "Unknown actionId: rename";

        QTest::newRow("settings module run") << Kcm << "run"
                                             << "marel-systemsettings" << QStringList{"kcm_kivo_test"} << none << none;
        QTest::newRow("settings module to favorites")
            << Kcm << "addToFavorites" << none << QStringList() << favorites + "Test module.desktop" << none;
        QTest::newRow("settings module to desktop")
            << Kcm << "addToDesktop" << none << QStringList() << desktop + "Test module.desktop" << none;
        QTest::newRow("settings module to taskbar")
            << Kcm << "addToTaskbar" << none << QStringList() << taskbar + "Test module.desktop" << none;
        QTest::newRow("settings module to autostart")
            << Kcm << "addToAutostart" << none << QStringList() << autostart + "Test module.desktop" << none;
        // The module's menu lacks this entry, and triggering the id directly must be refused too.
        QTest::newRow("settings module properties")
            << Kcm << "properties" << none << QStringList() << none << "Unknown actionId: properties";

        QTest::newRow("document run") << doc << "run"
                                      << "kivo-open" << QStringList{"-e", doc} << none << none;
        QTest::newRow("document open with") << doc << "openWith"
                                            << "kivo-open" << QStringList{"-o", doc} << none << none;
        // The argument is the folder that holds the document, not the document itself.
        QTest::newRow("document in file manager")
            << doc << "openInFM"
            << "kivo-open" << QStringList{"-e", home("Documents")} << none << none;
        QTest::newRow("document properties") << doc << "properties"
                                             << "kivo-props" << QStringList{"-s", doc} << none << none;
        QTest::newRow("document to favorites")
            << doc << "addToFavorites" << none << QStringList() << favorites + "notes #1.txt.desktop" << none;
        QTest::newRow("document to desktop")
            << doc << "addToDesktop" << none << QStringList() << desktop + "notes #1.txt.desktop" << none;
        QTest::newRow("document to taskbar")
            << doc << "addToTaskbar" << none << QStringList() << taskbar + "notes #1.txt.desktop" << none;
        QTest::newRow("document to autostart")
            << doc << "addToAutostart" << none << QStringList() << autostart + "notes #1.txt.desktop" << none;
        // The parent entry of the submenu is no action; only its children are.
        QTest::newRow("document submenu id")
            << doc << "addTo" << none << QStringList() << none << "Unknown actionId: addTo";
    }

    void actions()
    {
        QFETCH(QString, resource);
        QFETCH(QString, actionId);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, error);

        const int row = rowOf(resource);
        QVERIFY(row >= 0);
        // Must exist before the trigger, or an error message would miss the capture.
        StderrCapture stderrCapture;
        // False is the expected result for every row of the table, for actions that work as well
        // as for unknown ids.
        QVERIFY(!m_model->trigger(row, actionId, QVariant()));
        if (!program.isEmpty()) {
            QTRY_VERIFY(m_standIns.wasStarted(program));
            QCOMPARE(m_standIns.arguments(program), arguments);
        }
        if (!file.isEmpty()) {
            QVERIFY2(QFile::exists(file), qPrintable(file));
        }
        // Trimming takes off the line end of the message, so the table can hold the bare text.
        QCOMPARE(stderrCapture.text().trimmed(), error);
    }

    void rowsOutOfRangeDoNothing()
    {
        StderrCapture stderrCapture;
        // The two values just outside the range: with four rows, these are -1 and 4.
        for (const int row : {-1, m_model->rowCount()}) {
            QVERIFY(!m_model->trigger(row, QStringLiteral("run"), QVariant()));
            QVERIFY(!m_model->trigger(row, QStringLiteral("nonsense"), QVariant()));
        }
        // In a valid row an unknown id prints a message. Silence here shows that the row is
        // checked before the id.
        QCOMPARE(stderrCapture.text(), QString());
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("kivo-open")));
        const QModelIndex beyond = m_model->index(m_model->rowCount(), 0);
        QCOMPARE(m_model->data(beyond, Qt::DisplayRole), QVariant());
    }

    void removeForgetsOnlyThatRow()
    {
        // Taken before the removal, so the comparison also shows that the other rows stay and keep
        // their order.
        QStringList expected = resources();
        expected.removeOne(noExec());
        QVERIFY(!m_model->trigger(rowOf(noExec()), QStringLiteral("remove"), QVariant()));
        QTRY_COMPARE_WITH_TIMEOUT(resources(), expected, ReportTimeout);
    }

    void atMostThirtyRows()
    {
        // The limit and one more, beside the rows shown already.
        const int before = storedCount();
        for (int i = 0; i < 31; ++i) {
            const QString path = home(QStringLiteral("Documents/many %1.txt").arg(i));
            writeTestFile(path, "many\n");
            Utils::notifyAccessed(path);
        }
        // Waits until all 31 records are stored. A check of the rows alone could pass at 30 while
        // the last report was still on its way, without the limit having been put to the test.
        QTRY_COMPARE_WITH_TIMEOUT(storedCount(), before + 31, ReportTimeout);
        QTRY_COMPARE(m_model->rowCount(), 30);
    }

    void cleanAllEmptiesTheList()
    {
        // The row must exist, as a trigger out of range does nothing. Which one it is does not
        // matter, because the action applies to the whole list.
        QVERIFY(!m_model->trigger(0, QStringLiteral("cleanall"), QVariant()));
        QTRY_COMPARE_WITH_TIMEOUT(m_model->rowCount(), 0, ReportTimeout);
        // The records beyond the thirty rows shown must be gone as well, which the row count
        // cannot tell.
        QCOMPARE(storedCount(), 0);

        // The first resource of an empty list shows once.
        report(document(), [this] { Utils::notifyAccessed(document()); });
        report(application(), [this] { Utils::notifyAccessed(application()); });
        // Comparing the whole list would reveal a resource shown twice, which the check of the top
        // row in report() lets through.
        QTRY_COMPARE(resources(), (QStringList{application(), document()}));
    }
};

QTEST_MAIN(RecentUsageModelTest)
#include "recentusagemodeltest.moc"
