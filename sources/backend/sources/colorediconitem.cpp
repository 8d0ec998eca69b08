// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorediconitem.h"

#include <QPixmap>
#include <QQuickWindow>
#include <QUrl>

namespace {

// Turns a source of several possible types into either an icon or an image, and renders it at the
// requested pixel size with an optional colour mixed in. setSource() fills at most one of m_icon
// and m_sourceImage, which isValid() and render() then test. A changed source or colour schedules
// a new rendering, and the colour is applied to the rendered image, so the source itself stays as
// it was.
QIcon iconFor(const QString &text)
{
    if (text.isEmpty()) {
        return QIcon();
    }
    // Paths and resource names are caught before the URL test, as they have no scheme. A
    // "qrc:/a.png" URL becomes ":/a.png" further down, and what is left counts as a theme icon
    // name.
    if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char(':'))) {
        return QIcon(text);
    }
    const QUrl url(text);
    if (url.isLocalFile()) {
        return QIcon(url.toLocalFile());
    }
    if (url.scheme() == QLatin1String("qrc")) {
        return QIcon(QLatin1Char(':') + url.path());
    }
    return QIcon::fromTheme(text);
}

} // namespace

ColoredIconItem::ColoredIconItem(QQuickItem *parent)
    : PaintedImageItem(parent)
{ }

QVariant ColoredIconItem::source() const
{
    return m_source;
}

void ColoredIconItem::setSource(const QVariant &source)
{
    if (m_source == source) {
        return;
    }
    // Taken before both members are cleared, so that validChanged() compares the old source with
    // the new one.
    const bool wasValid = isValid();
    m_source = source;
    m_icon = QIcon();
    m_sourceImage = QImage();
    switch (int(source.userType())) {
    case QMetaType::QIcon:
        m_icon = source.value<QIcon>();
        break;
    case QMetaType::QImage:
        m_sourceImage = source.value<QImage>();
        break;
    case QMetaType::QPixmap:
        m_sourceImage = source.value<QPixmap>().toImage();
        break;
    case QMetaType::QUrl:
        m_icon = iconFor(source.toUrl().toString());
        break;
    default:
        m_icon = iconFor(source.toString());
    }
    Q_EMIT sourceChanged();
    if (wasValid != isValid()) {
        Q_EMIT validChanged();
    }
    scheduleRender();
}

QColor ColoredIconItem::color() const
{
    return m_color;
}

void ColoredIconItem::setColor(const QColor &color)
{
    if (m_color != color) {
        m_color = color;
        Q_EMIT colorChanged();
        scheduleRender();
    }
}

bool ColoredIconItem::isValid() const
{
    return !m_icon.isNull() || !m_sourceImage.isNull();
}

void ColoredIconItem::recolor(QImage &image, const QColor &color)
{
    if (color.alpha() == 0) {
        return;
    }
    // The loop below reads each pixel as 32 bits with premultiplied channels, so other formats are
    // converted first.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int weight = color.alpha(); // of the colour against the icon's own, 0..255
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // A fully transparent pixel has no colour to recover, and the division by alpha below
            // would fail.
            if (alpha == 0) {
                continue;
            }
            // Mixed in straight colour, then premultiplied with the icon's alpha again.
            auto channel = [&](int premultiplied, int target) {
                // For a channel of 64 at alpha 128, own is 127. With target 255 and weight 128 the
                // mix is 191, stored as 95 after premultiplying.
                const int own = premultiplied * 255 / alpha;
                return (own * (255 - weight) + target * weight) / 255 * alpha / 255;
            };
            line[x] = qRgba(channel(qRed(pixel), color.red()), channel(qGreen(pixel), color.green()),
                channel(qBlue(pixel), color.blue()), alpha);
        }
    }
}

QImage ColoredIconItem::render(const QSize &pixelSize, qreal devicePixelRatio)
{
    QImage image;
    if (!m_icon.isNull()) {
        // The icon takes a size in logical pixels and scales it for the window, hence the
        // division.
        image = m_icon.pixmap(static_cast<QWindow *>(window()), pixelSize / devicePixelRatio).toImage();
    } else if (!m_sourceImage.isNull()) {
        // Scaling keeps the proportions, so the result can be smaller than asked for: 200x100
        // fitted into 64x64 gives 64x32.
        image = m_sourceImage.size() == pixelSize
            ? m_sourceImage
            : m_sourceImage.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull()) {
        return image;
    }
    recolor(image, m_color);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
