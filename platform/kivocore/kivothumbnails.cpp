// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivothumbnails.h"

#include "kivologging.h"

#include <KFileItem>
#include <KIO/PreviewJob>

#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

namespace {

// A thumbnail worker that hangs must not freeze the menu.
constexpr int PreviewTimeoutMs = 5000;

QImage readImage(const QString &path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize imageSize = reader.size();
    if (imageSize.isValid() && (imageSize.width() > side || imageSize.height() > side)) {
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

QImage previewImage(const QString &path, int side, const QString &mimeType)
{
    const QStringList plugins = KIO::PreviewJob::availablePlugins();
    if (plugins.isEmpty()) {
        return QImage();
    }
    const KFileItem item(QUrl::fromLocalFile(path), mimeType);
    auto *job = KIO::filePreview(KFileItemList{item}, QSize(side, side), &plugins);
    job->setAutoDelete(false);
    job->setIgnoreMaximumSize(false);
    job->setScaleType(KIO::PreviewJob::ScaledAndCached);

    QImage result;
    QEventLoop loop;
    QObject::connect(job, &KIO::PreviewJob::gotPreview, &loop,
        [&result](const KFileItem &, const QPixmap &preview) { result = preview.toImage(); });
    QObject::connect(job, &KJob::result, &loop, &QEventLoop::quit);
    QTimer::singleShot(PreviewTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Ends a job that timed out; a finished one is only deleted.
    job->kill(KJob::Quietly);
    delete job;
    return result;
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
    // Only regular files: reading a pipe or a device could block for ever.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        qCDebug(LOG_GENERAL) << "No thumbnail for a file that cannot be read:" << path;
        return QImage();
    }
    const int side = pixelSize(size);
    if (QImageReader::supportedMimeTypes().contains(mimeType.toLatin1())) {
        return readImage(path, side);
    }
    return previewImage(path, side, mimeType);
}
