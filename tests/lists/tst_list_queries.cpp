#include "MemberDbFixture.h"
#include "data/Db_zugriff.h"
#include "lists/Export_data.h"
#include "lists/KeyList.h"

#include <QtTest>
#include <climits>

using lists::Export_data;
using lists::KeyList;

namespace {

QList<const QStringList *> all(const Export_data &e)
{
    return {&e.stimme, &e.name,    &e.vorname,    &e.str_name, &e.haus_nr,     &e.adr_zusatz,
            &e.plz,    &e.ortname, &e.nummer_art, &e.nummer,   &e.anrede_name, &e.ehrenmitglied};
}

// Row i as "voice group/name/number kind/number/honorary".
QStringList rowsOf(const Export_data &e)
{
    QStringList out;
    for (int i = 0; i < e.name.size(); ++i)
        out << QStringList{e.stimme[i], e.name[i], e.nummer_art[i], e.nummer[i], e.ehrenmitglied[i]}
                   .join('/');
    return out;
}

} // namespace

// The list reads on a small choir of their own. Anna sings in two groups and
// has two numbers; Bernd (honorary) has no number; Clara has only an e-mail
// address, the date 0 for a birthday and entry year 0; Dieter (honorary) has
// neither birth date nor entry year; Emil joins in 2030. Two guests sang in
// other choirs around the statistics' years. Two Frieda Finks sing in a group
// of their own.
class TestListQueries : public QObject
{
    Q_OBJECT

    MemberDbFixture fx{QStringLiteral("hv_list_queries")};
    Tdb_zugriff db;

private slots:
    void initTestCase();
    void init() { fx.start(QStringLiteral("LESEN")); }
    void cleanup()
    {
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        fx.stop();
    }

    void exportData_data();
    void exportData();
    void exportRowValues();
    void geburtstage_data();
    void geburtstage();
    void ehrenmitglieder_data();
    void ehrenmitglieder();
    void jahresstatistik_data();
    void jahresstatistik();
    void emptyResultsAppendNothing();
    void failures();
};

void TestListQueries::initTestCase()
{
    fx.create();
    fx.exec(QStringLiteral(
        "insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt'), "
        "(3, 'Tenor'), (4, 'Bass');"
        "insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Telefon'), (2, 'Handy'), "
        "(3, 'E-Mail');"
        "insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 12345, 'Hausen');"
        "insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Hauptstr.');"
        "insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Frau'), (2, 'Herr');"
        "insert into person (PERSON_PK, NAME, VORNAME, STRASSE_FK, ORT_FK, ANREDE_FK, HAUS_NR, "
        "ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR, EHRENMITGLIED) values "
        "(10, 'Adler', 'Anna', 1, 1, 1, '5', '', '1980-05-10', 2000, 0),"
        "(11, 'Berg', 'Bernd', 1, 1, 2, '7a', '', '1950-05-10', 1990, 1),"
        "(12, 'Cramer', 'Clara', 1, 1, 1, '9', '', '1899-12-30', 0, 0),"
        "(13, 'Dorn', 'Dieter', 1, 1, 2, '1', 'c/o Zorn', null, null, 1),"
        "(14, 'Eck', 'Emil', 1, 1, 2, '2', '', '1990-01-02', 2030, 0);"
        "insert into ordnung (PERSON_FK, STIMME_FK) values (10, 1), (10, 2), (11, 2), (11, 4), "
        "(12, 1), (13, 4), (14, 1);"
        "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (10, 1, '0711-1'), "
        "(10, 2, '0170-1'), (12, 3, 'c@hausen.de'), (13, 1, '0711-4'), (14, 1, '0711-5');"
        "insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values "
        "(10, 1990, 1995, 'Kirchenchor');"
        // Guests, for the year statistics alone: other choirs around the year.
        "insert into stimme (STIMME_PK, ART_STIMME) values (5, 'Gast');"
        "insert into person (PERSON_PK, NAME, VORNAME, EINTRITSJAHR) values "
        "(15, 'Fink', 'Frieda', 2000), (16, 'Gerber', 'Gert', 2000);"
        "insert into ordnung (PERSON_FK, STIMME_FK) values (15, 5), (16, 5);"
        "insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values "
        "(15, 2014, 2015, 'Gastchor'), (16, 1995, 1997, 'Kinderchor'), "
        "(16, 2005, 2015, 'Kammerchor');"
        // Two namesakes of a group of their own; the first has two numbers
        // of one kind, entered in the order z, y.
        "insert into stimme (STIMME_PK, ART_STIMME) values (6, 'Chor');"
        "insert into person (PERSON_PK, NAME, VORNAME, EHRENMITGLIED) values "
        "(21, 'Fink', 'Frieda', 0), (20, 'Fink', 'Frieda', 0);"
        "insert into ordnung (PERSON_FK, STIMME_FK) values (21, 6), (20, 6);"
        "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (21, 1, '21'), "
        "(20, 1, '20z'), (20, 1, '20y');"));
}

