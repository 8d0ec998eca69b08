// SPDX-License-Identifier: GPL-3.0-or-later
// Built with exceptions: parseFont() throws and updateFields() catches.
#include "kivotheme.h"

#include "kivocolors.h"
#include "kivodirs.h"
#include "kivologging.h"
#include "kivosession.h"
#include "utils.h"

#include <KConfig>
#include <KConfigGroup>

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

#include <stdexcept>

namespace {

// Under sudo the menu reads the calling user's theme, not root's.
QString themeDir()
{
    // A null home stands for "not under sudo". The test is isNull(), so an empty but non-null
    // string would count as a home.
    const QString sudoHome = Utils::sudoUserHome();
    return sudoHome.isNull() ? Utils::kivoDir(KivoDirTheme) : sudoHome + QStringLiteral("/.kivo/theme");
}

[[noreturn]] void fail(const QString &message)
{
    // Being noreturn, it lets parseFont() go on after each check as if the check had held, for
    // instance with dash at 0 or above.
    throw std::invalid_argument(message.toStdString());
}

// Passes the colour text through the std::string interface. derivedColors() uses positive factors
// for lighter shades and negative ones for darker.
QString shade(const QString &color, double factor)
{
    return QString::fromStdString(CreateShadeColor(color.toStdString(), factor));
}

QString textColor(const QString &color)
{
    return QString::fromStdString(textColorFor(color.toStdString()));
}

/** The palette's derived colours, from its primary colour. */
QMap<QString, QColor> derivedColors(QString primary)
{
    // "qt" is no colour but a request to follow the widget style: its window colour becomes the
    // primary, written as "#rrggbb" like one from the file.
    if (primary == QLatin1String("qt")) {
        primary = QApplication::style()->standardPalette().color(QPalette::Window).name();
    }
    QString light = shade(primary, 0.333);
    QString dark = QString::fromStdString(GetPrimaryDarkColor(primary.toStdString(), true));
    // Lightening gave the same text back, so there is no room above the primary. Both shades are
    // then taken below it, at -0.125 and -0.25, which keeps light the lighter of the two.
    if (light == primary) {
        light = shade(primary, -0.125);
        dark = shade(primary, -0.25);
    } else if (dark == primary) {
        // Light stays the lighter shade.
        dark = shade(primary, 0.166);
    }
    // The keys are the words a theme file may write in place of a colour; resolveColor() looks
    // them up.
    return {
        {QStringLiteral("PrimaryLightColor"), QColor(light)},
        {QStringLiteral("PrimaryDarkColor"), QColor(dark)},
        {QStringLiteral("PrimaryLightTextColor"), QColor(textColor(light))},
        {QStringLiteral("PrimaryDarkTextColor"), QColor(textColor(dark))},
    };
}

} // namespace

// Routes each cause of a change into updateFields(): a new theme path, a new palette path, or a
// changed file. The watcher's signal takes a detour through onWatchedFileChanged(), which passes
// it on as fileChanged() only when the file is there to read. Nothing is read at construction, as
// no path is set yet.
KivoTheme::KivoTheme(QObject *parent)
    : QObject(parent)
{
    connect(this, &KivoTheme::themeFilePathChanged, this, &KivoTheme::updateFields);
    connect(this, &KivoTheme::paletteFilePathChanged, this, &KivoTheme::updateFields);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &KivoTheme::onWatchedFileChanged);
    connect(this, &KivoTheme::fileChanged, this, &KivoTheme::updateFields);
}

QString KivoTheme::themeFilePath() const
{
    return m_themeFilePath;
}

void KivoTheme::setThemeFilePath(const QString &path)
{
    // Needs the old path, so it comes before the assignment. The signal comes last because
    // updateFields() reads the member. That slot was connected first, in the constructor, so
    // directly connected handlers added later already see the new fields.
    replaceFileSystemWatcherPath(m_themeFilePath, path);
    m_themeFilePath = path;
    Q_EMIT themeFilePathChanged();
}

QString KivoTheme::paletteFilePath() const
{
    return m_paletteFilePath;
}

// Works in the same order as setThemeFilePath(). With no existing theme file set, updateFields()
// returns early, so a palette set first takes effect only once the theme path follows.
void KivoTheme::setPaletteFilePath(const QString &path)
{
    replaceFileSystemWatcherPath(m_paletteFilePath, path);
    m_paletteFilePath = path;
    Q_EMIT paletteFilePathChanged();
}

