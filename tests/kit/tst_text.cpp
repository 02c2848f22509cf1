/*
 * Tests the kit text helpers: strings to and from a single-byte code page, uppercasing within that
 * code page, blanking and trimming of control codes, date values counted in days from 30 December
 * 1899, and integer parsing with its error text. Each _data slot fills a table of named columns,
 * and QtTest runs the slot of the same name once per row, fetching the columns with QFETCH. The
 * slots share no state.
 */
#include "kit/core/Exception.h"
#include "kit/text/Ansi.h"
#include "kit/text/DateValue.h"
#include "kit/text/Numbers.h"

#include <QtTest>

using namespace kit::text;

class TextTest : public QObject
{
    Q_OBJECT

private slots:
    void ansiBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back");
        QTest::newRow("ascii") << "Chor 1" << QByteArray("Chor 1") << "Chor 1";
        // Umlauts take their Latin-1 byte values, while the euro and the typographic quotes take
        // bytes from 0x80 to 0x9F.
        QTest::newRow("umlauts") << "äöüÄÖÜ" << QByteArray("\xE4\xF6\xFC\xC4\xD6\xDC") << "äöüÄÖÜ";
        QTest::newRow("sharp s") << "Straße"
                                 << QByteArray("Stra\xDF"
                                               "e")
                                 << "Straße";
        QTest::newRow("euro") << "5 €" << QByteArray("5 \x80") << "5 €";
        QTest::newRow("low quote") << "„Ja“" << QByteArray("\x84Ja\x93") << "„Ja“";
        // A character the code page lacks becomes '?', and that '?' reads back as itself, so the
        // round trip loses it.
        QTest::newRow("outside code page") << "Łódź"
                                           << QByteArray("?\xF3"
                                                         "d?")
                                           << "?ód?";
        // The emoji is one code point stored as two UTF-16 units, yet it yields a single '?'.
        QTest::newRow("surrogate pair is one character") << QString::fromUtf8("a\xF0\x9F\x8E\xB5"
                                                                              "b")
                                                         << QByteArray("a?b") << "a?b";
        QTest::newRow("line ends") << "a\r\nb" << QByteArray("a\r\nb") << "a\r\nb";
    }

    void ansiBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(toAnsi(text), bytes);
        QCOMPARE(fromAnsi(bytes), back);
    }

    // Reading all 256 bytes and writing them again must give the same bytes.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // Also the five bytes the code page leaves unassigned.
        QCOMPARE(toAnsi(fromAnsi(all)), all);
        // An unassigned byte comes back as the code point of equal value, so U+0081 writes back as
        // 0x81.
        QCOMPARE(toAnsi(QString(QChar(0x81))), QByteArray("\x81"));
        // U+0080 is not in the code page because byte 0x80 holds the euro, so it becomes '?'.
        QCOMPARE(toAnsi(QString(QChar(0x80))), QByteArray("?"));
    }

    void upper_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("plain") << "müller"
                               << "MÜLLER";
        // ß stays lower case because the code page has no capital form of it.
        QTest::newRow("sharp s stays") << "strauß"
                                       << "STRAUß";
        // µ stays as it is because its capital is outside the code page.
        QTest::newRow("capital outside code page stays") << "µ"
                                                         << "µ";
        // Ÿ is in the code page even though it lies outside Latin-1, so ÿ is raised to it.
        QTest::newRow("y diaeresis") << "ÿ"
                                     << "Ÿ";
        QTest::newRow("wildcards untouched") << "%mü%"
                                             << "%MÜ%";
    }

    void upper()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(ansiUpper(text), upper);
    }

    // What leaves a line or a field of a list: C0 codes, DEL and the C1
    // codes; nothing else, also not characters that look alike.
    void blankingControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepLineFeeds");
        QTest::addColumn<QString>("blanked");
        QTest::newRow("none") << "Chor 1" << false << "Chor 1";
        // Each control code becomes exactly one blank, so CR LF turns into two blanks, as in "Abel
        // von".
        QTest::newRow("line ends and tab") << "Abel\r\nvon\tAu\n" << false << "Abel  von Au ";
        QTest::newRow("NUL, ESC, DEL")
            << QStringLiteral("a\u0000b\u001Bc\u007Fd") << false << "a b c d";
        QTest::newRow("C1 codes") << QStringLiteral("a\u0080b\u0085c\u009F") << false << "a b c ";
        QTest::newRow("no-break space, euro, line separator stay")
            << QStringLiteral("a\u00A0\u20AC\u2028b") << false
            << QStringLiteral("a\u00A0\u20AC\u2028b");
        // With keepLineFeeds, LF survives but CR and TAB are still blanked, so "eins\r\n" becomes
        // "eins \n".
        QTest::newRow("lines kept, other codes blanked") << "eins\r\nzwei\tdrei\n"
                                                         << true << "eins \nzwei drei\n";
    }

    void blankingControls()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepLineFeeds);
        QFETCH(QString, blanked);
        QCOMPARE(blankControls(text, keepLineFeeds), blanked);
    }

    void trimming()
    {
        QCOMPARE(trimCodes(QString::fromLatin1("\t\r\n LESEN \x01")), QStringLiteral("LESEN"));
        // A string of only blanks trims to an empty QString.
        QCOMPARE(trimCodes(QStringLiteral("   ")), QString());
        // Only the right end is trimmed, so the leading blank stays.
        QCOMPARE(trimRightCodes(QStringLiteral(" a b \r\n")), QStringLiteral(" a b"));
    }

    void dateValues()
    {
        QCOMPARE(dateZero(), QDate(1899, 12, 30));
        QCOMPARE(toDateValue(QDate(1900, 1, 1)), 2.0);
        QCOMPARE(toDateValue(QDate(1899, 12, 29)), -1.0);
        QCOMPARE(fromDateValue(0).date(), dateZero());
        const QDateTime noon(QDate(2020, 5, 17), QTime(12, 0));
        QCOMPARE(fromDateValue(toDateValue(noon)), noon);
        // The time of day takes the sign of the day, so 29 December at 06:00 is -1 day and 0.25 of
        // a day, giving -1.25 and not -0.75.
        QCOMPARE(toDateValue(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    }

    void integers()
    {
        QCOMPARE(strToInt(QStringLiteral(" 42 ")), 42);
        QCOMPARE(strToInt(QStringLiteral("-7")), -7);
        QCOMPARE(strToIntDef(QStringLiteral("x1"), 0), 0);
        try {
            strToInt(QStringLiteral("12a"));
            QFAIL("no exception");
        } catch (const kit::ConvertError &e) {
            // The message quotes the rejected input in German.
            QCOMPARE(e.message(), QStringLiteral("'12a' ist kein gültiger Integerwert"));
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output must be included here.
QTEST_APPLESS_MAIN(TextTest)
#include "tst_text.moc"
