/*
 * Runs account names and passwords through security::check_konto_name and security::check_passwort
 * and compares what each throws with the expected refusal. Each _data method fills rows of input
 * and the expected words. The matching slot hands the input to the refusal helper, which turns a
 * kit::Exception into its message and a normal return into an empty string, so an empty expected
 * refusal means the input is taken. Refusals are matched by substring, so a row pins only the
 * words that tell its case apart.
 */
#include "kit/core/Exception.h"
#include "security/Konto_name.h"

#include <QtTest>

// What the user administration refuses before it sends anything, and with
// which words. The server's procedures refuse the same (tst_benutzer).
class KontoNameTest : public QObject
{
    Q_OBJECT

    static QString refusal(void (*check)(const QString &), const QString &text)
    {
        // Only kit::Exception is turned into a message here; any other exception leaves the
        // helper.
        try {
            check(text);
        } catch (const kit::Exception &e) {
            return e.message();
        }
        // A null QString. names() compares it with QString(), so a check that returns normally
        // yields exactly this.
        return QString();
    }

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("plain") << "leser"
                               << "";
        QString printable;
        // Builds the 94 characters from '!' (0x21) to '~' (0x7e). The blank 0x20 is left out
        // because a leading or trailing blank is refused.
        for (char16_t c = 0x21; c <= 0x7e; ++c)
            printable += QChar(c);
        QTest::newRow("every printable ASCII character") << printable << "";
        QTest::newRow("quote, backslash, at sign, percent") << "a'b\\c@%"
                                                            << "";
        QTest::newRow("inner blank") << "anna maria"
                                     << "";
        // 128 characters is the longest name taken; the next row adds one and gets the length
        // refusal.
        QTest::newRow("128 characters") << QString(128, 'x') << "";
        QTest::newRow("129 characters") << QString(129, 'x') << "höchstens 128 Zeichen";
        QTest::newRow("empty") << ""
                               << "nicht leer";
        QTest::newRow("trailing blank") << "leser "
                                        << "Leerzeichen";
        QTest::newRow("leading blank") << " leser"
                                       << "Leerzeichen";
        QTest::newRow("NUL") << QStringLiteral("le") + QChar(0) + QStringLiteral("ser")
                             << "Steuerzeichen";
        QTest::newRow("tab") << "le\tser"
                             << "Steuerzeichen";
        // 0x81 lies in the C1 range 0x80 to 0x9f, and the expected refusal is the
        // control-character one, not the ASCII one.
        QTest::newRow("C1 control") << QStringLiteral("le") + QChar(0x81) << "Steuerzeichen";
        // The server would keep the account's grants under a garbled name.
        const QString ascii =
            QString::fromUtf8("Der Benutzername darf nur ASCII-Zeichen enthalten (keine Umlaute).");
        QTest::newRow("umlaut") << "jörg" << ascii;
        QTest::newRow("umlaut in capitals") << "ÄÖÜ" << ascii;
        QTest::newRow("sharp s") << "groß" << ascii;
        QTest::newRow("euro sign") << "kasse€" << ascii;
        // U+00A0 looks like a blank but is not ASCII, so it gets the ASCII refusal rather than the
        // blank one.
        QTest::newRow("no-break space") << QStringLiteral("anna") + QChar(0xa0) + "maria" << ascii;
        QTest::newRow("L with stroke") << "Łukasz" << ascii;
        // This character takes two UTF-16 units in a QString, and it is still refused as non-ASCII
        // like a single-unit character.
        QTest::newRow("outside the basic plane")
            << QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") << ascii;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        // The class name is spelled out because the QFETCH local named refusal hides the static
        // helper.
        const QString said = KontoNameTest::refusal(security::check_konto_name, name);
        if (refusal.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.contains(refusal), qPrintable(said));
    }

    void passwords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("plain") << "Geheim-1"
                               << "";
        QTest::newRow("blanks around") << " a b "
                                       << "";
        QTest::newRow("quote and backslash") << "'\\"
                                             << "";
        QTest::newRow("umlauts and euro sign") << "Grüße-€"
                                               << "";
        QTest::newRow("NUL") << QStringLiteral("ab") + QChar(0) << "Nullzeichen";
        QTest::newRow("L with stroke") << "Łódź"
                                       << "Windows-1252";
    }

    void passwords()
    {
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        const QString said = KontoNameTest::refusal(security::check_passwort, password);
        if (refusal.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.contains(refusal), qPrintable(said));
    }
};

QTEST_MAIN(KontoNameTest)
#include "tst_konto_name.moc"
