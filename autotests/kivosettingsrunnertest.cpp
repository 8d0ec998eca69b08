// SPDX-License-Identifier: GPL-3.0-or-later
// The settings search runner on the fixture of settings modules and settings
// applications, loaded by KRunner's runner manager.

#include <KRunner/QueryMatch>
#include <krunner/abstractrunnertest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Runs queries through KRunner's manager against a fixed tree of settings modules and applications
// and compares the texts, paths, URLs and categories that come back. The tree is chosen by
// process-wide state, the XDG_DATA_DIRS variable and Qt's library paths, so useFixture() has to
// run before initProperties() sets up the runner. Tests that point these elsewhere put them back
// at their end, because later tests take them as they find them. Queries go through launchQuery()
// of the base class, or through textsFor() where a new match session is needed.
const QString FixtureData = QStringLiteral(KIVO_SETTINGS_FIXTURE_DATA);
const QString FixturePlugins = QStringLiteral(KIVO_SETTINGS_FIXTURE_PLUGINS);

} // namespace

class KivoSettingsRunnerTest : public AbstractRunnerTest
{
    Q_OBJECT

private:
    // Stays empty; noModulesInstalled() names it as both the data folder and the plugin folder.
    QTemporaryDir m_empty;

    static void useFixture()
    {
        qputenv("XDG_DATA_DIRS", QFile::encodeName(FixtureData));
        // Replaces the whole list instead of adding to it, so the plugin folders of the machine
        // are no longer searched.
        QCoreApplication::setLibraryPaths({FixturePlugins});
    }

    // The texts of the matches, best first.
    QStringList texts()
    {
        QList<Plasma::QueryMatch> matches = manager->matches();
        // A stable sort keeps matches of equal relevance in the order in which the manager gave
        // them.
        std::stable_sort(matches.begin(), matches.end(),
            [](const Plasma::QueryMatch &a, const Plasma::QueryMatch &b) { return a.relevance() > b.relevance(); });
        QStringList result;
        for (const Plasma::QueryMatch &match : qAsConst(matches)) {
            result << match.text();
        }
        return result;
    }

    // The texts for @p query in a new match session, as after the menu ended a search.
    QStringList textsFor(const QString &query)
    {
        manager->reset();
        manager->matchSessionComplete();
        // Set up before the launch, so that the end of the new query cannot be missed.
        QSignalSpy finished(manager.get(), &Plasma::RunnerManager::queryFinished);
        manager->launchQuery(query);
        // A query that does not end within the spy's default of five seconds gives a text that no
        // test expects, so it cannot pass for an empty result.
        return finished.wait() ? texts() : QStringList{"(no answer)"};
    }

    // With no match or several, the result is a match without a runner, whose isValid() is false.
    // A test that checks isValid() thus also checks that nothing else was found.
    Plasma::QueryMatch only(const QString &query)
    {
        launchQuery(query);
        const QList<Plasma::QueryMatch> matches = manager->matches();
        return matches.size() == 1 ? matches.first() : Plasma::QueryMatch(nullptr);
    }

private Q_SLOTS:
    void initTestCase()
    {
        useFixture();
        initProperties();
        QCOMPARE(runner->id(), "kivosettings");
    }

    void moduleMatch()
    {
        const Plasma::QueryMatch match = only("user account");
        QVERIFY(match.isValid());
        QCOMPARE(match.text(), "User account");
        QCOMPARE(match.subtext(), FixturePlugins + "/plasma/kcms/systemsettings/marel_kcm_user.so");
        QCOMPARE(match.data().toUrl(), QUrl("kcm://marel_kcm_user"));
        // The module's id is read back as the host of the URL, so it has to survive QUrl's host
        // parsing, underscores included.
        QCOMPARE(match.data().toUrl().host(), "marel_kcm_user");
        QCOMPARE(match.iconName(), "user-identity");
        QCOMPARE(match.matchCategory(), "Settings");
        QCOMPARE(match.type(), Plasma::QueryMatch::ExactMatch);

        // A module described by a desktop file.
        const Plasma::QueryMatch grub = only("boot loader");
        QCOMPARE(grub.subtext(), FixtureData + "/kservices5/kcm_grub2.desktop");
        QCOMPARE(grub.data().toUrl(), QUrl("kcm://kcm_grub2"));
    }

