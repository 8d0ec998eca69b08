// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace KivoThumbnails {

/** Size classes of thumbnails: the longer side of the image at most. */
enum Size {
    Small = 0, ///< 64 pixels
    Normal = 1, ///< 128 pixels
    Large = 2, ///< 256 pixels
    ExtraLarge = 3, ///< 512 pixels
};

/** The longest side, in pixels, of a thumbnail of the size class. */
int pixelSize(Size size);

/**
 * A thumbnail of the file, at most pixelSize(size) on its longer side and
 * never enlarged, made at once: images that Qt reads are scaled while
 * reading. A null image when the file cannot be read or is of another type
 * (requestPreview() makes those).
 */
QImage thumbnailImage(const QString &path, Size size, const QString &mimeType);

/**
 * Starts making a thumbnail of a file of another type through KDE's preview
 * job, when a thumbnail plug-in for the type is installed. @p done gets it
 * from the event loop, a null image when there is none or it took more than a
 * few seconds; not when @p context is gone by then. Never waits: a thumbnail
 * worker that hangs must not freeze the menu. GUI thread only.
 */
void requestPreview(const QString &path, Size size, const QString &mimeType, QObject *context,
    const std::function<void(const QImage &)> &done);

} // namespace KivoThumbnails
