// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop theme reader on theme and palette files in a temporary folder.
#include "kivotheme.h"
#include "kivocolors.h"
#include "kivodirs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes small theme and palette files, lets a KivoTheme read them and compares the fonts,
// colours, scheme name and signals that result. Most tests fill the files with writeFile() and
// hand over both paths with read(); init() removes the files before each test, so that none sees
// the values of another. Expected shades come from the functions of kivocolors.h, so the tests
// check which shade is applied and not the arithmetic behind it. main() sets the data folder
// before the application object exists, because the shipped default theme is looked up there.
void writeFile(const QString &path, const QByteArray &variables)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write("[Variables]\n" + variables);
}

// A positive factor lightens the colour and a negative one darkens it. The result goes through
// QColor, so that it compares with the reader's properties whatever way the text is spelled.
QColor shade(const char *color, double factor)
{
    return QColor(QString::fromStdString(CreateShadeColor(color, factor)));
}

// The expected PrimaryDarkColor for a primary colour given as text. The tests for white and black
// use shade() with a fixed factor instead, to pin the limits.
QColor dark(const char *color)
{
    return QColor(QString::fromStdString(GetPrimaryDarkColor(color, true)));
}

} // namespace

class KivoThemeTest : public QObject
{
    Q_OBJECT

private:
    // One folder lasts for the whole run and goes with the test object; only the two files in it
    // are renewed between tests.
    QTemporaryDir m_dir;
    QString m_themePath;
    QString m_palettePath;

    /** A reader of the two fixture files; the palette only when it was written. */
    void read(KivoTheme &theme)
    {
        // The theme goes first, so a name such as PrimaryDarkColor has no colour yet when it is
        // read. Setting the palette afterwards has to resolve the theme's names again, which
        // derivedColors() relies on.
        theme.setThemeFilePath(m_themePath);
        theme.setPaletteFilePath(m_palettePath);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Messages announced with QTest::ignoreMessage() must really be printed, since one that
        // never comes fails the test. They are debug messages, so debug output has to be on.
        QLoggingCategory::setFilterRules(QStringLiteral("general.debug=true"));
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        m_themePath = m_dir.filePath(QStringLiteral("current.themerc"));
        m_palettePath = m_dir.filePath(QStringLiteral("paletterc"));
        // Either file may be missing already; remove() then just returns false.
        QFile::remove(m_themePath);
        QFile::remove(m_palettePath);
    }

    void shippedThemeWhenTheUserHasNone()
    {
        const QString shipped = QStringLiteral(KIVO_BUILD_DATADIR "/kivo-start-menu/theme");
        KivoTheme theme;
        QCOMPARE(theme.defaultThemeFilePath(), shipped + QStringLiteral("/current.themerc"));
        // Nor a palette: the shipped one names a scheme that has a colour group.
        QCOMPARE(theme.defaultPaletteFilePath(), shipped + QStringLiteral("/paletterc"));
        // The default paths are only returned by the getters; the reader gets them through the
        // same setters as any other path.
        theme.setThemeFilePath(theme.defaultThemeFilePath());
        theme.setPaletteFilePath(theme.defaultPaletteFilePath());
        QCOMPARE(theme.paletteColorScheme(), QStringLiteral("KivoDefault"));
        QVERIFY(QFileInfo::exists(QStringLiteral(KIVO_SOURCE_DIR "/qml/details/config/color_group/KivoDefault.qml")));
        QCOMPARE(theme.menuColor(), QColor(0x2b, 0x2e, 0x33));
        QCOMPARE(theme.menuStringColor(), QColor(0xef, 0xf0, 0xf1));
        QCOMPARE(theme.startMenuFont().pointSize(), 10);

        // A theme of the user's own wins.
        const QString userTheme = QDir::homePath() + QStringLiteral("/.kivo/theme");
        QVERIFY(QDir().mkpath(userTheme));
        writeFile(userTheme + QStringLiteral("/current.themerc"), "MenuColor=#101010\n");
        QCOMPARE(QString::fromStdString(GetKivoDir(KivoDirTheme)), userTheme);
        QVERIFY(QDir(QDir::homePath() + QStringLiteral("/.kivo")).removeRecursively());
    }

    // A font is written as family, dash and size, with styles after colons. In a row with an error
    // text, that text is the debug message to expect, and the family, size and styles are not
    // compared.
    void fonts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("error");