void TestListQueries::exportData_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<KeyList>("nummern");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<QStringList>("rows");
    // Anna comes under both her groups, once per number of a chosen kind.
    // A member without a number of a chosen kind stays once per group, with
    // empty kind and number: Bernd has no number at all, Clara only an
    // e-mail address, Dieter only a Telefon number.
    QTest::newRow("two groups, Telefon, with honorary")
        << KeyList{1, 2} << KeyList{1} << true
        << QStringList{"Sopran/Adler/Telefon/0711-1/nein", "Sopran/Cramer///nein",
                       "Sopran/Eck/Telefon/0711-5/nein", "Alt/Adler/Telefon/0711-1/nein",
                       "Alt/Berg///ja"};
    QTest::newRow("without honorary")
        << KeyList{1, 2} << KeyList{1} << false
        << QStringList{"Sopran/Adler/Telefon/0711-1/nein", "Sopran/Cramer///nein",
                       "Sopran/Eck/Telefon/0711-5/nein", "Alt/Adler/Telefon/0711-1/nein"};
    QTest::newRow("two kinds: one row per number")
        << KeyList{2} << KeyList{1, 2} << true
        << QStringList{"Alt/Adler/Telefon/0711-1/nein", "Alt/Adler/Handy/0170-1/nein",
                       "Alt/Berg///ja"};
    // Groups come in key order, not by name.
    QTest::newRow("groups by key, numbers of other kinds only")
        << KeyList{4, 2} << KeyList{3} << true
        << QStringList{"Alt/Adler///nein", "Alt/Berg///ja", "Bass/Berg///ja", "Bass/Dorn///ja"};
    QTest::newRow("nothing chosen: group 1, kind 1")
        << KeyList{} << KeyList{} << true
        << QStringList{"Sopran/Adler/Telefon/0711-1/nein", "Sopran/Cramer///nein",
                       "Sopran/Eck/Telefon/0711-5/nein"};
    QTest::newRow("e-mail only") << KeyList{1} << KeyList{3} << true
                                 << QStringList{"Sopran/Adler///nein",
                                                "Sopran/Cramer/E-Mail/c@hausen.de/nein",
                                                "Sopran/Eck///nein"};
    // Anna's two numbers are both of kinds not chosen: she stays once.
    QTest::newRow("two numbers of other kinds: once")
        << KeyList{2} << KeyList{3} << true << QStringList{"Alt/Adler///nein", "Alt/Berg///ja"};
    // Rows equal in group, name and first name come by person number, a
    // member's numbers in the order they were entered.
    QTest::newRow("namesakes by person number")
        << KeyList{6} << KeyList{1} << true
        << QStringList{"Chor/Fink/Telefon/20z/nein", "Chor/Fink/Telefon/20y/nein",
                       "Chor/Fink/Telefon/21/nein"};
}

void TestListQueries::exportData()
{
    QFETCH(KeyList, stimmen);
    QFETCH(KeyList, nummern);
    QFETCH(bool, mit);
    QFETCH(QStringList, rows);
    Export_data e;
    QCOMPARE(e.read(db, stimmen, nummern, mit), 0);
    QCOMPARE(rowsOf(e), rows);
    for (const QStringList *l : all(e))
        QCOMPARE(l->size(), rows.size());
}

