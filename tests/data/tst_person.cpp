/*
 * Checks the person operations of the data module against a database the fixture creates:
 * insert_person, get_person, update_person and get_person_name. initTestCase loads the street,
 * town and salutation rows once, and init and cleanup start and stop the fixture's connection
 * around each test, so a test that stops it must start it again before returning. PersonRecord
 * collects the many reference arguments of get_person into fields. The failure tests break a table
 * or the account, call one operation, and then check the reported sentence and that the main
 * connection has no open transaction.
 */
#include "DataFixture.h"
#include "kit/text/DateValue.h"

#include <QtTest>

// What get_person hands back, compared as a whole.
struct PersonRecord
{
    // Every field starts as a sentinel (-7, "x", 2001-01-01, true), so a test can see whether
    // get_person overwrote it. The failures test relies on name still being "x" after a failed
    // read.
    int strasse_fk = -7, ort_fk = -7, plz = -7, eintritsjahr = -7, anrede_fk = -7;
    QString name = "x", vorname = "x", str_name = "x", ortname = "x", haus_nr = "x", geworben = "x",
            adr_zusatz = "x", anrede_name = "x";
    QDate geburtsdatum{2001, 1, 1};
    bool ehrenmitglied = true;

    // Passes each field by reference to get_person in that method's parameter order and hands back
    // its result. Tests expect the requested number on success and -1 on failure.
    int read(Tdb_zugriff &db, int pnummer)
    {
        return db.get_person(pnummer, strasse_fk, ort_fk, name, vorname, str_name, plz, ortname,
                             geburtsdatum, eintritsjahr, ehrenmitglied, haus_nr, anrede_fk,
                             geworben, adr_zusatz, anrede_name);
    }
};

class PersonTest : public QObject
{
    Q_OBJECT

    DataFixture f{QStringLiteral("hv_person")};

    // Uses street 2, town 3 and salutation 1, the keys initTestCase creates, so a read joins them
    // to 'Hauptstraße', 'Michelstadt' and 'Herr'. Returns the new person number, or -1 when the
    // insert fails.
    int insertSample(bool hatGeburt, const QDate &geburt, const QString &name = "Müller",
                     bool ehren = true)
    {
        return f.db.insert_person(2, 3, name, "Jürgen", hatGeburt, geburt, 1987, ehren, 1, "12a",
                                  "Käthe Groß", "Hinterhaus");
    }

private slots:
    // Lookup rows are created once for the whole case, and their keys match those insertSample and
    // update pass.
    void initTestCase()
    {
        f.create();
        f.exec(QStringLiteral(
            "insert into strasse (STRASSE_PK, STR_NAME) values (2, 'Hauptstraße');"
            "insert into ort (ORT_PK, PLZ, ORTNAME) values (3, 64720, 'Michelstadt');"
            "insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Herr'), (2, 'Frau');"));
    }

