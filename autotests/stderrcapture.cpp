// SPDX-License-Identifier: GPL-3.0-or-later
#include "stderrcapture.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

// Swaps the descriptor of standard error for a temporary file until destruction, flushing before
// each switch and read so that buffered text ends up on the right side.
StderrCapture::StderrCapture()
{
    m_file.open();
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    dup2(m_file.handle(), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
}

QString StderrCapture::text() const
{
    std::fflush(stderr);
    // Opened a second time, so that reading does not move the position for writing.
    QFile file(m_file.fileName());
    file.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(file.readAll());
}
