// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian catalogue against the sources as they are: every text that
// lupdate finds has a finished translation that keeps the text's
// placeholders and markup, the build compiles all of them, and the menu picks
// the catalogue for the languages the user asks for.

#include "translations.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

const QString SourceDir = QStringLiteral(KIVO_SOURCE_DIR);
const QString Catalogue = SourceDir + "/translations/kivo-start-menu_ru.ts";

struct Message
{
    QString context;
    QString source;
    QString comment;
    QStringList translations; // one, or one per plural form
    bool unfinished = false;

    QString name() const { return context + ": \"" + QString(source).replace('\n', "\\n") + "\""; }
};

// The messages of a catalogue, without those whose text left the sources.
QVector<Message> readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QVector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    bool numerus = false;
    bool vanished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("message") && !vanished) {
            messages << message;
        }
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = Message{context, {}, {}, {}, false};
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            vanished = false;
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QStringRef type = xml.attributes().value(QLatin1String("type"));
            message.unfinished = type == QLatin1String("unfinished");
            vanished = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
            if (!numerus) {
                message.translations << xml.readElementText();
            }
        } else if (xml.name() == QLatin1String("numerusform")) {
            message.translations << xml.readElementText();
        }
    }
    return xml.hasError() ? QVector<Message>() : messages;
}

// What a translation must keep of its source: the placeholders, the line
// breaks and the tags of rich text, in any order.
QStringList markup(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+|%n|\\n|<[^>]+>"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        found << it.next().captured();
    }
    found.sort();
    return found;
}

// Accelerators: "&" before a letter, "&&" being a plain ampersand.
int accelerators(const QString &text)
{
    return QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&'));
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QVector<Message> m_committed;
    QVector<Message> m_current;
    int m_refreshStatus = -1;
    QString m_refreshErrors;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_committed = readCatalogue(Catalogue);
        QVERIFY(!m_committed.isEmpty());
        // The catalogue as the refresh makes it from the sources now; the committed one stays as it is.
        const QString current = m_dir.filePath("kivo-start-menu_ru.ts");
        QVERIFY(QFile::copy(Catalogue, current));
        QVERIFY(QFile::setPermissions(current, QFile::ReadOwner | QFile::WriteOwner));
        QProcess refresh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LUPDATE", LUPDATE);
        refresh.setProcessEnvironment(environment);
        refresh.start(SourceDir + "/scripts/update-translations.sh", {current});
        QVERIFY(refresh.waitForFinished(60000));
        m_refreshStatus = refresh.exitCode();
        m_refreshErrors = QString::fromUtf8(refresh.readAllStandardError());
        m_current = readCatalogue(current);
        QVERIFY(!m_current.isEmpty());

        // Only the build tree's catalogues, not those of an installed menu.
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath("data").toUtf8());
    }

    // A text that lupdate cannot place (a tr() outside a class) would stay English unnoticed.
    void lupdateTakesEveryText() { QVERIFY2(m_refreshStatus == 0, qPrintable(m_refreshErrors)); }

    void everyTextIsTranslated()
    {
        QStringList missing;
        for (const Message &message : qAsConst(m_current)) {
            const bool empty = message.translations.isEmpty()
                || std::any_of(message.translations.cbegin(), message.translations.cend(),
                    [](const QString &text) { return text.isEmpty(); });
            if (message.unfinished || empty) {
                missing << message.name();
            }
        }
        QVERIFY2(missing.isEmpty(),
            qPrintable(QString::number(missing.size())
                + " texts have no Russian translation; run scripts/update-translations.sh and translate them in "
                  "translations/kivo-start-menu_ru.ts:\n"
                + missing.join('\n')));
    }

    void translationKeepsMarkup_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("translations");
        for (const Message &message : qAsConst(m_committed)) {
            if (!message.unfinished) {
                QTest::newRow(qPrintable(message.name())) << message.source << message.translations;
            }
        }
    }

    void translationKeepsMarkup()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, translations);
        for (const QString &translation : translations) {
            QCOMPARE(markup(translation), markup(source));
            QCOMPARE(accelerators(translation), accelerators(source));
        }
    }

    // A stale or broken build would show English where the catalogue has Russian.
    void buildCompilesEveryTranslation()
    {
        const QString file = Utils::translationFile({"ru-RU"});
        QVERIFY(!file.isEmpty());
        QTranslator translator;
        QVERIFY(translator.load(file));
        for (const Message &message : qAsConst(m_committed)) {
            if (message.unfinished || message.translations.size() != 1) {
                continue;
            }
            QCOMPARE(translator.translate(qPrintable(message.context), qPrintable(message.source),
                         message.comment.isEmpty() ? nullptr : qPrintable(message.comment)),
                message.translations.constFirst());
        }
    }

    void followsTheUserLanguages_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian of Russia") << QStringList{"ru-RU"} << true;
        QTest::newRow("Russian") << QStringList{"ru"} << true;
        QTest::newRow("Russian of Ukraine") << QStringList{"ru-UA", "ru"} << true;
        QTest::newRow("German, then Russian") << QStringList{"de-DE", "de", "ru"} << true;
        QTest::newRow("English first") << QStringList{"en-US", "ru"} << false;
        QTest::newRow("English only") << QStringList{"en"} << false;
        QTest::newRow("C locale") << QStringList{"C"} << false;
        QTest::newRow("German only") << QStringList{"de-DE"} << false;
        QTest::newRow("none") << QStringList() << false;
    }

    void followsTheUserLanguages()
    {
        QFETCH(QStringList, languages);
        QFETCH(bool, russian);
        QCOMPARE(Utils::translationFile(languages).endsWith("/kivo-start-menu_ru.qm"), russian);
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)

#include "translationstest.moc"
