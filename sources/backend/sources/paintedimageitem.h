// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QQuickItem>

/**
 * An item that shows an image it draws itself on the GUI thread, at its size
 * in device pixels. Needs no shader effects, so it looks the same under every
 * scene graph backend, the software renderer included.
 *
 * A subclass draws in render() and calls scheduleRender() when what it shows
 * changes; size and device pixel ratio changes render again by themselves.
 */
class PaintedImageItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit PaintedImageItem(QQuickItem *parent = nullptr);

protected:
    /** The picture for @p pixelSize device pixels; a null image shows nothing. */
    virtual QImage render(const QSize &pixelSize, qreal devicePixelRatio) = 0;
    void scheduleRender();

    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QImage m_image;
    bool m_imageChanged = false;
};
