// SPDX-License-Identifier: GPL-3.0-or-later
#include "textmatcher.h"

#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(TextMatcher::Tier)

namespace {

struct Record
{
    QString name;
    QString untranslatedName;
    QString genericName;
    QString keywords;
    QString comment;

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
const Record Writer{"LibreOffice Writer", {}, "Word Processor", "Text;Letter;Fax;", "Create and edit text documents"};

} // namespace

class TextMatcherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void match_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("record");
        QTest::addColumn<TextMatcher::Tier>("tier");

        QTest::newRow("localized name") << "navigateur web"
                                        << "browser" << TextMatcher::ExactName;
        QTest::newRow("untranslated name, other case") << "WEB browser"
                                                       << "browser" << TextMatcher::ExactName;
        QTest::newRow("blanks around and between words") << "  web   browser "
                                                         << "browser" << TextMatcher::ExactName;
        QTest::newRow("name prefix") << "navig"
                                     << "browser" << TextMatcher::NamePrefix;
        QTest::newRow("one letter") << "w"
                                    << "browser" << TextMatcher::NamePrefix;
        QTest::newRow("word inside a name") << "writer"
                                            << "writer" << TextMatcher::NameWordPrefix;
        QTest::newRow("camel-case word") << "office"
                                         << "writer" << TextMatcher::NameWordPrefix;
        QTest::newRow("several words in a name, in order") << "office wri"
                                                           << "writer" << TextMatcher::NameWordPrefix;
        QTest::newRow("several words in a name, any order") << "writer libre"
                                                            << "writer" << TextMatcher::NameWordPrefix;
        QTest::newRow("inside a name word") << "eoff"
                                            << "writer" << TextMatcher::NameInside;
        QTest::newRow("two letters inside a word are not enough") << "eo"
                                                                  << "writer" << TextMatcher::NoMatch;
        QTest::newRow("generic name") << "processor"
                                      << "writer" << TextMatcher::DescriptionWord;
        QTest::newRow("keyword") << "fax"
                                 << "writer" << TextMatcher::DescriptionWord;
        QTest::newRow("keyword prefix") << "lett"
                                        << "writer" << TextMatcher::DescriptionWord;
        QTest::newRow("inside a keyword is not a match") << "tte"
                                                         << "writer" << TextMatcher::NoMatch;
        QTest::newRow("comment") << "documents"
                                 << "writer" << TextMatcher::CommentWord;
        QTest::newRow("words in name and keywords rank by the worst") << "writer fax"
                                                                      << "writer" << TextMatcher::DescriptionWord;
        QTest::newRow("words in name and comment") << "writer documents"
                                                   << "writer" << TextMatcher::CommentWord;
        QTest::newRow("every word must match") << "writer spreadsheet"
                                               << "writer" << TextMatcher::NoMatch;
        QTest::newRow("letter wrong") << "writar"
                                      << "writer" << TextMatcher::NameTypo;
        QTest::newRow("letter missing") << "wrter"
                                        << "writer" << TextMatcher::NameTypo;
        QTest::newRow("letter extra") << "writter"
                                      << "writer" << TextMatcher::NameTypo;
        QTest::newRow("neighbours swapped") << "wrtier"
                                            << "writer" << TextMatcher::NameTypo;
        QTest::newRow("mistake while still typing") << "wirt"
                                                    << "writer" << TextMatcher::NameTypo;
        QTest::newRow("mistake in the first letter") << "qriter"
                                                     << "writer" << TextMatcher::NameTypo;
        QTest::newRow("mistake in a keyword") << "intenret"
                                              << "browser" << TextMatcher::DescriptionTypo;
        QTest::newRow("mistake in the comment") << "wolrd"
                                                << "browser" << TextMatcher::CommentTypo;
        QTest::newRow("mistake in one of several words") << "libre wrtier"
                                                         << "writer" << TextMatcher::NameTypo;
        QTest::newRow("no mistakes in words of 3 letters") << "fxa"
                                                           << "writer" << TextMatcher::NoMatch;
        QTest::newRow("two mistakes") << "wrtiet"
                                      << "writer" << TextMatcher::NoMatch;
        QTest::newRow("empty query") << ""
                                     << "writer" << TextMatcher::NoMatch;
        QTest::newRow("blank query") << "   "
                                     << "writer" << TextMatcher::NoMatch;
        QTest::newRow("line break is no text separator") << "web\nbrowser"
                                                         << "browser" << TextMatcher::ExactName;
    }

    void match()
    {
        QFETCH(QString, query);
        QFETCH(QString, record);
        QFETCH(TextMatcher::Tier, tier);

        const TextMatcher::Match result
            = TextMatcher(query).match((record == QLatin1String("browser") ? Browser : Writer).fields());
        QCOMPARE(result.tier, tier);
        QCOMPARE(result.isMatch(), tier != TextMatcher::NoMatch);
        if (result.isMatch()) {
            QVERIFY(result.relevance > 0 && result.relevance <= 1);
        }
    }

    // Ranks across the tiers, also where the coverage of a text pulls the other way.
    void ranking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("one word") << "note"
                                  << QStringList{"Note", "Notepad", "KNotes", "Sticky Notes", "Keynote", "Journal",
                                         "Writer", "Calendar", "Nate", "Tasks"};
        QTest::newRow("several words") << "notes sticky" << QStringList{"Sticky Notes"};
        QTest::newRow("several words, one mistake") << "sticky nots" << QStringList{"Sticky Notes"};
        QTest::newRow("three letters, no mistakes")
            << "not"
            << QStringList{"Note", "Notepad", "KNotes", "Sticky Notes", "Keynote", "Journal", "Writer", "Calendar"};
    }

    void ranking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);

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

        QTest::newRow("same word") << "konsole"
                                   << "konsole" << false;
        QTest::newRow("wrong letter") << "konsule"
                                      << "konsole" << true;
        QTest::newRow("missing letter") << "konsle"
                                        << "konsole" << true;
        QTest::newRow("extra letter") << "konsoole"
                                      << "konsole" << true;
        QTest::newRow("extra last letter") << "konsolee"
                                           << "konsole" << true;
        QTest::newRow("swapped neighbours") << "knosole"
                                            << "konsole" << true;
        QTest::newRow("swapped last two") << "konsoel"
                                          << "konsole" << true;
        QTest::newRow("swapped, not neighbours") << "kensolo"
                                                 << "konsole" << false;
        QTest::newRow("two mistakes") << "knsle"
                                      << "konsole" << false;
        QTest::newRow("start of a word") << "knos"
                                         << "konsole" << true;
        QTest::newRow("whole word, last letter wrong") << "edit"
                                                       << "edie" << true;
        QTest::newRow("start cut after the mistake") << "edit"
                                                     << "edible" << false;
        QTest::newRow("exact start is no mistake") << "edit"
                                                   << "edited" << false;
        QTest::newRow("start with neighbours swapped") << "edti"
                                                       << "editor" << true;
        QTest::newRow("start with a wrong last letter") << "konz"
                                                        << "konsole" << false;
        QTest::newRow("three letters") << "kon"
                                       << "kan" << false;
        QTest::newRow("four letters") << "kons"
                                      << "kans" << true;
        QTest::newRow("word much shorter") << "konsole"
                                           << "kon" << false;
        QTest::newRow("empty word") << "konsole"
                                    << "" << false;
        QTest::newRow("non-Latin letters") << "терминал"
                                           << "терменал" << true;
    }

    void isOneTypoAway()
    {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QFETCH(bool, expected);

        QCOMPARE(TextMatcher::isOneTypoAway(typed, word), expected);
    }

    void repeatedTextKeepsTheBetterKind()
    {
        TextMatcher::Fields fields;
        fields.add(TextMatcher::Comment, "Terminal");
        fields.add(TextMatcher::Name, "terminal");
        QCOMPARE(TextMatcher("terminal").match(fields).tier, TextMatcher::ExactName);
    }
};

QTEST_GUILESS_MAIN(TextMatcherTest)
#include "textmatchertest.moc"
