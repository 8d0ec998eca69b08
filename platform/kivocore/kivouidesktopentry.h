// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

/**
 * Writes a desktop file (the "Desktop Entry" group of the freedesktop Desktop
 * Entry Specification) through KConfig, and reads the type and URL of an
 * existing one.
 *
 * The writer holds the values set since construction and save() writes exactly
 * those, replacing a file at the path as a whole or, on failure, not at all.
 */
class KivoUIDesktopEntry
{
public:
    /** @param path a desktop file whose type and URL are read; may be empty */
    explicit KivoUIDesktopEntry(const QString &path = QString());

    QString filePath() const;
    void setFilePath(const QString &path);

    void setType(const QString &type);
    void setName(const QString &name);
    void setIcon(const QString &icon);
    void setExec(const QString &exec);
    void setURL(const QString &url);
    void setComment(const QString &comment);
    void setCategories(const QStringList &categories);
    void setHidden(bool hidden);
    /** Any key; a localized one carries its locale, as in "Name[ru_RU]". */
    void setEntry(const QString &key, const QString &value);

    /** Writes the set values to filePath(); false when nothing was written. */
    bool save();
    /** Why the last save() failed. */
    QString errorString() const;

    /** Type and URL of the file read at construction; empty when it had none. */
    QString getType() const;
    QString getURL() const;

private:
    struct Value
    {
        QString key;
        QVariant value;
    };
    void set(const QString &key, const QVariant &value);
    QByteArray contents(bool *ok) const;

    QString m_path;
    QVector<Value> m_values;
    QString m_type;
    QString m_url;
    QString m_error;
};
