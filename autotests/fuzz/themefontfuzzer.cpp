// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the theme's font values ("family-size[:style...]").

#include "fuzzsupport.h"
#include "kivotheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::init();
    // One value per line, without the line breaks that would end it.
    const QByteArray font = Fuzz::bytes(data, size).replace('\n', ' ').replace('\r', ' ');
    const QString path = Fuzz::dir() + QStringLiteral("font.themerc");
    Fuzz::writeFile(path, "[Variables]\nStartMenuFont=" + font + "\nTooltipFont=" + font + "\n");
    KivoTheme theme;
    theme.setThemeFilePath(path);
    theme.startMenuFont().pointSizeF();
    theme.toolTipFont().family();
    return 0;
}
