// SPDX-License-Identifier: GPL-3.0-or-later
#include "searchdetails.h"

#include <QJsonArray>

// Holds one JSON record and derives the variant list for QML and the joined text from its "fields"
// array at each call, so no second copy has to be kept in step.
SearchDetails::SearchDetails(const QJsonObject &record)
    : m_record(record)
{ }

QJsonObject SearchDetails::record() const
{
    return m_record;
}

QVariantList SearchDetails::fields() const
{
    return m_record.value(QStringLiteral("fields")).toArray().toVariantList();
}

QString SearchDetails::text() const
{
    QStringList lines;
    const QJsonArray fields = m_record.value(QStringLiteral("fields")).toArray();
    for (const QJsonValue &field : fields) {
        lines << field[QLatin1String("label")].toString() + QStringLiteral(": ")
                + field[QLatin1String("value")].toString();
    }
    return lines.join(QLatin1Char('\n'));
}

void SearchDetails::registerConversions()
{
    // The static initialiser runs once, however often the function is called; Qt refuses a second
    // converter for the same pair of types.
    static const bool registered = QMetaType::registerConverter<SearchDetails, QString>(&SearchDetails::text)
        && QMetaType::registerConverter<SearchDetails, QJsonObject>(&SearchDetails::record);
    Q_UNUSED(registered)
}
