// SPDX-License-Identifier: GPL-3.0-or-later
// Arming the system update in the updater's state folder.

#include "startmenuupdate.h"
#include "updatemode.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Arms a system update through files in a state folder: "available" offers an update and "active"
// marks it as armed. UpdateMode reports the two states, and activateAvailableUpdate creates the
// second file. The tests run in the order they are declared and build on each other: the first
// expects no state folder, and the last uses the "available" file that the second leaves.
class UpdateActivationTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

    // The updater makes its folder, and the one above it, only later.
    QString stateDir() const { return m_root.filePath(QStringLiteral("lib/kivo-update")); }
    QString statePath(const QString &name) const { return stateDir() + QLatin1Char('/') + name; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Set before a test first calls UpdateMode::instance(), since that one object serves all
        // tests.
        qputenv("KIVO_UPDATE_STATE_DIR", QFile::encodeName(stateDir()));
    }

    void nothingToArmWithoutAnUpdate()
    {
        QVERIFY(!UpdateMode::instance()->isUpdateAvailable());
        QVERIFY(!StartMenuUtils::activateAvailableUpdate());
        QVERIFY(!QFileInfo::exists(statePath(QStringLiteral("active"))));
    }

    void armsTheAvailableUpdate()
    {
        QVERIFY(QDir().mkpath(stateDir()));
        QFile available(statePath(QStringLiteral("available")));
        QVERIFY(available.open(QIODevice::WriteOnly));
        available.close();
        UpdateMode *mode = UpdateMode::instance();
        // The object existed before the folder did and learns of the new file only through the
        // event loop, so the check is repeated.
        QTRY_VERIFY(mode->isUpdateAvailable());
        QVERIFY(!mode->isUpdateActive());

        QVERIFY(StartMenuUtils::activateAvailableUpdate());
        QVERIFY(QFileInfo(statePath(QStringLiteral("active"))).isFile());
        QTRY_VERIFY(mode->isUpdateActive());
        // Arming twice is harmless.
        QVERIFY(StartMenuUtils::activateAvailableUpdate());
        // Frees the name, as the next test creates a folder called "active".
        QVERIFY(QFile::remove(statePath(QStringLiteral("active"))));
    }

    void failureIsAWarning()
    {
        // Fails for root too: "active" cannot be created where a folder is.
        QVERIFY(QDir(stateDir()).mkdir(QStringLiteral("active")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to arm the system update")));
        QVERIFY(!StartMenuUtils::activateAvailableUpdate());
        QVERIFY(QFileInfo(statePath(QStringLiteral("active"))).isDir());
    }
};

QTEST_GUILESS_MAIN(UpdateActivationTest)
#include "updateactivationtest.moc"
