// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

/**
 * The thumbnail of a file through KDE's preview job, in a library of its own:
 * KIO's widget library, which holds the job, is loaded only once a thumbnail
 * of this kind is asked for, not with the menu. KivoThumbnails::requestPreview()
 * loads it and calls kivoRequestPreview().
 */
extern "C" void kivoRequestPreview(const QString &path, const QSize &size, const QString &mimeType, QObject *context,
    const std::function<void(const QImage &)> &done);

using KivoRequestPreview = decltype(&kivoRequestPreview);
