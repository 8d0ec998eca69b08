// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivodesktopentry.h"

#include <KConfigGroup>
#include <KDesktopFile>

#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Writes small desktop files into a temporary folder, reads them with KivoDesktopEntry and
// compares its checks and values with the expected ones. Data rows cover validity, suitability,
// display and the desktop environment as separate questions, and files that cannot be read or
// parsed. Other tests switch the default locale around construction to reach translated values,
// and lay a second file over the first. The last one writes a list with KConfig and reads it back
// through the entry, so that the two agree on escaping.
class KivoDesktopEntryTest : public QObject
{
    Q_OBJECT

private:
    // Truncates, so rows that reuse a file name do not see the previous content. It ends the
    // program on failure, because QVERIFY cannot be used in a function that returns a value, and a
    // row without its file would mislead.
    QString write(const QString &fileName, const QByteArray &content)
    {
        const QString path = m_dir.filePath(fileName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
            qFatal("Cannot write %s", qPrintable(path));
        }
        return path;
    }

    static std::string utf8(const QString &path) { return path.toStdString(); }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tests expect certain debug messages, and an expected message that does not appear
        // fails the test, so the category must be switched on.
        QLoggingCategory::setFilterRules(QStringLiteral("general.debug=true"));
    }

    // Each row gives the file name, the keys below the group header, and what the four checks
    // should say. The three int columns hold the reason code, with Ok for a passed check.
    void checks_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("suitable");
        QTest::addColumn<int>("displayable");
        QTest::addColumn<int>("forKivo");

        const int ok = KivoDesktopEntry::Ok;
        // Passes the four checks as it stands, so in rows that append a line, that line alone
        // explains the result.
        const QByteArray app = "Type=Application\nName=Editor\nExec=editor %f\n";
        QTest::newRow("application") << "a.desktop" << app << true << ok << ok << ok;
        QTest::newRow("D-Bus activated application without Exec")
            << "a.desktop" << QByteArray("Type=Application\nName=Editor\nDBusActivatable=true\n") << true << ok << ok
            << ok;
        // Not valid and yet suitable: the lack of a required key is reported by isValid() alone,
        // and the other checks do not repeat it.
        QTest::newRow("application without Exec")
            << "a.desktop" << QByteArray("Type=Application\nName=Editor\n") << false << ok << ok << ok;
        QTest::newRow("no Name") << "a.desktop" << QByteArray("Type=Application\nExec=editor\n") << false << ok << ok
                                 << ok;
        // A missing Type fails twice, as an invalid entry and as a mismatch, just like the unknown
        // Type below.
        QTest::newRow("no Type") << "a.desktop" << QByteArray("Name=Editor\nExec=editor\n") << false
                                 << int(KivoDesktopEntry::TypeMismatch) << ok << ok;
        QTest::newRow("unknown Type") << "a.desktop" << QByteArray("Type=Service\nName=Editor\nExec=editor\n") << false
                                      << int(KivoDesktopEntry::TypeMismatch) << ok << ok;
        QTest::newRow("link") << "a.desktop" << QByteArray("Type=Link\nName=Home\nURL=file:///home\n") << true << ok
                              << ok << ok;
        QTest::newRow("link without URL")
            << "a.desktop" << QByteArray("Type=Link\nName=Home\n") << false << ok << ok << ok;
        QTest::newRow("folder file") << "x.directory" << QByteArray("Type=Directory\nName=Games\n") << true << ok << ok
                                     << ok;
        // The type is also held against the file name: Directory belongs in a .directory file and
        // Application in a .desktop file. The swapped rows stay valid but are not suitable.
        QTest::newRow("folder type in a .desktop file") << "a.desktop" << QByteArray("Type=Directory\nName=Games\n")
                                                        << true << int(KivoDesktopEntry::TypeMismatch) << ok << ok;
        QTest::newRow("application in a .directory file")
            << "x.directory" << app << true << int(KivoDesktopEntry::TypeMismatch) << ok << ok;
        // TryExec without a slash is searched on PATH; sh is a program that can be expected there.
        QTest::newRow("TryExec found on PATH") << "a.desktop" << app + "TryExec=sh\n" << true << ok << ok << ok;
        QTest::newRow("TryExec missing") << "a.desktop" << app + "TryExec=kivo-no-such-program\n"
                                         << true << int(KivoDesktopEntry::ProgramMissing) << ok << ok;
        QTest::newRow("TryExec absolute, missing") << "a.desktop" << app + "TryExec=/nonexistent/editor\n"
                                                   << true << int(KivoDesktopEntry::ProgramMissing) << ok << ok;
        // Hidden and NoDisplay end in the same reason code and leave suitability alone.
        QTest::newRow("Hidden") << "a.desktop" << app + "Hidden=true\n"
                                << true << ok << int(KivoDesktopEntry::Hidden) << ok;
        QTest::newRow("NoDisplay") << "a.desktop" << app + "NoDisplay=true\n"
                                   << true << ok << int(KivoDesktopEntry::Hidden) << ok;
        QTest::newRow("NoDisplay false") << "a.desktop" << app + "NoDisplay=false\n" << true << ok << ok << ok;
        QTest::newRow("OnlyShowIn with Kivo") << "a.desktop" << app + "OnlyShowIn=GNOME;Kivo;\n"
                                              << true << ok << ok << ok;
        // The entry could be started and displayed, so just the question about this desktop fails.
        QTest::newRow("OnlyShowIn without Kivo") << "a.desktop" << app + "OnlyShowIn=GNOME;KDE;\n"
                                                 << true << ok << ok << int(KivoDesktopEntry::NotShownInKivo);
        QTest::newRow("OnlyShowIn is case-sensitive") << "a.desktop" << app + "OnlyShowIn=kivo;\n"
                                                      << true << ok << ok << int(KivoDesktopEntry::NotShownInKivo);
        QTest::newRow("NotShowIn with Kivo") << "a.desktop" << app + "NotShowIn=Kivo;\n"
                                             << true << ok << ok << int(KivoDesktopEntry::NotShownInKivo);
        QTest::newRow("NotShowIn without Kivo") << "a.desktop" << app + "NotShowIn=GNOME;\n" << true << ok << ok << ok;
    }

    void checks()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, keys);
        QFETCH(bool, valid);
        QFETCH(int, suitable);
        QFETCH(int, displayable);
        QFETCH(int, forKivo);

        if (!valid) {
            // Must be announced before the entry is made and checked. Valid rows announce nothing,
            // so there the message is not expected.
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("lacks what its Type needs"));
        }
        const KivoDesktopEntry entry(utf8(write(fileName, "[Desktop Entry]\n" + keys)));
        QVERIFY(entry.isLoaded());
        QCOMPARE(entry.isValid(), valid);
        // A check that did not write its code would leave this -1, or below the code of the check
        // before it.
        int result = -1;
        // The return value and the code must agree: true goes with Ok and false with another
        // reason.
        QCOMPARE(entry.isSuitable(&result), suitable == KivoDesktopEntry::Ok);
        QCOMPARE(result, suitable);
        QCOMPARE(entry.isDisplayable(&result), displayable == KivoDesktopEntry::Ok);
        QCOMPARE(result, displayable);
        QCOMPARE(entry.isForKivo(&result), forKivo == KivoDesktopEntry::Ok);
        QCOMPARE(result, forKivo);
        // The checks also run without a result pointer.
        QCOMPARE(entry.isForKivo(nullptr), forKivo == KivoDesktopEntry::Ok);
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");

        // The files are made while the rows are built and stay in the temporary folder until the
        // test object goes. The byte e9 is a Latin-1 letter; in UTF-8 it opens a three-byte
        // character, which the line break after it cannot continue.
        QTest::newRow("not UTF-8") << write("latin1.desktop",
            "[Desktop Entry]\nType=Application\nName=Caf\xe9\n"
            "Exec=cafe\n") << "is not UTF-8";
        // c3 opens a two-byte character whose second byte is missing because the file ends there.
        QTest::newRow("cut inside a character")
            << write("cut.desktop", "[Desktop Entry]\nType=Application\nExec=cafe\nName=Caf\xc3") << "is not UTF-8";
        QTest::newRow("empty") << write("empty.desktop", "") << "has no Desktop Entry group";
        // Without its closing bracket the line is no group header, so the file has no main group.
        QTest::newRow("cut inside the group header")
            << write("header.desktop", "[Desktop Ent") << "has no Desktop Entry group";
        // The keys exist but in an action's group, which must not be taken for the main one.
        QTest::newRow("another group only")
            << write("other.desktop", "[Desktop Action new]\nName=New\nExec=x\n") << "has no Desktop Entry group";
        const QString directory = m_dir.filePath("folder.desktop");
        // The name ends in .desktop but belongs to a folder, so it exists and still cannot be read
        // as a file.
        QDir().mkpath(directory);
        QTest::newRow("a folder") << directory << "Cannot read desktop file";
        const QString dangling = m_dir.filePath("dangling.desktop");
        // The link itself exists and its target does not, which a listing of the folder would not
        // reveal.
        QFile::link(m_dir.filePath("nothing-here"), dangling);
        QTest::newRow("dangling link") << dangling << "Cannot read desktop file";
        QTest::newRow("missing") << m_dir.filePath("missing.desktop") << "Cannot read desktop file";
    }

    void brokenFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);

        // Escaped so that the text is matched literally; the pattern is not anchored, so it may
        // stand anywhere in the message.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(message)));
        const KivoDesktopEntry entry(utf8(path));
        QVERIFY(!entry.isLoaded());
        QVERIFY(!entry.isValid());
        // After a failed load the checks give NotLoaded rather than a reason about the content,
        // and the getters return empty values, so a caller may still ask.
        int result = -1;
        QVERIFY(!entry.isSuitable(&result));
        QCOMPARE(result, int(KivoDesktopEntry::NotLoaded));
        QVERIFY(!entry.isDisplayable(nullptr));
        QVERIFY(!entry.isForKivo(nullptr));
        QCOMPARE(entry.localNameOrFallback(), std::string());
        QVERIFY(entry.sortOrder().empty());
    }

    void values()
    {
        // The action's group at the end has a Name too, and it must not replace the one of the
        // entry. Comment has no translation, which tests the fallback for a single key. The bytes
        // c3 a9 are one UTF-8 letter and must come back unchanged.
        const QString path = write("values.desktop",
            "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\n"
            "Icon=editor\nIcon[de]=editor-de\nComment=Edits text\nExec=editor %f\n"
            "X-Kivo-Extra=\xc3\xa9t\xc3\xa9\n"
            "[Desktop Action new]\nName=New window\n");
        const QLocale system = QLocale();
        QLocale::setDefault(QLocale::c());
        {
            const KivoDesktopEntry entry(utf8(path));
            // Under the C locale no translation applies, so localName() is empty while the
            // fallback gives the plain Name.
            QCOMPARE(entry.localName(), std::string());
            QCOMPARE(entry.localNameOrFallback(), std::string("Editor"));
            QCOMPARE(entry.localIconOrFallback(), std::string("editor"));
            QCOMPARE(entry.localCommentOrFallback(), std::string("Edits text"));
            QCOMPARE(entry.type(), std::string("Application"));
            QCOMPARE(entry.exec(), std::string("editor %f"));
            QCOMPARE(entry.url(), std::string());
            QCOMPARE(entry.getUnknownValue("X-Kivo-Extra"), std::string("\xc3\xa9t\xc3\xa9"));
            QCOMPARE(entry.getUnknownValue("X-Kivo-Missing"), std::string());
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The locale counts when the entry is made. The default is put back right after this line,
        // and the getters below still answer in German, so an entry keeps its language for its
        // lifetime.
        const KivoDesktopEntry german(utf8(path));
        QLocale::setDefault(system);
        QCOMPARE(german.localName(), std::string("Bearbeiter"));
        QCOMPARE(german.localNameOrFallback(), std::string("Bearbeiter"));
        QCOMPARE(german.localIconOrFallback(), std::string("editor-de"));
        QCOMPARE(german.localCommentOrFallback(), std::string("Edits text"));
        // Gives the plain key although the entry was read in German and has a translation for it.
        QCOMPARE(german.untranslatedValue("Name"), std::string("Editor"));
        QCOMPARE(german.untranslatedValue("Comment"), std::string("Edits text"));
        QCOMPARE(german.untranslatedValue("X-Kivo-Missing"), std::string());
    }

    void overrides_data()
    {
        QTest::addColumn<QByteArray>("overrides");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");

        // The override's own translation wins over its plain Name, as in a single file.
        QTest::newRow("name and icon") << QByteArray("[Desktop Entry]\nName=Writer\nName[de]=Schreiber\nIcon=writer\n")
                                       << "Schreiber"
                                       << "writer";
        // An untranslated Name replaces the translations too.
        QTest::newRow("untranslated name") << QByteArray("[Desktop Entry]\nName=Writer\n") << "Writer"
                                           << "editor";
        // An override without the main group is ignored, so the translated name of the first file
        // stays.
        QTest::newRow("no Desktop Entry group") << QByteArray("[Other]\nName=Writer\n") << "Bearbeiter"
                                                << "editor";
        // One bad byte discards the whole override instead of the one key.
        QTest::newRow("not UTF-8") << QByteArray("[Desktop Entry]\nName=W\xe9\n") << "Bearbeiter"
                                   << "editor";
    }

    void overrides()
    {
        QFETCH(QByteArray, overrides);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        // Holds a translated Name, which shows whether an override removes it, and a Comment that
        // no override mentions.
        const QByteArray own = "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nIcon=editor\n"
                               "Comment=Edits text\nExec=editor\n";
        const QString path = write("own.desktop", own);
        const QString overridePath = write("override.desktop", overrides);

        const QLocale system = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            KivoDesktopEntry entry(utf8(path));
            entry.overrideWith(utf8(overridePath));
            QCOMPARE(QString::fromStdString(entry.localNameOrFallback()), name);
            QCOMPARE(QString::fromStdString(entry.localIconOrFallback()), icon);
            // Keys absent from the override keep their values. The entry also stays valid, though
            // no override here repeats Type or Exec.
            QCOMPARE(entry.localCommentOrFallback(), std::string("Edits text"));
            QVERIFY(entry.isValid());
        }
        QLocale::setDefault(system);
        // Read only: both files stay as they were.
        QFile ownFile(path);
        QVERIFY(ownFile.open(QIODevice::ReadOnly));
        QCOMPARE(ownFile.readAll(), own);
        QFile overrideFile(overridePath);
        QVERIFY(overrideFile.open(QIODevice::ReadOnly));
        QCOMPARE(overrideFile.readAll(), overrides);
    }

    void missingOverrideChangesNothing()
    {
        KivoDesktopEntry entry(utf8(write("own.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=e\n")));
        // The same entry without a file to lay over it: the failure to read must not empty what
        // was loaded before.
        entry.overrideWith(utf8(m_dir.filePath("missing.desktop")));
        QCOMPARE(entry.localNameOrFallback(), std::string("Editor"));
    }

    void sortOrderReadsWhatKConfigWrites()
    {
        // The menu's folder files are written with KConfigGroup::writeEntry(QStringList).
        const QString path = m_dir.filePath("order.directory");
        // The names are not sorted, so a reader that ordered them would fail. KConfig separates
        // list items with commas and escapes a comma inside an item with a backslash, which
        // sortOrder() has to undo to return four names and not five.
        const QStringList names{"b.desktop", "with,comma.desktop", "a.desktop", "\xc3\xa9.desktop"};
        {
            KDesktopFile file(path);
            KConfigGroup group = file.desktopGroup();
            group.writeEntry("Type", "Directory");
            group.writeEntry("Name", "Folder");
            group.writeEntry("SortOrder", names);
            // Brings the entries to disk before the file is read again by its path.
            QVERIFY(file.sync());
        }
        const std::vector<std::string> order = KivoDesktopEntry(utf8(path)).sortOrder();
        QStringList read;
        for (const std::string &name : order) {
            read << QString::fromStdString(name);
        }
        QCOMPARE(read, names);
    }
};

QTEST_GUILESS_MAIN(KivoDesktopEntryTest)
#include "kivodesktopentrytest.moc"
