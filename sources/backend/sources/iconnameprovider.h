// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariant>

/** The theme name of an icon given as an icon, a name or anything with a text form. */
class IconNameProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
public:
    using QObject::QObject;

    QVariant source() const;
    void setSource(const QVariant &source);

    /** Empty for an icon that is not from the theme. */
    QString name() const;

Q_SIGNALS:
    void sourceChanged();
    void nameChanged();

private:
    void setName(const QString &name);

    QVariant m_source;
    QString m_name;
};
