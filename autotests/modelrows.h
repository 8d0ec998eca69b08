// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QVariantList>

/** The display texts of a list model's rows, in order. */
QStringList displayColumn(const QAbstractItemModel &model);

/** The action ids of an action list (the "type" of items without one), each sub-list in brackets. */
QStringList actionIds(const QVariantList &list);
