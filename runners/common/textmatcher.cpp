// SPDX-License-Identifier: GPL-3.0-or-later
#include "textmatcher.h"

#include <KRunner/QueryMatch>

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Folds a record's texts into one string with spans and word starts, then ranks queries against
// it. match() tries the whole query first, then word by word, turning to findTypo() only where
// findExact() finds nothing. Smaller tier values are better, and the worst word decides. The
// lookups rely on ordered spans, ascending word starts and a separator after each text: add()
// builds fields that way, and reading from a stream rejects others.
constexpr QChar Separator = QLatin1Char('\n');

bool isWordStart(QStringView text, int i)
{
    // The first character counts even when it is punctuation, unlike later ones.
    if (i == 0) {
        return true;
    }
    const QChar c = text.at(i);
    const QChar before = text.at(i - 1);
    if (!c.isLetterOrNumber()) {
        return false;
    }
    if (!before.isLetterOrNumber()) {
        return true;
    }
    // Camel case: "Libre|Office", and "K|Write" after a run of capitals.
    return c.isUpper() && (before.isLower() || (before.isUpper() && i + 1 < text.size() && text.at(i + 1).isLower()));
}

// Exactly one edit: a letter replaced, dropped or added, or two neighbours swapped.
bool isOneEdit(QStringView a, QStringView b)
{
    // From here on a is the longer one, so a dropped and an added letter are the same case.
    if (a.size() < b.size()) {
        std::swap(a, b);
    }
    const int sizeDifference = a.size() - b.size();
    if (sizeDifference > 1) {
        return false;
    }
    // i becomes the length of the common start; the edit can only lie there.
    int i = 0;
    while (i < b.size() && a.at(i) == b.at(i)) {
        ++i;
    }
    if (sizeDifference == 1) {
        // Skipping the extra letter must make the rests equal: "firefox" and "firfox" part at i =
        // 3, and both go on with "fox".
        return a.mid(i + 1) == b.mid(i);
    }
    // Equal texts hold no edit, and reading at i below would run past the end.
    if (i == a.size()) {
        return false;
    }
    if (a.mid(i + 1) == b.mid(i + 1)) {
        return true;
    }
    // Two neighbours swapped: "edti" and "edit" part at i = 2, where "ti" faces "it" and the rests
    // are equal.
    return i + 1 < a.size() && a.at(i) == b.at(i + 1) && a.at(i + 1) == b.at(i) && a.mid(i + 2) == b.mid(i + 2);
}

// Digits and punctuation are left out: "mp3s" has three letters and so gets no typo search.
int letterCount(QStringView word)
{
    return int(std::count_if(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); }));
}

TextMatcher::Tier typoTier(TextMatcher::FieldKind kind)
{
    switch (kind) {
    case TextMatcher::Name:
        return TextMatcher::NameTypo;
    case TextMatcher::Description:
        return TextMatcher::DescriptionTypo;
    case TextMatcher::Comment:
        break;
    }
    return TextMatcher::CommentTypo;
}

} // namespace

void TextMatcher::Fields::add(FieldKind kind, const QString &text)
{
    const QString simplified = text.simplified();
    if (simplified.isEmpty()) {
        return;
    }
    const QString folded = simplified.toCaseFolded();
    for (Span &span : m_spans) {
        // A text the record already has keeps its place but takes the better of the two kinds, so
        // one added as a comment and again as a name ranks as a name.
        if (QStringView(m_text).mid(span.begin, span.length) == folded) {
            span.kind = std::min(span.kind, kind);
            return;
        }
    }
    const int begin = m_text.size();
    // Positions are stored in 16 bits. A text that would take the string, separator included,
    // beyond 65535 characters is left out whole; a shorter one may still fit later.
    if (begin + folded.size() + 1 > std::numeric_limits<quint16>::max()) {
        return;
    }
    m_text += folded;
    m_text += Separator;
    m_spans.append({quint16(begin), quint16(folded.size()), kind});
    // Camel case shows in the text as written; folding keeps the positions unless it changed the length.
    const QStringView cased = simplified.size() == folded.size() ? QStringView(simplified) : QStringView(folded);
    // "LibreOffice" added at position 10 gives the word starts 10 and 15. As begin grows with each
    // text, the list stays ascending, which binary_search() and findTypo() need.
    for (int i = 0; i < cased.size(); ++i) {
        if (isWordStart(cased, i)) {
            m_wordStarts.append(quint16(begin + i));
        }
    }
    m_text.squeeze();
    m_spans.squeeze();
    m_wordStarts.squeeze();
}