void TestListQueries::exportRowValues()
{
    Export_data e;
    e.name << QStringLiteral("vorher");
    QCOMPARE(e.read(db, KeyList{4}, KeyList{1}, true), 0);
    // Appended behind what the list held; the other lists start empty.
    QCOMPARE(e.name, (QStringList{"vorher", "Berg", "Dorn"}));
    QCOMPARE(e.stimme.size(), 2);
    const int i = 1;
    QCOMPARE((QStringList{e.stimme[i], e.vorname[i], e.str_name[i], e.haus_nr[i], e.adr_zusatz[i],
                          e.plz[i], e.ortname[i], e.nummer_art[i], e.nummer[i], e.anrede_name[i],
                          e.ehrenmitglied[i]}),
             (QStringList{"Bass", "Dieter", "Hauptstr.", "1", "c/o Zorn", "12345", "Hausen",
                          "Telefon", "0711-4", "Herr", "ja"}));
}

void TestListQueries::geburtstage_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<QStringList>("names");
    // By month and day; Anna and Bernd share 10 May, Anna counts once for
    // her two groups; Clara's date 0 and Dieter's missing date are left out.
    QTest::newRow("with honorary")
        << KeyList{1, 2, 4} << true << QStringList{"Eck", "Adler", "Berg"};
    QTest::newRow("without honorary") << KeyList{1, 2, 4} << false << QStringList{"Eck", "Adler"};
    QTest::newRow("nothing chosen: group 1") << KeyList{} << true << QStringList{"Eck", "Adler"};
}

void TestListQueries::geburtstage()
{
    QFETCH(KeyList, stimmen);
    QFETCH(bool, mit);
    QFETCH(QStringList, names);
    QStringList namen, vornamen, daten, alter;
    QCOMPARE(db.list_geburtstage(stimmen, mit, namen, vornamen, daten, alter), 0);
    QCOMPARE(namen.size(), names.size());
    QCOMPARE(namen.first(), names.first());
    QStringList rest = namen.mid(1), expected = names.mid(1);
    rest.sort();
    QCOMPARE(rest, expected);
    for (const QStringList *l : {&vornamen, &daten, &alter})
        QCOMPARE(l->size(), names.size());

    QCOMPARE(vornamen.first(), QStringLiteral("Emil"));
    QCOMPARE(daten.first(), QStringLiteral("02.01.1990"));
    const QDate born(1990, 1, 2), today = QDate::currentDate();
    const int age = today.year() - born.year() -
                    (today < QDate(today.year(), born.month(), born.day()) ? 1 : 0);
    QCOMPARE(alter.first(), QString::number(age));
}

void TestListQueries::ehrenmitglieder_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Alt") << KeyList{2} << QStringList{"Berg Bernd"};
    // Bernd sings in both groups and is listed twice.
    QTest::newRow("Alt and Bass") << KeyList{2, 4}
                                  << QStringList{"Berg Bernd", "Berg Bernd", "Dorn Dieter"};
    QTest::newRow("no honorary member in Sopran") << KeyList{1} << QStringList{};
}

void TestListQueries::ehrenmitglieder()
{
    QFETCH(KeyList, stimmen);
    QFETCH(QStringList, names);
    QStringList namen, vornamen;
    QCOMPARE(db.list_ehrenmitglieder(stimmen, namen, vornamen), 0);
    QStringList got;
    for (int i = 0; i < namen.size(); ++i)
        got << namen[i] + ' ' + vornamen[i];
    QCOMPARE(got, names);
    QCOMPARE(vornamen.size(), namen.size());
}

