// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>

/**
 * Thumbnails of files for QML, one at a time: QML calls load(path) and then
 * requests "image://thumbnailImageProvider" followed by the same path. Images
 * are there at once; other types take a moment, made without blocking the
 * interface: load() answers false, and thumbnailReady() comes once the
 * request gives the thumbnail.
 */
class ThumbnailImageProvider : public QObject, public QQuickImageProvider
{
    Q_OBJECT
public:
    ThumbnailImageProvider();

    /** Makes the file's thumbnail; false when there is none yet. */
    Q_INVOKABLE bool load(const QString &path);

    /** The last thumbnail made, whatever the id and the requested size. */
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

Q_SIGNALS:
    /** The thumbnail of the last path loaded came later; requesting it gives it now. */
    void thumbnailReady(const QString &path);

private:
    QString m_path;
    QImage m_thumbnail;
};
