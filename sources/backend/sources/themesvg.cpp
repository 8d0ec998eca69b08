// SPDX-License-Identifier: GPL-3.0-or-later
#include "themesvg.h"

#include <KConfigGroup>
#include <KSharedConfig>

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>

namespace {

// Finds the SVG file of a theme image and draws single elements of it. Setting the path looks the
// file up through themeFile() and loads it into the renderer, which elementSize() and image() then
// read. Both give an empty result while the renderer holds no valid image. The theme's name is
// read at each lookup, not kept.
QString themeName()
{
    const KConfigGroup group(KSharedConfig::openConfig(QStringLiteral("plasmarc")), "Theme");
    return group.readEntry("name", QStringLiteral("default"));
}

QString findInTheme(const QString &theme, const QString &imagePath)
{
    const QString base = QStringLiteral("plasma/desktoptheme/") + theme + QLatin1Char('/') + imagePath;
    // The suffix counts before the folder: locate() goes through all data folders for .svgz, and
    // .svg gets its turn only when none has that.
    for (const QString &suffix : {QStringLiteral(".svgz"), QStringLiteral(".svg")}) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, base + suffix);
        if (!path.isEmpty()) {
            return path;
        }
    }
    return QString();
}

} // namespace

ThemeSvg::ThemeSvg(QObject *parent)
    : QObject(parent)
{ }

QString ThemeSvg::imagePath() const
{
    return m_imagePath;
}

void ThemeSvg::setImagePath(const QString &imagePath)
{
    if (m_imagePath == imagePath) {
        return;
    }
    m_imagePath = imagePath;
    const QString file = themeFile(imagePath);
    if (file.isEmpty() || !m_renderer.load(file)) {
        // Without a file the first load() is skipped, and the renderer would go on drawing the
        // former image; empty data makes it invalid instead.
        m_renderer.load(QByteArray());
    }
    Q_EMIT imagePathChanged();
    Q_EMIT repaintNeeded();
}

bool ThemeSvg::isValid() const
{
    return m_renderer.isValid();
}

QString ThemeSvg::themeFile(const QString &imagePath)
{
    // A path with ".." could lead out of the theme's folder. A theme name with "/" is treated
    // below like a theme that lacks the image.
    if (imagePath.isEmpty() || imagePath.contains(QLatin1String(".."))) {
        return QString();
    }
    const QString theme = themeName();
    const QString found = theme.contains(QLatin1Char('/')) ? QString() : findInTheme(theme, imagePath);
    return found.isEmpty() && theme != QLatin1String("default") ? findInTheme(QStringLiteral("default"), imagePath)
                                                                : found;
}

QSizeF ThemeSvg::elementSize(const QString &elementId) const
{
    if (!m_renderer.isValid() || !m_renderer.elementExists(elementId)) {
        return QSizeF();
    }
    return m_renderer.boundsOnElement(elementId).size();
}

QImage ThemeSvg::image(const QSize &size, const QString &elementId)
{
    if (size.isEmpty() || !m_renderer.isValid() || !m_renderer.elementExists(elementId)) {
        return QImage();
    }
    // Plasma scales its pictures by the screen's logical DPI against 96 and
    // draws that back at the asked size: the same, so the theme's elements look as in Plasma.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // At 144 DPI the scale is 1.5: a size of 22 x 22 is drawn as 33 x 33 and scaled back at the
    // end. Below 96 DPI, or without a screen, it stays 1.
    const qreal scale = screen ? std::max<qreal>(1, screen->logicalDotsPerInchX() / 96) : 1;
    const QSize drawn = (QSizeF(size) * scale).toSize();
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the element need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_renderer.render(&painter, elementId, QRectF(QPointF(0, 0), QSizeF(drawn)));
    painter.end();
    return drawn == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
