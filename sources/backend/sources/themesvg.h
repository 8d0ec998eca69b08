// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QSvgRenderer>

/**
 * An image of the desktop's Plasma theme, such as "widgets/arrows", and its
 * elements, read with Qt SVG: the few pictures the menu takes from the theme
 * without loading the Plasma libraries. The theme is the one named in
 * plasmarc ([Theme] name), else "default"; a theme without the image gives
 * the default theme's.
 */
class ThemeSvg : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString imagePath READ imagePath WRITE setImagePath NOTIFY imagePathChanged)
    /** Whether the image was found and read. */
    Q_PROPERTY(bool isValid READ isValid NOTIFY repaintNeeded)
public:
    explicit ThemeSvg(QObject *parent = nullptr);

    QString imagePath() const;
    void setImagePath(const QString &imagePath);
    bool isValid() const;

    /** The file of @p imagePath in the current theme (.svgz or .svg), empty when no theme has it. */
    static QString themeFile(const QString &imagePath);

    /** The element's size in the image; empty for an unknown element. */
    Q_INVOKABLE QSizeF elementSize(const QString &elementId) const;
    /** The element drawn to fill @p size pixels; null for an unknown element or an empty size. */
    Q_INVOKABLE QImage image(const QSize &size, const QString &elementId);

Q_SIGNALS:
    void imagePathChanged();
    /** What the elements look like changed: draw them again. */
    void repaintNeeded();

private:
    QString m_imagePath;
    QSvgRenderer m_renderer;
};
