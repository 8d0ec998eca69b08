// SPDX-License-Identifier: GPL-3.0-or-later
#include "paintedimageitem.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

PaintedImageItem::PaintedImageItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void PaintedImageItem::scheduleRender()
{
    // A hidden window polishes nothing: a menu prepared while hidden draws its
    // pictures now, so that its first frame does not wait for them.
    if (window() && !window()->isVisible()) {
        updatePolish();
    } else {
        polish();
    }
}

void PaintedImageItem::updatePolish()
{
    // Icons and images are drawn on the GUI thread: the render thread must not touch pixmaps.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    m_image = pixels.isEmpty() ? QImage() : render(pixels, ratio);
    m_imageChanged = true;
    update();
}

QSGNode *PaintedImageItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    Q_UNUSED(data)
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    auto *imageNode = static_cast<QSGImageNode *>(node);
    if (!imageNode) {
        imageNode = window()->createImageNode();
        imageNode->setOwnsTexture(true);
        imageNode->setFiltering(QSGTexture::Linear);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        imageNode->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    // The picture may be smaller than the item (an icon of another aspect): centred.
    const QSizeF size = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    imageNode->setRect(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    return imageNode;
}

void PaintedImageItem::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        scheduleRender();
    } else {
        update();
    }
}

void PaintedImageItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        scheduleRender();
    }
    QQuickItem::itemChange(change, value);
}