// The spans follow from the separators in the text, so only their kinds are written; the word starts are written
// as they lie in memory, for a reader on the same machine.
QDataStream &operator<<(QDataStream &stream, const TextMatcher::Fields &fields)
{
    QByteArray kinds;
    kinds.reserve(fields.m_spans.size());
    for (const TextMatcher::Fields::Span &span : fields.m_spans) {
        kinds += char(span.kind);
    }
    stream << fields.m_text << kinds << quint32(fields.m_wordStarts.size());
    stream.writeRawData(reinterpret_cast<const char *>(fields.m_wordStarts.constData()),
        int(fields.m_wordStarts.size() * sizeof(quint16)));
    return stream;
}

QDataStream &operator>>(QDataStream &stream, TextMatcher::Fields &fields)
{
    // Old content must go first, since the spans below are appended.
    fields = {};
    QByteArray kinds;
    quint32 starts = 0;
    stream >> fields.m_text >> kinds >> starts;
    // Checked before anything is allocated for them: each word start takes a character of the text at least.
    if (stream.status() == QDataStream::Ok && starts <= quint32(fields.m_text.size())) {
        fields.m_wordStarts.resize(int(starts));
        const int bytes = int(starts * sizeof(quint16));
        if (stream.readRawData(reinterpret_cast<char *>(fields.m_wordStarts.data()), bytes) != bytes) {
            stream.setStatus(QDataStream::ReadPastEnd);
        }
    }
    // Rebuilds the spans from the separators: "ark", "files" and their line breaks, with two
    // kinds, give begin 0, length 3 and begin 4, length 5.
    int begin = 0;
    for (const char kind : qAsConst(kinds)) {
        const int end = fields.m_text.indexOf(Separator, begin);
        // Covers a missing separator (-1), an empty text and an unknown kind; the loop then leaves
        // fewer spans than kinds, which the check below reports.
        if (end <= begin || quint8(kind) > TextMatcher::Comment) {
            break;
        }
        fields.m_spans.append({quint16(begin), quint16(end - begin), TextMatcher::FieldKind(kind)});
        begin = end + 1;
    }
    // begin must have reached the end of the text, or some of it would belong to no span.
    if (stream.status() == QDataStream::Ok
        && (fields.m_spans.size() != kinds.size() || begin != fields.m_text.size() || !fields.holdsTogether())) {
        stream.setStatus(QDataStream::ReadCorruptData);
    }
    // After any failure the caller gets empty fields, not half-read ones.
    if (stream.status() != QDataStream::Ok) {
        fields = {};
    }
    return stream;
}

// What matching relies on besides the spans: the text within add()'s limit, word starts inside a text, ascending.
bool TextMatcher::Fields::holdsTogether() const
{
    if (m_text.size() > std::numeric_limits<quint16>::max()) {
        return false;
    }
    for (int i = 0; i < m_wordStarts.size(); ++i) {
        const quint16 start = m_wordStarts.at(i);
        // findTypo() moves its span forward until it covers the start; a start on the last
        // separator or beyond would push it past the last span.
        if (start >= m_text.size() || m_text.at(start) == Separator || (i > 0 && start <= m_wordStarts.at(i - 1))) {
            return false;
        }
    }
    return true;
}

void TextMatcher::Match::applyTo(Plasma::QueryMatch &match) const
{
    match.setType(tier == ExactName ? Plasma::QueryMatch::ExactMatch : Plasma::QueryMatch::PossibleMatch);
    match.setRelevance(relevance);
}

TextMatcher::TextMatcher(const QString &query)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    m_words = query.toCaseFolded().split(whiteSpace, Qt::SkipEmptyParts);
    // Joined with single spaces, as simplified() leaves them in the texts, so extra spaces in the
    // query do not matter.
    m_phrase = m_words.join(QLatin1Char(' '));
}

