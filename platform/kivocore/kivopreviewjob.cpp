// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivopreviewjob.h"

#include <KFileItem>
#include <KIO/PreviewJob>

#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// A thumbnail worker that hangs must not freeze the menu.
constexpr int PreviewTimeoutMs = 5000;

} // namespace

void kivoRequestPreview(const QString &path, const QSize &size, const QString &mimeType, QObject *context,
    const std::function<void(const QImage &)> &done)
{
    const QStringList plugins = KIO::PreviewJob::availablePlugins();
    if (plugins.isEmpty()) {
        QTimer::singleShot(0, context, [done] { done(QImage()); });
        return;
    }
    auto *job = KIO::filePreview(KFileItemList{KFileItem(QUrl::fromLocalFile(path), mimeType)}, size, &plugins);
    job->setIgnoreMaximumSize(false);
    job->setScaleType(KIO::PreviewJob::ScaledAndCached);
    auto preview = std::make_shared<QImage>();
    QObject::connect(job, &KIO::PreviewJob::gotPreview, context,
        [preview](const KFileItem &, const QPixmap &pixmap) { *preview = pixmap.toImage(); });
    // The job deletes itself once it ends, also when killed for taking too long.
    QObject::connect(job, &KJob::result, context, [preview, done] { done(*preview); });
    QTimer::singleShot(PreviewTimeoutMs, job, [job] { job->kill(KJob::EmitResult); });
    job->start();
}
