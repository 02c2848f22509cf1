/*
 * Checks kit::joinSentences against a table of rows, each giving a failure's text, the program's
 * sentence and the exact string expected back. The sentence may start with ". ", with a blank or
 * with neither. The rows pin down when a full stop is added, kept or dropped between the two
 * parts. They also show how trailing blanks and line ends of the text are cut, and what comes back
 * when either part is empty or only blanks. join compares each result and also checks that no
 * expected string holds two full stops in a row.
 */
#include "kit/core/Sentences.h"

#include <QtTest>

// A failure's text and the program's sentence about it, joined into whole
// sentences whatever the server's text ends with.
class SentencesTest : public QObject
{
    Q_OBJECT

private slots:
    void join_data()
    {
        // text is the failure's text as the server gives it, sentence is the program's own
        // sentence with its lead, and joined is the exact result expected.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("joined");

        // Several rows share this sentence, so the ". " lead is tried after texts ending in a full
        // stop, a question mark and an ellipsis.
        const QString appError =
            QStringLiteral(". Es ist ein Fehler in der Applikation aufgetreten.");
        // The ". " lead supplies the full stop the text lacks, so text and sentence are joined as
        // they stand.
        QTest::newRow("server text without full stop, \". \" sentence")
            << "Table 'm.person' doesn't exist"
            << ". Personendaten können nicht ausgelesen werden."
            << "Table 'm.person' doesn't exist. Personendaten können nicht ausgelesen werden.";
        // The text already ends with a full stop, so the lead's own full stop is dropped and only
        // its blank stays.
        QTest::newRow("text with full stop, \". \" sentence: not doubled")
            << "Die Karteikarte kann nicht gespeichert werden." << appError
            << "Die Karteikarte kann nicht gespeichert werden. Es ist ein Fehler in der "
               "Applikation aufgetreten.";
        // A blank lead after a text with no final full stop gets one added: "...on device" and "
        // Die" give "...on device. Die".
        QTest::newRow("text without full stop, \" \" sentence: one added")
            << "Datei \"/tmp/adr.tab\" kann nicht erstellt werden. No space left on device"
            << " Die vorhandene Datei ist unverändert."
            << "Datei \"/tmp/adr.tab\" kann nicht erstellt werden. No space left on device. Die "
               "vorhandene Datei ist unverändert.";
        QTest::newRow("text with full stop, \" \" sentence")
            << "Die Verbindung zur Datenbank ist unterbrochen. Lost connection."
            << " Die Mitgliederliste konnte nicht erstellt werden"
            << "Die Verbindung zur Datenbank ist unterbrochen. Lost connection. Die "
               "Mitgliederliste konnte nicht erstellt werden";
        QTest::newRow("question mark ends the text") << "Wer hat das geändert?" << appError
                                                     << "Wer hat das geändert? Es ist ein Fehler "
                                                        "in der Applikation aufgetreten.";
        QTest::newRow("exclamation mark") << "Halt!"
                                          << " Eine Jahrzahl besteht aus vier Ziffern."
                                          << "Halt! Eine Jahrzahl besteht aus vier Ziffern.";
        // The trailing blank and line end are cut first, and then the missing full stop is added,
        // giving "lock. Die".
        QTest::newRow("trailing blanks and line end of the server")
            << "Deadlock found when trying to get lock \n"
            << " Die Rolle kann nicht geändert werden"
            << "Deadlock found when trying to get lock. Die Rolle kann nicht geändert werden";
        // The trailing blank after the full stop is cut, and the lead's full stop is dropped so it
        // does not double the one already there.
        QTest::newRow("full stop before trailing blank") << "Fehler. " << appError
                                                         << "Fehler. Es ist ein Fehler in der "
                                                            "Applikation aufgetreten.";
        // A sentence that starts with a small letter carries on the text's sentence, so no full
        // stop is put between them.
        QTest::newRow("a continuation in small letters stays as it is")
            << "Fehler beim Lesen der Daten für 'top'"
            << " beim Start"
            << "Fehler beim Lesen der Daten für 'top' beim Start";
        // With no ". " or blank lead, the two parts are joined directly with nothing between them.
        QTest::newRow("sentence without a lead") << "Fehler"
                                                 << "Text"
                                                 << "FehlerText";
        // With no text, the lead is dropped and the sentence stands alone, starting at its
        // capital.
        QTest::newRow("empty text: the sentence alone")
            << QString() << ". Programm kann nicht gestartet werden."
            << "Programm kann nicht gestartet werden.";
        // A text made only of blanks counts as empty.
        QTest::newRow("blank text, \" \" sentence") << "  "
                                                    << " Datenbankzugriff wurde verweigert"
                                                    << "Datenbankzugriff wurde verweigert";
        QTest::newRow("empty sentence") << "Fehler." << QString() << "Fehler.";
        // A capital umlaut counts as a capital, so the full stop is added just as it would be
        // before a plain letter.
        QTest::newRow("an umlaut starts the sentence")
            << "Out of memory"
            << " Änderungen sind nicht gespeichert."
            << "Out of memory. Änderungen sind nicht gespeichert.";
        // The single ellipsis character ends a sentence like a full stop, so nothing is added.
        QTest::newRow("ellipsis ends the text") << "Die Liste wird gelesen…" << appError
                                                << "Die Liste wird gelesen… Es ist ein Fehler in "
                                                   "der Applikation aufgetreten.";
        // Only the end of the text counts: the full stop inside 'p.name' does not stop one being
        // added.
        QTest::newRow("full stop inside the text only")
            << "Unknown column 'p.name' in 'field list'"
            << ". Die Namen fehlen."
            << "Unknown column 'p.name' in 'field list'. Die Namen fehlen.";
    }

    void join()
    {
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        QFETCH(QString, joined);
        QCOMPARE(kit::joinSentences(text, sentence), joined);
        // This checks the expected strings themselves, so no row can ever expect a doubled full
        // stop.
        QVERIFY(!joined.contains(QStringLiteral("..")));
    }
};

QTEST_GUILESS_MAIN(SentencesTest)
#include "tst_sentences.moc"
