// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivofiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error) {
        *error = reason;
    }
    return false;
}

} // namespace

bool kivoWriteFileAtomically(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(error, file.errorString());
    }
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return fail(error, file.errorString());
    }
    if (!file.commit()) {
        return fail(error, file.errorString());
    }
    return true;
}

bool kivoCopyFileAtomically(const QString &source, const QString &target, QString *error)
{
    if (!QFileInfo(source).isFile()) {
        return fail(error, QStringLiteral("not a file"));
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(error, file.errorString());
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return fail(error, file.errorString());
    }
    return kivoWriteFileAtomically(target, contents, error);
}
