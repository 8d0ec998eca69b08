// SPDX-License-Identifier: GPL-3.0-or-later
#include "mappedfilepages.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int Pages = 64;

// The resident kB of the mapping that starts at @p address, from the process' own account.
qint64 residentKb(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray start = QByteArray::number(quintptr(address), 16) + '-';
    bool inMapping = false;
    // The file's size reads 0: read until no line comes.
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        if (line.startsWith(start)) {
            inMapping = true;
        } else if (inMapping && line.startsWith("Rss:")) {
            return line.mid(4).simplified().split(' ').constFirst().toLongLong();
        }
    }
    return -1;
}

} // namespace

class MappedFilePagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void release_data()
    {
        QTest::addColumn<int>("protection");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("write"); // written once, before the protection is set
        QTest::addColumn<bool>("released");

        // The library's code and tables: read only, from the file.
        QTest::newRow("read-only private") << PROT_READ << MAP_PRIVATE << false << true;
        QTest::newRow("executable private") << int(PROT_READ | PROT_EXEC) << MAP_PRIVATE << false << true;
        // A relocated part: its pages are copies of the process' own, which the file does not hold.
        QTest::newRow("written, then read-only") << PROT_READ << MAP_PRIVATE << true << false;
        QTest::newRow("writable private") << int(PROT_READ | PROT_WRITE) << MAP_PRIVATE << true << false;
        QTest::newRow("shared") << PROT_READ << MAP_SHARED << false << false;
    }

    void release()
    {
        QFETCH(int, protection);
        QFETCH(int, flags);
        QFETCH(bool, write);
        QFETCH(bool, released);

        const auto pageSize = size_t(::sysconf(_SC_PAGESIZE));
        const size_t size = Pages * pageSize;
        QByteArray content(int(size), Qt::Uninitialized);
        for (int i = 0; i < content.size(); ++i) {
            content[i] = char('a' + i % 26);
        }
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(content), qint64(size));
        QVERIFY(file.flush());

        auto *mapping = static_cast<char *>(
            ::mmap(nullptr, size, write ? PROT_READ | PROT_WRITE : protection, flags, file.handle(), 0));
        QVERIFY(mapping != MAP_FAILED);
        const auto unmap = qScopeGuard([=] { ::munmap(mapping, size); });
        if (write) {
            for (size_t page = 0; page < Pages; ++page) {
                mapping[page * pageSize] = '!';
                content[int(page * pageSize)] = '!';
            }
            QCOMPARE(::mprotect(mapping, size, protection), 0);
        }
        QCOMPARE(QByteArray(mapping, int(size)), content); // every page read, so mapped
        const qint64 residentBefore = residentKb(mapping);
        QCOMPARE(residentBefore, qint64(size / 1024));

        const qint64 total = MappedFilePages::release();
        QVERIFY(total >= (released ? residentBefore * 1024 : 0));
        QCOMPARE(residentKb(mapping), released ? 0 : residentBefore);
        // The content reads as before, copies of the process' own included.
        QCOMPARE(QByteArray(mapping, int(size)), content);
    }
};

QTEST_GUILESS_MAIN(MappedFilePagesTest)
#include "mappedfilepagestest.moc"
