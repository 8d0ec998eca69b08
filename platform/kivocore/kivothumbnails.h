// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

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
 * never enlarged. Images that Qt reads are scaled while reading; other types
 * go through KDE's preview job when a thumbnail plug-in for them is
 * installed, waited for at most a few seconds. A null image when the file
 * cannot be read or nothing can make a thumbnail of it.
 */
QImage thumbnailImage(const QString &path, Size size, const QString &mimeType);

} // namespace KivoThumbnails
