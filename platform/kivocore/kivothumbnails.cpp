// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivothumbnails.h"

#include "kivolibrary.h"
#include "kivologging.h"
#include "kivopreviewjob.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

namespace {

// Makes thumbnails by two routes. thumbnailImage() decodes a file on the calling thread when Qt
// has a reader for its MIME type, while requestPreview() hands the file to a function looked up in
// a separate library and delivers through a callback. Both refuse anything but readable regular
// files and take their bounding square from pixelSize().
QImage readImage(const QString &path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize imageSize = reader.size();
    if (imageSize.isValid() && (imageSize.width() > side || imageSize.height() > side)) {
        // Has to be set before read(), so that the image is decoded at the small size. With side
        // 128, 4000x3000 becomes 128x96, while 100x50 is left alone. A later rotation by
        // setAutoTransform() still fits, because the bound is a square.
        reader.setScaledSize(imageSize.scaled(side, side, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        qCDebug(LOG_GENERAL) << "Cannot read the image" << path << reader.errorString();
    } else if (image.width() > side || image.height() > side) {
        // Formats that do not know their size before reading.
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// Regular files only: reading a pipe or a device could block for ever.
bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        qCDebug(LOG_GENERAL) << "No thumbnail for a file that cannot be read:" << path;
        return false;
    }
    return true;
}

// Loaded at the first preview.
KivoRequestPreview previewJob()
{
    // The static keeps the result of the first lookup, a null one included, so a failed lookup is
    // not repeated.
    static const auto request
        = reinterpret_cast<KivoRequestPreview>(KivoLibrary::symbol("libKivoPreviewJob.so", "kivoRequestPreview"));
    return request;
}

} // namespace

int KivoThumbnails::pixelSize(Size size)
{
    switch (size) {
    case Small:
        return 64;
    case Normal:
        return 128;
    case Large:
        return 256;
    case ExtraLarge:
        break;
    }
    return 512;
}

QImage KivoThumbnails::thumbnailImage(const QString &path, Size size, const QString &mimeType)
{
    if (!QImageReader::supportedMimeTypes().contains(mimeType.toLatin1()) || !isReadableFile(path)) {
        return QImage();
    }
    return readImage(path, pixelSize(size));
}

void KivoThumbnails::requestPreview(const QString &path, Size size, const QString &mimeType, QObject *context,
    const std::function<void(const QImage &)> &done)
{
    const KivoRequestPreview request = isReadableFile(path) ? previewJob() : nullptr;
    if (!request) {
        // Even a refusal arrives from the event loop, so the callback does not run inside this
        // call.
        QTimer::singleShot(0, context, [done] { done(QImage()); });
        return;
    }
    const int side = pixelSize(size);
    request(path, QSize(side, side), mimeType, context, done);
}
