// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDataStream>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

namespace Plasma {
class QueryMatch;
}

/**
 * Matches what the user typed against the texts of a record (an application,
 * a settings module) and ranks the result the way start-menu users expect.
 *
 * A record's texts are prepared once into Fields (case folded, word starts
 * found); a query is prepared once per keystroke by the constructor. Matching
 * ignores case.
 *
 * The query is split into words at white space. A query of several words
 * matches when every word is found in some text of the record; it ranks by
 * its worst word, unless the whole query is found in a name as it stands.
 * A word is found in a text where a word of the text starts with it (also a
 * word inside a camel-case name, "Office" in "LibreOffice", "Write" in
 * "KWrite"); in a name, a word of MinInsideLength letters or more is found
 * anywhere.
 *
 * One typing mistake (a letter wrong, missing or extra, or two neighbours
 * swapped) in a query word of MinTypoLength letters or more (digits do not
 * count: "1999" is no misspelt "1998") still finds a word of the text, or the
 * start of one: see isOneTypoAway(). Any mistake ranks the record below every
 * record that matches without one.
 */
class TextMatcher
{
public:
    /** What a text of a record is; decides the rank of a match in it. */
    enum FieldKind : quint8 {
        Name, ///< localized and untranslated name
        Description, ///< generic name, keywords
        Comment,
    };

    /** Ranks, best first. */
    enum Tier {
        ExactName, ///< the query is a whole name
        NamePrefix, ///< a name starts with the query
        NameWordPrefix, ///< a word inside a name starts with the query
        NameInside, ///< the query inside a name, not at a word start
        DescriptionWord, ///< generic name or keywords
        CommentWord,
        NameTypo, ///< as the three above, with one typing mistake
        DescriptionTypo,
        CommentTypo,
        NoMatch,
    };

    static constexpr int MinTypoLength = 4;
    /** Shortest query word that is found inside a name, not only at a word start. */
    static constexpr int MinInsideLength = 3;

    /** The searchable texts of one record, prepared once. */
    class Fields
    {
    public:
        /** Adds a text; empty texts and texts the record already has are skipped. */
        void add(FieldKind kind, const QString &text);

        /**
         * Fields as add() prepared them, for a reader of the same build on the
         * same machine. Reading checks that they hold together: fields that do
         * not leave the stream with ReadCorruptData and @p fields empty.
         */
        friend QDataStream &operator<<(QDataStream &stream, const Fields &fields);
        friend QDataStream &operator>>(QDataStream &stream, Fields &fields);

    private:
        friend class TextMatcher;
        bool holdsTogether() const;
        struct Span
        {
            quint16 begin;
            quint16 length;
            FieldKind kind;
        };
        // The folded texts, each followed by a line break, which no query word holds.
        QString m_text;
        QVector<Span> m_spans;
        // Positions in m_text where a word begins, ascending.
        QVector<quint16> m_wordStarts;
    };

    struct Match
    {
        Tier tier = NoMatch;
        /** In (0, 1]: the tier's band, higher inside it the more of the text the query covers. */
        qreal relevance = 0;

        bool isMatch() const { return tier != NoMatch; }
        /** Sets the match's type (exact for an exact name) and relevance. */
        void applyTo(Plasma::QueryMatch &match) const;
    };

    explicit TextMatcher(const QString &query);

    /** The query's words, case folded. */
    const QStringList &words() const { return m_words; }
    bool isEmpty() const { return m_words.isEmpty(); }

    Match match(const Fields &fields) const;

    /**
     * The typo rule: @p typed (case folded, at least MinTypoLength letters)
     * is one mistake away from @p word, or from its start when that start
     * also ends with the typed word's last letter (so "frie" finds
     * "firefox" and "edit" does not find "edible").
     */
    static bool isOneTypoAway(QStringView typed, QStringView word);

private:
    struct WordResult
    {
        Tier tier = NoMatch;
        qreal coverage = 0;
    };
    WordResult findExact(const Fields &fields, const QString &word, bool phrase) const;
    WordResult findTypo(const Fields &fields, const QString &word) const;

    QStringList m_words;
    QString m_phrase;
};
