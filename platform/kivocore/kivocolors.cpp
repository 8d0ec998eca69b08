// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivocolors.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

// Picks readable text colours and lighter or darker shades for a theme. Each public function
// parses the name into a QColor and hands an unparsable name straight back, so callers need no
// error path. Text colours go through luminance and contrast, shades through HSL lightness; no
// state is kept between calls.
QColor parse(const std::string &name)
{
    return QColor(QString::fromStdString(name));
}

std::string nameOf(const QColor &color)
{
    return color.name(QColor::HexRgb).toStdString();
}

double linearChannel(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &color)
{
    return 0.2126 * linearChannel(color.redF()) + 0.7152 * linearChannel(color.greenF())
        + 0.0722 * linearChannel(color.blueF());
}

double contrastRatio(double luminance1, double luminance2)
{
    return (std::max(luminance1, luminance2) + 0.05) / (std::min(luminance1, luminance2) + 0.05);
}

} // namespace

std::string textColorFor(const std::string &background)
{
    const QColor color = parse(background);
    if (!color.isValid()) {
        return background;
    }
    const double luminance = relativeLuminance(color);
    // Black wins from a luminance of about 0.18 upwards. "#808080" has about 0.216, so black gives
    // 0.266 / 0.05 = 5.3 and white 1.05 / 0.266 = 3.9: black.
    return contrastRatio(luminance, 0.0) >= contrastRatio(luminance, 1.0) ? "#000000" : "#ffffff";
}

std::string CreateShadeColor(const std::string &color, double factor)
{
    const QColor base = parse(color);
    if (!base.isValid()) {
        return color;
    }
    factor = std::clamp(factor, -1.0, 1.0);
    const QColor hsl = base.toHsl();
    const double lightness = hsl.lightnessF();
    // With lightness 0.5, a factor of 0.5 gives 0.75 and -0.35 gives 0.325. The clamp above keeps
    // the result within 0 to 1.
    const double shaded = factor >= 0 ? lightness + (1.0 - lightness) * factor : lightness * (1.0 + factor);
    const std::string result = nameOf(QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), shaded));
    // Compared as rounded hex, so an unchanged shade keeps the caller's spelling: "white" made
    // lighter stays "white".
    return result == nameOf(base) ? color : result;
}

std::string GetPrimaryDarkColor(const std::string &color, bool strong)
{
    return CreateShadeColor(color, strong ? -0.35 : -0.15);
}