TextMatcher::Match TextMatcher::match(const Fields &fields) const
{
    if (m_words.isEmpty()) {
        return {};
    }
    WordResult total;
    if (m_words.size() > 1) {
        // The query as a whole inside a name ranks as a single word would.
        const WordResult phrase = findExact(fields, m_phrase, true);
        // Only hits in a name count for the whole query; otherwise the words are looked up one by
        // one.
        if (phrase.tier <= NameInside) {
            total = phrase;
        }
    }
    if (total.tier == NoMatch) {
        // Starts at the best tier, which each word can only worsen.
        total.tier = ExactName;
        for (const QString &word : m_words) {
            // Only a query of one word may reach ExactName here; a word out of several that equals
            // a name is a prefix at best.
            WordResult found = findExact(fields, word, m_words.size() == 1);
            if (found.tier == NoMatch) {
                found = findTypo(fields, word);
                if (found.tier == NoMatch) {
                    return {};
                }
            }
            total.tier = std::max(total.tier, found.tier);
            // The cap is needed for typos too: "kates" for the name "kate" covers 5/4 of it.
            total.coverage = std::min(1.0, total.coverage + found.coverage);
        }
    }
    constexpr qreal Tiers = NoMatch;
    // Each of the nine tiers has its own band, so coverage never lifts a match over a better tier.
    // "fire" for the name "firefox" is a NamePrefix (1) with coverage 4/7: (9 - 1 - 0.5 + 0.286) /
    // 9 = 0.865. A fully covered exact name gives 1.
    return {total.tier, (Tiers - total.tier - 0.5 + 0.5 * total.coverage) / Tiers};
}

TextMatcher::WordResult TextMatcher::findExact(const Fields &fields, const QString &word, bool phrase) const
{
    WordResult best;
    const auto &starts = fields.m_wordStarts;
    for (int pos = fields.m_text.indexOf(word); pos >= 0; pos = fields.m_text.indexOf(word, pos + 1)) {
        // The first span ending after pos holds the hit. There is one, since neither a word nor
        // the phrase contains a line break, so no hit starts on or crosses a separator.
        const Fields::Span &span = *std::find_if(fields.m_spans.cbegin(), fields.m_spans.cend(),
            [pos](const Fields::Span &span) { return pos < span.begin + span.length; });
        const bool atWordStart = std::binary_search(starts.cbegin(), starts.cend(), quint16(pos));
        Tier tier = NoMatch;
        if (span.kind == Name) {
            if (pos == span.begin) {
                tier = phrase && word.size() == span.length ? ExactName : NamePrefix;
            } else if (atWordStart) {
                tier = NameWordPrefix;
            } else if (word.size() >= MinInsideLength) {
                // "fox" is found inside "firefox", "ox" is not.
                tier = NameInside;
            }
        } else if (atWordStart) {
            tier = span.kind == Description ? DescriptionWord : CommentWord;
        }
        const qreal coverage = qreal(word.size()) / span.length;
        if (tier < best.tier || (tier == best.tier && coverage > best.coverage)) {
            best = {tier, coverage};
        }
    }
    return best;
}

TextMatcher::WordResult TextMatcher::findTypo(const Fields &fields, const QString &word) const
{
    WordResult best;
    if (letterCount(word) < MinTypoLength) {
        return best;
    }
    const QStringView text(fields.m_text);
    auto span = fields.m_spans.cbegin();
    for (const quint16 start : fields.m_wordStarts) {
        // Starts and spans both ascend, so one pass over the spans serves all starts.
        while (start >= span->begin + span->length) {
            ++span;
        }
        int end = start;
        // Stops at the separator at the latest, which is neither letter nor digit. A camel-case
        // name is tried from each start: "libreoffice", then "office".
        while (text.at(end).isLetterOrNumber()) {
            ++end;
        }
        const Tier tier = typoTier(span->kind);
        // A worse tier cannot win, so the comparison is spared.
        if (tier > best.tier || !isOneTypoAway(word, text.mid(start, end - start))) {
            continue;
        }
        const qreal coverage = qreal(word.size()) / span->length;
        if (tier < best.tier || coverage > best.coverage) {
            best = {tier, coverage};
        }
    }
    return best;
}

bool TextMatcher::isOneTypoAway(QStringView typed, QStringView word)
{
    if (letterCount(typed) < MinTypoLength) {
        return false;
    }
    // One edit changes the length by one at most, so three starts are enough. For "frie" and
    // "firefox", "fir" is skipped for its last letter, and "fire" matches by a swap.
    for (int length = typed.size() - 1; length <= typed.size() + 1 && length <= word.size(); ++length) {
        const QStringView start = word.left(length);
        // A start cut right after the mistake would let any last letter through.
        if (length < word.size() && start.back() != typed.back()) {
            continue;
        }
        if (isOneEdit(typed, start)) {
            return true;
        }
    }
    return false;
}
