// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a desktop file, with every value the menu reads from one.

#include "fuzzsupport.h"
#include "kivodesktopentry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::init();
    const QString path = Fuzz::dir() + QStringLiteral("entry.desktop");
    Fuzz::writeFile(path, Fuzz::bytes(data, size));
    KivoDesktopEntry entry(path.toStdString());
    int result = 0;
    entry.isValid();
    entry.isSuitable(&result);
    entry.isDisplayable(&result);
    entry.isForKivo(&result);
    entry.localName();
    entry.localNameOrFallback();
    entry.localIconOrFallback();
    entry.localCommentOrFallback();
    entry.sortOrder();
    entry.type();
    entry.url();
    entry.exec();
    entry.getUnknownValue("Categories");
    entry.overrideWith(path.toStdString());
    entry.localNameOrFallback();
    return 0;
}
