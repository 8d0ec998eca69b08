// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of generated desktop files turned into the menu directory. The
// input holds the files one after the other, separated by "%": each its name
// (which may hold folders), a line break, then its contents.

#include "fuzzsupport.h"
#include "menubuilder.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::init();
    const QString apps = Fuzz::dir() + QStringLiteral("applications/");
    QDir(apps).removeRecursively();
    QDir().mkpath(apps);
    const QList<QByteArray> files = Fuzz::bytes(data, size).split('%');
    int index = 0;
    for (const QByteArray &file : files) {
        const int end = file.indexOf('\n');
        // Names stay inside the folder; an unusable one gets a plain name.
        QString name = QString::fromUtf8(file.left(qMax(0, end))).replace(QStringLiteral(".."), QStringLiteral("_"));
        name.remove(QChar());
        if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) {
            name = QString::number(index);
        }
        ++index;
        QFile out(apps + name + QStringLiteral(".desktop"));
        QDir().mkpath(QFileInfo(out).path());
        if (out.open(QIODevice::WriteOnly)) {
            out.write(end < 0 ? file : file.mid(end + 1));
        }
    }
    MenuBuilder(Fuzz::dir() + QStringLiteral("menu")).build({apps});
    return 0;
}
