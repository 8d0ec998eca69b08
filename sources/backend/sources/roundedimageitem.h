// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "paintedimageitem.h"

#include <QUrl>

/**
 * An image clipped to a rounded rectangle of the item's size. It reads local
 * files, resources and the engine's synchronous image providers
 * ("image://id/..."), synchronously, anew at each change of the source.
 */
class RoundedImageItem : public PaintedImageItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize WRITE setSourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
public:
    // The values of Image's fill modes and states, so that QML can pass those.
    enum FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop };
    Q_ENUM(FillMode)
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    explicit RoundedImageItem(QQuickItem *parent = nullptr);

    QUrl source() const;
    void setSource(const QUrl &source);
    qreal radius() const;
    void setRadius(qreal radius);
    FillMode fillMode() const;
    void setFillMode(FillMode fillMode);
    /** The size to read the image at; empty for its own size. */
    QSize sourceSize() const;
    void setSourceSize(const QSize &sourceSize);
    Status status() const;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void fillModeChanged();
    void sourceSizeChanged();
    void statusChanged();

protected:
    QImage render(const QSize &pixelSize, qreal devicePixelRatio) override;
    void componentComplete() override;

private:
    void load();

    QUrl m_source;
    qreal m_radius = 0;
    FillMode m_fillMode = Stretch;
    QSize m_sourceSize;
    Status m_status = Null;
    QImage m_image;
};
