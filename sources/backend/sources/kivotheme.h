// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFileSystemWatcher>
#include <QFont>
#include <QMap>
#include <QObject>

/**
 * The desktop theme and the user's palette as the start menu uses them:
 * fonts, menu colours, the palette's colour-scheme name and the compositing
 * flag. Both files are watched; every change of either re-reads both.
 */
class KivoTheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString themeFilePath READ themeFilePath WRITE setThemeFilePath NOTIFY themeFilePathChanged)
    Q_PROPERTY(QString paletteFilePath READ paletteFilePath WRITE setPaletteFilePath NOTIFY paletteFilePathChanged)
    Q_PROPERTY(QString paletteColorScheme READ paletteColorScheme NOTIFY paletteColorSchemeChanged)
    Q_PROPERTY(QFont startMenuFont READ startMenuFont NOTIFY startMenuFontChanged)
    Q_PROPERTY(QFont toolTipFont READ toolTipFont NOTIFY toolTipFontChanged)
    Q_PROPERTY(QColor menuActiveColor READ menuActiveColor NOTIFY menuActiveColorChanged)
    Q_PROPERTY(QColor menuColor READ menuColor NOTIFY menuColorChanged)
    Q_PROPERTY(QColor menuColor2 READ menuColor2 NOTIFY menuColor2Changed)
    Q_PROPERTY(QColor menuStringActiveColor READ menuStringActiveColor NOTIFY menuStringActiveColorChanged)
    Q_PROPERTY(QColor menuStringColor READ menuStringColor NOTIFY menuStringColorChanged)
    Q_PROPERTY(bool useComposite READ useComposite NOTIFY useCompositeChanged)
public:
    explicit KivoTheme(QObject *parent = nullptr);

    QString themeFilePath() const;
    /** Always re-reads the files, also for the same path. */
    void setThemeFilePath(const QString &path);
    QString paletteFilePath() const;
    /** Always re-reads the files, also for the same path. */
    void setPaletteFilePath(const QString &path);

    QString paletteColorScheme() const;
    QFont startMenuFont() const;
    QFont toolTipFont() const;
    QColor menuActiveColor() const;
    QColor menuColor() const;
    QColor menuColor2() const;
    QColor menuStringActiveColor() const;
    QColor menuStringColor() const;
    bool useComposite() const;

    /** The desktop's current theme file, of the user who called the menu through sudo if so. */
    Q_INVOKABLE QString defaultThemeFilePath();
    /** The user's palette file, of the user who called the menu through sudo if so. */
    Q_INVOKABLE QString defaultPaletteFilePath();

Q_SIGNALS:
    void fileChanged(const QString &path);
    void themeFilePathChanged();
    void paletteFilePathChanged();
    void themeFileDeleted();
    void paletteFileDeleted();
    void paletteColorSchemeChanged();
    void startMenuFontChanged();
    void toolTipFontChanged();
    void menuActiveColorChanged();
    void menuColorChanged();
    void menuColor2Changed();
    void menuStringActiveColorChanged();
    void menuStringColorChanged();
    void useCompositeChanged();

private Q_SLOTS:
    void updateFields();

private:
    void replaceFileSystemWatcherPath(const QString &oldPath, const QString &newPath);
    void onWatchedFileChanged(const QString &path);
    /**
     * Parses a font text "family-size[:style[:style...]]" with the styles
     * "normal", "bold" and "italic" (any case).
     * @throws std::invalid_argument with a message for the log
     */
    static QFont parseFont(const QString &text);
    /** Colours named by the palette ("PrimaryDarkColor", ...) or colour names. */
    static QColor resolveColor(const QString &value, const QMap<QString, QColor> &table);
    template <typename T> void setField(T &field, const T &value, void (KivoTheme::*changed)());

    QFileSystemWatcher m_watcher;
    QString m_themeFilePath;
    QString m_paletteFilePath;
    QFont m_startMenuFont;
    QFont m_toolTipFont;
    QColor m_menuActiveColor;
    QColor m_menuColor;
    QColor m_menuColor2;
    QColor m_menuStringActiveColor;
    QColor m_menuStringColor;
    QString m_paletteColorScheme;
    bool m_useComposite = false;
};
