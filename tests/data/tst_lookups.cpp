/*
 * Checks Tdb_zugriff's parameterless lookup lists for voice groups, streets, towns, post codes,
 * number kinds and salutations, and their key lists. A name-to-member map lets each data row pick
 * the operation by name, and call() invokes it on the fixture's database. Before each test the
 * five lookup tables are emptied and the fixture is started. fill() then inserts known rows where
 * a test needs them, so ordering, empty tables and failures can be compared against fixed lists.
 * Two named queries of dm_main are also opened directly.
 */
#include "DataFixture.h"

#include <QtTest>

using Lookup = QStringList (Tdb_zugriff::*)();

// Built once on first use; its keys are the op names used in the data tables, and
// emptyTableGivesOneBlankItem gets one row per entry.
static const QHash<QString, Lookup> &lookups()
{
    static const QHash<QString, Lookup> map{
        {"list_stimme", &Tdb_zugriff::list_stimme},
        {"list_stimme_pk", &Tdb_zugriff::list_stimme_pk},
        {"list_strasse", &Tdb_zugriff::list_strasse},
        {"list_strasse_pk", &Tdb_zugriff::list_strasse_pk},
        {"list_ort", &Tdb_zugriff::list_ort},
        {"list_plz", &Tdb_zugriff::list_plz},
        {"list_ort_pk", &Tdb_zugriff::list_ort_pk},
        {"list_nummer", &Tdb_zugriff::list_nummer},
        {"list_nummer_pk", &Tdb_zugriff::list_nummer_pk},
        {"list_anrede", &Tdb_zugriff::list_anrede},
        {"list_anrede_pk", &Tdb_zugriff::list_anrede_pk},
    };
    return map;
}

class LookupsTest : public QObject
{
    Q_OBJECT

    DataFixture f{QStringLiteral("hv_lookups")};

    // op must be one of the map's names.
    QStringList call(const QString &op) { return (f.db.*lookups().value(op))(); }

    // Keys are given out of text order, so an order by key alone would show.
    void fill()
    {
        f.exec(QStringLiteral(
            "insert into stimme (STIMME_PK, ART_STIMME) values (3, 'Sopran'), (1, 'Alt'), (2, "
            "NULL);"
            "insert into strasse (STRASSE_PK, STR_NAME) values (7, 'Hauptstraße'), (2, 'Am Markt'),"
            "  (4, 'Hauptstraße'), (9, 'Łódźer Weg');"
            "insert into ort (ORT_PK, PLZ, ORTNAME) values (5, 64720, 'Erbach'), (3, 64711, "
            "'Erbach'),"
            "  (8, 10000, 'Łódź'), (6, 64739, 'Höchst i. Odw.'), (2, 64711, 'Erbach');"
            "insert into nummer (NUMMER_PK, ART_NUMMER) values (2, 'Mobil'), (1, 'Privat'),"
            "  (4, 'Geschäftlich');"
            "insert into anrede (ANREDE_PK, ANREDE_NAME) values (2, 'Frau'), (1, 'Herr'), (-3, "
            "'Firma');"));
    }

private slots:
    void initTestCase() { f.create(); }

    void init()
    {
        // The tables are emptied before the fixture starts, so each test begins with no lookup
        // rows and only fill() adds them.
        f.exec(QStringLiteral("delete from stimme; delete from strasse; delete from ort;"
                              " delete from nummer; delete from anrede;"));
        f.start();
    }

    void cleanup() { f.stop(); }

