// SPDX-License-Identifier: GPL-3.0-or-later
#include "baloosettings.h"

#include <KConfig>
#include <KConfigGroup>

namespace StartMenu {

// Binds two boolean properties to entries of one KConfig through a static table. Each getter and
// setter looks up its row by name and passes it to value() or setValue(), which work on the
// entries in memory until save() writes them out.
struct BalooSettings::Member
{
    const char *name;
    const char *group;
    const char *key;
    bool defaultValue;
    void (BalooSettings::*changed)();
};

// Null for an unknown name. The getters and setters dereference the result directly, so their
// literals must match a row's name exactly.
const BalooSettings::Member *BalooSettings::member(const QString &name)
{
    // The defaults are those of the indexer as Debian builds it, which indexes nothing until told to.
    static const Member all[] = {
        {"indexingEnabled", "Basic Settings", "Indexing-Enabled", false, &BalooSettings::indexingEnabledChanged},
        {"onlyBasicIndexing", "General", "only basic indexing", false, &BalooSettings::onlyBasicIndexingChanged},
    };
    for (const Member &candidate : all) {
        if (name == QLatin1String(candidate.name)) {
            return &candidate;
        }
    }
    return nullptr;
}

BalooSettings::BalooSettings(QObject *parent)
    : QObject(parent)
    // The indexer's cascade of configuration folders, where an administrator's lock lives; no kdeglobals.
    , m_config(std::make_unique<KConfig>(QStringLiteral("baloofilerc"), KConfig::NoGlobals))
{ }

// Defined here because the unique_ptr needs the complete KConfig type to delete it.
BalooSettings::~BalooSettings() = default;

bool BalooSettings::value(const Member &member) const
{
    return m_config->group(member.group).readEntry(member.key, member.defaultValue);
}

void BalooSettings::setValue(const Member &member, bool value)
{
    KConfigGroup group = m_config->group(member.group);
    // The comparison includes the default: setting false while the key is absent writes nothing
    // and emits nothing.
    if (group.isEntryImmutable(member.key) || this->value(member) == value) {
        return;
    }
    group.writeEntry(member.key, value);
    // Emitted after the write, so a slot that reads the property gets the new value.
    Q_EMIT(this->*member.changed)();
}

bool BalooSettings::indexingEnabled() const
{
    return value(*member(QStringLiteral("indexingEnabled")));
}

void BalooSettings::setIndexingEnabled(bool enabled)
{
    setValue(*member(QStringLiteral("indexingEnabled")), enabled);
}

bool BalooSettings::onlyBasicIndexing() const
{
    return value(*member(QStringLiteral("onlyBasicIndexing")));
}

void BalooSettings::setOnlyBasicIndexing(bool basic)
{
    setValue(*member(QStringLiteral("onlyBasicIndexing")), basic);
}

// An unknown name counts as not locked.
bool BalooSettings::isImmutable(const QString &name) const
{
    const Member *found = member(name);
    return found && m_config->group(found->group).isEntryImmutable(found->key);
}

// Emits no changed signal, even if the values read differ.
void BalooSettings::load()
{
    m_config->reparseConfiguration();
}

void BalooSettings::save()
{
    m_config->sync();
}

} // namespace StartMenu
