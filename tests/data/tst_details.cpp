/*
 * Runs the same database checks against four per-person detail tables (ehrung, chor, vorstand,
 * telefon) through Tdb_zugriff: listing, inserting, updating and deleting rows, and how each
 * operation reports failure. Each data-driven test fetches a kind name and turns it into a Kind
 * with kind(). It calls the operations through that record, then reads the table back with plain
 * SQL through the DataFixture to compare what was stored. The fixture's database is created once
 * per run and started and stopped around every test. Most tests end with the fixture's quiet,
 * failedWith or goneWith check against the kind's message sentence.
 */
#include "DataFixture.h"

#include <QtTest>
#include <functional>

// The three detail kinds share one shape; each row of a table below names the
// kind, and these calls reach its operations.
struct Kind
{
    QString table, key;
    // Appends one person's rows to the four lists (key, then three columns) and returns the number
    // of items appended: 1 for the blank item of an empty table, 2 for two rows, -1 on failure.
    std::function<int(Tdb_zugriff &, int, QStringList &, QStringList &, QStringList &,
                      QStringList &)>
        list;
    // a, b and text are mapped by each kind onto its own columns; a successful insert returns the
    // person key, not the new row key.
    std::function<int(Tdb_zugriff &, int person, int a, int b, QString text)> insert;
    std::function<int(Tdb_zugriff &, int id, int a, int b, QString text)> update;
    // Takes the row key and the person; a row is deleted only when both match.
    std::function<int(Tdb_zugriff &, int id, int person)> remove;
    // Columns of a stored row as "a|b|text".
    QString columns;
    // What update returns on success, given the key.
    std::function<int(int)> updated;
    // Endings of the message sentences each operation reports on failure, matched by failedWith or
    // goneWith.
    QString listSentence, insertSentence, updateSentence, deleteSentence;
};

// Any name other than ehrung, chor or vorstand falls through to the phone kind, so only the four
// names used in kinds() are expected here.
static Kind kind(const QString &name)
{
    using Z = Tdb_zugriff;
    if (name == "ehrung")
        return {"ehrung", "EHRUNG_PK",
                [](Z &d, int p, auto &k, auto &a, auto &b, auto &c) {
                    return d.list_ehrung(p, k, a, b, c);
                },
                // An honour has one year and two texts: b goes in as the second text.
                [](Z &d, int p, int a, int b, QString t) {
                    return d.insert_ehrung(p, a, t, QString::number(b));
                },
                [](Z &d, int id, int a, int b, QString t) {
                    // update_ehrung returns 0 on success, which the updated entry records; the
                    // other kinds return the row key.
                    return d.update_ehrung(id, a, t, QString::number(b));
                },
                [](Z &d, int id, int p) { return d.delete_ehrung(id, p); },
                "concat_ws('|', JAHR, WAS, WARUM)", [](int) { return 0; },
                ". Tabelle Ehrungen kann nicht ausgelesen werden.",
                ". Datensatz der Ehrung kann nicht in die Datenbank geschrieben werden.",
                ". Datensatz der Ehrung kann nicht korrigiert werden.",
                ". Datensatz kann nicht aus der Tabelle Ehrungen gelöscht werden."};
    if (name == "chor")
        return {"chor",
                "CHOR_PK",
                [](Z &d, int p, auto &k, auto &a, auto &b, auto &c) {
                    return d.list_chor(p, k, a, b, c);
                },
                [](Z &d, int p, int a, int b, QString t) { return d.insert_chor(p, a, b, t); },
                [](Z &d, int id, int a, int b, QString t) { return d.update_chor(id, a, b, t); },
                [](Z &d, int id, int p) { return d.delete_chor(id, p); },
                "concat_ws('|', CHOR_VON, CHOR_BIS, CHOR_NAME)",
                [](int id) { return id; },
                ". Die Chordaten können nicht ausgelesen werden.",
                ". Die Chordaten können nicht eingetragen werden.",
                ". Die Chordaten können nicht geändert werden.",
                ". Datensatz kann nicht aus der Tabelle Chor gelöscht werden."};
    if (name == "vorstand")
        return {
            "vorstand",
            "VORSTAND_PK",
            [](Z &d, int p, auto &k, auto &a, auto &b, auto &c) {
                return d.list_vorstand(p, k, a, b, c);
            },
            [](Z &d, int p, int a, int b, QString t) { return d.insert_vorstand(p, a, b, t); },
            [](Z &d, int id, int a, int b, QString t) { return d.update_vorstand(id, a, b, t); },
            [](Z &d, int id, int p) { return d.delete_vorstand(id, p); },
            "concat_ws('|', VORSTAND_VON, VORSTAND_BIS, FUNKTION)",
            [](int id) { return id; },
            ". Die Daten von der Vorstandstabelle können nicht ausgelesen werden.",
            ". Der Eintrag in die Vorstandstabelle kann nicht getätigt werden.",
            ". Die Zeile in der Vorstandstabelle kann nicht upgedeitet werden.",
            ". Der Eintrag in der Vorstantstabelle kann nicht gelöscht werden."};
    // Phones: kind, number; the second integer is unused.
    return {"telefon",
            "TELEFON_PK",
            [](Z &d, int p, auto &k, auto &a, auto &b, auto &c) {
                // list_telefon fills only the key, kind and number lists.
                const int n = d.list_telefon(p, k, a, b);
                c = b; // a third list keeps the shape of the others
                return n;
            },
            [](Z &d, int p, int a, int, QString t) { return d.insert_telefon(a, p, t); },
            [](Z &d, int id, int a, int, QString t) { return d.update_telefon(id, a, t); },
            [](Z &d, int id, int p) { return d.delete_telefon(id, p); },
            "concat_ws('|', NUMMER_FK, NUMMER)",
            [](int id) { return id; },
            ". Die Telefontabelle kann nicht gelesen werden.",
            ". Die Nummer kann nicht abgelegt werden.",
            ". Die Nummer kann nicht korrigiert werden.",
            ". Die Nummer kann nicht gelöscht werden."};
}

