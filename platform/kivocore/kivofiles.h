// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/*
 * Whole-or-nothing file writes: the contents go to a temporary file beside the
 * target, which is renamed over the target only once every byte is on disk. A
 * failed write (a full disk, a file-size limit) leaves the target as it was,
 * and no partial file behind. A new file gets the default permissions, a
 * replaced one keeps its own. A symbolic link at the target's name is
 * replaced by the file; what it points to is never written.
 */

/** Writes @p contents to @p path. On failure, @p error (if given) says why. */
bool kivoWriteFileAtomically(const QString &path, const QByteArray &contents, QString *error = nullptr);

/** Copies @p source (read as kivoReadSmallFile() does) to @p target, replacing an existing target. */
bool kivoCopyFileAtomically(const QString &source, const QString &target, QString *error = nullptr);

/** Larger than any real desktop or configuration file. */
constexpr qint64 KivoSmallFileLimit = 4 * 1024 * 1024;

/**
 * Reads the regular file at @p path (symbolic links followed) into @p contents.
 * Opening never blocks, so a FIFO or a device named like a file is refused at
 * once, as is a file larger than @p limit bytes.
 */
bool kivoReadSmallFile(
    const QString &path, QByteArray *contents, QString *error = nullptr, qint64 limit = KivoSmallFileLimit);
