// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop-file writer, read back with KDE's own reader.

#include "kivouidesktopentry.h"
#include "testfiles.h"

#include <KConfigGroup>
#include <KDesktopFile>

#include <QTemporaryDir>
#include <QTest>

// Fills a KivoUIDesktopEntry through its setters, saves it and checks the resulting file. Values
// with special characters are read back through KDesktopFile, so that the escaping is judged by an
// independent reader and not by the class that wrote it. The tests share one temporary folder but
// use different names in it, so their order does not matter.
class KivoUIDesktopEntryTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Gives what a user of the locale would see: the translation if the file has one, otherwise
    // the plain value. The key is passed without its bracketed suffix.
    static QString localized(const QString &path, const QString &locale, const char *key)
    {
        KDesktopFile file(path);
        file.setLocale(locale);
        return file.desktopGroup().readEntry(key, QString());
    }

private Q_SLOTS:
    void writesEveryKindOfValue()
    {
        const QString path = m_dir.filePath(QStringLiteral("tool.desktop"));
        KivoUIDesktopEntry entry;
        entry.setFilePath(path);
        entry.setType(QStringLiteral("Application"));
        // The leading blank would be trimmed and the line break would end the entry if they were
        // written raw, so both need escaping.
        entry.setName(QStringLiteral(" Tool; with = signs\nand lines"));
        entry.setEntry(QStringLiteral("Name[ru_RU]"), QStringLiteral("Инструмент"));
        entry.setEntry(QStringLiteral("Comment[de]"), QStringLiteral("Werkzeug"));
        entry.setComment(QStringLiteral("A tool"));
        // The second category contains the list separator. Unescaped, the list would come back as
        // three items instead of two.
        entry.setCategories({QStringLiteral("Utility"), QStringLiteral("A;B")});
        entry.setHidden(true);
        // The value holds two backslashes inside quotes; both have to come back, so the writer
        // must escape each of them again.
        entry.setExec(QStringLiteral("tool \"a \\\\ b\""));
        QVERIFY2(entry.save(), qPrintable(entry.errorString()));

        const KDesktopFile file(path);
        const KConfigGroup group = file.desktopGroup();
        QCOMPARE(group.readEntry("Type"), QStringLiteral("Application"));
        QCOMPARE(group.readEntry("Name"), QStringLiteral(" Tool; with = signs\nand lines"));
        QCOMPARE(group.readEntry("Comment"), QStringLiteral("A tool"));
        QCOMPARE(group.readXdgListEntry("Categories"), (QStringList{QStringLiteral("Utility"), QStringLiteral("A;B")}));
        QCOMPARE(group.readEntry("Hidden", false), true);
        QCOMPARE(group.readEntry("Exec"), QStringLiteral("tool \"a \\\\ b\""));
        QCOMPARE(localized(path, QStringLiteral("ru_RU"), "Name"), QStringLiteral("Инструмент"));
        QCOMPARE(localized(path, QStringLiteral("de"), "Comment"), QStringLiteral("Werkzeug"));
        // German has a comment but no name of its own, so the plain name is the answer.
        QCOMPARE(localized(path, QStringLiteral("de"), "Name"), QStringLiteral(" Tool; with = signs\nand lines"));
    }

    void savesOverAnExistingFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("link.desktop"));
        writeTestFile(path, "[Desktop Entry]\nType=Application\nIcon=old\nName[ru_RU]=Старое\n[Other]\nKey=value\n");
        KivoUIDesktopEntry entry;
        entry.setFilePath(path);
        entry.setType(QStringLiteral("Link"));
        entry.setURL(QStringLiteral("/srv/data"));
        QVERIFY(entry.save());
        // Saving replaces the file and does not merge into it: the icon, the Russian name and the
        // second group are gone. Comparing the bytes also shows that keys never set are not
        // written.
        QCOMPARE(readTestFile(path), QByteArray("[Desktop Entry]\nType=Link\nURL=/srv/data\n"));

        const KivoUIDesktopEntry reader(path);
        QCOMPARE(reader.getType(), QStringLiteral("Link"));
        QCOMPARE(reader.getURL(), QStringLiteral("/srv/data"));
    }

    void failedSaveSaysWhy()
    {
        KivoUIDesktopEntry entry;
        // No path has been set yet, so there is nowhere to save to.
        QVERIFY(!entry.save());
        entry.setFilePath(m_dir.filePath(QStringLiteral("missing/folder/x.desktop")));
        entry.setName(QStringLiteral("x"));
        QVERIFY(!entry.save());
        QVERIFY(!entry.errorString().isEmpty());
        // A failed save leaves nothing behind, not even the missing parent folders.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(KivoUIDesktopEntryTest)
#include "kivouidesktopentrytest.moc"