// Builds the string stored() should read back; telefon has no second integer column, so b is
// dropped (2, 0, "0170" gives "2|0170"), while the other kinds give "a|b|text", e.g.
// "1990|1995|Gesangverein Frohsinn Ötzingen".
static QString expectedColumns(const QString &table, int a, int b, const QString &text)
{
    if (table == "ehrung")
        return QStringLiteral("%1|%2|%3").arg(a).arg(b).arg(text);
    if (table == "telefon")
        return QStringLiteral("%1|%2").arg(a).arg(text);
    return QStringLiteral("%1|%2|%3").arg(a).arg(b).arg(text);
}

class DetailsTest : public QObject
{
    Q_OBJECT

    DataFixture f{QStringLiteral("hv_details")};

    // Adds one data row per kind carrying its name in column name; every per-kind *_data slot
    // calls it.
    static void kinds()
    {
        QTest::addColumn<QString>("name");
        for (const char *k : {"ehrung", "chor", "vorstand", "telefon"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    // Reads a row's columns joined by '|' through the kind's concat_ws expression, so one string
    // comparison checks all of them.
    QString stored(const Kind &k, int id)
    {
        return f.value(QStringLiteral("select %1 from %2 where %3 = %4")
                           .arg(k.columns, k.table, k.key)
                           .arg(id));
    }

    // Takes the highest key as the row just inserted; the tests call it right after their insert,
    // so it relies on a new row getting the highest key.
    int lastKey(const Kind &k)
    {
        return f.value("select max(" + k.key + ") from " + k.table).toInt();
    }

private slots:
    // The database is created once per run; start and stop wrap every single test.
    void initTestCase() { f.create(); }
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void emptyListGivesOneBlankRow_data() { kinds(); }
    void emptyListGivesOneBlankRow()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        const int p = f.person("Ohne", "Zeilen");
        QStringList keys, a, b, c;
        // An empty table still yields one item: the return is 1 and each list holds one empty
        // string.
        QCOMPARE(k.list(f.db, p, keys, a, b, c), 1);
        QCOMPARE(keys, QStringList{QString()});
        QCOMPARE(a, QStringList{QString()});
        QCOMPARE(b, QStringList{QString()});
        QVERIFY(f.quiet());
    }

    void insertUpdateDelete_data() { kinds(); }
    void insertUpdateDelete()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        const int p = f.person("Mit", "Zeilen");

        // The insert returns p, so the new row's key has to be read with lastKey.
        QCOMPARE(k.insert(f.db, p, 1990, 1995, "Gesangverein Frohsinn Ötzingen"), p);
        const int id = lastKey(k);
        QCOMPARE(stored(k, id),
                 expectedColumns(k.table, 1990, 1995, "Gesangverein Frohsinn Ötzingen"));

        // The expected return depends on the kind: 0 for ehrung, the row key for the others.
        QCOMPARE(k.update(f.db, id, 1991, 2001, "Männerchor Weiß"), k.updated(id));
        QCOMPARE(stored(k, id), expectedColumns(k.table, 1991, 2001, "Männerchor Weiß"));
        QVERIFY(f.quiet());

        // The delete names key and person: the key with another person deletes nothing.
        const int other = f.person("Anderer", "Mensch");
        // The right key with another person returns -1 and reports the delete sentence, and the
        // row count stays 1.
        QCOMPARE(k.remove(f.db, id, other), -1);
        QVERIFY(f.goneWith(k.deleteSentence));
        QCOMPARE(f.value(QStringLiteral("select count(*) from %1 where %2 = %3")
                             .arg(k.table, k.key)
                             .arg(id)),
                 QStringLiteral("1"));

        // A successful delete returns the row key for telefon and 0 for the other kinds;
        // afterwards the row is gone.
        const int deleted = k.table == "telefon" ? id : 0;
        QCOMPARE(k.remove(f.db, id, p), deleted);
        QCOMPARE(f.value(QStringLiteral("select count(*) from %1 where %2 = %3")
                             .arg(k.table, k.key)
                             .arg(id)),
                 QStringLiteral("0"));
        QVERIFY(f.quiet());
    }

    void listAppendsInOrder_data() { kinds(); }
    void listAppendsInOrder()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        const int p = f.person("Viele", "Zeilen");
        const int other = f.person("Fremde", "Zeilen");
        // The other person's row between p's two rows shows that listing filters by person.
        QCOMPARE(k.insert(f.db, p, 2005, 2006, "zweite"), p);
        QCOMPARE(k.insert(f.db, other, 1900, 1901, "fremd"), other);
        QCOMPARE(k.insert(f.db, p, 1999, 2000, "Chorgemeinschaft Süd"), p);
        const int last = lastKey(k);

        QStringList keys{"vorher"}, a{"vorher"}, b{"vorher"}, c{"vorher"};
        // The return counts only p's two rows, while keys grows from 1 to 3 because listing
        // appends after "vorher".
        QCOMPARE(k.list(f.db, p, keys, a, b, c), 2);
        QCOMPARE(keys.size(), 3);
        QCOMPARE(keys.first(), QStringLiteral("vorher"));
        // Honours come by year, the others by key.
        if (k.table == "ehrung") {
            // By year, 1999 (the last insert) comes before 2005, so the newest key sits at index
            // 1; c holds the second integer as text.
            QCOMPARE(keys.at(1), QString::number(last));
            QCOMPARE(a.mid(1), (QStringList{"1999", "2005"}));
            QCOMPARE(b.mid(1), (QStringList{"Chorgemeinschaft Süd", "zweite"}));
            QCOMPARE(c.mid(1), (QStringList{"2000", "2006"}));
        } else if (k.table == "telefon") {
            // By key, the last insert comes second at index 2; a holds the kind column, b the
            // number, and c, a copy of b, is not checked.
            QCOMPARE(keys.at(2), QString::number(last));
            QCOMPARE(a.mid(1), (QStringList{"2005", "1999"}));
            QCOMPARE(b.mid(1), (QStringList{"zweite", "Chorgemeinschaft Süd"}));
        } else {
            // chor and vorstand: a and b hold the two years, c the text.
            QCOMPARE(keys.at(2), QString::number(last));
            QCOMPARE(a.mid(1), (QStringList{"2005", "1999"}));
            QCOMPARE(b.mid(1), (QStringList{"2006", "2000"}));
            QCOMPARE(c.mid(1), (QStringList{"zweite", "Chorgemeinschaft Süd"}));
        }
        QVERIFY(f.quiet());
    }