    // Each test begins with the fixture started. Tests that stop f or swap its account must still
    // leave it started, so cleanup has something to stop.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    // given is what insert_person receives, stored is what get_person must return, and column is
    // the raw column text. With hatGeburt false the date is ignored and 1899-12-30 (dateZero) is
    // stored instead of NULL, even when given is invalid.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("hatGeburt");
        QTest::addColumn<QDate>("given");
        QTest::addColumn<QDate>("stored");
        QTest::addColumn<QString>("column");
        QTest::newRow("with birth date")
            << true << QDate(1961, 2, 28) << QDate(1961, 2, 28) << "1961-02-28";
        QTest::newRow("without: the date 0, not NULL")
            << false << QDate(1961, 2, 28) << kit::text::dateZero() << "1899-12-30";
        QTest::newRow("flag off wins over an invalid date")
            << false << QDate() << kit::text::dateZero() << "1899-12-30";
    }

    void roundTrip()
    {
        QFETCH(bool, hatGeburt);
        QFETCH(QDate, given);
        QFETCH(QDate, stored);
        QFETCH(QString, column);
        const int p = insertSample(hatGeburt, given);
        QVERIFY(p > 0);
        QVERIFY(f.quiet());
        // The raw column is checked as text, so the stored value is pinned independently of how
        // get_person converts it.
        QCOMPARE(
            f.value(QStringLiteral("select GEBURTSDATUM from person where PERSON_PK = %1").arg(p)),
            column);

        PersonRecord r;
        // On success get_person returns the number it was asked for.
        QCOMPARE(r.read(f.db, p), p);
        QVERIFY(f.quiet());
        QCOMPARE(r.strasse_fk, 2);
        QCOMPARE(r.ort_fk, 3);
        QCOMPARE(r.name, QStringLiteral("Müller"));
        QCOMPARE(r.vorname, QStringLiteral("Jürgen"));
        QCOMPARE(r.str_name, QStringLiteral("Hauptstraße"));
        QCOMPARE(r.plz, 64720);
        QCOMPARE(r.ortname, QStringLiteral("Michelstadt"));
        QCOMPARE(r.geburtsdatum, stored);
        QCOMPARE(r.eintritsjahr, 1987);
        QCOMPARE(r.ehrenmitglied, true);
        QCOMPARE(r.haus_nr, QStringLiteral("12a"));
        QCOMPARE(r.anrede_fk, 1);
        QCOMPARE(r.geworben, QStringLiteral("Käthe Groß"));
        QCOMPARE(r.adr_zusatz, QStringLiteral("Hinterhaus"));
        QCOMPARE(r.anrede_name, QStringLiteral("Herr"));
    }

    // Two inserts in a row get consecutive numbers, e.g. a = 5 gives b = 6. The read also shows
    // that ehren false comes back as false.
    void eachInsertGetsItsOwnNumber()
    {
        const int a = insertSample(false, QDate(), "Erster", false);
        const int b = insertSample(false, QDate(), "Zweiter", false);
        QVERIFY(a > 0);
        QCOMPARE(b, a + 1);
        PersonRecord r;
        r.read(f.db, a);
        QCOMPARE(r.name, QStringLiteral("Erster"));
        QCOMPARE(r.ehrenmitglied, false);
        QVERIFY(f.quiet());
    }

    // A procedure that leaves its last argument NULL: the number reads as 0,
    // with no box; the card then stores nothing further for the person.
    void procedureLeavingNoNumberGivesZero()
    {
        // f is stopped so that only g's connection is active while the replaced procedure runs. f
        // is started again at the end so cleanup can stop it.
        f.stop();
        // A separate database whose in_person_data inserts only the name and sets person_Nr to
        // null.
        DataFixture g{QStringLiteral("hv_person_ohne_nr")};
        g.create();
        g.exec(
            QStringLiteral(
                "drop procedure in_person_data;\n"
                "delimiter //\n"
                "create procedure in_person_data(in STR int, in w_ORT int, in N_NAME varchar(50),"
                " in V_NAME varchar(30), in GEB_DAT date, in IN_JAHR smallint, in EHREN smallint,"
                " in ANREDE int, in HAUS varchar(10), in GEWOB varchar(50), in ADR_ZUSATZ "
                "varchar(50),"
                " inout person_Nr int)\n"
                "begin insert into person (NAME) values (N_NAME); set person_Nr = null; end //\n"
                "delimiter ;\n"
                // Dropping the procedure took the writer's privilege on it along.
                "grant execute on procedure in_person_data to '") +
            testdb::userFor(QStringLiteral("SCHREIBEN")) + QStringLiteral("'@'%';"));
        g.start();
        // Run twice: each call yields 0, reports nothing and leaves no transaction open. Both rows
        // are still committed, which gives the count of 2.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(g.db.insert_person(0, 0, "Ohne", "Nummer", false, QDate(), 2000, false, 0, "",
                                        "", ""),
                     0);
            QVERIFY(g.quiet());
            QVERIFY(!dm_main->my_mtg.inTransaction());
        }
        QCOMPARE(g.value(QStringLiteral("select count(*) from person where NAME = 'Ohne'")),
                 QStringLiteral("2"));
        g.stop();
        f.start();
    }

    // A person made by f.person with only the two names reads back with dateZero, year 0 and an
    // empty street name.
    void nullBirthDateReadsAsDateZero()
    {
        const int p = f.person("Ohne", "Datum");
        PersonRecord r;
        QCOMPARE(r.read(f.db, p), p);
        QCOMPARE(r.geburtsdatum, kit::text::dateZero());
        QCOMPARE(r.eintritsjahr, 0);
        QCOMPARE(r.str_name, QString());
    }

    // An unknown number is no failure. get_person returns the number itself, stays quiet, and
    // overwrites every sentinel with an empty value: 0, an empty string, dateZero or false.
    void unknownNumberGivesEmptyValues()
    {
        PersonRecord r;
        QCOMPARE(r.read(f.db, 999999), 999999);
        QVERIFY(f.quiet());
        QCOMPARE(r.strasse_fk, 0);
        QCOMPARE(r.plz, 0);
        QCOMPARE(r.name, QString());
        QCOMPARE(r.anrede_name, QString());
        QCOMPARE(r.geburtsdatum, kit::text::dateZero());
        QCOMPARE(r.ehrenmitglied, false);
    }

    // geburt and ehrenColumn are the column texts expected after the update. Without the flag,
    // 1899-12-30 is written even though QDate(1970, 7, 4) is passed.
    void update_data()
    {
        QTest::addColumn<bool>("hatGeburt");
        QTest::addColumn<bool>("ehren");
        QTest::addColumn<QString>("geburt");
        QTest::addColumn<QString>("ehrenColumn");
        QTest::newRow("birth date and honorary") << true << true << "1970-07-04"
                                                 << "1";
        QTest::newRow("no birth date, not honorary") << false << false << "1899-12-30"
                                                     << "0";
    }

    void update()
    {
        QFETCH(bool, hatGeburt);
        QFETCH(bool, ehren);
        QFETCH(QString, geburt);
        QFETCH(QString, ehrenColumn);
        // The starting row has the opposite honorary flag, so the update has to change it.
        const int p = insertSample(true, QDate(1950, 1, 1), "Alt", !ehren);
        // update_person takes number, name, first name, street, town, address addition, house
        // number, birth flag, date, honorary, year, recruited-by and salutation. The concatenated
        // row below bears this order out.
        QCOMPARE(f.db.update_person(p, "Weiß", "Bärbel", 0, 3, "", "7", hatGeburt,
                                    QDate(1970, 7, 4), ehren, 2003, "Ößé", 2),
                 p);
        QVERIFY(f.quiet());
        // concat_ws joins the eleven columns into one string, so a single comparison checks them
        // all. The empty ADR_ZUSATZ shows up as two adjacent separators.
        QCOMPARE(
            f.column(
                QStringLiteral(
                    "select concat_ws('|', NAME, VORNAME, STRASSE_FK, ORT_FK, ADR_ZUSATZ, HAUS_NR,"
                    " GEBURTSDATUM, EHRENMITGLIED, EINTRITSJAHR, GEWORBEN, ANREDE_FK)"
                    " from person where PERSON_PK = %1")
                    .arg(p)),
            QStringList{
                QStringLiteral("Weiß|Bärbel|0|3||7|%1|%2|2003|Ößé|2").arg(geburt, ehrenColumn)});
        PersonRecord r;
        r.read(f.db, p);
        // Salutation 2 joins to 'Frau', so the read follows the new key.
        QCOMPARE(r.anrede_name, QStringLiteral("Frau"));
        QCOMPARE(r.ehrenmitglied, ehren);
    }

    // Updating a row that no longer exists returns -1 and reports the correction sentence through
    // goneWith, without leaving a transaction open.
    void updateOfDeletedPersonFails()
    {
        const int p = f.person("Weg", "Bald");
        f.exec(QStringLiteral("delete from person where PERSON_PK = %1").arg(p));
        QCOMPARE(
            f.db.update_person(p, "Neu", "Name", 0, 0, "", "", false, QDate(), false, 0, "", 0),
            -1);
        QVERIFY(f.goneWith(". Personendaten können nicht korrigiert werden."));
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void updateWithUnchangedValuesSucceeds()
    {
        // Matched rows count, not changed ones: writing the same values again is no failure.
        const int p = insertSample(true, QDate(1950, 1, 1), "Gleich");
        // The second, identical update matches the row without changing it, and it must still
        // return p.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(f.db.update_person(p, "Gleich", "Jürgen", 2, 3, "Hinterhaus", "12a", true,
                                        QDate(1950, 1, 1), true, 1987, "Käthe Groß", 1),
                     p);
        QVERIFY(f.quiet());
    }

    // Both years lie outside the smallint range -32768..32767 of the year parameter.
    void yearOutsideSmallIntFails_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::newRow("above") << 40000;
        QTest::newRow("below") << -40000;
    }

    void yearOutsideSmallIntFails()
    {
        QFETCH(int, jahr);
        // Comparing counts before and after shows that the failed insert left no row behind.
        const QString before = f.value(QStringLiteral("select count(*) from person"));
        QCOMPARE(
            f.db.insert_person(0, 0, "Jahr", "Falsch", false, QDate(), jahr, false, 0, "", "", ""),
            -1);
        QVERIFY(f.failedWith(". Personendaten können nicht eingetragen werden."));
        QVERIFY(!dm_main->my_mtg.inTransaction());
        QCOMPARE(f.value(QStringLiteral("select count(*) from person")), before);

        // The same out-of-range year must fail through update_person as well.
        const int p = f.person("Jahr", "Richtig");
        QCOMPARE(f.db.update_person(p, "Jahr", "Richtig", 0, 0, "", "", false, QDate(), false, jahr,
                                    "", 0),
                 -1);
        QVERIFY(f.failedWith(". Personendaten können nicht korrigiert werden."));
    }

    // text is surname, a space, then first name. Characters outside the code page come back as
    // '?', e.g. 'Łukasz' gives '?ukasz'.
    void personName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("text");
        QTest::newRow("umlauts") << "Rößler"
                                 << "Jörg"
                                 << "Rößler Jörg";
        QTest::newRow("outside the code page") << "Łukasz"
                                               << "Ćwik"
                                               << "?ukasz ?wik";
    }

    void personName()
    {
        QFETCH(QString, name);
        QFETCH(QString, vorname);
        QFETCH(QString, text);
        QCOMPARE(f.db.get_person_name(f.person(name, vorname)), text);
        // An unknown number gives an empty string and no message.
        QCOMPARE(f.db.get_person_name(999999), QString());
        QVERIFY(f.quiet());
    }

    // table names the table that is renamed to make op fail. get_person breaks through anrede
    // because it also reads the salutation name.
    void failures_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("insert_person") << "insert_person"
                                       << "person"
                                       << ". Personendaten können nicht eingetragen werden.";
        QTest::newRow("get_person") << "get_person"
                                    << "anrede"
                                    << ". Personendaten können nicht ausgelesen werden.";
        QTest::newRow("update_person") << "update_person"
                                       << "person"
                                       << ". Personendaten können nicht korrigiert werden.";
        QTest::newRow("get_person_name") << "get_person_name"
                                         << "person"
                                         << " Der Name der Person konnte nicht ermittelt werden";
    }

    void failures()
    {
        QFETCH(QString, op);
        QFETCH(QString, table);
        QFETCH(QString, sentence);
        // p is inserted before the table is broken, so the read and update have a real row to work
        // on.
        const int p = insertSample(true, QDate(1950, 1, 1));
        auto broken = Broken::renamed(f, table);
        PersonRecord r;
        if (op == "insert_person") {
            QCOMPARE(insertSample(false, QDate()), -1);
        } else if (op == "get_person") {
            QCOMPARE(r.read(f.db, p), -1);
            // Nothing was read, so the caller's values stay as they were.
            QCOMPARE(r.name, QStringLiteral("x"));
        } else if (op == "update_person") {
            QCOMPARE(f.db.update_person(p, "N", "V", 0, 0, "", "", false, QDate(), false, 0, "", 0),
                     -1);
        } else {
            // On failure get_person_name returns a single space, not the empty string given for an
            // unknown number.
            QCOMPARE(f.db.get_person_name(p), QStringLiteral(" "));
        }
        QVERIFY(f.failedWith(sentence));
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    // Under the LESEN account both writes fail with their own sentences, while reading the row
    // inserted earlier under the writer still succeeds.
    void readerMayNotWrite()
    {
        const int p = insertSample(true, QDate(1950, 1, 1));
        f.stop();
        f.start(QStringLiteral("LESEN"));
        QCOMPARE(insertSample(false, QDate()), -1);
        QVERIFY(f.failedWith(". Personendaten können nicht eingetragen werden."));
        QCOMPARE(f.db.update_person(p, "N", "V", 0, 0, "", "", false, QDate(), false, 0, "", 0),
                 -1);
        QVERIFY(f.failedWith(". Personendaten können nicht korrigiert werden."));
        PersonRecord r;
        QCOMPARE(r.read(f.db, p), p);
        QCOMPARE(r.name, QStringLiteral("Müller"));
        QVERIFY(f.quiet());
    }
};

QTEST_MAIN(PersonTest)
#include "tst_person.moc"
