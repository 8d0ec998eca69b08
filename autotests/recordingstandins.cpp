// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordingstandins.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// Puts a private folder first on PATH and fills it with shell scripts that pose as outside
// programs. PATH is saved before it is changed and restored by the destructor, so overlapping
// objects must be destroyed in reverse order. A started script leaves its arguments in a record
// file, and the query methods read that file from disk, so nothing about starts is kept in memory.
RecordingStandIns::RecordingStandIns()
    : m_oldPath(qgetenv("PATH"))
{
    QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
    qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))) + ':' + m_oldPath);
}

RecordingStandIns::~RecordingStandIns()
{
    qputenv("PATH", m_oldPath);
}

void RecordingStandIns::add(const QString &program, const QByteArray &output)
{
    QFile script(m_dir.filePath(QStringLiteral("bin/") + program));
    QFile(m_dir.filePath(program + QStringLiteral(".output"))).remove();
    QFile outputFile(m_dir.filePath(program + QStringLiteral(".output")));
    outputFile.open(QIODevice::WriteOnly);
    outputFile.write(output);
    outputFile.close();
    // Arguments are NUL-separated, so that any argument survives; the record
    // appears complete or not at all. The tools have full paths: PATH may hold
    // only the stand-ins.
    const QByteArray record = QFile::encodeName(recordPath(program));
    script.open(QIODevice::WriteOnly);
    // The record is in place before the output is printed, so a caller that has read the output
    // can already read the arguments.
    script.write("#!/bin/sh\n"
                 "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '"
        + record + ".part'\n/bin/mv '" + record + ".part' '" + record + "'\n/bin/cat '"
        + QFile::encodeName(outputFile.fileName()) + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// PATH stays reduced until the destructor runs; a later add() does not widen it again.
void RecordingStandIns::hide(const QString &program)
{
    QFile::remove(m_dir.filePath(QStringLiteral("bin/") + program));
    // Keep only our folder on PATH while the program is hidden.
    qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))));
}

QStringList RecordingStandIns::arguments(const QString &program) const
{
    QFile file(recordPath(program));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringList();
    }
    QStringList result;
    const QByteArray data = file.readAll();
    for (const QByteArray &argument : data.split('\0')) {
        result << QString::fromLocal8Bit(argument);
    }
    // The bytes "a\0b\0" split into "a", "b" and an empty tail. A start without arguments gives
    // just the tail, hence an empty list.
    result.removeLast(); // after the last NUL
    return result;
}

bool RecordingStandIns::wasStarted(const QString &program) const
{
    return QFile::exists(recordPath(program));
}

void RecordingStandIns::forget(const QString &program)
{
    QFile::remove(recordPath(program));
}

QString RecordingStandIns::recordPath(const QString &program) const
{
    return m_dir.filePath(program + QStringLiteral(".args"));
}
