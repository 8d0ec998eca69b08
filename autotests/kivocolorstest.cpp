// SPDX-License-Identifier: GPL-3.0-or-later
// The core layer's colour helpers and the session suffix of the theme file.
#include "kivocolors.h"
#include "kivosession.h"

#include <QTest>

// Checks by table the text colour chosen for a background, the lighter and darker shades of a
// colour, and the suffix a session profile adds to a configuration file name. The colour functions
// take and return strings, so the rows also fix what happens to names and to text that is no
// colour. The suffix is steered by an environment variable, which its test sets and clears for
// each row.
class KivoColorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textColor_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("text");
        QTest::newRow("white") << "#ffffff"
                               << "#000000";
        QTest::newRow("black") << "#000000"
                               << "#ffffff";
        // Mid grey by the eye is still light by luminance: black reads better on it.
        QTest::newRow("mid grey") << "#808080"
                                  << "#000000";
        QTest::newRow("default primary") << "#4d7593"
                                         << "#ffffff";
        // This blue and the yellow below both have a channel at full strength and still need
        // opposite text colours, so the strongest channel cannot decide.
        QTest::newRow("saturated blue") << "#0000ff"
                                        << "#ffffff";
        QTest::newRow("yellow") << "#ffff00"
                                << "#000000";
        QTest::newRow("colour name") << "navy"
                                     << "#ffffff";
        QTest::newRow("not a colour") << "PrimaryColor"
                                      << "PrimaryColor";
    }

    void textColor()
    {
        QFETCH(QString, background);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(textColorFor(background.toStdString())), text);
    }

    void shades_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("shade");
        // A positive factor covers that share of the way to 255: 128 + 127 * 0.5 is 191.5, rounded
        // to 192 or c0. A negative one scales towards zero: 128 * 0.5 is 64 or 40.
        QTest::newRow("grey lighter") << "#808080" << 0.5 << "#c0c0c0";
        QTest::newRow("grey darker") << "#808080" << -0.5 << "#404040";
        QTest::newRow("red keeps its hue") << "#ff0000" << -0.5 << "#800000";
        // A colour that cannot change comes back as it was spelled, here in capitals and below as
        // a name.
        QTest::newRow("white cannot get lighter") << "#FFFFFF" << 0.333 << "#FFFFFF";
        QTest::newRow("black cannot get darker") << "black" << -0.25 << "black";
        // 255 * 0.166 is 42.33, rounded to 42 or 2a.
        QTest::newRow("black lighter") << "#000000" << 0.166 << "#2a2a2a";
        // Taken as -1, which leaves 128 * 0 and so black.
        QTest::newRow("factor clamped") << "#808080" << -3.0 << "#000000";
        QTest::newRow("not a colour") << "qt" << 0.333 << "qt";
    }

    void shades()
    {
        QFETCH(QString, color);
        QFETCH(double, factor);
        QFETCH(QString, shade);
        QCOMPARE(QString::fromStdString(CreateShadeColor(color.toStdString(), factor)), shade);
    }

    void primaryDark()
    {
        // Compared through CreateShadeColor(), so this fixes just the factor for each flag;
        // shades() covers the arithmetic.
        QCOMPARE(GetPrimaryDarkColor("#808080", true), CreateShadeColor("#808080", -0.35));
        QCOMPARE(GetPrimaryDarkColor("#808080", false), CreateShadeColor("#808080", -0.15));
        QCOMPARE(GetPrimaryDarkColor("#000000", true), std::string("#000000"));
    }

    void sessionSuffix_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("ordinary session") << QByteArray() << QString();
        QTest::newRow("profile") << QByteArray("guest") << ".guest";
        // The suffix is part of a file name: it must not lead out of the folder.
        QTest::newRow("slash") << QByteArray("../../etc/theme") << QString();
        QTest::newRow("leading dot") << QByteArray(".hidden") << QString();
    }

    void sessionSuffix()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, suffix);
        // A null array stands for an unset variable, which differs from one set to an empty value.
        if (profile.isNull()) {
            qunsetenv("KIVO_SESSION_PROFILE");
        } else {
            qputenv("KIVO_SESSION_PROFILE", profile);
        }
        QCOMPARE(QString::fromStdString(kivoSessionConfigSuffix(KivoSessionConfigTheme)), suffix);
        // Other kinds of configuration have no session-specific files.
        QCOMPARE(QString::fromStdString(kivoSessionConfigSuffix(1)), QString());
        qunsetenv("KIVO_SESSION_PROFILE");
    }
};

QTEST_GUILESS_MAIN(KivoColorsTest)

#include "kivocolorstest.moc"
