// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>

/**
 * Thumbnails of files for QML, one at a time: QML calls load(path) and then
 * requests "image://thumbnailImageProvider" followed by the same path.
 */
class ThumbnailImageProvider : public QObject, public QQuickImageProvider
{
    Q_OBJECT
public:
    ThumbnailImageProvider();

    /** Makes the file's thumbnail synchronously; false when there is none. */
    Q_INVOKABLE bool load(const QString &path);

    /** The last thumbnail made, whatever the id and the requested size. */
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QImage m_thumbnail;
};
