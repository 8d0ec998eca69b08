// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {
    QTemporaryDir *s_dir = nullptr;
}

void init()
{
    if (QCoreApplication::instance()) {
        return;
    }
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = {name, nullptr};
    // Fonts and colours need a GUI application, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv); // lives as long as the process
    s_dir = new QTemporaryDir;
    // Parse errors go to standard output; libFuzzer reports on standard error.
    std::freopen("/dev/null", "w", stdout);
    qputenv("QT_LOGGING_RULES", "*=false");
}

QString dir()
{
    return s_dir->path() + QLatin1Char('/');
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size()) {
        std::abort(); // the fuzzer's own fault, not the input's
    }
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

} // namespace Fuzz
