// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/*
 * Whole-or-nothing file writes: the contents go to a temporary file beside the
 * target, which is renamed over the target only once it is complete. A failed
 * write leaves the target as it was, and no partial file behind. A new file
 * gets the default permissions, a replaced one keeps its own.
 */

/** Writes @p contents to @p path. On failure, @p error (if given) says why. */
bool kivoWriteFileAtomically(const QString &path, const QByteArray &contents, QString *error = nullptr);

/** Copies @p source to @p target, replacing an existing target. */
bool kivoCopyFileAtomically(const QString &source, const QString &target, QString *error = nullptr);
