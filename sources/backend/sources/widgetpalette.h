// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>

/**
 * The colours of the menu's widgets: its context menus are widget menus,
 * which would otherwise take the style's palette (light menus over a dark
 * menu). Setting a colour applies it to the application's palette at once.
 */
class WidgetPalette : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(QColor text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
    Q_PROPERTY(QColor highlightedText READ highlightedText WRITE setHighlightedText NOTIFY highlightedTextChanged)
public:
    using QObject::QObject;

    QColor background() const;
    void setBackground(const QColor &color);
    QColor text() const;
    void setText(const QColor &color);
    QColor highlight() const;
    void setHighlight(const QColor &color);
    QColor highlightedText() const;
    void setHighlightedText(const QColor &color);

Q_SIGNALS:
    void backgroundChanged();
    void textChanged();
    void highlightChanged();
    void highlightedTextChanged();

private:
    void set(QColor &member, const QColor &color, void (WidgetPalette::*changed)());
    void apply();

    QColor m_background;
    QColor m_text;
    QColor m_highlight;
    QColor m_highlightedText;
};
