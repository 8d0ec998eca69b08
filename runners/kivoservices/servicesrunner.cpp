// SPDX-License-Identifier: GPL-3.0-or-later
#include "servicesrunner.h"

#include "applicationindex.h"

#include <KPluginFactory>

#include <QDir>
#include <QIcon>
#include <QUrl>

#include <algorithm>
#include <array>

K_PLUGIN_CLASS_WITH_JSON(ServicesRunner, "kivoservices.json")

namespace {

// The best ones are kept, as many as the menu shows of all categories together (RunnerModel's limit): more would be
// cut off there. Few enough, too, that KRunner's list of the query's matches needs no large block: the first large
// allocation on a thread tidies up what other runners freed there (glibc's malloc_consolidate), which after KDE's
// services runner took longer than the matching itself.
constexpr int MaxMatches = 60;

const QString Category = QStringLiteral("Applications");

} // namespace

ServicesRunner::ServicesRunner(QObject *parent, const KPluginMetaData &metaData, const QVariantList &args)
    : Plasma::AbstractRunner(parent, metaData, args)
    , m_index(new ApplicationIndex(this))
{ }

ServicesRunner::~ServicesRunner() = default;

void ServicesRunner::match(Plasma::RunnerContext &context)
{
    const TextMatcher matcher(context.query());
    if (matcher.isEmpty()) {
        return;
    }
    const std::shared_ptr<const ApplicationIndex::Applications> applications = m_index->applications();
    // The best matches so far, in a heap with the worst of them on top; on the stack, for the reason above.
    using Found = QPair<TextMatcher::Match, const ApplicationIndex::Application *>;
    std::array<Found, MaxMatches> best;
    const auto begin = best.begin();
    auto end = begin;
    const auto better = [](const Found &a, const Found &b) { return a.first.relevance > b.first.relevance; };
    for (const ApplicationIndex::Application &application : *applications) {
        const TextMatcher::Match match = matcher.match(application.fields);
        if (!match.isMatch()) {
            continue;
        }
        if (end == best.end()) {
            if (match.relevance <= begin->first.relevance) {
                continue;
            }
            std::pop_heap(begin, end--, better);
        }
        *end++ = {match, &application};
        std::push_heap(begin, end, better);
    }
    if (!context.isValid()) {
        return;
    }
    std::sort_heap(begin, end, better);

    QList<Plasma::QueryMatch> matches;
    matches.reserve(int(end - begin));
    for (auto it = begin; it != end; ++it) {
        const ApplicationIndex::Application &application = *it->second;
        Plasma::QueryMatch match(this);
        match.setMatchCategory(Category);
        match.setText(application.name);
        match.setSubtext(application.desktopFile);
        match.setData(QUrl::fromLocalFile(application.desktopFile));
        // Matches of one id are merged: an application started over D-Bus, without a command, keeps its own.
        match.setId(application.command.isEmpty() ? application.desktopFile : application.command);
        if (QDir::isAbsolutePath(application.icon)) {
            match.setIcon(QIcon(application.icon));
        } else {
            match.setIconName(
                application.icon.isEmpty() ? QStringLiteral("application-x-executable") : application.icon);
        }
        it->first.applyTo(match);
        matches.append(match);
    }
    context.addMatches(matches);
}

#include "servicesrunner.moc"
