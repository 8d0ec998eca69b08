// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Quick Tests of the interface's theme and controls, run against the real
// theme reader on theme and palette files in a temporary folder.
#include "clipboard.h"
#include "keysequenceprovider.h"
#include "kivotheme.h"
#include "qmlregistration.h"
#include "resultsmodel.h"
#include "searchlibrary.h"
#include "startmenuapplication.h"
#include "thumbnailimageprovider.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

namespace {

QStringList s_messages;
QtMessageHandler s_previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_messages.append(message);
    s_previousHandler(type, context, message);
}

} // namespace

/** Writes the theme and palette files the tests ask for; the reader picks them up at once. */
class ThemeFixture : public QObject
{
    Q_OBJECT
public:
    explicit ThemeFixture(KivoTheme *theme)
        : m_theme(theme)
    {
        m_themePath = m_dir.filePath(QStringLiteral("current.themerc"));
        m_palettePath = m_dir.filePath(QStringLiteral("paletterc"));
        setMenuColor(QStringLiteral("#2b2e33"));
        setScheme(QStringLiteral("User"));
    }

    Q_INVOKABLE void setScheme(const QString &scheme)
    {
        write(m_palettePath, "ColorScheme=" + scheme.toUtf8() + ".colors\n");
        m_theme->setPaletteFilePath(m_palettePath);
    }

    Q_INVOKABLE void setMenuColor(const QString &color)
    {
        write(m_themePath, "StartMenuFont=Noto Sans-10\nTooltipFont=Noto Sans-9\nMenuColor=" + color.toUtf8() + "\n");
        m_theme->setThemeFilePath(m_themePath);
    }

    /**
     * Starts counting the messages of the process. Called by the test case:
     * the test library installs its own handler after the set-up.
     */
    Q_INVOKABLE void recordMessages()
    {
        if (!s_previousHandler) {
            s_previousHandler = qInstallMessageHandler(recordMessage);
        }
    }

    /** How often the message was logged since recordMessages(). */
    Q_INVOKABLE int messageCount(const QString &message) const { return s_messages.count(message); }

    /** How many messages since recordMessages() held @p text. */
    Q_INVOKABLE int messagesContaining(const QString &text) const { return s_messages.filter(text).size(); }

private:
    static void write(const QString &path, const QByteArray &variables)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write("[Variables]\n" + variables);
        }
    }

    QTemporaryDir m_dir;
    QString m_themePath;
    QString m_palettePath;
    KivoTheme *m_theme;
};

/**
 * A search model whose every batch replaces all rows in one reset, as the
 * menu's search model does. The rows are application matches; a name is its
 * match's id as well.
 */
class ResultBatchModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString queryString MEMBER m_queryString NOTIFY queryStringChanged)
    Q_PROPERTY(QString filterByCategory MEMBER m_filterByCategory NOTIFY filterByCategoryChanged)
    Q_PROPERTY(QStringList categories MEMBER m_categories NOTIFY categoriesChanged)
    Q_PROPERTY(bool querying MEMBER m_querying NOTIFY queryingChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    Q_INVOKABLE void setBatch(const QStringList &names)
    {
        beginResetModel();
        m_names = names;
        endResetModel();
        Q_EMIT matchesChanged();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_names.size();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
            return QVariant();
        }
        switch (role) {
        case Qt::DisplayRole:
        case ResultsModel::IdRole:
            return m_names.at(index.row());
        case Qt::DecorationRole:
            return QStringLiteral("system-run");
        case ResultsModel::MatchCategoryRole:
        case ResultsModel::SectionRole:
            return QStringLiteral("Applications");
        default:
            return QVariant();
        }
    }

    QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::DisplayRole, "display"}, {Qt::DecorationRole, "decoration"},
            {ResultsModel::MatchCategoryRole, "matchcategory"}, {ResultsModel::SectionRole, "section"}};
    }

Q_SIGNALS:
    void queryStringChanged();
    void filterByCategoryChanged();
    void categoriesChanged();
    void queryingChanged();
    void matchesChanged();

private:
    QStringList m_names;
    QString m_queryString;
    QString m_filterByCategory;
    QStringList m_categories;
    bool m_querying = false;
};

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // The search types too, which the menu registers at its first search.
    void applicationAvailable()
    {
        QmlRegistration::registerTypes();
        kivoStartMenuRegisterSearchTypes();
        qmlRegisterType<ResultBatchModel>("KivoTest", 1, 0, "ResultBatchModel");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // One reader for the whole run, as in the application.
        static KivoTheme theme;
        static ThemeFixture fixture(&theme);
        static Clipboard clipboard;
        static KeySequenceProvider keySequenceProvider;
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("KivoTheme"), &theme);
        context->setContextProperty(QStringLiteral("ThemeFixture"), &fixture);
        context->setContextProperty(QStringLiteral("Clipboard"), &clipboard);
        context->setContextProperty(QStringLiteral("KeySequenceProvider"), &keySequenceProvider);
        // The engine owns the provider, as in the application.
        auto *thumbnails = new ThumbnailImageProvider;
        context->setContextProperty(QStringLiteral("ThumbnailImageProvider"), thumbnails);
        engine->addImageProvider(QStringLiteral("thumbnailImageProvider"), thumbnails);
    }
};

int main(int argc, char **argv)
{
    // The renderer the menu uses; Plasma's menus are widgets: the test library would make a QGuiApplication.
    kivoStartMenuChooseRenderer();
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "kivo_qml", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "qmltest.moc"