    void contents_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("voice groups by key, NULL as empty")
            << "list_stimme" << QStringList{"Alt", "", "Sopran"};
        QTest::newRow("voice-group keys") << "list_stimme_pk" << QStringList{"1", "2", "3"};
        QTest::newRow("streets by name, equal names kept")
            << "list_strasse"
            << QStringList{"Am Markt", "Hauptstraße", "Hauptstraße", "Łódźer Weg"};
        // Equal names keep key order: the two Hauptstraße rows give 4 before 7.
        QTest::newRow("street keys follow their names")
            << "list_strasse_pk" << QStringList{"2", "4", "7", "9"};
        QTest::newRow("towns by name and post code, through the code page")
            << "list_ort" << QStringList{"Erbach", "Erbach", "Erbach", "Höchst i. Odw.", "?ód?"};
        // Towns sort by name, then post code, and list_plz follows that row order, so 10000 of
        // Łódź comes last although it is the smallest code.
        QTest::newRow("post codes ascending within a town")
            << "list_plz" << QStringList{"64711", "64711", "64720", "64739", "10000"};
        QTest::newRow("town keys follow their rows")
            << "list_ort_pk" << QStringList{"2", "3", "5", "6", "8"};
        QTest::newRow("number kinds by key")
            << "list_nummer" << QStringList{"Privat", "Mobil", "Geschäftlich"};
        QTest::newRow("number-kind keys") << "list_nummer_pk" << QStringList{"1", "2", "4"};
        QTest::newRow("salutations by key")
            << "list_anrede" << QStringList{"Firma", "Herr", "Frau"};
        // The salutation list follows key order, so -3 (Firma) comes first and keeps its sign.
        QTest::newRow("negative key with its sign")
            << "list_anrede_pk" << QStringList{"-3", "1", "2"};
    }

    void contents()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, items);
        fill();
        QCOMPARE(call(op), items);
        QVERIFY(f.quiet());
    }

    void emptyTableGivesOneBlankItem_data()
    {
        QTest::addColumn<QString>("op");
        for (const QString &op : lookups().keys())
            QTest::newRow(qPrintable(op)) << op;
    }

    void emptyTableGivesOneBlankItem()
    {
        QFETCH(QString, op);
        // Every lookup on an empty table returns one empty string rather than an empty list.
        QCOMPARE(call(op), QStringList{QString()});
        QVERIFY(f.quiet());
    }

    void failure_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("sentence");
        // On failure the voice-group and number-kind lists give one blank item and their key lists
        // "0"; the other lookups return an empty list.
        QTest::newRow("list_stimme")
            << "list_stimme"
            << "stimme" << QStringList{""} << ". Die Stimmen können nicht ausgelesen werden.";
        QTest::newRow("list_stimme_pk") << "list_stimme_pk"
                                        << "stimme" << QStringList{"0"}
                                        << ". Die Stimmenschlüssel können nicht ausgelesen werden.";
        QTest::newRow("list_strasse")
            << "list_strasse"
            << "strasse" << QStringList{} << ". Die Strassennamen können nicht ausgelesen werden.";
        QTest::newRow("list_strasse_pk")
            << "list_strasse_pk"
            << "strasse" << QStringList{}
            << ". Die Strassenschlüssel können nicht ausgelesen werden.";
        QTest::newRow("list_ort") << "list_ort"
                                  << "ort" << QStringList{}
                                  << ". Die Orte können nicht ausgelesen werden.";
        QTest::newRow("list_plz") << "list_plz"
                                  << "ort" << QStringList{}
                                  << ". Die Postleitzahlen können nicht ausgelesen werden.";
        QTest::newRow("list_ort_pk")
            << "list_ort_pk"
            << "ort" << QStringList{} << ". Die Orteschlüssel können nicht ausgelesen werden.";
        QTest::newRow("list_nummer")
            << "list_nummer"
            << "nummer" << QStringList{""} << ". Die Nummerarten können nicht ausgelesen werden.";
        QTest::newRow("list_nummer_pk")
            << "list_nummer_pk"
            << "nummer" << QStringList{"0"}
            << ". Die Nummerartenschlüssel können nicht ausgelesen werden.";
        QTest::newRow("list_anrede")
            << "list_anrede"
            << "anrede" << QStringList{} << ". Die Anreden können nicht ausgelesen werden.";
        QTest::newRow("list_anrede_pk")
            << "list_anrede_pk"
            << "anrede" << QStringList{} << ". Die Anreden id's können nicht ausgelesen werden.";
    }

    void failure()
    {
        QFETCH(QString, op);
        QFETCH(QString, table);
        QFETCH(QStringList, items);
        QFETCH(QString, sentence);
        fill();
        {
            // The guard is scoped to this block, so the table is usable again for the check after
            // it.
            auto broken = Broken::renamed(f, table);
            QCOMPARE(call(op), items);
            QVERIFY(f.failedWith(sentence));
        }
        // The statement works again once the table is back.
        QVERIFY(call(op).size() > 1);
        QVERIFY(f.quiet());
    }

    void closedConnectionFailsEveryLookupInTurn()
    {
        fill();
        // With the connection closed, each of the three lookups fails and raises its own box,
        // recorded in call order.
        dm_main->my_mtg.close();
        QCOMPARE(f.db.list_stimme(), QStringList{QString()});
        QCOMPARE(f.db.list_stimme_pk(), QStringList{"0"});
        QCOMPARE(f.db.list_strasse(), QStringList{});
        const QStringList texts = f.boxes->texts();
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts.at(0).endsWith(". Die Stimmen können nicht ausgelesen werden."));
        QVERIFY(texts.at(1).endsWith(". Die Stimmenschlüssel können nicht ausgelesen werden."));
        QVERIFY(texts.at(2).endsWith(". Die Strassennamen können nicht ausgelesen werden."));
        // The recorded boxes are cleared once they have been checked.
        f.boxes->clear();
    }

    // The data module's statement for a voice group's name by its key, which
    // no operation runs, still reads that name; the count of groups of one
    // name, which the voice-group editor asks, is a statement of its own.
    void voiceGroupNameByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("a named group") << 3 << "Sopran";
        QTest::newRow("a group without a name") << 2 << "";
    }

    void voiceGroupNameByKey()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        fill();
        // qry_stimme_name takes the key as num; key 2, the NULL row, reads as an empty name.
        kit::db::Query &q = dm_main->qry_stimme_name;
        q.paramByName(QStringLiteral("num")).setAsInteger(key);
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.fieldByName(QStringLiteral("art_stimme")).asString(), name);
        q.close();

        kit::db::Query &others = dm_main->qry_stimme_gleichnamig;
        // Only key 1 is named Alt and both data rows pass another key, so the expected count of 1
        // holds only if the name match ignores letter case.
        others.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("ALT"));
        others.paramByName(QStringLiteral("stimme")).setAsInteger(key);
        others.open();
        QCOMPARE(others.fieldByName(QStringLiteral("anzahl")).asInteger(), 1);
        others.close();
        QVERIFY(f.quiet());
    }
};

QTEST_MAIN(LookupsTest)
#include "tst_lookups.moc"