    void writeToVanishedRowFails_data() { kinds(); }
    void writeToVanishedRowFails()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        const int p = f.person("Gleich", "Weg");
        QCOMPARE(k.insert(f.db, p, 1980, 1981, "bald weg"), p);
        const int id = lastKey(k);
        // The row is deleted with plain SQL outside the data layer, so update and delete address a
        // key that no longer exists.
        f.exec(QStringLiteral("delete from %1 where %2 = %3").arg(k.table, k.key).arg(id));

        // Both writes return -1 and are checked with goneWith rather than failedWith; no
        // transaction may stay open on the shared connection afterwards.
        QCOMPARE(k.update(f.db, id, 1982, 1983, "neu"), -1);
        QVERIFY(f.goneWith(k.updateSentence));
        QCOMPARE(k.remove(f.db, id, p), -1);
        QVERIFY(f.goneWith(k.deleteSentence));
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void unstoredRowKeyZeroIsNoFailure_data() { kinds(); }
    void unstoredRowKeyZeroIsNoFailure()
    {
        // The card deletes rows it has not stored yet with key 0.
        QFETCH(QString, name);
        const Kind k = kind(name);
        const int p = f.person("Neue", "Zeile");
        // Key 0 returns 0 and reports nothing, unlike the vanished key in writeToVanishedRowFails,
        // which returns -1.
        QCOMPARE(k.remove(f.db, 0, p), 0);
        QVERIFY(f.quiet());
    }

