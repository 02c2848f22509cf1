// The report runs on a real member database: what each list holds for a
// choice, the card as stored, and the runs' failures, read back from the PDF
// written through pdf_main or printed onto Qt's PDF printer.

#include "../kit/report/PdfDialogs.h"
#include "../kit/report/Poppler.h"
#include "DruckFixture.h"
#include "FileSizeLimit.h"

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
using lists::KeyList;
using pdfdialogs::pdfTo;

namespace {

// Answers the print dialog with Qt's PDF printer writing to path.
void printTo(DialogRecorder &rec, const QString &path)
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

// The blocks of a list under the fixture's voice groups, the groups sorted
// too: what a list holds without the server's order.
QList<QStringList> anyOrder(const QStringList &lines)
{
    QList<QStringList> out =
        blocks(lines, {QStringLiteral("Sopran"), QStringLiteral("Alt"), QStringLiteral("Tenor")});
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TestBerichtslauf : public QObject
{
    Q_OBJECT

    DruckFixture fx{QStringLiteral("hv_test_berichtslauf")};
    QTemporaryDir m_dir;
    Tdb_zugriff db;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The PDF run a data row names by number: 0 the address list, 1 the card,
    // 2 the birthday list, 3 the year statistics. Returns what the run
    // returns; the last two return nothing, which gives 0.
    int runAsPdf(int run)
    {
        switch (run) {
        case 0:
            return db.print_adressliste({1}, {1}, true, true);
        case 1:
            return db.print_karteikarte(fx.abel, true);
        case 2:
            db.print_geburtstage(true, {1}, true);
            return 0;
        case 3:
            db.print_jahresstatistik(true, {1}, 2020, true);
            return 0;
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fx.create();
        fx.fill();
    }
    void init()
    {
        fx.start(QStringLiteral("LESEN"));
        dm_main->pdf_main.setOpener([](const QString &) {});
    }
    void cleanup() { fx.stop(); }

    void adressliste_data()
    {
        QTest::addColumn<bool>("ehren");
        QTest::addColumn<QStringList>("expected");
        // Members by name; a member once per number of a chosen kind;
        // Cramer has no number and stands once, with an empty number field.
        // Compared group by group: the two numbers of one member come in the
        // server's order.
        QTest::newRow("with honorary members")
            << true
            << QStringList{"Adressliste",
                           "Sopran",
                           "Abel Anna Lindenweg 3 64711 Erbach 0171 111",
                           "Abel Anna Lindenweg 3 64711 Erbach 06062 111",
                           "Berg Bernd Lindenweg 5 64711 Erbach 06062 222 Ja",
                           "Alt",
                           "Berg Bernd Lindenweg 5 64711 Erbach 06062 222 Ja",
                           "Cramer Clara Lindenweg 7 64711 Erbach",
                           "Tenor",
                           "Dorn Dieter Lindenweg 9 64711 Erbach 06062 444"};
        // Without its honorary member Alt keeps Cramer.
        QTest::newRow("without honorary members")
            << false
            << QStringList{"Adressliste",
                           "Sopran",
                           "Abel Anna Lindenweg 3 64711 Erbach 0171 111",
                           "Abel Anna Lindenweg 3 64711 Erbach 06062 111",
                           "Alt",
                           "Cramer Clara Lindenweg 7 64711 Erbach",
                           "Tenor",
                           "Dorn Dieter Lindenweg 9 64711 Erbach 06062 444"};
    }
    void adressliste()
    {
        QFETCH(bool, ehren);
        QFETCH(QStringList, expected);
        const QString file = path(QStringLiteral("adressen%1.pdf").arg(ehren));
        pdfTo(*fx.boxes, file);
        QCOMPARE(db.print_adressliste({1, 2, 3}, {1, 2}, ehren, true), 0);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(poppler::info(file).value(QStringLiteral("Title")), QStringLiteral("Adressliste"));
        QStringList got = poppler::textLines(file);
        QVERIFY(!got.isEmpty());
        got.removeFirst(); // today's date
        QCOMPARE(anyOrder(got), anyOrder(expected));
        QVERIFY(!dm_main->qry_ListStimme.active());
        QVERIFY(!dm_main->qry_MitgliederListe.active());
    }

    void adresslisteNurEineNummernart()
    {
        const QString file = path(QStringLiteral("handy.pdf"));
        pdfTo(*fx.boxes, file);
        QCOMPARE(db.print_adressliste({1, 2, 3}, {2}, true, true), 0);
        const QStringList got = poppler::textLines(file);
        // Who has no mobile number is still listed, with the field empty.
        QCOMPARE(got.mid(1), (QStringList{"Adressliste", "Sopran",
                                          "Abel Anna Lindenweg 3 64711 Erbach 0171 111",
                                          "Berg Bernd Lindenweg 5 64711 Erbach Ja", "Alt",
                                          "Berg Bernd Lindenweg 5 64711 Erbach Ja",
                                          "Cramer Clara Lindenweg 7 64711 Erbach", "Tenor",
                                          "Dorn Dieter Lindenweg 9 64711 Erbach"}));
    }

    void etiketten()
    {
        const QString file = path(QStringLiteral("etiketten.pdf"));
        printTo(*fx.boxes, file);
        QCOMPARE(db.print_etiketten({2}, true), 0);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(poppler::info(file).value(QStringLiteral("Title")), QStringLiteral("Etikette"));
        // Berg and Cramer in Alt, in the server's order; without an address
        // addition the fourth line holds post code and town and the fifth is
        // empty, with one the addition comes first.
        QStringList got = poppler::textLines(file);
        if (!got.isEmpty() && got.first() != QLatin1String("Berg"))
            got = got.mid(5) + got.mid(0, 5);
        QCOMPARE(got, (QStringList{"Berg", "Bernd", "Lindenweg 5", "64711 Erbach", "Cramer",
                                   "Clara", "Lindenweg 7", "Postfach 7", "64711 Erbach"}));
        QVERIFY(!dm_main->qry_etiketten.active());
    }

    void etikettenOhneEhrenmitglieder()
    {
        const QString file = path(QStringLiteral("etiketten2.pdf"));
        printTo(*fx.boxes, file);
        QCOMPARE(db.print_etiketten({1, 2}, false), 0);
        // One label per member and chosen voice group; Berg left out.
        const QString text = poppler::layoutText(file);
        QCOMPARE(text.count(QLatin1String("Abel")), 1);
        QCOMPARE(text.count(QLatin1String("Cramer")), 1);
        QCOMPARE(text.count(QLatin1String("Berg")), 0);
    }

    void karteikarte()
    {
        const QString file = path(QStringLiteral("karte.pdf"));
        pdfTo(*fx.boxes, file);
        QCOMPARE(db.print_karteikarte(fx.abel, true), 0);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(poppler::info(file).value(QStringLiteral("Pages")), QStringLiteral("2"));
        QCOMPARE(poppler::info(file).value(QStringLiteral("Title")), QStringLiteral("Person"));
        const QString text = poppler::layoutText(file);
        for (const char *expected :
             {"Mitgliederkarteikarte", "Frau", "Abel", "Anna", "Lindenweg 3", "64711 Erbach",
              "Sopran", "Privat", "06062 111", "Handy", "0171 111", "01.03.1950", "1990", "Otto",
              "Liederkranz", "Nadel", "Kassiererin", "Singt gern.", "Zweite Zeile"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        }
        // The remark's two lines stay two lines on the back page.
        const QStringList back = text.split(u'\f').value(1).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(back.value(0).simplified(), QStringLiteral("Singt gern."));
        QCOMPARE(back.value(1).simplified(), QStringLiteral("Zweite Zeile"));
        for (kit::db::Query *q :
             {&dm_main->qry_person, &dm_main->qry_kategorie, &dm_main->qry_telefon_name,
              &dm_main->qry_chor, &dm_main->qry_ehre, &dm_main->qry_vorstand,
              &dm_main->qry_bemerkung})
            QVERIFY2(!q->active(), qPrintable(q->name()));
    }

    void karteikarteOhneGeburtsdatum()
    {
        const QString file = path(QStringLiteral("cramer.pdf"));
        pdfTo(*fx.boxes, file);
        QCOMPARE(db.print_karteikarte(fx.cramer, true), 0);
        const QString text = poppler::layoutText(file);
        QVERIFY(text.contains(QLatin1String("Cramer")));
        QVERIFY(!text.contains(QLatin1String("1899")));
    }

    // The phone frame counts every stored number, one without a kind as well.
    void karteikarteZaehltJedeNummer()
    {
        fx.exec(QStringLiteral("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                               "(%1, 0, '0600 0'), (%1, 1, '0600 1'), (%1, 1, '0600 2'), "
                               "(%1, 2, '0600 3'), (%1, 1, '0600 4'), (%1, 2, '0600 5'), "
                               "(%1, 1, '0600 6')")
                    .arg(fx.cramer));
        const QString file = path(QStringLiteral("nummern.pdf"));
        pdfTo(*fx.boxes, file);
        QCOMPARE(db.print_karteikarte(fx.cramer, true), 0);
        fx.exec(QStringLiteral("delete from telefon where PERSON_FK = %1").arg(fx.cramer));
        const QString text = poppler::layoutText(file);
        // In key order: the number without a kind first.
        QVERIFY(text.contains(QLatin1String("0600 0")));
        const int shown = int(text.count(QStringLiteral("0600 ")));
        const QRegularExpressionMatch more =
            QRegularExpression(QStringLiteral("… und (\\d+) weitere")).match(text);
        QVERIFY2(more.hasMatch(), qPrintable(text));
        QCOMPARE(shown + more.captured(1).toInt(), 7);
    }

    void karteikarteOhneMitglied()
    {
        const QString file = path(QStringLiteral("leer.pdf"));
        pdfTo(*fx.boxes, file);
        QCOMPARE(db.print_karteikarte(999999, true), 0);
        QCOMPARE(poppler::info(file).value(QStringLiteral("Pages")), QStringLiteral("2"));
        const QString text = poppler::layoutText(file);
        QVERIFY(text.contains(QLatin1String("Mitgliederkarteikarte")));
        QVERIFY(!text.contains(QLatin1String("Lindenweg")));
    }

    void geburtstage()
    {
        const QString file = path(QStringLiteral("geburtstage.pdf"));
        pdfTo(*fx.boxes, file);
        db.print_geburtstage(true, {1, 2, 3}, true);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(poppler::info(file).value(QStringLiteral("Title")), QStringLiteral("Geburtstag"));
        // By month and day, each member once; no birth date, no line.
        const QStringList got = poppler::textLines(file);
        QCOMPARE(got.size(), 4);
        QCOMPARE(got[0], QStringLiteral("Geburtstagsliste"));
        QCOMPARE(got[1], QStringLiteral("Name Geburtsdatum Alter"));
        QVERIFY2(got[2].startsWith(QLatin1String("Berg Bernd 15. Januar 1960 ")),
                 qPrintable(got[2]));
        QVERIFY2(got[3].startsWith(QStringLiteral("Abel Anna 01. März 1950 ")), qPrintable(got[3]));
    }

    void jahresstatistik()
    {
        const QString file = path(QStringLiteral("statistik.pdf"));
        pdfTo(*fx.boxes, file);
        db.print_jahresstatistik(true, {1}, 2020, true);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(poppler::info(file).value(QStringLiteral("Title")),
                 QStringLiteral("JaresStatistik"));
        const QStringList got = poppler::textLines(file);
        QVERIFY(got.size() >= 5);
        QCOMPARE(got[0], QStringLiteral("Mitgliederjahre"));
        // Abel: 9 years elsewhere, 30 here; Berg: 0 and 40.
        QStringList rows = got.mid(3);
        rows.sort();
        QCOMPARE(rows, (QStringList{"Abel Anna 9 30 39", "Berg Bernd 0 40 40"}));
        QVERIFY(!dm_main->qry_jahresstatistik.active());
    }

    void abgebrochenSchreibtNichts()
    {
        // Every dialog cancelled: nothing written, nothing said, success.
        QCOMPARE(db.print_adressliste({1}, {1}, true, true), 0);
        QCOMPARE(db.print_karteikarte(fx.abel, true), 0);
        QCOMPARE(db.print_karteikarte(fx.abel, false), 0);
        QCOMPARE(db.print_etiketten({1}, true), 0);
        db.print_geburtstage(true, {1}, true);
        db.print_jahresstatistik(true, {1}, 2020, false);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp*")}).isEmpty());
    }

    void pdfNichtSchreibbar()
    {
        // The file cannot be made: said in a box, nothing left behind.
        const QString folder = path(QStringLiteral("fehlt"));
        pdfTo(*fx.boxes, folder + QStringLiteral("/karte.pdf"));
        QCOMPARE(db.print_karteikarte(fx.abel, true), 0);
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY(fx.boxes->messages.first().text.contains(QLatin1String("kann nicht geschrieben")));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A write that fails midway (here: past the size the process may write)
    // leaves the earlier file as it was, nothing beside it, and says so.
    void pdfSchreibfehlerLaesstAlteDatei_data()
    {
        QTest::addColumn<int>("run");
        QTest::newRow("address list") << 0;
        QTest::newRow("card") << 1;
        QTest::newRow("birthdays") << 2;
        QTest::newRow("statistics") << 3;
    }
    void pdfSchreibfehlerLaesstAlteDatei()
    {
        QFETCH(int, run);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("alt.pdf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        pdfTo(*fx.boxes, file);
        fx.boxes->answers.enqueue(kit::ui::mrYes); // replace it
        {
            const FileSizeLimit limit(40);
            runAsPdf(run);
        }

        QStringList errors;
        for (const kit::ui::Message &m : std::as_const(fx.boxes->messages)) {
            if (m.type == kit::ui::MsgType::Error)
                errors << m.text;
        }
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(
                     QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ")
                         .arg(QDir::toNativeSeparators(file))),
                 qPrintable(errors.first()));
        QVERIFY2(errors.first().endsWith(QStringLiteral(" Die vorhandene Datei ist unverändert.")),
                 qPrintable(errors.first()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("alt"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"alt.pdf"});
    }

    void fehler_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("address list")
            << 0 << -1 << " Die Liste der Devudoviri kann nicht gedruckt werden";
        QTest::newRow("card") << 1 << -1 << "Karteikarte kann nicht gedruckt werden";
        QTest::newRow("birthdays") << 2 << 0 << " Geburtstagsliste kann nicht gedruckt werden.";
        QTest::newRow("statistics") << 3 << 0 << " Jahresstatistik kann nicht gedruckt werden.";
    }
    void fehler()
    {
        QFETCH(int, run);
        QFETCH(int, result);
        QFETCH(QString, sentence);
        dm_main->my_mtg.close();
        QCOMPARE(runAsPdf(run), result);
        QCOMPARE(fx.boxes->messages.size(), 1);
        const QString text = fx.boxes->messages.first().text;
        QVERIFY2(text.endsWith(sentence), qPrintable(text));
        QVERIFY2(text.size() > sentence.size(), qPrintable(text));
        // No dialog of the report came up.
        QVERIFY(fx.boxes->dialogNames.isEmpty());
    }

    void etikettenFehlerGehtWeiter()
    {
        // The label run has no box of its own: the error reaches the caller.
        dm_main->my_mtg.close();
        QVERIFY_THROWS_EXCEPTION(kit::Exception, db.print_etiketten({1}, true));
        QVERIFY(fx.boxes->messages.isEmpty());
        QVERIFY(!dm_main->qry_etiketten.active());
    }
};

QTEST_MAIN(TestBerichtslauf)
#include "tst_berichtslauf.moc"