        QTest::newRow("capital bold") << "Noto Sans-11:Bold"
                                      << "Noto Sans" << 11 << true << false << QString();
        QTest::newRow("bold italic") << "Noto Sans-10:bold:italic"
                                     << "Noto Sans" << 10 << true << true << QString();
        QTest::newRow("normal") << "Noto Sans-10:normal"
                                << "Noto Sans" << 10 << false << false << QString();
        // The size follows the last dash, so this text splits into "DejaVu-Sans-Mono" and 9.
        QTest::newRow("dashes in the family") << "DejaVu-Sans-Mono-9"
                                              << "DejaVu-Sans-Mono" << 9 << false << false << QString();
        // Blanks around the parts are dropped and empty styles skipped: one lies between the two
        // colons after 12, another after the last colon.
        QTest::newRow("blanks and empty styles") << " Noto Sans - 12 :: italic : "
                                                 << "Noto Sans" << 12 << false << true << QString();
        QTest::newRow("empty") << "" << QString() << 0 << false << false
                               << QStringLiteral("Can't parse an empty font string");
        QTest::newRow("no dash") << "Noto Sans 10" << QString() << 0 << false << false
                                 << QStringLiteral("Invalid format: missing '-' between font name and size");
        QTest::newRow("size in letters") << "Noto Sans-ten:bold" << QString() << 0 << false << false
                                         << QStringLiteral("Incorrect font size: ten");
        // The known style before it does not save the font: one unknown style rejects the whole
        // text. The message quotes the style without its trailing blank.
        QTest::newRow("unknown style") << "Noto Sans-10:bold:Heavy " << QString() << 0 << false << false
                                       << QStringLiteral("Unknown font style: Heavy");
    }

    void fonts()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, error);

        // The keys beside the font under test show whether the reader went on after it or stopped.
        writeFile(m_themePath,
            "StartMenuFont=" + text.toUtf8() + "\nTooltipFont=Hack-8\nMenuColor=#123456\nUseComposite=true\n");
        if (!error.isEmpty()) {
            // The message is printed while the path is being set, so it has to be announced before
            // that.
            QTest::ignoreMessage(QtDebugMsg, qPrintable(error));
        }
        KivoTheme theme;
        // The colour is written as a number here, so no palette is needed to resolve it.
        theme.setThemeFilePath(m_themePath);

        if (!error.isEmpty()) {
            // The keys after the failing one are not applied.
            QCOMPARE(theme.startMenuFont(), QFont());
            // This font is well formed in the file, yet it stays at the default because the reader
            // stopped before it.
            QCOMPARE(theme.toolTipFont(), QFont());
            QVERIFY(!theme.menuColor().isValid());
            QVERIFY(!theme.useComposite());
            return;
        }
        QCOMPARE(theme.startMenuFont().family(), family);
        QCOMPARE(theme.startMenuFont().pointSize(), size);
        // QCOMPARE() wants two values of one type, and weight() gives an int here, hence the
        // casts.
        QCOMPARE(theme.startMenuFont().weight(), bold ? int(QFont::Bold) : int(QFont::Normal));
        QCOMPARE(theme.startMenuFont().italic(), italic);
        QCOMPARE(theme.toolTipFont(), QFont(QStringLiteral("Hack"), 8));
        QCOMPARE(theme.menuColor(), QColor(0x12, 0x34, 0x56));
        QVERIFY(theme.useComposite());
    }

    // An error stops the reading but undoes nothing: the first font stays at Hack 8, the second
    // has no dash and fails, and the colour after it is never set.
    void laterFontErrorKeepsEarlierKeys()
    {
        writeFile(m_themePath, "StartMenuFont=Hack-8\nTooltipFont=Hack\nMenuColor=#123456\n");
        QTest::ignoreMessage(QtDebugMsg, "Invalid format: missing '-' between font name and size");
        KivoTheme theme;
        theme.setThemeFilePath(m_themePath);
        QCOMPARE(theme.startMenuFont(), QFont(QStringLiteral("Hack"), 8));
        QCOMPARE(theme.toolTipFont(), QFont());
        QVERIFY(!theme.menuColor().isValid());
    }

    // A null byte array stands for a palette file that is not written. That gives an empty scheme
    // name, while a file without the ColorScheme key gives "User".
    void schemeName_data()
    {
        QTest::addColumn<QByteArray>("palette");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("no palette file") << QByteArray() << QString();
        QTest::newRow("no ColorScheme") << QByteArray("PrimaryColor=#336699\n") << QStringLiteral("User");
        QTest::newRow("path and extension")
            << QByteArray("ColorScheme=/usr/share/color-schemes/BreezeDark.colors\n") << QStringLiteral("BreezeDark");
        // The name ends at the first dot and not at the last, so "v2" is lost together with the
        // extension.
        QTest::newRow("first dot") << QByteArray("ColorScheme=MarelLight.v2.colors\n") << QStringLiteral("MarelLight");
    }

    void schemeName()
    {
        QFETCH(QByteArray, palette);
        QFETCH(QString, scheme);
        // Both fonts are valid, since one that cannot be parsed would end the reading early.
        writeFile(m_themePath, "StartMenuFont=Hack-8\nTooltipFont=Hack-8\n");
        // isNull() and not isEmpty(), to tell a missing file from a file without entries.
        if (!palette.isNull()) {
            writeFile(m_palettePath, palette);
        }
        KivoTheme theme;
        read(theme);
        QCOMPARE(theme.paletteColorScheme(), scheme);
    }

    void derivedColors_data()
    {
        QTest::addColumn<QByteArray>("palette");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("no palette file") << QByteArray() << QColor() << QColor();
        // A palette without PrimaryColor falls back to #4d7593, and the light shade is that colour
        // lightened by 0.333.
        QTest::newRow("default primary") << QByteArray("ColorScheme=X.colors\n") << shade("#4d7593", 0.333)
                                         << dark("#4d7593");
        // White cannot get lighter, black cannot get darker.
        QTest::newRow("white") << QByteArray("PrimaryColor=#ffffff\n") << shade("#ffffff", -0.125)
                               << shade("#ffffff", -0.25);
        // Both shades of black go up, the light one by 0.333 and the dark one by only 0.166, so
        // that they still differ. Those of white both go down, by 0.125 and 0.25.
        QTest::newRow("black") << QByteArray("PrimaryColor=#000000\n") << shade("#000000", 0.333)
                               << shade("#000000", 0.166);
    }

    void derivedColors()
    {
        QFETCH(QByteArray, palette);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        writeFile(m_themePath,
            "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuActiveColor=PrimaryLightColor\n"
            "MenuColor=PrimaryDarkColor\nMenuColor2=primarydarkcolor\n"
            "MenuStringActiveColor=PrimaryLightTextColor\nMenuStringColor=PrimaryDarkTextColor\n");
        if (!palette.isNull()) {
            writeFile(m_palettePath, palette);
        }
        KivoTheme theme;
        read(theme);
        // Without a palette the row expects invalid colours, so the same two comparisons hold for
        // that case as well.
        QCOMPARE(theme.menuActiveColor(), light);
        QCOMPARE(theme.menuColor(), dark);
        // Names of the table are case-sensitive.
        QVERIFY(!theme.menuColor2().isValid());
        if (palette.isNull()) {
            QVERIFY(!theme.menuStringColor().isValid());
            return;
        }
        // Guards the expected values themselves: if the two shades were equal, a reader that
        // swapped them would go unnoticed.
        QVERIFY(light != dark);
        // The text colour is chosen to suit the derived shade it is drawn on, not the primary
        // colour.
        QCOMPARE(
            theme.menuStringActiveColor(), QColor(QString::fromStdString(textColorFor(light.name().toStdString()))));
        QCOMPARE(theme.menuStringColor(), QColor(QString::fromStdString(textColorFor(dark.name().toStdString()))));
    }

    void qtPrimaryColor()
    {
        // Taken from the running style and not written as a number, so the test holds under
        // whatever style is in use. name() gives the #rrggbb form that dark() takes.
        const QString window = QApplication::style()->standardPalette().color(QPalette::Window).name();
        writeFile(m_themePath, "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuColor=PrimaryDarkColor\n");
        writeFile(m_palettePath, "PrimaryColor=qt\n");
        KivoTheme theme;
        read(theme);
        QCOMPARE(theme.menuColor(), dark(window.toUtf8().constData()));
    }

    // Starts from a theme already read, then changes one value at a time and counts the signals of
    // all the listed properties, so a needless signal fails as surely as a missing one.
    void oneSignalPerChangedProperty()
    {
        writeFile(m_themePath,
            "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuActiveColor=#010101\nMenuColor=#020202\n"
            "MenuColor2=#030303\nMenuStringActiveColor=#040404\nMenuStringColor=#050505\n");
        KivoTheme theme;
        read(theme);
        const QList<QByteArray> signalNames{"paletteColorSchemeChanged()", "startMenuFontChanged()",
            "toolTipFontChanged()", "menuActiveColorChanged()", "menuColorChanged()", "menuColor2Changed()",
            "menuStringActiveColorChanged()", "menuStringColorChanged()", "useCompositeChanged()"};
        const auto expectOnly = [&](const QByteArray &changed, const QByteArray &variables) {
            // New spies for each call start their counts at zero. They are held by pointer because
            // a QSignalSpy can be neither copied nor moved.
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (const QByteArray &name : signalNames) {
                // The "2" is what Qt's SIGNAL() macro puts before a signature; adding it by hand
                // lets the spies be made from a list of names.
                spies.push_back(std::make_unique<QSignalSpy>(&theme, QByteArray("2" + name).constData()));
            }
            writeFile(m_themePath, variables);
            // The path is the same as before, but setting it reads the file at once, so the counts
            // can be checked without waiting for the file watcher.
            theme.setThemeFilePath(m_themePath);
            for (int i = 0; i < signalNames.size(); ++i) {
                QCOMPARE(spies[i]->count(), signalNames[i] == changed ? 1 : 0);
            }
        };
        expectOnly("menuStringColorChanged()",
            "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuActiveColor=#010101\nMenuColor=#020202\n"
            "MenuColor2=#030303\nMenuStringActiveColor=#040404\nMenuStringColor=#ffffff\n");
        // MenuStringColor keeps the #ffffff of the call before. Going back to #050505 would be a
        // second change and raise a second signal.
        expectOnly("menuStringActiveColorChanged()",
            "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuActiveColor=#010101\nMenuColor=#020202\n"
            "MenuColor2=#030303\nMenuStringActiveColor=#eeeeee\nMenuStringColor=#ffffff\n");
    }

    void samePathAgainRereads()
    {
        writeFile(m_themePath, "StartMenuFont=Hack-8\nTooltipFont=Hack-8\n");
        writeFile(m_palettePath, "ColorScheme=BreezeDark.colors\n");
        KivoTheme theme;
        read(theme);
        // Made after read(), so that only the second setting of the path is counted.
        QSignalSpy pathChanged(&theme, &KivoTheme::paletteFilePathChanged);
        writeFile(m_palettePath, "ColorScheme=MarelLight.colors\n");
        theme.setPaletteFilePath(m_palettePath);
        // The signal comes although the path is equal: setting it again is how a caller asks for a
        // new reading.
        QCOMPARE(pathChanged.count(), 1);
        QCOMPARE(theme.paletteColorScheme(), QStringLiteral("MarelLight"));
    }

    void replacedFileStillWatched()
    {
        writeFile(m_themePath, "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuColor=#111111\n");
        writeFile(m_palettePath, "ColorScheme=BreezeDark.colors\n");
        KivoTheme theme;
        read(theme);
        QSignalSpy fileChanged(&theme, &KivoTheme::fileChanged);

        // An editor's save: the old file goes, a new one takes its name.
        QVERIFY(QFile::remove(m_themePath));
        writeFile(m_themePath, "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuColor=#222222\n");
        // The watcher reports through the event loop, so the new colour has to be waited for.
        QTRY_COMPARE(theme.menuColor(), QColor(0x22, 0x22, 0x22));
        QCOMPARE(fileChanged.constLast().constFirst().toString(), m_themePath);

        // This write goes to the new file. QFileSystemWatcher drops a file that is removed, so the
        // change is seen only if the reader has added the path again after the replacement.
        writeFile(m_themePath, "StartMenuFont=Hack-8\nTooltipFont=Hack-8\nMenuColor=#333333\n");
        QTRY_COMPARE(theme.menuColor(), QColor(0x33, 0x33, 0x33));

        // A change of the palette re-reads both files.
        QVERIFY(QFile::remove(m_palettePath));
        writeFile(m_palettePath, "ColorScheme=MarelDark.colors\n");
        QTRY_COMPARE(theme.paletteColorScheme(), QStringLiteral("MarelDark"));
    }

    void missingThemeChangesNothing()
    {
        writeFile(m_palettePath, "ColorScheme=BreezeDark.colors\n");
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QStringLiteral("Failed to add the path to the KivoTheme watcher: ") + m_themePath));
        KivoTheme theme;
        read(theme);
        // The palette exists and names a scheme, but without a theme file it is not applied on its
        // own.
        QCOMPARE(theme.paletteColorScheme(), QString());
        QVERIFY(!theme.menuColor().isValid());
    }
};

int main(int argc, char **argv)
{
    // The shipped default theme is looked up in the data folders; the build tree has a copy.
    qputenv("XDG_DATA_DIRS", KIVO_BUILD_DATADIR);
    // A widget application, because qtPrimaryColor() asks QApplication for its style.
    QApplication app(argc, argv);
    KivoThemeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "kivothemetest.moc"
