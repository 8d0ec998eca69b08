// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbnailimageprovider.h"

#include "kivothumbnails.h"

#include <QMimeDatabase>

ThumbnailImageProvider::ThumbnailImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

bool ThumbnailImageProvider::load(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    m_thumbnail = KivoThumbnails::thumbnailImage(path, KivoThumbnails::Size(3), type.name());
    return !m_thumbnail.isNull();
}

QImage ThumbnailImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    Q_UNUSED(id)
    Q_UNUSED(requestedSize)
    if (size) {
        *size = m_thumbnail.size();
    }
    return m_thumbnail;
}
