// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryFile>

/** Redirects the process' standard error into a file while it lives. */
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();

    /** What was written so far. */
    QString text() const;

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
