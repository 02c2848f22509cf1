// Stored values with a line end, a TAB or another control character: every
// printed list, the labels and the index card print them on their own line,
// each such character as a blank, and the next row stands where it belongs.
// Read back from the PDF written through pdf_main or printed onto Qt's PDF
// printer.

#include "../kit/report/PdfDialogs.h"
#include "../kit/report/Poppler.h"
#include "DruckFixture.h"

#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "lists/KeyList.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using kit::ui::mrCancel;
using kit::ui::mrOk;

namespace {

enum Run { Adressliste, Etiketten, Karteikarte, Geburtstage, Jahresstatistik };

// An expected line: the text as it stands, "#" for a number (an age).
bool matches(const QString &line, const QString &expected)
{
    const QString pattern =
        QRegularExpression::escape(expected).replace(QLatin1String("\\#"), QLatin1String("\\d+"));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(line).hasMatch();
}

// Where the lines of window stand one after the other in lines; -1 if nowhere.
qsizetype indexOfWindow(const QStringList &lines, const QStringList &window)
{
    for (qsizetype at = 0; at + window.size() <= lines.size(); ++at) {
        bool all = true;
        for (qsizetype i = 0; all && i < window.size(); ++i)
            all = matches(lines[at + i], window[i]);
        if (all)
            return at;
    }
    return -1;
}

} // namespace

class TestSteuerzeichen : public QObject
{
    Q_OBJECT

    DruckFixture fx{QStringLiteral("hv_test_steuerzeichen")};
    QTemporaryDir m_dir;
    Tdb_zugriff db;

    // Sets a text column of one row through a bound value, control characters and all.
    void store(const QString &table, const QString &column, const QString &key, int pk,
               const QString &value)
    {
        QSqlQuery q(testdb::adminConnection(fx.database()));
        q.prepare(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(table, column, key));
        q.addBindValue(value);
        q.addBindValue(pk);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Answers the print dialog with Qt's PDF printer writing to path.
    static void printTo(DialogRecorder &rec, const QString &path)
    {
        rec.dialogs.enqueue([path](QDialog &d) {
            auto *dialog = qobject_cast<QPrintDialog *>(&d);
            if (!dialog)
                return int(mrCancel);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            return int(mrOk);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fx.create();
        fx.fill();
        // Rows written by older programs or other clients, past the checks
        // of today's editors.
        store(QStringLiteral("person"), QStringLiteral("NAME"), QStringLiteral("PERSON_PK"),
              fx.abel, QStringLiteral("Abel\r\nvon Au"));
        store(QStringLiteral("person"), QStringLiteral("VORNAME"), QStringLiteral("PERSON_PK"),
              fx.abel, QStringLiteral("Anna\tMaria"));
        // A C1 code: no line end to the eye, still no text of a line.
        store(QStringLiteral("stimme"), QStringLiteral("ART_STIMME"), QStringLiteral("STIMME_PK"),
              3, QStringLiteral("Te\u0085nor"));
    }
    void init()
    {
        fx.start(QStringLiteral("LESEN"));
        dm_main->pdf_main.setOpener([](const QString &) {});
    }
    void cleanup() { fx.stop(); }

    void jederWertAufSeinerZeile_data()
    {
        QTest::addColumn<int>("run");
        // Runs of lines that stand one after the other, in any order between runs.
        QTest::addColumn<QList<QStringList>>("windows");
        // All lines of the output, today's date included; -1: not counted.
        QTest::addColumn<int>("count");

        // The voice group's heading on one line, its member below it: the
        // master and detail rows still meet on the stored name.
        QTest::newRow("address list")
            << int(Adressliste)
            << QList<QStringList>{{"Sopran",
                                   "Abel von Au Anna Maria Lindenweg 3 64711 Erbach 06062 111",
                                   "Berg Bernd Lindenweg 5 64711 Erbach 06062 222 Ja"},
                                  {"Te nor", "Dorn Dieter Lindenweg 9 64711 Erbach 06062 444"}}
            << 7;
        QTest::newRow("labels")
            << int(Etiketten)
            << QList<QStringList>{{"Abel von Au", "Anna Maria", "Lindenweg 3", "64711 Erbach"},
                                  {"Berg", "Bernd", "Lindenweg 5", "64711 Erbach"}}
            << 8;
        QTest::newRow("index card")
            << int(Karteikarte)
            << QList<QStringList>{{"Anrede Frau", "Name Abel von Au", "Vorname Anna Maria",
                                   "Strasse Nr. Lindenweg 3"}}
            << -1;
        QTest::newRow("birthday list")
            << int(Geburtstage)
            << QList<QStringList>{{"Geburtstagsliste", "Name Geburtsdatum Alter",
                                   "Berg Bernd 15. Januar 1960 #",
                                   "Abel von Au Anna Maria 01. März 1950 #"}}
            << 4;
        QTest::newRow("year statistics") << int(Jahresstatistik)
                                         << QList<QStringList>{{"Mitgliederjahre"},
                                                               {"Abel von Au Anna Maria 9 30 39"},
                                                               {"Berg Bernd 0 40 40"}}
                                         << 5;
    }
    void jederWertAufSeinerZeile()
    {
        QFETCH(int, run);
        QFETCH(QList<QStringList>, windows);
        QFETCH(int, count);
        const QString file = m_dir.filePath(QStringLiteral("lauf%1.pdf").arg(run));
        if (run == Etiketten)
            printTo(*fx.boxes, file);
        else
            pdfdialogs::pdfTo(*fx.boxes, file);
        switch (run) {
        case Adressliste:
            QCOMPARE(db.print_adressliste({1, 3}, {1}, true, true), 0);
            break;
        case Etiketten:
            QCOMPARE(db.print_etiketten({1}, true), 0);
            break;
        case Karteikarte:
            QCOMPARE(db.print_karteikarte(fx.abel, true), 0);
            break;
        case Geburtstage:
            db.print_geburtstage(true, {1}, true);
            break;
        case Jahresstatistik:
            db.print_jahresstatistik(true, {1}, 2020, true);
            break;
        }
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));

        const QStringList lines = poppler::textLines(file);
        const QString shown = lines.join(QLatin1Char('\n'));
        for (const QStringList &window : std::as_const(windows))
            QVERIFY2(indexOfWindow(lines, window) >= 0,
                     qPrintable(window.join(QLatin1String(" / ")) + "\nnot in:\n" + shown));
        // No part of a value on a line of its own.
        if (count >= 0)
            QVERIFY2(lines.size() == count, qPrintable(shown));
        QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("^von Au"),
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(shown));
    }
};

QTEST_MAIN(TestSteuerzeichen)
#include "tst_steuerzeichen.moc"
