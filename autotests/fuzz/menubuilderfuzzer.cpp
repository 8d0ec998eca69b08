// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of generated files turned into the menu directory. The input holds
// the files one after the other, separated by "%": each its name (which may
// hold folders), a line break, then its contents. A name ending in ".menu"
// gives the XDG menu file, and the menu is built over KService's menu tree as
// the running menu builds it; one ending in ".directory" a menu's texts; any
// other name a desktop file. Without a menu file the main categories are used.

#include "fuzzsupport.h"
#include "menubuilder.h"

#include <QDir>
#include <QDomDocument>
#include <QThread>

namespace {

QString data()
{
    return Fuzz::dir() + QStringLiteral("data/");
}

QString menus()
{
    return Fuzz::dir() + QStringLiteral("etc/menus/");
}

// Everything of the run in the private folder: KService's database too.
void useOwnFolders()
{
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Fuzz::dir() + QStringLiteral("home")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Fuzz::dir() + QStringLiteral("etc")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Fuzz::dir() + QStringLiteral("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Fuzz::dir() + QStringLiteral("cache")));
    qunsetenv("XDG_MENU_PREFIX");
}

// A menu file whose folders all lie beside it: one that names "/" would have
// KService read the whole file system, which is a slow input, not a fault.
QByteArray keptInside(const QByteArray &menu)
{
    QDomDocument document;
    if (!document.setContent(menu)) {
        return menu;
    }
    for (const char *tag : {"AppDir", "DirectoryDir", "MergeDir", "MergeFile", "LegacyDir"}) {
        const QDomNodeList elements = document.elementsByTagName(QLatin1String(tag));
        for (int i = elements.size() - 1; i >= 0; --i) {
            const QString path = elements.at(i).toElement().text().trimmed();
            if (path.isEmpty() || path.contains(QLatin1String("..")) || QStringLiteral("/~$").contains(path.at(0))) {
                elements.at(i).parentNode().removeChild(elements.at(i));
            }
        }
    }
    return document.toByteArray();
}

QString pathFor(QString name)
{
    if (name.endsWith(QLatin1String(".menu"))) {
        return menus() + QStringLiteral("kf5-applications.menu");
    }
    if (name.endsWith(QLatin1String(".directory"))) {
        return data() + QStringLiteral("desktop-directories/") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    }
    return data() + QStringLiteral("applications/") + name + QStringLiteral(".desktop");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::init();
    static const bool once = (useOwnFolders(), true);
    Q_UNUSED(once)
    QDir(::data()).removeRecursively();
    QDir(menus()).removeRecursively();
    QDir().mkpath(::data() + QStringLiteral("applications"));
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
        const QString path = pathFor(name);
        const QByteArray contents = end < 0 ? file : file.mid(end + 1);
        QFile out(path);
        QDir().mkpath(QFileInfo(out).path());
        if (out.open(QIODevice::WriteOnly)) {
            out.write(path.endsWith(QLatin1String(".menu")) ? keptInside(contents) : contents);
        }
    }
    // A thread of its own, as in the menu: KService keeps its database per thread.
    QThread *build = QThread::create([] { MenuBuilder(Fuzz::dir() + QStringLiteral("menu")).build(nullptr, true); });
    build->start();
    build->wait();
    delete build;
    return 0;
}
