// SPDX-License-Identifier: GPL-3.0-or-later
// A search as the menu makes it: RunnerModel with the menu's own runners in a
// session of its own, over the application menu built from an installed
// desktop file, a folder that a real baloo_file indexes, and the help
// collection that the menu ships, copied and indexed as at start-up.

#include "helpsearchengine.h"
#include "menu.h"
#include "resultsmodel.h"
#include "runnermodel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

[[maybe_unused]] void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The rows of the flat list under a category: "category/text".
QStringList matchRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (!index.data(ResultsModel::IsCategoryRole).toBool()) {
            rows << index.data(ResultsModel::SearchCategoryRole).toString() + QLatin1Char('/')
                    + index.data().toString();
        }
    }
    return rows;
}

} // namespace

class SearchTest : public QObject
{
    Q_OBJECT
private:
    QProcess m_indexer;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariableIsSet("KIVO_TEST_HOME"));

        // Help: the shipped collection, copied and indexed as at start-up. Indexing first, before
        // anything else of the process has run, once gave an empty index.
        QSignalSpy indexed(HelpSearchEngine::instance(), &HelpSearchEngine::indexingFinished);
        HelpSearchEngine::instance()->prepare();
        QVERIFY(indexed.wait(60000));

#ifdef KIVO_HAVE_KIVOSERVICES
        // Applications: one installed desktop file, in the menu as the menu builds it.
        writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + "/applications/org.kivo.escapeplanner.desktop",
            "[Desktop Entry]\nType=Application\nName=Escape Planner\nExec=true\nCategories=Office;\n");
        QSignalSpy built(Menu::instance(), &Menu::updateFinished);
        Menu::instance()->update();
        QVERIFY(built.wait(30000));
#endif
#ifdef KIVO_HAVE_KIVOBALOOSEARCH
        // Files: a folder that the file indexer of this session indexes.
        const QString folder = QDir::homePath() + "/Documents";
        writeFile(folder + "/escape-routes.txt", "Routes out of the building\n");
        writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/baloofilerc",
            "[Basic Settings]\nIndexing-Enabled=true\n\n[General]\nfolders[$e]=" + folder.toUtf8() + "\n");
        m_indexer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_indexer.start(QStringLiteral("baloo_file"), QStringList());
        QVERIFY(m_indexer.waitForStarted());
#endif
    }

    void cleanupTestCase()
    {
        if (m_indexer.state() != QProcess::NotRunning) {
            m_indexer.terminate();
            if (!m_indexer.waitForFinished(10000)) {
                m_indexer.kill();
                m_indexer.waitForFinished();
            }
        }
    }

    void applicationFileAndHelpPage()
    {
        RunnerModel model;
        QStringList expected{QStringLiteral("Help")};
#ifdef KIVO_HAVE_KIVOSERVICES
        expected << QStringLiteral("Applications/Escape Planner");
#endif
#ifdef KIVO_HAVE_KIVOBALOOSEARCH
        expected << QStringLiteral("Document/escape-routes.txt");
#endif
        // The file index and the help index fill in the background; ask again until all have answered.
        const auto found = [&] {
            const QStringList rows = matchRows(model);
            for (const QString &row : qAsConst(expected)) {
                const bool present = row == QLatin1String("Help")
                    ? std::any_of(rows.begin(), rows.end(), [](const QString &r) { return r.startsWith("Help/"); })
                    : rows.contains(row);
                if (!present) {
                    return false;
                }
            }
            return true;
        };
        for (int attempt = 0; attempt < 60 && !found(); ++attempt) {
            // An empty query ends the session, so that the same text is searched again.
            model.setQueryString(QString());
            model.setQueryString(QStringLiteral("escape"));
            QTRY_VERIFY_WITH_TIMEOUT(!model.querying(), 10000);
            if (!found()) {
                QTest::qWait(500);
            }
        }
        QVERIFY2(found(), qPrintable(matchRows(model).join(", ")));
        // The applications come first.
        QCOMPARE(model.index(0, 0).data(ResultsModel::IsCategoryRole).toBool(), true);
#ifdef KIVO_HAVE_KIVOSERVICES
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Applications"));
#endif
    }
};

QTEST_MAIN(SearchTest)
#include "searchtest.moc"
