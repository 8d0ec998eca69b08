// SPDX-License-Identifier: GPL-3.0-or-later
#include "mappedfilepages.h"

#include "kivologging.h"

#include <QElapsedTimer>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>

namespace {

struct Mapping
{
    uintptr_t start = 0;
    uintptr_t end = 0;
    bool candidate = false; // private, read-only, of a regular file
    qint64 residentKb = 0;
    qint64 anonymousKb = 0;
};

// Releases @p mapping where all its pages are the file's own; answers the bytes released.
qint64 releaseMapping(const Mapping &mapping)
{
    if (!mapping.candidate || mapping.anonymousKb != 0 || mapping.residentKb == 0) {
        return 0;
    }
    // For a private file mapping without copied pages this only unmaps: the next read maps the cached page again.
    if (::madvise(reinterpret_cast<void *>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) != 0) {
        return 0;
    }
    return mapping.residentKb * 1024;
}

// A mapping's first line: "start-end perms offset device inode path".
bool parseHeader(const char *line, Mapping *mapping)
{
    char permissions[5] = {};
    int pathAt = 0;
    if (std::sscanf(
            line, "%" SCNxPTR "-%" SCNxPTR " %4s %*s %*s %*s %n", &mapping->start, &mapping->end, permissions, &pathAt)
        < 3) {
        return false;
    }
    const char *path = line + pathAt;

    mapping->candidate = std::strcmp(permissions, "r--p") == 0 || std::strcmp(permissions, "r-xp") == 0;
    mapping->candidate = mapping->candidate && path[0] == '/' && std::strncmp(path, "/dev/", 5) != 0;
    return true;
}

} // namespace

qint64 MappedFilePages::release()
{
    QElapsedTimer timer;
    timer.start();
    std::FILE *smaps = std::fopen("/proc/self/smaps", "re");
    if (!smaps) {
        qCDebug(LOG_GENERAL) << "Cannot read the process' mappings to release their file pages";
        return -1;
    }
    qint64 released = 0;
    Mapping mapping;
    char line[4096];
    bool lineStart = true; // the rest of a longer line (a long path) is no line of its own
    while (std::fgets(line, sizeof line, smaps)) {
        const bool atStart = lineStart;
        lineStart = std::strchr(line, '\n') != nullptr;
        if (!atStart) {
            continue;
        }
        long long kb = 0;
        Mapping next;
        if (std::sscanf(line, "Rss: %lld kB", &kb) == 1) {
            mapping.residentKb = kb;
        } else if (std::sscanf(line, "Anonymous: %lld kB", &kb) == 1) {
            mapping.anonymousKb = kb;
        } else if (parseHeader(line, &next)) {
            released += releaseMapping(mapping);
            mapping = next;
        }
    }
    released += releaseMapping(mapping);
    std::fclose(smaps);
    qCDebug(LOG_GENERAL) << "Released" << released / 1024 << "kB of file pages in" << timer.elapsed() << "ms";
    return released;
}
