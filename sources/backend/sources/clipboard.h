// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/** The application clipboard's text, for QML. */
class Clipboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QString text() const;
    Q_INVOKABLE void setText(const QString &text);
};
