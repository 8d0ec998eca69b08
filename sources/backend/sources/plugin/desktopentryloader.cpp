// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktopentryloader.h"

#include "kivodesktopentry.h"
#include "startmenuoverride.h"

#include <QDirIterator>
#include <QMimeDatabase>

namespace {

// Reads folders of desktop files into a flat list of entries. Each file goes through the same
// steps: the suffix test, isShownDesktopEntry(), the override, and then the reading of name and
// icon. collectDesktopEntries() wraps this for one folder, in the form of a collector's result.
// All working state is local to the call, apart from a constant path.
QString fromUtf8(const std::string &value)
{
    return QString::fromStdString(value);
}

} // namespace

namespace Utils {

bool isShownDesktopEntry(const KivoDesktopEntry &file)
{
    // The order matters: isLoaded() comes first, so the other checks are asked only of a file that
    // was read.
    return file.isLoaded() && file.isValid() && file.isSuitable(nullptr) && file.isDisplayable(nullptr)
        && file.isForKivo(nullptr);
}

QList<Entry> loadDesktopEntries(bool treeMode, const QStringList &dirs)
{
    static const QString overrideDir = QStringLiteral("/usr/share/kivo/desktop-entries-override");
    const QMimeDatabase mimeDatabase;
    QList<Entry> entries;
    // Carried across the folders: a folder's files follow the folder in the walk.
    QString category;
    for (const QString &dir : dirs) {
        QDirIterator it(dir, QDir::Files | QDir::Readable | QDir::AllDirs | QDir::NoDot | QDir::NoDotDot,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            // In tree mode the category stays empty for all entries. Otherwise files met before
            // the first subfolder have an empty one too.
            if (info.isDir() && !treeMode) {
                category = fromUtf8(
                    KivoDesktopEntry(QString(path + QStringLiteral("/.directory")).toStdString()).localName());
            }
            // Folders are listed only for the category step above and normally end here, as does
            // any file with another suffix.
            if (info.suffix() != QLatin1String("desktop")) {
                continue;
            }
            KivoDesktopEntry file(path.toStdString());
            if (!isShownDesktopEntry(file)) {
                continue;
            }
            // Applied after the display checks, so an override has no say in whether the file is
            // shown, and before the name and icon are read, so that it can affect those.
            StartMenuUtils::overrideDesktopEntry(file, info.fileName(), overrideDir);
            QString icon = fromUtf8(file.localIconOrFallback());
            // Looked at after the override, so an icon that came from there is kept and the MIME
            // lookup is spared.
            if (icon.isEmpty() && file.type() == "Link") {
                icon = mimeDatabase.mimeTypeForFile(fromUtf8(file.url())).iconName();
            }
            Entry entry;
            entry.setPath(path);
            entry.setName(fromUtf8(file.localNameOrFallback()));
            entry.setIcon(icon);
            entry.setCategoryId(category);
            entries << entry;
        }
    }
    return entries;
}

QVariantHash collectDesktopEntries(const QVariantHash &arguments, const QString &dir)
{
    const bool treeMode = arguments.value(QStringLiteral("treeMode")).toBool();
    return {
        {QStringLiteral("entries"), QVariant::fromValue(loadDesktopEntries(treeMode, {dir}))},
        {QStringLiteral("watchPaths"), QStringList{dir}},
    };
}

} // namespace Utils
