// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>

/** The platform's shortcuts of the standard keys, so QML actions can carry them. */
class KeySequenceProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /** @param standardKey a value of Qt Quick's StandardKey (QKeySequence::StandardKey) */
    Q_INVOKABLE QKeySequence fromStandardKey(int standardKey) const;
};
