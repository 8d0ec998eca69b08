// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/** Once per process: an application object, a private temporary folder, quiet output. */
void init();
/** The private temporary folder of this run, ending with "/". */
QString dir();
/** Writes @p contents to @p path, replacing it. */
void writeFile(const QString &path, const QByteArray &contents);
QByteArray bytes(const uint8_t *data, size_t size);

} // namespace Fuzz
