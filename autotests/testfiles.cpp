// SPDX-License-Identifier: GPL-3.0-or-later
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Puts test files on disk and reads them back; the write checks are Qt Test macros, so a failed
// one returns from this helper only.
void writeTestFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(contents), contents.size());
}

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    // A file that is not there yet, as while a test waits for it, reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
