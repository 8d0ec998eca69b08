// SPDX-License-Identifier: GPL-3.0-or-later
#include "searchsettings.h"

#include "menusettings.h"

#include <KConfig>
#include <KConfigGroup>

namespace {

// Copies the search group of the menu's settings file into plain fields and can write one of them
// back. load() fills the fields that the getters return, setLimitIndexSize() changes one and marks
// it, and save() writes it if marked. Nothing is watched or announced, so a caller sees later
// edits of the file only after another load().
const char Group[] = "Search";

} // namespace

SearchSettings::SearchSettings(QObject *parent)
    : QObject(parent)
{ }

QString SearchSettings::filePath()
{
    return MenuSettings::filePath();
}

// Discards a change that was not saved: the field is read again and its mark cleared.
void SearchSettings::load()
{
    const KConfig config(filePath(), KConfig::SimpleConfig);
    const KConfigGroup group = config.group(Group);
    m_indexApplications = group.readEntry("IndexApplications", true);
    m_indexSettings = group.readEntry("IndexSettings", true);
    m_indexDocuments = group.readEntry("IndexDocuments", true);
    m_indexMedia = group.readEntry("IndexMedia", true);
    m_indexArchives = group.readEntry("IndexArchives", true);
    m_indexHelp = group.readEntry("IndexHelp", true);
    m_idleModeIndexing = group.readEntry("IdleModeIndexing", false);
    m_limitIndexSize = group.readEntry("LimitIndexSize", false);
    m_indexSizeLimit = group.readEntry("IndexSizeLimit", 10);
    m_limitIndexSizeChanged = false;
}

// Opens the file afresh and writes a single key, so values that another program stored since
// load() are not overwritten with the older ones held here.
void SearchSettings::save()
{
    if (!m_limitIndexSizeChanged) {
        return;
    }
    KConfig config(filePath(), KConfig::SimpleConfig);
    KConfigGroup group = config.group(Group);
    group.writeEntry("LimitIndexSize", m_limitIndexSize);
    config.sync();
    m_limitIndexSizeChanged = false;
}

bool SearchSettings::indexApplications() const
{
    return m_indexApplications;
}

bool SearchSettings::indexSettings() const
{
    return m_indexSettings;
}

bool SearchSettings::indexDocuments() const
{
    return m_indexDocuments;
}

bool SearchSettings::indexMedia() const
{
    return m_indexMedia;
}

bool SearchSettings::indexArchives() const
{
    return m_indexArchives;
}

bool SearchSettings::indexHelp() const
{
    return m_indexHelp;
}

bool SearchSettings::idleModeIndexing() const
{
    return m_idleModeIndexing;
}

bool SearchSettings::limitIndexSize() const
{
    return m_limitIndexSize;
}

int SearchSettings::indexSizeLimit() const
{
    return m_indexSizeLimit;
}

// The mark stays when the value is set back: after false, true, false, save() still writes false.
void SearchSettings::setLimitIndexSize(bool limit)
{
    if (m_limitIndexSize != limit) {
        m_limitIndexSize = limit;
        m_limitIndexSizeChanged = true;
    }
}
