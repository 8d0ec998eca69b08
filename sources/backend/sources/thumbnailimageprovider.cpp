// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbnailimageprovider.h"

#include "kivothumbnails.h"

#include <QMimeDatabase>

// Holds a single path and picture, which load() sets and requestImage() reads, so the image is to
// be requested after load() gave true or thumbnailReady() came.
ThumbnailImageProvider::ThumbnailImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

bool ThumbnailImageProvider::load(const QString &path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    m_path = path;
    // Replaces the former picture even by a null one, so a file without a thumbnail does not show
    // the previous file's.
    m_thumbnail = KivoThumbnails::thumbnailImage(path, KivoThumbnails::Size(3), type);
    if (m_thumbnail.isNull()) {
        KivoThumbnails::requestPreview(path, KivoThumbnails::Size(3), type, this, [this, path](const QImage &preview) {
            // Only for the file asked for last; an older answer is dropped.
            if (path == m_path && !preview.isNull()) {
                // Set before the signal, because a handler may request the image at once.
                m_thumbnail = preview;
                Q_EMIT thumbnailReady(path);
            }
        });
    }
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
