// SPDX-License-Identifier: GPL-3.0-or-later
#include "abstractentry.h"

// Supplies the defaults of a row: valid, but without icon, texts, URL, children or actions, so a
// subclass overrides only what its row has, besides the mandatory type().
AbstractEntry::AbstractEntry(AbstractModel *owner)
    : m_owner(owner)
{ }

AbstractEntry::~AbstractEntry() = default;

AbstractModel *AbstractEntry::owner() const
{
    return m_owner;
}

bool AbstractEntry::isValid() const
{
    return true;
}

QIcon AbstractEntry::icon() const
{
    return QIcon();
}

QString AbstractEntry::name() const
{
    return QString();
}

QString AbstractEntry::group() const
{
    return QString();
}

QString AbstractEntry::description() const
{
    return QString();
}

QString AbstractEntry::id() const
{
    return QString();
}

QUrl AbstractEntry::url() const
{
    return QUrl();
}

bool AbstractEntry::hasChildren() const
{
    return false;
}

// Null agrees with hasChildren() being false; overriding one calls for overriding the other.
AbstractModel *AbstractEntry::childModel() const
{
    return nullptr;
}

bool AbstractEntry::hasActions() const
{
    return false;
}

QVariantList AbstractEntry::actions() const
{
    return QVariantList();
}

// Handles no action, so every id is answered with false.
bool AbstractEntry::run(const QString &actionId, const QVariant &argument)
{
    Q_UNUSED(actionId)
    Q_UNUSED(argument)
    return false;
}
