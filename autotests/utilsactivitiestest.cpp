// SPDX-License-Identifier: GPL-3.0-or-later
// Used resources reach the activity manager's own store: reported through the
// activities library and read back through its statistics.

#include "startmenuutils.h"
#include "utils.h"

#include <KActivities/Stats/Query>
#include <KActivities/Stats/ResultSet>
#include <KActivities/Stats/Terms>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace KAStats = KActivities::Stats;
using namespace KActivities::Stats::Terms;

class UtilsActivitiesTest : public QObject
{
    Q_OBJECT

private:
    static QStringList usedResources()
    {
        QStringList result;
        const KAStats::ResultSet results(KAStats::Query(UsedResources) | RecentlyUsedFirst | Agent::any() | Type::any()
            | Activity::any() | Limit(50));
        for (const KAStats::ResultSet::Result &item : results) {
            result << item.resource();
        }
        return result;
    }

    // The activity manager ignores files under /tmp, where the test home and
    // maybe the build are.
    QTemporaryDir m_scratch{QStringLiteral("/var/tmp/kivo-resources-XXXXXX")};

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_scratch.isValid(), qPrintable(m_scratch.errorString())); }

    void openPathReportsThePathUnchanged()
    {
        const QString path = m_scratch.filePath(QStringLiteral("report 1.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        Utils::openPath(path);
        QTRY_VERIFY_WITH_TIMEOUT(usedResources().contains(path), 15000);
    }

    // The menu directory lies in a hidden folder, which the activity manager ignores.
    void openPathReportsTheInstalledFileOfAMenuEntry()
    {
        const QString installed = m_scratch.filePath(QStringLiteral("kivo-tool.desktop"));
        QFile file(installed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Tool\nExec=kivo-tool\n");
        file.close();
        const QString entry = StartMenuUtils::menuDir() + QStringLiteral("/Utilities/kivo-tool.desktop");
        QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
        QVERIFY(QFile::link(installed, entry));

        Utils::openPath(entry);
        QTRY_VERIFY_WITH_TIMEOUT(usedResources().contains(installed), 15000);
    }

    void runKcmReportsTheModule()
    {
        Utils::notifyKcmAccessed(
            QStringLiteral("kcm_kivo_test"), QStringLiteral("Test module"), QStringLiteral("preferences-system"));
        QTRY_VERIFY_WITH_TIMEOUT(
            usedResources().contains(QStringLiteral("kcm/kcm_kivo_test/Test module/preferences-system")), 15000);
    }
};

QTEST_GUILESS_MAIN(UtilsActivitiesTest)
#include "utilsactivitiestest.moc"