QString KivoTheme::paletteColorScheme() const
{
    return m_paletteColorScheme;
}

QFont KivoTheme::startMenuFont() const
{
    return m_startMenuFont;
}

QFont KivoTheme::toolTipFont() const
{
    return m_toolTipFont;
}

QColor KivoTheme::menuActiveColor() const
{
    return m_menuActiveColor;
}

QColor KivoTheme::menuColor() const
{
    return m_menuColor;
}

QColor KivoTheme::menuColor2() const
{
    return m_menuColor2;
}

QColor KivoTheme::menuStringActiveColor() const
{
    return m_menuStringActiveColor;
}

QColor KivoTheme::menuStringColor() const
{
    return m_menuStringColor;
}

bool KivoTheme::useComposite() const
{
    return m_useComposite;
}

QString KivoTheme::defaultThemeFilePath()
{
    // Worked out at the first call and kept for the life of the process.
    static const QString path = themeDir() + QStringLiteral("/current.themerc")
        + QString::fromStdString(kivoSessionConfigSuffix(KivoSessionConfigTheme));
    return path;
}

QString KivoTheme::defaultPaletteFilePath()
{
    // Without a palette of the user's own, the one shipped with the default theme.
    static const QString path = [] {
        const QString user = Utils::desktopConfigDir() + QStringLiteral("/paletterc");
        const QString shipped = QString::fromStdString(GetKivoDefaultThemeFile("paletterc"));
        // The user's path is returned even if it does not exist when no shipped palette is found;
        // updateFields() copes with a missing palette. The choice is made once, at the first call.
        return QFileInfo::exists(user) || shipped.isEmpty() ? user : shipped;
    }();
    return path;
}

void KivoTheme::replaceFileSystemWatcherPath(const QString &oldPath, const QString &newPath)
{
    const QStringList watched = m_watcher.files();
    // At the first call the old path is still empty and not in the list, so there is nothing to
    // remove.
    if (watched.contains(oldPath) && !m_watcher.removePath(oldPath)) {
        qCDebug(LOG_GENERAL).noquote() << QStringLiteral("Failed to remove the path from the KivoTheme watcher: ")
                + oldPath;
    }
    if (!watched.contains(newPath) && !m_watcher.addPath(newPath)) {
        qCDebug(LOG_GENERAL).noquote() << QStringLiteral("Failed to add the path to the KivoTheme watcher: ") + newPath;
    }
}

void KivoTheme::onWatchedFileChanged(const QString &path)
{
    // An editor that replaces the file drops it from the watch list.
    if (!m_watcher.files().contains(path)) {
        // The file is gone without a replacement, so the fields keep the values last read.
        if (!QFileInfo::exists(path)) {
            return;
        }
        m_watcher.addPath(path);
    }
    // Adding the path can fail, for instance if the file vanished after the check above, so the
    // list is asked again before the change is passed on.
    if (m_watcher.files().contains(path)) {
        Q_EMIT fileChanged(path);
    }
}

// Splits the text at the first colon into name with size and styles, then the first part at its
// last dash. "DejaVu Sans-12:bold" has its colon at 14 and its dash at 11, which gives the family
// "DejaVu Sans", size 12, bold. Any part that does not fit throws, so no half-parsed font is
// returned.
QFont KivoTheme::parseFont(const QString &text)
{
    if (text.isEmpty()) {
        fail(QStringLiteral("Can't parse an empty font string"));
    }
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString nameAndSize = (colon < 0 ? text : text.left(colon)).trimmed();
    const QString styles = colon < 0 ? QString() : text.mid(colon + 1).trimmed();

    // The last dash, since a family may contain dashes itself: "Noto-Sans-10" gives "Noto-Sans"
    // and 10. The size text therefore never holds a minus sign.
    const int dash = nameAndSize.lastIndexOf(QLatin1Char('-'));
    if (dash < 0) {
        fail(QStringLiteral("Invalid format: missing '-' between font name and size"));
    }
    const QString family = nameAndSize.left(dash).trimmed();
    const QString sizeText = nameAndSize.mid(dash + 1).trimmed();
    bool ok = false;
    const int size = sizeText.toInt(&ok, 10);
    if (!ok) {
        fail(QStringLiteral("Incorrect font size: ") + sizeText);
    }

    bool bold = false;
    bool italic = false;
    // Empty pieces are skipped, so "Sans-10", "Sans-10:" and "Sans-10::bold" are all accepted.
    const QStringList pieces = styles.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString style = piece.trimmed().toLower();
        if (style == QLatin1String("bold")) {
            bold = true;
        } else if (style == QLatin1String("italic")) {
            italic = true;
        } else if (style != QLatin1String("normal")) {
            // "normal" passes without effect: it does not take back a style named before it, so
            // "bold:normal" is still bold.
            fail(QStringLiteral("Unknown font style: ") + piece);
        }
    }
    return QFont(family, size, bold ? QFont::Bold : QFont::Normal, italic);
}

