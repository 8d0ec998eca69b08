// SPDX-License-Identifier: GPL-3.0-or-later
// The context-menu actions of the application rows, on real files and with
// recording stand-ins for the desktop's programs.

#include "applicationsmodel.h"
#include "kivodirs.h"
#include "modelrows.h"
#include "recordingstandins.h"
#include "startmenuutils.h"
#include "stderrcapture.h"
#include "testfiles.h"
#include "updatemode.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

const QString RebootUpdate = QStringLiteral("/usr/share/kivo-start-menu/actions/reboot-update-available.desktop");

// Builds an entry from the path alone, without touching the file. For "kivo-test-tool.desktop" the
// id is the full file name and the name is "kivo-test-tool", the part before the first dot.
Entry application(const QString &path)
{
    Entry entry;
    entry.setId(QFileInfo(path).fileName());
    entry.setName(QFileInfo(path).baseName());
    entry.setPath(path);
    return entry;
}

} // namespace

class EntryActionsTest : public QObject
{
    Q_OBJECT

private:
    // Ends with a slash, so file names are appended directly. init() deletes the folder before
    // each test.
    QString work() const { return QDir::homePath() + QStringLiteral("/work/"); }
    QString appPath() const { return work() + QStringLiteral("kivo-test-tool.desktop"); }