    void applicationMatch()
    {
        const Plasma::QueryMatch match = only("system monitor");
        QVERIFY(match.isValid());
        const QString path = FixtureData + "/applications/org.kivo.sysmon.desktop";
        QCOMPARE(match.subtext(), path);
        // An application is opened through its desktop file, so the URL is a local file and not a
        // kcm one; the category is the same as a module's.
        QCOMPARE(match.data().toUrl(), QUrl::fromLocalFile(path));
        QCOMPARE(match.iconName(), "icon-org.kivo.sysmon");
        QCOMPARE(match.matchCategory(), "Settings");
    }

    // A row holds a query and the exact texts expected, best first; an empty list means that
    // nothing may be found.
    void found_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("keyword") << "passw" << QStringList{"User account"};
        QTest::newRow("keyword of a list") << "resolution" << QStringList{"Screens"};
        QTest::newRow("comment") << "computer" << QStringList{"Boot loader"};
        QTest::newRow("application keyword") << "processes" << QStringList{"System monitor"};
        QTest::newRow("one typo") << "porxy" << QStringList{"Proxy"};
        // "Proxy" starts with the query, while "System monitor" has it only in its keyword
        // "processes", so the order of the two is part of the check.
        QTest::newRow("names before keywords") << "pro" << QStringList{"Proxy", "System monitor"};
        QTest::newRow("settings application under Other") << "yast" << QStringList{"YaST tool"};
        QTest::newRow("in a subfolder of kivodesktop") << "nested" << QStringList{"Nested tool"};
        QTest::newRow("module under Other") << "sound" << QStringList{"Sound"};
        // Left out as the tab leaves them out.
        QTest::newRow("hidden") << "hidden" << QStringList();
        QTest::newRow("desktop's own") << "desktop's own" << QStringList();
        QTest::newRow("module wrappers") << "wrapper" << QStringList();
        QTest::newRow("category the tree lacks") << "unknown category" << QStringList();
        QTest::newRow("second description of a module") << "described twice" << QStringList();
        QTest::newRow("plain application") << "plain" << QStringList();
    }

    void found()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, texts);
        launchQuery(query);
        // The fetched variable hides the method of the same name, hence the explicit this.
        QCOMPARE(this->texts(), texts);
    }

    void noModulesInstalled()
    {
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_empty.path()));
        QCoreApplication::setLibraryPaths({m_empty.path()});
        // The runner is set up again after each change of the paths, here and below, so that it
        // starts from the folders now named.
        initProperties();
        launchQuery("proxy");
        QCOMPARE(texts(), QStringList());
        useFixture();
        initProperties();
        launchQuery("proxy");
        QCOMPARE(texts(), QStringList{"Proxy"});
    }

    // The modules are read ahead; one installed or removed while the menu runs is found or lost without a new session.
    void moduleInstalledAndRemoved()
    {
        QTemporaryDir installed;
        const QString folder = installed.path() + "/kservices5";
        QVERIFY(QDir().mkpath(folder));
        // The new folder stands before the fixture, and both are searched, so "Boot loader" is
        // found throughout.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(installed.path() + ':' + FixtureData));
        initProperties();
        QCOMPARE(textsFor("loader"), QStringList{"Boot loader"});

        // There is no initProperties() from here on: the runner already loaded has to notice the
        // file by itself.
        QFile module(folder + "/kcm_second_loader.desktop");
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("[Desktop Entry]\nType=Service\nX-KDE-ServiceTypes=KCModule\nX-KDE-Library=kcm_second_loader\n"
                     "Name=Second loader\n");
        module.close();
        // The macro evaluates textsFor() again on each try, so the query is repeated until the new
        // module shows up or ten seconds are over.
        QTRY_COMPARE_WITH_TIMEOUT(textsFor("loader"), (QStringList{"Boot loader", "Second loader"}), 10000);
        QVERIFY(module.remove());
        QTRY_COMPARE_WITH_TIMEOUT(textsFor("loader"), QStringList{"Boot loader"}, 10000);
        // The variable still names the temporary folder, which is deleted when this function
        // returns.
        useFixture();
    }
};

QTEST_MAIN(KivoSettingsRunnerTest)
#include "kivosettingsrunnertest.moc"
