// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivosettingsrunner.h"

#include "kcmoduleitem.h"
#include "settingsapplication.h"
#include "settingsmap.h"

#include <KPluginFactory>
#include <KRunner/QueryMatch>
#include <KRunner/RunnerContext>

#include <QSet>

#include <functional>

// Answers queries from a list of records prepared beforehand. load() walks the module tree, turns
// the runnable items into records and notes the category names, then adds the settings
// applications filed under one of those names. match() takes the current list from the index,
// compares the query with each record's ready-made fields and hands over the hits in one batch at
// the end.
K_PLUGIN_CLASS_WITH_JSON(KivoSettingsRunner, "kivosettings.json")

namespace {

// The keywords go in as the Description field, joined into one text, so modules and applications
// are matched on the same three fields.
TextMatcher::Fields fieldsOf(const QString &name, const QStringList &keywords, const QString &comment)
{
    TextMatcher::Fields fields;
    fields.add(TextMatcher::Name, name);
    fields.add(TextMatcher::Description, keywords.join(QStringLiteral(", ")));
    fields.add(TextMatcher::Comment, comment);
    return fields;
}

} // namespace

// The index gets two functions: one builds the records, the other names the folders they come
// from. Both application and module folders are listed because load() reads both.
KivoSettingsRunner::KivoSettingsRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args)
    : Plasma::AbstractRunner(parent, metaData, args)
    , m_records(&KivoSettingsRunner::load,
          [] { return SettingsApplication::applicationDirs() + MDS::KCModuleItem::modulePaths(); })
{ }

KivoSettingsRunner::~KivoSettingsRunner() = default;

void KivoSettingsRunner::match(Plasma::RunnerContext &context)
{
    const TextMatcher matcher(context.query());
    if (matcher.isEmpty()) {
        return;
    }
    // Holding the shared pointer keeps this list alive for the whole loop, whatever the index does
    // with its own reference meanwhile.
    const std::shared_ptr<const Records> all = m_records.records();
    QList<Plasma::QueryMatch> matches;
    for (const Record &record : *all) {
        // Once the query is outdated the hits gathered so far are dropped, since they are only
        // handed over after the loop.
        if (!context.isValid()) {
            return;
        }
        const TextMatcher::Match found = matcher.match(record.fields);
        if (!found.isMatch()) {
            continue;
        }
        Plasma::QueryMatch match(this);
        match.setId(record.id);
        match.setText(record.name);
        match.setSubtext(record.subtext);
        match.setData(record.data);
        match.setIconName(record.icon);
        match.setMatchCategory(QStringLiteral("Settings"));
        found.applyTo(match);
        matches << match;
    }
    context.addMatches(matches);
}

KivoSettingsRunner::Records KivoSettingsRunner::load()
{
    Records records;
    // Filled by the walk below, so the walk must run before the applications are filtered.
    QSet<QString> categories;
    const std::unique_ptr<MDS::AbstractItem> tree = MDS::KCModuleItem::getKCModuleTree();
    // A std::function, because a lambda held in auto could not call itself by name.
    const std::function<void(const MDS::AbstractItem *)> walk = [&](const MDS::AbstractItem *item) {
        if (item->type() == MDS::AbstractItem::CategoryType) {
            categories << item->name();
        } else if (item->type() == MDS::AbstractItem::RunnableType) {
            const auto *module = static_cast<const MDS::KCModuleItem *>(item);
            const QString url = QStringLiteral("kcm://") + module->name();
            records << Record{url, module->text(), module->metadataPath(), QUrl(url), module->icon(),
                fieldsOf(module->text(), module->keywords(), module->comment())};
        }
        const QList<MDS::AbstractItem *> children = item->childs();
        for (const MDS::AbstractItem *child : children) {
            walk(child);
        }
    };
    walk(tree.get());

    // The applications that the tree lists: those filed under one of its categories.
    const QList<SettingsApplication> applications = SettingsApplication::load(SettingsMap::loadSettingsMap());
    for (const SettingsApplication &application : applications) {
        if (categories.contains(application.category)) {
            records << Record{application.path, application.name, application.path,
                QUrl::fromLocalFile(application.path), application.icon,
                fieldsOf(application.name, application.keywords, application.comment)};
        }
    }
    return records;
}

#include "kivosettingsrunner.moc"