    RecordingStandIns m_standIns;
    // Takes the place of the update state folder. Only runOfAnUpdateActionArmsTheUpdate() puts
    // files into it.
    QTemporaryDir m_updateState;
    // Made in init() and deleted in cleanup(), so neither rows nor signals carry over from one
    // test to the next.
    ApplicationsModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the first model exists and before UpdateMode is first asked for its state.
        qputenv("KIVO_UPDATE_STATE_DIR", QFile::encodeName(m_updateState.path()));
        for (const char *program : {"kivo-open", "kivo-props", "kivo-menuedit", "xdg-settings"}) {
            m_standIns.add(QLatin1String(program));
        }
    }

    // Clears what earlier tests copied, since an existing target changes what the copy actions do,
    // and then builds the three rows the tests address by number.
    void init()
    {
        for (const QString &dir : QStringList{work(), Utils::kivoDir(KivoDirDesktop), Utils::kivoDir(KivoDirAutostart),
                 QDir::homePath() + QStringLiteral("/.kivo")}) {
            QDir(dir).removeRecursively();
        }
        // The copy tests compare against these bytes.
        writeTestFile(appPath(), "[Desktop Entry]\nType=Application\nExec=kivo-test-tool\nName=Tool\n");

        Entry category;
        category.setName(QStringLiteral("Utilities"));
        category.setPath(work() + QStringLiteral(".directory"));
        category.setChildren({application(appPath())});
        m_model = new ApplicationsModel(this);
        // Checks the model's signals and indexes during each change and reports a violation as a
        // failure of the running test.
        m_tester = new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
        // Row 0 is a category with one child, row 1 an application with a file, row 2 one whose
        // file does not exist. The tests rely on these numbers.
        m_model->setEntries({category, application(appPath()), application(work() + QStringLiteral("gone.desktop"))});
    }

    void cleanup()
    {
        // The tester goes before the model it observes.
        delete m_tester;
        delete m_model;
        // Without this, wasStarted() could answer for a start made by an earlier test. No test
        // asks about xdg-settings, so it is left out.
        for (const char *program : {"kivo-open", "kivo-props", "kivo-menuedit"}) {
            m_standIns.forget(QLatin1String(program));
        }
    }

    void everyRowServesTheEntryActions()
    {
        // The bracketed element is the submenu of "addTo", which actionIds() writes as one string.
        const QStringList expected{QStringLiteral("addTo"),
            QStringLiteral("[addToFavorites addToDesktop addToTaskbar addToAutostart]"), QStringLiteral("separator"),
            QStringLiteral("properties")};
        // Includes the category and the row without a file: the menu does not depend on the kind
        // of row.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QVariant menu = m_model->data(m_model->index(row, 0), EntryModel::MenuRole);
            QCOMPARE(actionIds(menu.toList()), expected);
        }
    }

    void startsPrograms_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("run") << "run"
                             << "kivo-open" << QStringList{"-e", appPath()};
        QTest::newRow("properties") << "properties"
                                    << "kivo-props" << QStringList{"-s", appPath()};
        // Renaming opens the same program with the same arguments as the properties.
        QTest::newRow("rename") << "rename"
                                << "kivo-props" << QStringList{"-s", appPath()};
        QTest::newRow("editmenu") << "editmenu"
                                  << "kivo-menuedit" << QStringList{StartMenuUtils::menuDir()};
    }

    void startsPrograms()
    {
        QFETCH(QString, actionId);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // Row 1 is the application whose file exists.
        m_model->trigger(1, actionId, QVariant());
        // The program runs as a process of its own, so its record appears some time after
        // trigger() returns. The arguments can be read only then.
        QTRY_VERIFY(m_standIns.wasStarted(program));
        QCOMPARE(m_standIns.arguments(program), arguments);
    }

    void actsOnTheInstalledFile_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::newRow("run") << "run"
                             << "kivo-open"
                             << "-e";
        QTest::newRow("properties") << "properties"
                                    << "kivo-props"
                                    << "-s";
    }

    // An application of the menu directory is a link there; programs get the file it leads to.
    void actsOnTheInstalledFile()
    {
        QFETCH(QString, actionId);
        QFETCH(QString, program);
        QFETCH(QString, option);
        const QString link = StartMenuUtils::menuDir() + QStringLiteral("/Utilities/kivo-test-tool.desktop");
        QDir().mkpath(QFileInfo(link).absolutePath());
        // The link from the previous data row may still be there, and QFile::link() fails when the
        // name exists. This removes the link and not the file it leads to.
        QFile::remove(link);
        QVERIFY(QFile::link(appPath(), link));
        m_model->setEntries({application(link)});

        m_model->trigger(0, actionId, QVariant());
        QTRY_VERIFY(m_standIns.wasStarted(program));
        // The argument is the file and not the link that the entry holds as its path.
        QCOMPARE(m_standIns.arguments(program), (QStringList{option, appPath()}));
    }

    // With three rows, -1 and 3 are the nearest numbers outside the valid range 0 to 2.
    void ignoredRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("category") << 0;
        QTest::newRow("before the first") << -1;
        QTest::newRow("after the last") << 3;
    }

    void ignoredRows()
    {
        QFETCH(int, row);
        StderrCapture stderrText;
        // Even the unknown id stays silent here, although unknownActionIsReported() shows a
        // message for an application row. The row is what decides first.
        for (const char *actionId : {"run", "properties", "remove", "addToDesktop", "nonsense"}) {
            m_model->trigger(row, QLatin1String(actionId), QVariant());
        }
        QCOMPARE(m_model->rowCount(), 3);
        QCOMPARE(stderrText.text(), QString());
        // A last start, had there been one, would have been recorded by now.
        m_model->trigger(1, QStringLiteral("editmenu"), QVariant());
        QTRY_VERIFY(m_standIns.wasStarted(QStringLiteral("kivo-menuedit")));
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("kivo-open")));
        QVERIFY(!m_standIns.wasStarted(QStringLiteral("kivo-props")));
        QVERIFY(QFile::exists(appPath()));
    }

    void unknownActionIsReported()
    {
        StderrCapture stderrText;
        // Ids are compared with case, so "Run" is not the known "run".
        m_model->trigger(1, QStringLiteral("Run"), QVariant());
        QCOMPARE(stderrText.text(), QStringLiteral("Unknown actionId: Run\n"));
    }

    void copiesToDesktopAndTaskbar_data()
    {
        QTest::addColumn<QString>("actionId");
        // The folder id is passed as a plain int because Qt Test columns need a type known to the
        // meta-type system.
        QTest::addColumn<int>("dirId");
        QTest::newRow("desktop") << "addToDesktop" << int(KivoDirDesktop);
        QTest::newRow("taskbar") << "addToTaskbar" << int(KivoDirTaskbar);
    }

    void copiesToDesktopAndTaskbar()
    {
        QFETCH(QString, actionId);
        QFETCH(int, dirId);
        const QString target = Utils::kivoDir(dirId) + QStringLiteral("/kivo-test-tool.desktop");
        // init() removes the desktop folder, so the target folder has to be made again before
        // copying.
        QDir().mkpath(Utils::kivoDir(dirId));
        m_model->trigger(1, actionId, QVariant());
        QCOMPARE(readTestFile(target), readTestFile(appPath()));

        // A file of that name stays as it is.
        writeTestFile(target, "mine");
        StderrCapture stderrText;
        m_model->trigger(1, actionId, QVariant());
        // Existing files are not overwritten: the copy fails, and both paths are named in the
        // message.
        QCOMPARE(stderrText.text(), QStringLiteral("Failed to copy %1 to %2\n").arg(appPath(), target));
        QCOMPARE(readTestFile(target), QByteArray("mine"));
    }

    // The message is the entry model's, in its translation context.
    void copyFailureIsTranslated()
    {
        // Translates exactly one text in one context. The null string for other texts makes Qt
        // fall back to the source text.
        struct Translator : QTranslator
        {
            QString translate(const char *context, const char *source, const char *, int) const override
            {
                return QByteArray(context) == "EntryModel" && QByteArray(source) == "Failed to copy %1 to %2"
                    ? QStringLiteral("Kopieren von %1 nach %2 fehlgeschlagen")
                    : QString();
            }
        } translator;
        QCoreApplication::installTranslator(&translator);
        const QString target = Utils::kivoDir(KivoDirDesktop) + QStringLiteral("/kivo-test-tool.desktop");
        // The existing file makes the copy fail and so brings up the message.
        writeTestFile(target, "mine");
        StderrCapture stderrText;
        m_model->trigger(1, QStringLiteral("addToDesktop"), QVariant());
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(stderrText.text(), QStringLiteral("Kopieren von %1 nach %2 fehlgeschlagen\n").arg(appPath(), target));
    }

    void addToFavoritesReplaces()
    {
        // favoritesDir() takes the file name without a slash in between, unlike kivoDir().
        const QString favorite = Utils::favoritesDir() + QStringLiteral("kivo-test-tool.desktop");
        writeTestFile(favorite, "older copy");
        m_model->trigger(1, QStringLiteral("addToFavorites"), QVariant());
        // A favorite of the same name is overwritten, where the desktop and taskbar copies would
        // fail.
        QCOMPARE(readTestFile(favorite), readTestFile(appPath()));
    }

    void addToAutostartEnablesTheApplication()
    {
        m_model->trigger(1, QStringLiteral("addToAutostart"), QVariant());
        // Nothing in this test creates the autostart folder that init() removed, so the action has
        // to do it.
        QCOMPARE(readTestFile(Utils::kivoDir(KivoDirAutostart) + QStringLiteral("/kivo-test-tool.desktop")),
            readTestFile(appPath()));
    }

    void removeDeletesTheFileAndTheRow()
    {
        QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);
        m_model->trigger(1, QStringLiteral("remove"), QVariant());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(m_model->rowCount(), 2);
        QVERIFY(!QFile::exists(appPath()));

        // The row goes also when its file cannot be removed.
        StderrCapture stderrText;
        // After the first removal the entry of gone.desktop has moved up from row 2 to row 1, so
        // the same number now means the application without a file.
        m_model->trigger(1, QStringLiteral("remove"), QVariant());
        QCOMPARE(stderrText.text(), QStringLiteral("Failed to remove %1gone.desktop\n").arg(work()));
        QCOMPARE(m_model->rowCount(), 1);
    }

    void runOfAnUpdateActionArmsTheUpdate_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("armed");
        QTest::newRow("update available") << true << RebootUpdate << true;
        QTest::newRow("no update") << false << RebootUpdate << false;
        // The empty path stands for appPath(), which the test fills in.
        QTest::newRow("another file") << true << QString() << false;
    }

    // Arming needs both an available update and the path of the update action. The program is
    // started in each case, armed or not.
    void runOfAnUpdateActionArmsTheUpdate()
    {
        QFETCH(bool, available);
        QFETCH(QString, path);
        QFETCH(bool, armed);
        if (path.isEmpty()) {
            path = appPath();
        }
        // "available" is the input that announces an update, and "active" is the file that arming
        // creates.
        const QString availableFile = m_updateState.filePath(QStringLiteral("available"));
        const QString activeFile = m_updateState.filePath(QStringLiteral("active"));
        // Left from the first data row, it would make the second row look armed.
        QFile::remove(activeFile);
        if (available) {
            writeTestFile(availableFile, "");
        } else {
            QFile::remove(availableFile);
        }
        // The UpdateMode object is shared by the data rows and notices the file with a delay.
        // Triggering earlier would act on the state of the previous row.
        QTRY_COMPARE(UpdateMode::instance()->isUpdateAvailable(), available);

        m_model->setEntries({application(path)});
        m_model->trigger(0, QStringLiteral("run"), QVariant());
        // Compared without waiting, so the file has to be written before trigger() returns.
        QCOMPARE(QFile::exists(activeFile), armed);
        QTRY_VERIFY(m_standIns.wasStarted(QStringLiteral("kivo-open")));
        QCOMPARE(m_standIns.arguments(QStringLiteral("kivo-open")), (QStringList{QStringLiteral("-e"), path}));
    }
};

QTEST_MAIN(EntryActionsTest)
#include "entryactionstest.moc"
