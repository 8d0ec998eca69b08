// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the theme file and the palette file: the first half is the
// theme, the rest the palette.

#include "fuzzsupport.h"
#include "kivotheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::init();
    const QByteArray input = Fuzz::bytes(data, size);
    const int half = input.size() / 2;
    const QString themePath = Fuzz::dir() + QStringLiteral("current.themerc");
    const QString palettePath = Fuzz::dir() + QStringLiteral("paletterc");
    Fuzz::writeFile(themePath, input.left(half));
    Fuzz::writeFile(palettePath, input.mid(half));
    KivoTheme theme;
    theme.setPaletteFilePath(palettePath);
    theme.setThemeFilePath(themePath);
    theme.menuColor().name();
    theme.menuActiveColor().name();
    theme.startMenuFont().family();
    theme.paletteColorScheme();
    return 0;
}
