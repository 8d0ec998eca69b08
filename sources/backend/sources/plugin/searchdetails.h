// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QVariantList>

/**
 * A search result's detail record as the tooltip role serves it: QML reads its
 * "fields" (each a map of "role", "label" and "value"); a view that wants text
 * gets one "label: value" line per field through the QString conversion.
 */
class SearchDetails
{
    Q_GADGET
    Q_PROPERTY(QVariantList fields READ fields CONSTANT)
public:
    SearchDetails() = default;
    explicit SearchDetails(const QJsonObject &record);

    QJsonObject record() const;
    QVariantList fields() const;
    QString text() const;

    /** Registers the conversions to text and to the record; safe to call more than once. */
    static void registerConversions();

private:
    QJsonObject m_record;
};

Q_DECLARE_METATYPE(SearchDetails)