    void insertForDeletedPersonFails_data() { kinds(); }
    void insertForDeletedPersonFails()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        const int p = f.person("Schon", "Weg");
        f.exec(QStringLiteral("delete from person where PERSON_PK = %1").arg(p));
        // The insert is refused with -1 and the insert sentence, and no row refers to the deleted
        // person.
        QCOMPARE(k.insert(f.db, p, 1980, 1981, "verwaist"), -1);
        QVERIFY(f.failedWith(k.insertSentence));
        QCOMPARE(
            f.value(
                QStringLiteral("select count(*) from %1 where PERSON_FK = %2").arg(k.table).arg(p)),
            QStringLiteral("0"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("op");
        // Sixteen rows, every operation against every kind, each named "op kind".
        for (const char *k : {"ehrung", "chor", "vorstand", "telefon"})
            for (const char *op : {"list", "insert", "update", "delete"})
                QTest::addRow("%s %s", op, k) << QString::fromLatin1(k) << QString::fromLatin1(op);
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QString, op);
        const Kind k = kind(name);
        const int p = f.person("Kaputt", "Tabelle");
        // A real row is stored before the table is broken so that update and delete address an
        // existing key.
        QCOMPARE(k.insert(f.db, p, 1970, 1971, "da"), p);
        const int id = lastKey(k);
        // The guard from Broken::renamed lives until the end of the test, so every call below runs
        // while it is held.
        auto broken = Broken::renamed(f, k.table);
        QStringList keys{"vorher"}, a, b, c;
        if (op == "list") {
            QCOMPARE(k.list(f.db, p, keys, a, b, c), -1);
            // A failing list returns -1 and leaves the list as it was: nothing is appended, not
            // even the blank item.
            QCOMPARE(keys, QStringList{"vorher"});
            QVERIFY(f.failedWith(k.listSentence));
        } else if (op == "insert") {
            QCOMPARE(k.insert(f.db, p, 1972, 1973, "neu"), -1);
            QVERIFY(f.failedWith(k.insertSentence));
        } else if (op == "update") {
            QCOMPARE(k.update(f.db, id, 1972, 1973, "neu"), -1);
            QVERIFY(f.failedWith(k.updateSentence));
        } else {
            QCOMPARE(k.remove(f.db, id, p), -1);
            QVERIFY(f.failedWith(k.deleteSentence));
        }
        // Whatever the operation, a failure must not leave a transaction open on dm_main's
        // connection.
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void readerWritesNothing_data() { kinds(); }
    void readerWritesNothing()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        const int p = f.person("Nur", "Lesen");
        QCOMPARE(k.insert(f.db, p, 1970, 1971, "da"), p);
        const int id = lastKey(k);
        // The fixture is restarted with LESEN; in that session all three writes return -1 with
        // their own sentences, and the row keeps 1970, 1971 and "da".
        f.stop();
        f.start(QStringLiteral("LESEN"));
        QCOMPARE(k.insert(f.db, p, 1972, 1973, "neu"), -1);
        QVERIFY(f.failedWith(k.insertSentence));
        QCOMPARE(k.update(f.db, id, 1972, 1973, "neu"), -1);
        QVERIFY(f.failedWith(k.updateSentence));
        QCOMPARE(k.remove(f.db, id, p), -1);
        QVERIFY(f.failedWith(k.deleteSentence));
        QCOMPARE(stored(k, id), expectedColumns(k.table, 1970, 1971, "da"));
    }

