// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTemporaryDir>

/**
 * Stand-ins for outside programs, put first on PATH: each records the
 * arguments it was started with, and prints what the test asks for.
 */
class RecordingStandIns
{
public:
    RecordingStandIns();
    ~RecordingStandIns();

    /** Installs a stand-in named @p program that prints @p output. */
    void add(const QString &program, const QByteArray &output = QByteArray());
    /** Makes @p program missing, also where the system has one. */
    void hide(const QString &program);

    /** The arguments of the last start of @p program; empty also before its first start. */
    QStringList arguments(const QString &program) const;
    bool wasStarted(const QString &program) const;
    void forget(const QString &program);

private:
    QString recordPath(const QString &program) const;

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
