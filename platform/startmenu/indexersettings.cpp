// SPDX-License-Identifier: GPL-3.0-or-later
#include "indexersettings.h"

#include <KConfig>
#include <KConfigGroup>

// Reads and writes two boolean options of baloofilerc by way of a table of members. A row holds
// the property name, the place of the key, its default and the signal to emit, which lets the
// private value() and setValue() do the work for the public getters and setters. Changes live in
// m_config until they are synced by save(), and load() makes it read the files again.
struct IndexerSettings::Member
{
    const char *name;
    const char *group;
    const char *key;
    bool defaultValue;
    void (IndexerSettings::*changed)();
};

// An unknown name gives null. Only isImmutable() tests for that; the accessors rely on their
// literals matching a row, so a renamed row needs the same change there.
const IndexerSettings::Member *IndexerSettings::member(const QString &name)
{
    static const Member all[] = {
        {"indexingEnabled", "Basic Settings", "Indexing-Enabled", true, &IndexerSettings::indexingEnabledChanged},
        {"onlyBasicIndexing", "General", "only basic indexing", false, &IndexerSettings::onlyBasicIndexingChanged},
    };
    for (const Member &candidate : all) {
        if (name == QLatin1String(candidate.name)) {
            return &candidate;
        }
    }
    return nullptr;
}

IndexerSettings::IndexerSettings(QObject *parent)
    : QObject(parent)
    // The indexer's cascade of configuration folders, where an administrator's lock lives; no kdeglobals.
    , m_config(std::make_unique<KConfig>(QStringLiteral("baloofilerc"), KConfig::NoGlobals))
{ }

// Destroying m_config also writes pending changes, because KConfig syncs when it is destroyed.
IndexerSettings::~IndexerSettings() = default;

bool IndexerSettings::value(const Member &member) const
{
    return m_config->group(member.group).readEntry(member.key, member.defaultValue);
}

void IndexerSettings::setValue(const Member &member, bool value)
{
    KConfigGroup group = m_config->group(member.group);
    // A locked key or an unchanged value ends the call without a signal. An absent key counts as
    // its default, so setting onlyBasicIndexing to false then leaves the file without it.
    if (group.isEntryImmutable(member.key) || this->value(member) == value) {
        return;
    }
    group.writeEntry(member.key, value);
    Q_EMIT(this->*member.changed)();
}

bool IndexerSettings::indexingEnabled() const
{
    return value(*member(QStringLiteral("indexingEnabled")));
}

void IndexerSettings::setIndexingEnabled(bool enabled)
{
    setValue(*member(QStringLiteral("indexingEnabled")), enabled);
}

bool IndexerSettings::onlyBasicIndexing() const
{
    return value(*member(QStringLiteral("onlyBasicIndexing")));
}

void IndexerSettings::setOnlyBasicIndexing(bool basic)
{
    setValue(*member(QStringLiteral("onlyBasicIndexing")), basic);
}

bool IndexerSettings::isImmutable(const QString &name) const
{
    const Member *found = member(name);
    return found && m_config->group(found->group).isEntryImmutable(found->key);
}

void IndexerSettings::load()
{
    m_config->reparseConfiguration();
}

void IndexerSettings::save()
{
    m_config->sync();
}
