// SPDX-License-Identifier: GPL-3.0-or-later
#include "textmatcher.h"

#include <QDataStream>
#include <QTest>

#include <algorithm>

namespace {

// Checks how TextMatcher ranks an application's texts against typed queries, and its rule for
// words with one mistake. A record's fields() sorts its texts by kind for the matcher. Qt Test
// runs a _data slot first and then the slot of the same name once per row, with the column names
// as the only link between them. match() looks at one record at a time and also sends its fields
// through QDataStream, ranking() compares relevance across many records, and isOneTypoAway() calls
// the static helper directly.
struct Record
{
    QString name;
    QString untranslatedName;
    QString genericName;
    QString keywords;
    QString comment;

    // Both names count as Name, so "WEB browser" reaches ExactName through the untranslated name
    // although the localized one differs. Generic name and keywords share Description, which is
    // why "processor" and "fax" land in the same tier.
    TextMatcher::Fields fields() const
    {
        TextMatcher::Fields result;
        result.add(TextMatcher::Name, name);
        result.add(TextMatcher::Name, untranslatedName);
        result.add(TextMatcher::Description, genericName);
        result.add(TextMatcher::Description, keywords);
        result.add(TextMatcher::Comment, comment);
        return result;
    }
};

const Record Browser{
    "Navigateur Web", "Web Browser", "Internet Browser", "Internet;WWW;Surf;", "Browse the World Wide Web"};
// The untranslated name is empty here, so the rows that use this record also show that an empty
// field adds no match.
const Record Writer{"LibreOffice Writer", {}, "Word Processor", "Text;Letter;Fax;", "Create and edit text documents"};

} // namespace

// QTest::addColumn and QFETCH carry values through Qt's metatype system, which has to know these
// two types.
Q_DECLARE_METATYPE(TextMatcher::Tier)
Q_DECLARE_METATYPE(const Record *)

class TextMatcherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void match_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<const Record *>("record");
        QTest::addColumn<TextMatcher::Tier>("tier");

        // With several words, the worst one sets the tier: in "writer fax" the first is a
        // NameWordPrefix and the second a DescriptionWord, so the result is DescriptionWord. A
        // mistake may also sit in a word that is still being typed: "wirt" with its middle letters
        // swapped is "writ", the start of "Writer". "wrtiet" needs a swap and another last letter,
        // which is one mistake too many.
        const struct
        {
            const char *name;
            const char *query;
            // The test data keeps just this pointer, which stays valid because the records are
            // constants at namespace scope.
            const Record *record;
            TextMatcher::Tier tier;
        } rows[] = {
            {"localized name", "navigateur web", &Browser, TextMatcher::ExactName},
            {"untranslated name, other case", "WEB browser", &Browser, TextMatcher::ExactName},
            {"blanks around and between words", "  web   browser ", &Browser, TextMatcher::ExactName},
            {"name prefix", "navig", &Browser, TextMatcher::NamePrefix},
            {"one letter", "w", &Browser, TextMatcher::NamePrefix},
            {"word inside a name", "writer", &Writer, TextMatcher::NameWordPrefix},
            {"camel-case word", "office", &Writer, TextMatcher::NameWordPrefix},
            {"several words in a name, in order", "office wri", &Writer, TextMatcher::NameWordPrefix},
            {"several words in a name, any order", "writer libre", &Writer, TextMatcher::NameWordPrefix},
            {"inside a name word", "eoff", &Writer, TextMatcher::NameInside},
            {"two letters inside a word are not enough", "eo", &Writer, TextMatcher::NoMatch},
            {"generic name", "processor", &Writer, TextMatcher::DescriptionWord},
            {"keyword", "fax", &Writer, TextMatcher::DescriptionWord},
            {"keyword prefix", "lett", &Writer, TextMatcher::DescriptionWord},
            {"inside a keyword is not a match", "tte", &Writer, TextMatcher::NoMatch},
            {"comment", "documents", &Writer, TextMatcher::CommentWord},
            {"words in name and keywords rank by the worst", "writer fax", &Writer, TextMatcher::DescriptionWord},
            {"words in name and comment", "writer documents", &Writer, TextMatcher::CommentWord},
            {"every word must match", "writer spreadsheet", &Writer, TextMatcher::NoMatch},
            {"letter wrong", "writar", &Writer, TextMatcher::NameTypo},
            {"letter missing", "wrter", &Writer, TextMatcher::NameTypo},
            {"letter extra", "writter", &Writer, TextMatcher::NameTypo},
            {"neighbours swapped", "wrtier", &Writer, TextMatcher::NameTypo},
            {"mistake while still typing", "wirt", &Writer, TextMatcher::NameTypo},
            {"mistake in the first letter", "qriter", &Writer, TextMatcher::NameTypo},
            {"mistake in a keyword", "intenret", &Browser, TextMatcher::DescriptionTypo},
            {"mistake in the comment", "wolrd", &Browser, TextMatcher::CommentTypo},
            {"mistake in one of several words", "libre wrtier", &Writer, TextMatcher::NameTypo},
            {"no mistakes in words of 3 letters", "fxa", &Writer, TextMatcher::NoMatch},
            {"two mistakes", "wrtiet", &Writer, TextMatcher::NoMatch},
            {"empty query", "", &Writer, TextMatcher::NoMatch},
            {"blank query", "   ", &Writer, TextMatcher::NoMatch},
            {"line break is no text separator", "web\nbrowser", &Browser, TextMatcher::ExactName},
        };
        for (const auto &row : rows) {
            QTest::newRow(row.name) << QString::fromUtf8(row.query) << row.record << row.tier;
        }
    }

    void match()
    {
        QFETCH(QString, query);
        QFETCH(const Record *, record);
        QFETCH(TextMatcher::Tier, tier);

        const TextMatcher::Match result = TextMatcher(query).match(record->fields());
        QCOMPARE(result.tier, tier);
        // isMatch() has to agree with the tier, with NoMatch as the one tier that is no match.
        QCOMPARE(result.isMatch(), tier != TextMatcher::NoMatch);
        if (result.isMatch()) {
            // Zero is left out of the range, so a match can be told from a miss by its relevance
            // too.
            QVERIFY(result.relevance > 0 && result.relevance <= 1);
        }

        // Fields written and read back match alike.
        QByteArray written;
        QDataStream out(&written, QIODevice::WriteOnly);
        out << record->fields();
        QDataStream in(written);
        TextMatcher::Fields read;
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Reading must take exactly the bytes that were written; leftovers would shift whatever
        // follows the fields in a longer stream.
        QVERIFY(in.atEnd());
        const TextMatcher::Match again = TextMatcher(query).match(read);
        QCOMPARE(again.tier, result.tier);
        // QCOMPARE compares floating-point values with a small tolerance, so this is not a bitwise
        // check.
        QCOMPARE(again.relevance, result.relevance);
    }

    // Ranks across the tiers, also where the coverage of a text pulls the other way.
    void ranking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        // The order runs down the tiers: the exact name, a name prefix, words inside names
        // (KNotes, Sticky Notes), the inside of a word (Keynote), descriptions (Journal, Writer),
        // then a comment (Calendar). Mistakes come after all of these, with the name "Nate" ahead
        // of the comment "Nite".
        QTest::newRow("one word") << "note"
                                  << QStringList{"Note", "Notepad", "KNotes", "Sticky Notes", "Keynote", "Journal",
                                         "Writer", "Calendar", "Nate", "Tasks"};
        // KNotes and Writer have "notes" too, but drop out because every word of the query must
        // match.
        QTest::newRow("several words") << "notes sticky" << QStringList{"Sticky Notes"};
        QTest::newRow("several words, one mistake") << "sticky nots" << QStringList{"Sticky Notes"};
        // The list is that of "note" without Nate and Tasks, which match only by a mistake; three
        // letters are too few for one.
        QTest::newRow("three letters, no mistakes")
            << "not"
            << QStringList{"Note", "Notepad", "KNotes", "Sticky Notes", "Keynote", "Journal", "Writer", "Calendar"};
    }

    void ranking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);

        // The records stand in alphabetical order, which differs from the expected rankings, so a
        // result left in input order would fail. Zebra matches none of the queries.
        const QVector<Record> records{
            {"Calendar", {}, {}, {}, "Take a note of every date"},
            {"Journal", {}, "Note taking", {}, {}},
            {"Keynote", {}, {}, {}, {}},
            {"KNotes", {}, {}, {}, {}},
            {"Nate", {}, {}, {}, {}},
            {"Note", {}, {}, {}, {}},
            {"Notepad", {}, {}, {}, {}},
            {"Sticky Notes", {}, {}, {}, {}},
            {"Tasks", {}, {}, {}, "Nite"},
            {"Writer", {}, {}, "notes;letters;", {}},
            {"Zebra", {}, "Animal", {}, "Stripes"},
        };
        const TextMatcher matcher(query);
        QVector<QPair<qreal, QString>> ranked;
        for (const Record &record : records) {
            const TextMatcher::Match result = matcher.match(record.fields());
            if (result.isMatch()) {
                ranked.append({result.relevance, record.name});
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QStringList names;
        for (int i = 0; i < ranked.size(); ++i) {
            names << ranked.at(i).second;
            if (i > 0) {
                // Relevance must fall strictly from one name to the next. Equal values fail here,
                // so the stable sort cannot hide a tie by keeping input order. The message lists
                // the names up to the failing one.
                QVERIFY2(ranked.at(i).first < ranked.at(i - 1).first, qPrintable(names.join(QLatin1Char(','))));
            }
        }
        QCOMPARE(names, expected);
    }

    void isOneTypoAway_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("expected");

        // The typed text comes first, and the order matters: it may be the start of a longer word,
        // but the word may not be the start of the text. "knos" fits "konsole" because its swap
        // gives "kons". A different last letter counts only against a whole word: "edit" fits
        // "edie", but not the start "edib" of "edible". The minimum of four counts letters alone,
        // so "kde5" has three and allows no mistake.
        const struct
        {
            const char *name;
            const char *typed;
            const char *word;
            bool expected;
        } rows[] = {
            {"same word", "konsole", "konsole", false},
            {"wrong letter", "konsule", "konsole", true},
            {"missing letter", "konsle", "konsole", true},
            {"extra letter", "konsoole", "konsole", true},
            {"extra last letter", "konsolee", "konsole", true},
            {"swapped neighbours", "knosole", "konsole", true},
            {"swapped last two", "konsoel", "konsole", true},
            {"swapped, not neighbours", "kensolo", "konsole", false},
            {"two mistakes", "knsle", "konsole", false},
            {"start of a word", "knos", "konsole", true},
            {"whole word, last letter wrong", "edit", "edie", true},
            {"start cut after the mistake", "edit", "edible", false},
            {"exact start is no mistake", "edit", "edited", false},
            {"start with neighbours swapped", "edti", "editor", true},
            {"start with a wrong last letter", "konz", "konsole", false},
            {"three letters", "kon", "kan", false},
            {"four letters", "kons", "kans", true},
            {"word much shorter", "konsole", "kon", false},
            {"empty word", "konsole", "", false},
            {"non-Latin letters", "терминал", "терменал", true},
            {"digits are no letters", "1999", "1998", false},
            {"three letters and a digit", "kde5", "kdf5", false},
            {"four letters and a digit", "plasma5", "plasna5", true},
        };
        for (const auto &row : rows) {
            // The rows hold UTF-8 bytes, in which a Cyrillic letter takes two; decoding makes it
            // one character, so the changed letter in the Russian pair is a single mistake.
            QTest::newRow(row.name) << QString::fromUtf8(row.typed) << QString::fromUtf8(row.word) << row.expected;
        }
    }

    void isOneTypoAway()
    {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QFETCH(bool, expected);

        QCOMPARE(TextMatcher::isOneTypoAway(typed, word), expected);
    }

    // The same text, apart from case, is added first as a comment and then as a name. The name
    // must win although it came later, or the tier would stay below ExactName.
    void repeatedTextKeepsTheBetterKind()
    {
        TextMatcher::Fields fields;
        fields.add(TextMatcher::Comment, "Terminal");
        fields.add(TextMatcher::Name, "terminal");
        QCOMPARE(TextMatcher("terminal").match(fields).tier, TextMatcher::ExactName);
    }
};

// Runs the tests under QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TextMatcherTest)
#include "textmatchertest.moc"