void TestListQueries::jahresstatistik_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<QStringList>("rows");
    // Anna: 5 years in another choir, joined 2000; Bernd joined 1990. Clara
    // (entry year 0), Dieter (none) and Emil (joins 2030) are left out.
    QTest::newRow("2024 with honorary")
        << KeyList{1, 2} << true << 2024 << QStringList{"Adler/Anna/5/24/29", "Berg/Bernd/0/34/34"};
    QTest::newRow("2024 without honorary")
        << KeyList{1, 2} << false << 2024 << QStringList{"Adler/Anna/5/24/29"};
    QTest::newRow("joined in the year")
        << KeyList{1, 2} << true << 2000 << QStringList{"Adler/Anna/5/0/5", "Berg/Bernd/0/10/10"};
    QTest::newRow("Emil from 2030")
        << KeyList{1} << true << 2031 << QStringList{"Adler/Anna/5/31/36", "Eck/Emil/0/1/1"};
    QTest::newRow("year before anyone joined") << KeyList{1, 2} << true << 999 << QStringList{};
    QTest::newRow("negative year") << KeyList{1, 2} << true << -123 << QStringList{};
    QTest::newRow("Bass: Dieter has no entry year")
        << KeyList{4} << true << 2024 << QStringList{"Berg/Bernd/0/34/34"};
    // Other choirs count only up to the year: Frieda's 2014-2015 not in 2010,
    // Gert's 2005-2015 with five years in 2010 (and his 1995-1997 whole).
    QTest::newRow("other choirs after the year")
        << KeyList{5} << true << 2010 << QStringList{"Fink/Frieda/0/10/10", "Gerber/Gert/7/10/17"};
    QTest::newRow("other choirs before the year")
        << KeyList{5} << true << 2020 << QStringList{"Fink/Frieda/1/20/21", "Gerber/Gert/12/20/32"};
    QTest::newRow("other choir starting in the year")
        << KeyList{5} << true << 2014 << QStringList{"Fink/Frieda/0/14/14", "Gerber/Gert/11/14/25"};
}

void TestListQueries::jahresstatistik()
{
    QFETCH(KeyList, stimmen);
    QFETCH(bool, mit);
    QFETCH(int, jahr);
    QFETCH(QStringList, rows);
    QStringList namen, vornamen, vereine, mitglied, summe;
    QCOMPARE(db.list_jahresstatistik(stimmen, mit, jahr, namen, vornamen, vereine, mitglied, summe),
             0);
    QStringList got;
    for (int i = 0; i < namen.size(); ++i)
        got << QStringList{namen[i], vornamen[i], vereine[i], mitglied[i], summe[i]}.join('/');
    got.sort(); // no order clause: the server's order
    QCOMPARE(got, rows);
}

// No chosen group has a matching row: every list stays as it was.
void TestListQueries::emptyResultsAppendNothing()
{
    for (const KeyList &none : {KeyList{3}, KeyList{INT_MIN, 0, INT_MAX}}) {
        Export_data e;
        QCOMPARE(e.read(db, none, KeyList{1}, true), 0);
        for (const QStringList *l : all(e))
            QVERIFY(l->isEmpty());

        QStringList a, b, c, d, f;
        QCOMPARE(db.list_geburtstage(none, true, a, b, c, d), 0);
        QCOMPARE(db.list_ehrenmitglieder(none, a, b), 0);
        QCOMPARE(db.list_jahresstatistik(none, true, 2024, a, b, c, d, f), 0);
        for (const QStringList *l : {&a, &b, &c, &d, &f})
            QVERIFY(l->isEmpty());
    }
}

// A table the statements need is gone: each operation shows the server's
// text with its own sentence and returns -1.
void TestListQueries::failures()
{
    fx.exec(QStringLiteral("rename table ordnung to ordnung_weg"));
    QStringList a, b, c, d, f;
    Export_data e;
    QCOMPARE(e.read(db, KeyList{1}, KeyList{1}, true), -1);
    QVERIFY(fx.failedWith(
        QStringLiteral(" Die Daten für den Export können nicht aus der Datenbank gelesen werden")));
    QCOMPARE(db.list_geburtstage(KeyList{1}, true, a, b, c, d), -1);
    QVERIFY(fx.failedWith(QStringLiteral(" Geburtstagsliste kann nicht zusammen gestellt werden")));
    QCOMPARE(db.list_ehrenmitglieder(KeyList{1}, a, b), -1);
    QVERIFY(
        fx.failedWith(QStringLiteral(". Die Ehrenmitgliederliste kann nicht erstellt werden.")));
    QCOMPARE(db.list_jahresstatistik(KeyList{1}, true, 2024, a, b, c, d, f), -1);
    QVERIFY(fx.failedWith(QStringLiteral(" Die Jahresstatistik kann nicht erstellt werden")));
    fx.exec(QStringLiteral("rename table ordnung_weg to ordnung"));
    for (const QStringList *l : {&a, &b, &c, &d, &f})
        QVERIFY(l->isEmpty());

    // The queries were closed: the next call reads again.
    QCOMPARE(db.list_ehrenmitglieder(KeyList{2}, a, b), 0);
    QCOMPARE(a, QStringList{"Berg"});
}

QTEST_MAIN(TestListQueries)
#include "tst_list_queries.moc"
