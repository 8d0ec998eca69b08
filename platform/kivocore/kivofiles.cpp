// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivofiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads small files and replaces files in one step, using POSIX calls so that each failure is seen
// and explained. A write fills a temporary file, syncs and closes it, and only then renames it;
// the order is what protects the old contents. A copy is a bounded read followed by such a write.
// The helpers that record an error return false, so callers can report and fail in one expression.
bool fail(QString *error, const QString &reason)
{
    if (error) {
        *error = reason;
    }
    return false;
}

// Call it straight after the failing call, before another one can change errno.
bool failWithErrno(QString *error)
{
    return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
}

// Every byte or an error: buffered writes report a full disk only when closed,
// too late to keep the old file.
bool writeAll(int fd, const QByteArray &contents)
{
    qint64 done = 0;
    while (done < contents.size()) {
        const ssize_t written = ::write(fd, contents.constData() + done, size_t(contents.size() - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                // A write of zero bytes sets no errno, yet the caller builds its message from it.
                errno = ENOSPC;
            }
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

bool kivoWriteFileAtomically(const QString &path, const QByteArray &contents, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    const QFileInfo info(path);
    // A link at the name is replaced, so its own mode says nothing.
    struct stat old;
    // lstat() looks at the name itself rather than a link's destination.
    const bool keepMode = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file lies in the target's folder because rename() cannot move a file
        // across file systems.
        temporary = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + info.fileName()
            + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36));
        // O_EXCL refuses a name already in use, which leads to another try with a new random name;
        // other errors end the loop at once.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) {
            return failWithErrno(error);
        }
    }
    if (fd < 0) {
        return failWithErrno(error);
    }
    // Some file systems report a full disk only at fsync or close.
    bool done = writeAll(fd, contents) && (!keepMode || ::fchmod(fd, old.st_mode & 07777) == 0) && ::fsync(fd) == 0;
    // Recorded before close(), which could overwrite errno. The test of done below likewise keeps
    // the first error.
    if (!done) {
        failWithErrno(error);
    }
    if (::close(fd) != 0 && done) {
        done = failWithErrno(error);
    }
    if (done && std::rename(temporary.constData(), target.constData()) != 0) {
        done = failWithErrno(error);
    }
    if (!done) {
        ::unlink(temporary.constData());
    }
    return done;
}

// The target is not touched unless the whole source was read. The source's permissions are not
// copied.
bool kivoCopyFileAtomically(const QString &source, const QString &target, QString *error)
{
    QByteArray contents;
    return kivoReadSmallFile(source, &contents, error) && kivoWriteFileAtomically(target, contents, error);
}

bool kivoReadSmallFile(const QString &path, QByteArray *contents, QString *error, qint64 limit)
{
    // O_NONBLOCK lets a FIFO open without a writer, so that fstat() can then refuse it; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return failWithErrno(error);
    }
    struct stat info;
    bool ok = false;
    if (::fstat(fd, &info) != 0) {
        failWithErrno(error);
    } else if (!S_ISREG(info.st_mode)) {
        fail(error, QStringLiteral("not a regular file"));
    } else if (info.st_size > limit) {
        fail(error, QStringLiteral("larger than %1 bytes").arg(limit));
    } else {
        // The size may change while reading; never read past the limit.
        contents->resize(int(info.st_size));
        qint64 done = 0;
        for (;;) {
            // A full buffer grows by up to 4096 bytes, so a file that grew is still read to its
            // end. A 10-byte file fills 10, grows to 4106, then reads 0 and is done. The cap of
            // limit + 1 leaves one byte to show that the limit was passed.
            if (done == contents->size()) {
                if (done >= limit + 1) {
                    break;
                }
                contents->resize(int(qMin<qint64>(limit + 1, done + 4096)));
            }
            const ssize_t received = ::read(fd, contents->data() + done, size_t(contents->size() - done));
            if (received < 0 && errno == EINTR) {
                continue;
            }
            if (received <= 0) {
                ok = received == 0 || failWithErrno(error);
                break;
            }
            done += received;
        }
        contents->resize(int(done));
        if (ok && done > limit) {
            ok = fail(error, QStringLiteral("larger than %1 bytes").arg(limit));
        }
    }
    ::close(fd);
    if (!ok) {
        // A failed read never leaves partial contents with the caller.
        contents->clear();
    }
    return ok;
}
