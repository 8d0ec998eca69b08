// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpsearchengine.h"
#include "startmenuutils.h"

#include <KRunner/AbstractRunnerTest>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The user's copy of a help collection and its index, and the "kivohelp"
// runner searching it. The test installs a collection of its own, built with
// qhelpgenerator, in the user's data folder, where the installed one is looked up.
class HelpSearchTest : public AbstractRunnerTest
{
    Q_OBJECT
private:
    // The language folder "ru" is fixed here. firstStartCopiesAndIndexes() checks that
    // StartMenuUtils looks up the collection at this same place, so both paths have to change
    // together.
    QString installedDir() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/doc/kivo/qthelp/ru";
    }

    // launchQuery() waits for the query to finish, so the matches are complete when read. The
    // titles keep the manager's order; a query that finds several pages would be compared in that
    // order.
    QStringList titlesFor(const QString &query)
    {
        launchQuery(query);
        QStringList titles;
        const QList<Plasma::QueryMatch> matches = manager->matches();
        for (const Plasma::QueryMatch &match : matches) {
            titles << match.text();
        }
        return titles;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The session gives the test a home of its own.
        QVERIFY(qEnvironmentVariableIsSet("KIVO_TEST_HOME"));
        QTemporaryDir work;
        // QFile::copy() never overwrites and returns false if the target exists. That is harmless
        // in this fresh folder, but the copies into installedDir() below fail if an earlier run
        // left its files there, so the test needs an unused home.
        for (const char *name : {"kivotest.qhp", "kivotest.qhcp", "keys.html", "favorites.html"}) {
            QVERIFY(
                QFile::copy(QStringLiteral(KIVO_TEST_DATA "/help/") + name, work.filePath(QString::fromUtf8(name))));
        }
        QProcess generator;
        generator.start(
            QStringLiteral(QHELPGENERATOR), {work.filePath("kivotest.qhcp"), "-o", work.filePath("kivohelp.qhc")});
        // False on a timeout and also when the generator could not be started; the exit code is
        // only meaningful after this check.
        QVERIFY(generator.waitForFinished(60000));
        QCOMPARE(generator.exitCode(), 0);
        QVERIFY(QDir().mkpath(installedDir()));
        // The results must be copied out before this slot returns, because the temporary folder is
        // deleted with its object.
        QVERIFY(QFile::copy(work.filePath("kivohelp.qhc"), installedDir() + "/kivohelp.qhc"));
        QVERIFY(QFile::copy(work.filePath("kivotest.qch"), installedDir() + "/kivotest.qch"));

        // Sets up the runner and the manager that launchQuery() and titlesFor() use, so it has to
        // come before any query.
        initProperties();
    }

    // Qt Test runs the slots in the order of their declaration. This one must stay ahead of
    // firstStartCopiesAndIndexes(), which creates the copy; until then a query gives an empty
    // result.
    void runnerBeforeTheCopy()
    {
        QCOMPARE(HelpSearchEngine::instance()->collectionFile(),
            QDir::homePath() + "/.local/share/kivohelp/ru/kivohelp.qhc");
        QVERIFY(!QFile::exists(HelpSearchEngine::instance()->collectionFile()));
        QCOMPARE(titlesFor("press"), QStringList());
    }

    void firstStartCopiesAndIndexes()
    {
        HelpSearchEngine *engine = HelpSearchEngine::instance();
        QCOMPARE(StartMenuUtils::installedHelpCollection(), installedDir() + "/kivohelp.qhc");
        // The spy has to exist before prepare(), or a signal sent early would be missed.
        QSignalSpy finished(engine, &HelpSearchEngine::indexingFinished);
        engine->prepare();
        QVERIFY(engine->isIndexing());
        QVERIFY(finished.wait(30000));
        QVERIFY(QFile::exists(engine->collectionFile()));
        QCOMPARE(engine->indexDirectory(), QDir::homePath() + "/.local/share/kivohelp/ru/.kivohelp/fts");
        QVERIFY(!engine->isIndexing());
        QVERIFY(QFileInfo(engine->indexDirectory()).size() > 0);

        // A later start finds both and creates no engine.
        engine->prepare();
        QVERIFY(!engine->isIndexing());
    }

    // These rows need the index built by firstStartCopiesAndIndexes(). "favo" has to match as the
    // beginning of "Favorites".
    void runnerFindsPages_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");

        QTest::newRow("word in the text") << "escape" << QStringList{"Keyboard shortcuts"};
        QTest::newRow("word being typed") << "favo" << QStringList{"Favorites"};
        QTest::newRow("title word") << "keyboard" << QStringList{"Keyboard shortcuts"};
        QTest::newRow("two words") << "context menu" << QStringList{"Favorites"};
        QTest::newRow("nothing") << "zebra" << QStringList();
    }

    void runnerFindsPages()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        QCOMPARE(titlesFor(query), titles);
    }

    void matchFields()
    {
        launchQuery("escape");
        QCOMPARE(manager->matches().size(), 1);
        const Plasma::QueryMatch match = manager->matches().constFirst();
        QCOMPARE(match.matchCategory(), QStringLiteral("Help"));
        QCOMPARE(match.text(), QStringLiteral("Keyboard shortcuts"));
        QCOMPARE(match.data().toUrl(), QUrl("qthelp://org.kivo.test/manual/keys.html"));
        // The comparison is case-sensitive: the query was "escape", so "Escape" cannot be a mere
        // echo of it.
        QVERIFY2(match.subtext().contains("Escape"), qPrintable(match.subtext()));
        QCOMPARE(match.iconName(), QStringLiteral("help-contents"));
    }

    void removedIndexIsRebuilt()
    {
        HelpSearchEngine *engine = HelpSearchEngine::instance();
        // Despite its name, indexDirectory() is a single file here: QFile::remove() would fail on
        // a folder. The copied collection stays, so prepare() must start indexing for the missing
        // index alone.
        QVERIFY(QFile::remove(engine->indexDirectory()));
        QSignalSpy finished(engine, &HelpSearchEngine::indexingFinished);
        engine->prepare();
        QVERIFY(engine->isIndexing());
        QVERIFY(finished.wait(30000));
        QVERIFY(QFileInfo(engine->indexDirectory()).size() > 0);
    }
};

QTEST_MAIN(HelpSearchTest)
#include "helpsearchtest.moc"
