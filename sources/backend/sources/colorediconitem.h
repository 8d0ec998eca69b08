// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "paintedimageitem.h"

#include <QColor>
#include <QIcon>
#include <QVariant>

/**
 * An icon, optionally recoloured: every pixel takes the colour and keeps its
 * own alpha, blended by the colour's alpha as a colour overlay does; a
 * transparent colour leaves the icon as it is.
 *
 * The source is a theme icon name, a file path or URL, an icon, or an image.
 */
class ColoredIconItem : public PaintedImageItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)
public:
    explicit ColoredIconItem(QQuickItem *parent = nullptr);

    QVariant source() const;
    void setSource(const QVariant &source);
    QColor color() const;
    void setColor(const QColor &color);
    /** Whether the source names something that can be drawn. */
    bool isValid() const;

    /** @p image recoloured in place with @p color; premultiplied. */
    static void recolor(QImage &image, const QColor &color);

Q_SIGNALS:
    void sourceChanged();
    void colorChanged();
    void validChanged();

protected:
    QImage render(const QSize &pixelSize, qreal devicePixelRatio) override;

private:
    QVariant m_source;
    QIcon m_icon;
    QImage m_sourceImage;
    QColor m_color = Qt::transparent;
};
