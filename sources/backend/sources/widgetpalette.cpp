// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgetpalette.h"

#include <QApplication>
#include <QPalette>

QColor WidgetPalette::background() const
{
    return m_background;
}

void WidgetPalette::setBackground(const QColor &color)
{
    set(m_background, color, &WidgetPalette::backgroundChanged);
}

QColor WidgetPalette::text() const
{
    return m_text;
}

void WidgetPalette::setText(const QColor &color)
{
    set(m_text, color, &WidgetPalette::textChanged);
}

QColor WidgetPalette::highlight() const
{
    return m_highlight;
}

void WidgetPalette::setHighlight(const QColor &color)
{
    set(m_highlight, color, &WidgetPalette::highlightChanged);
}

QColor WidgetPalette::highlightedText() const
{
    return m_highlightedText;
}

void WidgetPalette::setHighlightedText(const QColor &color)
{
    set(m_highlightedText, color, &WidgetPalette::highlightedTextChanged);
}

// Common path of the four setters: each passes its own field by reference and its change signal as
// a member pointer, so comparing, storing, applying and notifying stay in one order.
void WidgetPalette::set(QColor &member, const QColor &color, void (WidgetPalette::*changed)())
{
    // Setting an equal colour ends here, so it neither rebuilds the application's palette nor
    // emits a signal.
    if (member == color) {
        return;
    }
    member = color;
    // Applied before the signal, so directly connected handlers already find the new colour in the
    // application's palette.
    apply();
    Q_EMIT(this->*changed)();
}

// Colours not set yet keep the style's.
void WidgetPalette::apply()
{
    // Works on a copy of the current palette, so roles not named below keep their values.
    QPalette palette = QApplication::palette();
    auto setRoles = [&palette](const QColor &color, std::initializer_list<QPalette::ColorRole> roles) {
        if (!color.isValid()) {
            return;
        }
        for (const QPalette::ColorRole role : roles) {
            palette.setColor(QPalette::Active, role, color);
            palette.setColor(QPalette::Inactive, role, color);
            palette.setColor(QPalette::Disabled, role, color);
        }
    };
    setRoles(m_background, {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase});
    setRoles(m_text, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
    setRoles(m_highlight, {QPalette::Highlight});
    setRoles(m_highlightedText, {QPalette::HighlightedText});
    // Has to follow the setRoles() call for the text, which writes the plain colour to the
    // disabled group too. The alpha is replaced, not scaled: 0.8 becomes 0.5, not 0.4.
    if (m_text.isValid()) {
        QColor disabled = m_text;
        disabled.setAlphaF(0.5);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::Disabled, role, disabled);
        }
    }
    QApplication::setPalette(palette);
}