    // Both rows expect the number back unchanged, so characters such as ü and € must survive
    // storing and reading.
    void phoneNumberIsEightBit_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("digits and blanks") << "06061 / 12 34-5"
                                           << "06061 / 12 34-5";
        QTest::newRow("umlaut and euro sign") << "Büro €"
                                              << "Büro €";
    }

    void phoneNumberIsEightBit()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        const int p = f.person("Telefon", "Nummer");
        // insert_telefon takes the kind first and the person second, and returns the person key.
        QCOMPARE(f.db.insert_telefon(2, p, given), p);
        QStringList keys, arten, nummern;
        QCOMPARE(f.db.list_telefon(p, keys, arten, nummern), 1);
        QCOMPARE(arten, QStringList{"2"});
        QCOMPARE(nummern, QStringList{stored});
        const int id = keys.first().toInt();
        QCOMPARE(f.db.update_telefon(id, 3, given + "ß"), id);
        // The lists are cleared before reading again because list_telefon appends.
        keys.clear();
        nummern.clear();
        arten.clear();
        f.db.list_telefon(p, keys, arten, nummern);
        QCOMPARE(nummern, QStringList{stored + "ß"});
        QCOMPARE(arten, QStringList{"3"});
        QVERIFY(f.quiet());
    }

    // A number the code page cannot hold is refused, not stored with "?".
    void phoneNumberOutsideTheCodePageIsRefused_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("telephone sign") << "☎ 0170 1";
        QTest::newRow("Polish letter and emoji") << "Łukasz😀";
    }

    void phoneNumberOutsideTheCodePageIsRefused()
    {
        QFETCH(QString, given);
        const int p = f.person("Telefon", "Fremd");
        // The insert returns -1, the message names the field „Nummer“, and no row is stored.
        QCOMPARE(f.db.insert_telefon(2, p, given), -1);
        const QString box = f.failedBox(". Die Nummer kann nicht abgelegt werden.");
        QVERIFY2(box.contains(QStringLiteral("„Nummer“")), qPrintable(box));
        QCOMPARE(
            f.value(QStringLiteral("select count(*) from telefon where PERSON_FK = %1").arg(p)),
            QStringLiteral("0"));
        QCOMPARE(f.db.insert_telefon(2, p, "0170"), p);
        QStringList keys, arten, nummern;
        f.db.list_telefon(p, keys, arten, nummern);
        const int id = keys.first().toInt();
        // Updating the stored number to the same text fails too and leaves "0170" in place.
        QCOMPARE(f.db.update_telefon(id, 2, given), -1);
        QVERIFY(f.failedWith(". Die Nummer kann nicht korrigiert werden."));
        QCOMPARE(
            f.value(QStringLiteral("select NUMMER from telefon where TELEFON_PK = %1").arg(id)),
            QStringLiteral("0170"));
    }

    void yearOutsideSmallIntFails()
    {
        const int p = f.person("Jahr", "Zuviel");
        // 70000 lies above the range of a SQL SMALLINT (at most 32767), so storing it as CHOR_BIS
        // fails and no row is written.
        QCOMPARE(f.db.insert_chor(p, 1990, 70000, "zu spät"), -1);
        QVERIFY(f.failedWith(". Die Chordaten können nicht eingetragen werden."));
        QCOMPARE(f.value(QStringLiteral("select count(*) from chor where PERSON_FK = %1").arg(p)),
                 QStringLiteral("0"));
    }
};

// Generates main, which runs every private slot of DetailsTest, data-driven ones once per data
// row.
QTEST_MAIN(DetailsTest)
#include "tst_details.moc"