// The palette's names win over colour names and must match in case. A name in neither set, or an
// empty value, gives an invalid QColor; so does "PrimaryDarkColor" when there is no palette and
// the table is empty.
QColor KivoTheme::resolveColor(const QString &value, const QMap<QString, QColor> &table)
{
    const auto found = table.constFind(value);
    return found != table.constEnd() ? found.value() : QColor(value);
}

// Emits the given signal only for a real change, which keeps bindings quiet when a re-read finds
// the same values. The field is assigned first, so a handler reads the new value.
template <typename T> void KivoTheme::setField(T &field, const T &value, void (KivoTheme::*changed)())
{
    if (field == value) {
        return;
    }
    field = value;
    Q_EMIT(this->*changed)();
}

// Read with KConfig rather than QSettings: QSettings keeps a process-wide
// cache that misses a rewrite of the same size within the same millisecond.
void KivoTheme::updateFields()
{
    // Without a theme file nothing is touched, not even the values that come from the palette.
    if (!QFileInfo::exists(m_themeFilePath)) {
        return;
    }
    const KConfig themeFile(m_themeFilePath, KConfig::SimpleConfig);
    const KConfigGroup theme = themeFile.group("Variables");

    QString scheme;
    QMap<QString, QColor> table;
    // A missing palette leaves the scheme empty and the table without names; the theme's own
    // colours still resolve.
    if (QFileInfo::exists(m_paletteFilePath)) {
        const KConfig paletteFile(m_paletteFilePath, KConfig::SimpleConfig);
        const KConfigGroup palette = paletteFile.group("Variables");
        // baseName() drops the folder and everything from the first dot on, so "/a/Night.colors"
        // becomes "Night" and the default becomes "User".
        scheme = QFileInfo(palette.readEntry("ColorScheme", QStringLiteral("User.colors"))).baseName();
        table = derivedColors(palette.readEntry("PrimaryColor", QStringLiteral("#4d7593")));
    }
    setField(m_paletteColorScheme, scheme, &KivoTheme::paletteColorSchemeChanged);

    const auto color
        = [&theme, &table](const char *key) { return resolveColor(theme.readEntry(key, QString()), table); };
    // The fields are set one by one, each with its own signal, so a handler may meet new values
    // beside old ones. A bad font ends the run at that point: if TooltipFont cannot be parsed, the
    // start menu font and the scheme name are already new, while the tooltip font, the colours and
    // the compositing flag keep their former values.
    try {
        setField(
            m_startMenuFont, parseFont(theme.readEntry("StartMenuFont", QString())), &KivoTheme::startMenuFontChanged);
        setField(m_toolTipFont, parseFont(theme.readEntry("TooltipFont", QString())), &KivoTheme::toolTipFontChanged);
        setField(m_menuActiveColor, color("MenuActiveColor"), &KivoTheme::menuActiveColorChanged);
        setField(m_menuColor, color("MenuColor"), &KivoTheme::menuColorChanged);
        setField(m_menuColor2, color("MenuColor2"), &KivoTheme::menuColor2Changed);
        setField(m_menuStringActiveColor, color("MenuStringActiveColor"), &KivoTheme::menuStringActiveColorChanged);
        setField(m_menuStringColor, color("MenuStringColor"), &KivoTheme::menuStringColorChanged);
        setField(m_useComposite, theme.readEntry("UseComposite", false), &KivoTheme::useCompositeChanged);
    } catch (const std::exception &error) {
        qCDebug(LOG_GENERAL).noquote() << QString::fromStdString(error.what());
    }
}
