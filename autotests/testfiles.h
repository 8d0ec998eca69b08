// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/** Writes a file, with its missing parent folders; a failure fails the test. */
void writeTestFile(const QString &path, const QByteArray &contents);
/** A file's contents; empty when it cannot be read. */
QByteArray readTestFile(const QString &path);
