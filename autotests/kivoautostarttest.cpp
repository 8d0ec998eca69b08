// SPDX-License-Identifier: GPL-3.0-or-later
// Enabling and disabling an application's start at login.

#include "kivoautostart.h"
#include "kivodirs.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Switches autostart on and off for a small application file and compares the resulting entry in
// the autostart folder byte for byte. Configuration goes to a temporary home, and the entry is
// removed before each test and data row, so that each builds its own starting state.
class KivoAutostartTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString entry() const
    {
        return QString::fromStdString(GetKivoDir(KivoDirAutostart)) + QStringLiteral("/tool.desktop");
    }
    QString application() const { return m_home.filePath(QStringLiteral("apps/tool.desktop")); }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to be set before entry() is first asked for, since the autostart folder is looked up
        // below it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        writeTestFile(application(), "[Desktop Entry]\nType=Application\nExec=tool\nName=Tool\n");
    }

    // Removes the file but not the folder, so only the first test meets a missing folder.
    void init() { QFile::remove(entry()); }

    void enableCopiesTheApplication()
    {
        // The autostart folder is missing at first.
        QVERIFY(kivoEnableAutostart(application().toUtf8().constData(), true, nullptr, KivoDeleteIfDisabled(true)));
        QCOMPARE(readTestFile(entry()), readTestFile(application()));
    }

    void disable_data()
    {
        QTest::addColumn<bool>("deleteIfDisabled");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("delete") << true << QByteArray();
        // Hiding rewrites the entry: Hidden=true is added and the keys come out in alphabetical
        // order, while the source began with Type.
        QTest::newRow("hide") << false
                              << QByteArray("[Desktop Entry]\nExec=tool\nHidden=true\nName=Tool\nType=Application\n");
    }

    void disable()
    {
        QFETCH(bool, deleteIfDisabled);
        QFETCH(QByteArray, left);
        QVERIFY(kivoEnableAutostart(application().toUtf8().constData(), true, nullptr, KivoDeleteIfDisabled(true)));
        QVERIFY(kivoEnableAutostart(
            application().toUtf8().constData(), false, nullptr, KivoDeleteIfDisabled(deleteIfDisabled)));
        // An empty column means that the file must be gone, not just empty.
        QCOMPARE(QFileInfo::exists(entry()), !left.isEmpty());
        QCOMPARE(readTestFile(entry()), left);
    }

    void missingApplicationFails()
    {
        QString error;
        QVERIFY(!kivoEnableAutostart(m_home.filePath(QStringLiteral("none.desktop")).toUtf8().constData(), true, &error,
            KivoDeleteIfDisabled(true)));
        QVERIFY(!error.isEmpty());
        // The failed call must not leave an entry named after the missing application.
        QVERIFY(!QFileInfo::exists(QFileInfo(entry()).absolutePath() + QStringLiteral("/none.desktop")));
    }
};

QTEST_GUILESS_MAIN(KivoAutostartTest)
#include "kivoautostarttest.moc"
