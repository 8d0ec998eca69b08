// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QVariantList>

/** The action ids of an action list, in order, a sub-list's ids in brackets after its own. */
QStringList actionIds(const QVariantList &list);
