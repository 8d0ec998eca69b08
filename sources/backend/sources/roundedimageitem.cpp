// SPDX-License-Identifier: GPL-3.0-or-later
#include "roundedimageitem.h"

#include "kivologging.h"

#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QQmlFile>
#include <QQuickImageProvider>

// Reads an image into memory and paints it with rounded corners. A new source or source size goes
// through load(), which reads the image again and sets the status and implicit size; a new radius
// or fill mode only schedules another render() of the image already held. Nothing is read before
// the component is complete.
RoundedImageItem::RoundedImageItem(QQuickItem *parent)
    : PaintedImageItem(parent)
{ }

QUrl RoundedImageItem::source() const
{
    return m_source;
}

void RoundedImageItem::setSource(const QUrl &source)
{
    if (m_source != source) {
        m_source = source;
        Q_EMIT sourceChanged();
        load();
    }
}

qreal RoundedImageItem::radius() const
{
    return m_radius;
}

void RoundedImageItem::setRadius(qreal radius)
{
    if (!qFuzzyCompare(m_radius, radius)) {
        m_radius = radius;
        Q_EMIT radiusChanged();
        scheduleRender();
    }
}

RoundedImageItem::FillMode RoundedImageItem::fillMode() const
{
    return m_fillMode;
}

void RoundedImageItem::setFillMode(FillMode fillMode)
{
    if (m_fillMode != fillMode) {
        m_fillMode = fillMode;
        Q_EMIT fillModeChanged();
        scheduleRender();
    }
}

QSize RoundedImageItem::sourceSize() const
{
    return m_sourceSize;
}

void RoundedImageItem::setSourceSize(const QSize &sourceSize)
{
    if (m_sourceSize != sourceSize) {
        m_sourceSize = sourceSize;
        Q_EMIT sourceSizeChanged();
        load();
    }
}

RoundedImageItem::Status RoundedImageItem::status() const
{
    return m_status;
}

void RoundedImageItem::componentComplete()
{
    // The base call comes first because load() returns early until isComponentComplete() holds.
    // This load() reads the source set during creation, whose setter could not.
    PaintedImageItem::componentComplete();
    load();
}

void RoundedImageItem::load()
{
    // The engine (for image providers) is known once the component is complete.
    if (!isComponentComplete()) {
        return;
    }
    // Dropped before reading, so that an empty source or a failed read does not keep showing the
    // previous picture.
    m_image = QImage();
    if (m_source.scheme() == QLatin1String("image")) {
        QQmlEngine *engine = qmlEngine(this);
        auto *provider = engine ? dynamic_cast<QQuickImageProvider *>(engine->imageProvider(m_source.host())) : nullptr;
        QSize size;
        const QString id = m_source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        if (provider && provider->imageType() == QQmlImageProviderBase::Image) {
            m_image = provider->requestImage(id, &size, m_sourceSize);
        } else if (provider && provider->imageType() == QQmlImageProviderBase::Pixmap) {
            m_image = provider->requestPixmap(id, &size, m_sourceSize).toImage();
        }
    } else if (!m_source.isEmpty()) {
        QImageReader reader(QQmlFile::urlToLocalFileOrQrc(m_source));
        if (m_sourceSize.isValid() && !m_sourceSize.isEmpty()) {
            // The read size covers the requested one and keeps the proportions: a 400x200 file
            // with a source size of 100x100 is read at 200x100.
            reader.setScaledSize(reader.size().scaled(m_sourceSize, Qt::KeepAspectRatioByExpanding));
        }
        m_image = reader.read();
    }
    const Status status = m_source.isEmpty() ? Null : m_image.isNull() ? Error : Ready;
    if (status == Error) {
        qCDebug(LOG_GENERAL) << "Cannot read the image" << m_source.toString();
    }
    // A null image has width and height 0, so the implicit size collapses when there is no
    // picture. It is set before statusChanged(), so handlers see the new size.
    setImplicitSize(m_image.width(), m_image.height());
    if (m_status != status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
    scheduleRender();
}

QImage RoundedImageItem::render(const QSize &pixelSize, qreal devicePixelRatio)
{
    if (m_image.isNull()) {
        return QImage();
    }
    QImage picture(pixelSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF drawn = m_image.size();
    switch (m_fillMode) {
    case PreserveAspectFit:
        drawn.scale(pixelSize, Qt::KeepAspectRatio);
        break;
    case PreserveAspectCrop:
        drawn.scale(pixelSize, Qt::KeepAspectRatioByExpanding);
        break;
    default:
        drawn = pixelSize;
    }
    // Centres the picture. For a 200x100 image in a 100x100 item, fitting draws 100x50 at (0, 25),
    // while cropping draws 200x100 at (-50, 0).
    const QPointF topLeft((pixelSize.width() - drawn.width()) / 2, (pixelSize.height() - drawn.height()) / 2);
    const QRectF drawnRect(topLeft, drawn);
    painter.drawImage(drawnRect, m_image);
    painter.end();

    // The rounded rectangle is the picture's, within the item (a fitted picture
    // leaves bands at two sides), with smooth edges.
    QImage canvas(pixelSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    painter.begin(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The picture becomes a texture whose origin is the canvas's, so its pixels stay in place and
    // the antialiased shape cuts the corners.
    painter.setBrush(picture);
    const qreal radius = m_radius * devicePixelRatio;
    // The intersection puts a cropped picture's corners at the item's edge: one spanning -50 to
    // 150 is cut to 0 to 100.
    painter.drawRoundedRect(drawnRect.intersected(QRectF(QPointF(0, 0), QSizeF(pixelSize))), radius, radius);
    painter.end();
    // Set after painting, because the painter would otherwise scale the coordinates above, which
    // are already in device pixels.
    canvas.setDevicePixelRatio(devicePixelRatio);
    return canvas;
}
