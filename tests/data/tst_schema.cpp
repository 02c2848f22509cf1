/*
 * Checks the member schema, its demo and bulk data and the data module's statements against a real
 * server. Static helpers write and read rows through the administrator connection, while a
 * Tdm_main opened as the writer supplies the queries checked with EXPLAIN and the two stored
 * procedures, which are called inside its transactions. initTestCase creates kDb and its lookup
 * rows once, and init empties person before every test. The demo and bulk tests build their own
 * databases under other names.
 */
#include "TestDb.h"
#include "TestPaths.h"
#include "data/Main_dm.h"
#include "kit/db/Query.h"
#include "kit/db/StoredProc.h"
#include "kit/text/Ansi.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// The member database as db/schema.sql, db/demo.sql and scripts/db-bulk make
// it. Rows are written behind the program's back through the administrator's
// connection; the two procedures are called through the data module's own
// components, as a writer.

static const QString kDb = QStringLiteral("hv_schema");

using QueryMember = kit::db::Query Tdm_main::*;

// Pairs each query's name with a pointer to that member, so statementFitsSchema can use the names
// as data rows and reach the kit::db::Query on the module. The list is built on first use.
static const QList<QPair<QString, QueryMember>> &statements()
{
    static const QList<QPair<QString, QueryMember>> list{
        {"qry_anrede", &Tdm_main::qry_anrede},
        {"qry_stimme", &Tdm_main::qry_stimme},
        {"qry_strasse", &Tdm_main::qry_strasse},
        {"qry_ort", &Tdm_main::qry_ort},
        {"qry_nummer", &Tdm_main::qry_nummer},
        {"qry_person", &Tdm_main::qry_person},
        {"qry_person_name", &Tdm_main::qry_person_name},
        {"qry_person_ubdate", &Tdm_main::qry_person_ubdate},
        {"qry_ehre", &Tdm_main::qry_ehre},
        {"qry_ehre_in", &Tdm_main::qry_ehre_in},
        {"qry_ehre_update", &Tdm_main::qry_ehre_update},
        {"qry_ehre_delete", &Tdm_main::qry_ehre_delete},
        {"qry_chor", &Tdm_main::qry_chor},
        {"qry_chor_in", &Tdm_main::qry_chor_in},
        {"qry_chor_update", &Tdm_main::qry_chor_update},
        {"qry_chor_delete", &Tdm_main::qry_chor_delete},
        {"qry_vorstand", &Tdm_main::qry_vorstand},
        {"qry_vorstand_in", &Tdm_main::qry_vorstand_in},
        {"qry_vorstand_update", &Tdm_main::qry_vorstand_update},
        {"qry_vorstand_delete", &Tdm_main::qry_vorstand_delete},
        {"qry_telefon", &Tdm_main::qry_telefon},
        {"qry_telefon_in", &Tdm_main::qry_telefon_in},
        {"qry_telefon_update", &Tdm_main::qry_telefon_update},
        {"qry_telefon_delete", &Tdm_main::qry_telefon_delete},
        {"qry_kategorie", &Tdm_main::qry_kategorie},
        {"qry_del_kat", &Tdm_main::qry_del_kat},
        {"qry_bemerkung", &Tdm_main::qry_bemerkung},
        {"qry_up_bemerkung", &Tdm_main::qry_up_bemerkung},
        {"qry_personen_liste", &Tdm_main::qry_personen_liste},
        {"qry_ordnung_alle", &Tdm_main::qry_ordnung_alle},
        {"qry_delete_person", &Tdm_main::qry_delete_person},
        {"qry_namen_list_stimme", &Tdm_main::qry_namen_list_stimme},
        {"qry_person_suche", &Tdm_main::qry_person_suche},
        {"qry_namen_baum", &Tdm_main::qry_namen_baum},
        {"qry_version", &Tdm_main::qry_version},
        {"qry_person_export", &Tdm_main::qry_person_export},
        {"qry_geb_liste", &Tdm_main::qry_geb_liste},
        {"qry_ehrenmitglieder", &Tdm_main::qry_ehrenmitglieder},
        {"qry_jahresstatistik", &Tdm_main::qry_jahresstatistik},
        {"qry_etiketten", &Tdm_main::qry_etiketten},
        {"qry_telefon_name", &Tdm_main::qry_telefon_name},
        {"qry_ListStimme", &Tdm_main::qry_ListStimme},
        {"qry_MitgliederListe", &Tdm_main::qry_MitgliederListe},
        {"qry_get_rolle", &Tdm_main::qry_get_rolle},
        {"qry_rolle", &Tdm_main::qry_rolle},
        {"qry_del_rolle", &Tdm_main::qry_del_rolle},
        {"qry_up_rolle", &Tdm_main::qry_up_rolle},
        {"qry_set_rolle", &Tdm_main::qry_set_rolle},
        {"qry_user_liste", &Tdm_main::qry_user_liste},
        {"qry_user", &Tdm_main::qry_user},
    };
    return list;
}

class SchemaTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tdm_main> dm;

    // Every helper works on kDb through the administrator connection unless another database name
    // is passed.
    static QSqlDatabase db(const QString &database = kDb)
    {
        return testdb::adminConnection(database);
    }

    // Runs one statement with positional values; returns the new key of an insert.
    static int run(const QString &sql, const QVariantList &values = {})
    {
        // A failed prepare or exec ends the whole run with qFatal, printing the statement and the
        // server error.
        QSqlQuery q(db());
        if (!q.prepare(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        // For a statement that generates no key, lastInsertId is invalid and the result is 0.
        return q.lastInsertId().toInt();
    }

    // First column of the first row, with positional values; invalid without a row.
    static QVariant value(const QString &sql, const QVariantList &values = {},
                          const QString &database = kDb)
    {
        QSqlQuery q(db(database));
        if (!q.prepare(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.next() ? q.value(0) : QVariant();
    }

    // An empty result counts as 0, since an invalid QVariant converts to 0.
    static int count(const QString &sql, const QVariantList &values = {},
                     const QString &database = kDb)
    {
        return value(sql, values, database).toInt();
    }

    // Defaults match the lookup rows from initTestCase: key 1 each, birth 1961-04-23, not
    // honorary. The keys and the date are QVariants so a test can pass 0, a missing key or a typed
    // null.
    static int person(const QString &name, const QVariant &str = 1, const QVariant &ort = 1,
                      const QVariant &anrede = 1, const QVariant &geb = QDate(1961, 4, 23),
                      int ehren = 0)
    {
        return run("insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, ANREDE_FK, HAUS_NR,"
                   " ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR, EHRENMITGLIED)"
                   " values (?, 'Vorname', ?, ?, ?, '1', '', ?, 1990, ?)",
                   {name, str, ort, anrede, geb, ehren});
    }

    // Adds one ordnung row per group key; an empty list leaves the person in no group.
    static void groups(int pk, const QList<int> &keys)
    {
        for (int k : keys)
            run("insert into ordnung (PERSON_FK, STIMME_FK) values (?, ?)", {pk, k});
    }

    // Adds n phones with number types 1..n, e.g. n = 2 adds '06061 1001' and '06061 1002'.
    static void phones(int pk, int n)
    {
        for (int i = 1; i <= n; ++i)
            run("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (?, ?, ?)",
                {pk, i, QStringLiteral("06061 %1").arg(1000 + i)});
    }

    // The data module connected to the test database as a writer, as the program is.
    void connectModule()
    {
        // connectModule runs once from initTestCase, and cleanupTestCase releases the module.
        dm = std::make_unique<Tdm_main>();
        dm->my_mtg.setDatabase(kDb);
        dm->my_mtg.setUsername(testdb::userFor("SCHREIBEN"));
        dm->my_mtg.setPassword(testdb::passwordFor("SCHREIBEN"));
        dm->my_mtg.setServer(testdb::serverText());
        dm->my_mtg.open();
    }

    // Error output is forwarded to the test's own stream. Returns -1 if bash fails to start, runs
    // longer than 300 seconds or crashes, and otherwise its exit code.
    static int runScript(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("bash"), args);
        if (!p.waitForStarted() || !p.waitForFinished(300000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        testdb::createMemberDb(kDb);
        // 'Bass' appears twice, as keys 9 and 8, for the lower-key case in
        // ordnungInFindsGroupByName.
        run("insert into stimme (STIMME_PK, ART_STIMME) values"
            " (1, 'Sopran'), (2, 'Alt'), (3, 'Tenor'), (9, 'Bass'), (8, 'Bass')");
        run("insert into nummer (NUMMER_PK, ART_NUMMER) values"
            " (1, 'Privat'), (2, 'Mobil'), (3, 'Geschäftlich')");
        run("insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Herr'), (2, 'Frau')");
        run("insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Hauptstraße')");
        run("insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 64720, 'Michelstadt')");
        // The module connects only after the lookup rows exist.
        connectModule();
    }

    // Only person is emptied. deletingPersonDeletesDetails shows that the detail rows go along
    // with it, so the lookup rows stay in place for every test.
    void init() { run("delete from person"); }

    void cleanupTestCase() { dm.reset(); }

    void statementFitsSchema_data()
    {
        QTest::addColumn<QString>("component");
        for (const auto &s : statements())
            QTest::newRow(qPrintable(s.first)) << s.first;
    }

    // Every statement the program sends finds its tables, views and columns.
    void statementFitsSchema()
    {
        // The names come from the same list as the data rows, so a matching member is always
        // found.
        QFETCH(QString, component);
        QueryMember member = nullptr;
        for (const auto &s : statements()) {
            if (s.first == component)
                member = s.second;
        }
        const kit::db::Query &q = (*dm).*member;
        QSqlQuery explain(db());
        // EXPLAIN makes the server resolve every table, view and column without running the
        // statement.
        QString sql = QStringLiteral("EXPLAIN ") + q.text();
        // Parameters stand as null: only the names matter here.
        sql.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")),
                    QStringLiteral("NULL"));
        QVERIFY2(explain.exec(sql), qPrintable(explain.lastError().text() + "\n" + sql));
    }

    void deletingPersonDeletesDetails_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::newRow("telefon") << "telefon"
                                 << "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER)"
                                    " values (?, 1, '06061 4711')";
        QTest::newRow("ehrung") << "ehrung"
                                << "insert into ehrung (PERSON_FK, JAHR, WARUM, WAS)"
                                   " values (?, 2010, '25 Jahre', 'Nadel')";
        QTest::newRow("chor") << "chor"
                              << "insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME)"
                                 " values (?, 1970, 1980, 'Kirchenchor')";
        QTest::newRow("vorstand")
            << "vorstand"
            << "insert into vorstand (PERSON_FK, VORSTAND_VON, VORSTAND_BIS, FUNKTION)"
               " values (?, 2000, 2004, 'Kassierer')";
        QTest::newRow("ordnung") << "ordnung"
                                 << "insert into ordnung (PERSON_FK, STIMME_FK) values (?, 1)";
    }

    // Two detail rows for the deleted person and one for the kept person show that the delete
    // removes all of gone's rows and none of kept's.
    void deletingPersonDeletesDetails()
    {
        QFETCH(QString, table);
        QFETCH(QString, insert);
        const int gone = person("Abt");
        const int kept = person("Berg");
        run(insert, {gone});
        run(insert, {gone});
        run(insert, {kept});
        // The program's own delete names the person row alone.
        QSqlQuery del(db());
        del.prepare("delete from person where person_pk = ?");
        del.addBindValue(gone);
        QVERIFY2(del.exec(), qPrintable(del.lastError().text()));
        const QString left =
            QStringLiteral("select count(*) from %1 where PERSON_FK = ?").arg(table);
        QCOMPARE(count(left, {gone}), 0);
        QCOMPARE(count(left, {kept}), 1);
    }

    // street is the expected STR_NAME and stays invalid when the join finds no street. Key 0, the
    // missing key 77 and a typed int null must all keep the person row.
    void viewsKeepPersonWithoutLookups_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QVariant>("street");
        QTest::newRow("found") << QVariant(1) << QVariant(QStringLiteral("Hauptstraße"));
        QTest::newRow("key 0") << QVariant(0) << QVariant();
        QTest::newRow("row missing") << QVariant(77) << QVariant();
        QTest::newRow("null") << QVariant(QMetaType::fromType<int>()) << QVariant();
    }

    // Street, town and salutation all get the same key.
    void viewsKeepPersonWithoutLookups()
    {
        QFETCH(QVariant, key);
        QFETCH(QVariant, street);
        const int pk = person("Ohne", key, key, key);
        // The person stays in v_person whatever the key; only the looked-up columns turn null.
        QCOMPARE(count("select count(*) from v_person where person_pk = ?", {pk}), 1);
        QCOMPARE(value("select STR_NAME from v_person where person_pk = ?", {pk}).toString(),
                 street.toString());
        QCOMPARE(value("select STR_NAME is null from v_person where person_pk = ?", {pk}).toInt(),
                 street.isNull() ? 1 : 0);
        QCOMPARE(value("select ORTNAME is null and PLZ is null and ANREDE_NAME is null"
                       " from v_person where person_pk = ?",
                       {pk})
                     .toInt(),
                 street.isNull() ? 1 : 0);
        // With one group and no phone, the export must hold exactly one row for the person.
        groups(pk, {1});
        QCOMPARE(count("select count(*) from v_person_export where person_pk = ?", {pk}), 1);
        QCOMPARE(value("select str_name from v_person_export where person_pk = ?", {pk}).toString(),
                 street.toString());
    }

    // Without a phone the export still gives the group row, with null number type and number.
    void personWithoutPhoneInExport()
    {
        const int pk = person("Stumm");
        groups(pk, {2});
        QSqlQuery q(db());
        q.prepare("select stimme_fk, nummer_fk, nummer, name from v_person_export"
                  " where person_pk = ?");
        q.addBindValue(pk);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(q.value(1).isNull());
        QVERIFY(q.value(2).isNull());
        QCOMPARE(q.value(3).toString(), QStringLiteral("Stumm"));
        QVERIFY(!q.next());
    }

    // rows is the number of groups times the number of phones, each counted as at least one. For
    // example, groups {2, 3} with 3 phones give 2 × 3 = 6, and no group with no phone still gives
    // 1.
    void exportRowPerGroupAndPhone_data()
    {
        QTest::addColumn<QList<int>>("groupKeys");
        QTest::addColumn<int>("phoneCount");
        QTest::addColumn<int>("rows");
        QTest::newRow("no group, no phone") << QList<int>{} << 0 << 1;
        QTest::newRow("one group, no phone") << QList<int>{1} << 0 << 1;
        QTest::newRow("two groups, no phone") << QList<int>{1, 2} << 0 << 2;
        QTest::newRow("one group, two phones") << QList<int>{3} << 2 << 2;
        QTest::newRow("two groups, two phones") << QList<int>{1, 2} << 2 << 4;
        QTest::newRow("two groups, three phones") << QList<int>{2, 3} << 3 << 6;
    }

    void exportRowPerGroupAndPhone()
    {
        QFETCH(QList<int>, groupKeys);
        QFETCH(int, phoneCount);
        QFETCH(int, rows);
        const int pk = person("Viel");
        groups(pk, groupKeys);
        phones(pk, phoneCount);
        QCOMPARE(count("select count(*) from v_person_export where person_pk = ?", {pk}), rows);
        // count(distinct) skips pairs with a null, so it counts only rows that carry both a group
        // and a phone. That is 0 when either is missing, and otherwise every row.
        QCOMPARE(count("select count(distinct stimme_fk, nummer_fk) from v_person_export"
                       " where person_pk = ?",
                       {pk}),
                 groupKeys.isEmpty() || phoneCount == 0 ? 0 : rows);
    }

    // Inserting key 0 twice must yield two new, distinct keys and never 0. This must hold even
    // with NO_AUTO_VALUE_ON_ZERO added to sql_mode, which on its own would make the server keep 0.
    void keyZeroGetsNewKey_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("sqlMode");
        const QString ort = "insert into ort (ORT_PK, PLZ, ORTNAME) values (0, 64711, 'Erbach')";
        const QString str = "insert into strasse (STRASSE_PK, STR_NAME) values (0, 'Am Markt')";
        const QString noZero = "NO_AUTO_VALUE_ON_ZERO";
        QTest::newRow("ort") << ort << "select ORT_PK from ort" << QString();
        QTest::newRow("strasse") << str << "select STRASSE_PK from strasse" << QString();
        QTest::newRow("ort, zero kept by sql_mode") << ort << "select ORT_PK from ort" << noZero;
        QTest::newRow("strasse, zero kept by sql_mode")
            << str << "select STRASSE_PK from strasse" << noZero;
    }

    void keyZeroGetsNewKey()
    {
        QFETCH(QString, insert);
        QFETCH(QString, keys);
        QFETCH(QString, sqlMode);
        // The session mode is saved and then set back after the two inserts.
        const QString before = value("select @@session.sql_mode").toString();
        if (!sqlMode.isEmpty())
            run("set session sql_mode = concat(@@session.sql_mode, ',', ?)", {sqlMode});
        const QStringList old = testdb::adminColumn(kDb, keys);
        run(insert);
        run(insert);
        run("set session sql_mode = ?", {before});
        QStringList added = testdb::adminColumn(kDb, keys);
        // Removing the keys that existed before leaves only the ones just added.
        for (const QString &k : old)
            added.removeOne(k);
        QCOMPARE(added.size(), 2);
        QVERIFY(!added.contains("0"));
        QVERIFY(added.at(0) != added.at(1));
    }

    void remarkKeepsCodePageBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("umlauts, CR LF")
            << QStringLiteral("Grüße an Jürgen\r\nÄnderung: Straße\r\nÖffnungszeit");
        QTest::newRow("euro, quotes, dash")
            << QStringLiteral("Beitrag 36,00 €\r\n„Chorprobe“ – dienstags");
        QTest::newRow("empty line") << QStringLiteral("Zeile 1\r\n\r\nZeile 3 ß");
    }

    // The column holds Windows-1252: written as those bytes or as text, it
    // gives back the same bytes, and as text the same characters.
    void remarkKeepsCodePageBytes()
    {
        QFETCH(QString, text);
        const QByteArray bytes = kit::text::toAnsi(text);
        QCOMPARE(kit::text::fromAnsi(bytes), text); // the case holds only code-page characters
        const int pk = person("Notiz");
        const QString read = "select cast(bemerkung as binary) from person where person_pk = ?";

        // First written as raw bytes, then read back both as bytes and as text.
        run("update person set bemerkung = ? where person_pk = ?", {bytes, pk});
        QCOMPARE(value(read, {pk}).toByteArray(), bytes);
        QCOMPARE(value("select rtrim(bemerkung) from person where person_pk = ?", {pk}).toString(),
                 text);

        // The column is cleared first, so the text write cannot pass merely by leaving the earlier
        // bytes in place.
        run("update person set bemerkung = null where person_pk = ?", {pk});
        run("update person set bemerkung = ? where person_pk = ?", {text, pk});
        QCOMPARE(value(read, {pk}).toByteArray(), bytes);
    }

    // 1899-12-30 is the date the program stores for a missing birth date; both dates must pass
    // through the procedure unchanged.
    void inPersonDataReturnsKey_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::newRow("birth date") << QDate(1961, 4, 23);
        QTest::newRow("date 0") << QDate(1899, 12, 30);
    }

    void inPersonDataReturnsKey()
    {
        QFETCH(QDate, birth);
        // Parameters are set by name. person_Nr goes in as 0 and comes back holding the new key.
        kit::db::StoredProc &p = dm->stp_person_in;
        p.paramByName("STR").setAsInteger(11);
        p.paramByName("w_ORT").setAsInteger(12);
        p.paramByName("N_NAME").setAsString(QStringLiteral("Jäger"));
        p.paramByName("V_NAME").setAsString(QStringLiteral("Jörg"));
        p.paramByName("GEB_DAT").setAsDate(birth);
        p.paramByName("IN_JAHR").setAsSmallInt(1987);
        p.paramByName("EHREN").setAsSmallInt(1);
        p.paramByName("ANREDE").setAsInteger(13);
        p.paramByName("HAUS").setAsString(QStringLiteral("12a"));
        p.paramByName("GEWOB").setAsString(QStringLiteral("Käthe Groß"));
        p.paramByName("ADR_ZUSATZ").setAsString(QStringLiteral("Hinterhaus"));
        p.paramByName("person_Nr").setAsInteger(0);
        dm->my_mtg.startTransaction();
        p.execute();
        dm->my_mtg.commit();

        const int pk = p.paramByName("person_Nr").value().toInt();
        QVERIFY(pk > 0);
        QSqlQuery q(db());
        q.prepare("select STRASSE_FK, ORT_FK, NAME, VORNAME, GEBURTSDATUM, EINTRITSJAHR,"
                  " EHRENMITGLIED, ANREDE_FK, HAUS_NR, GEWORBEN, ADR_ZUSATZ"
                  " from person where PERSON_PK = ?");
        q.addBindValue(pk);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 11);
        QCOMPARE(q.value(1).toInt(), 12);
        QCOMPARE(q.value(2).toString(), QStringLiteral("Jäger"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("Jörg"));
        QCOMPARE(q.value(4).toDate(), birth);
        QCOMPARE(q.value(5).toInt(), 1987);
        QCOMPARE(q.value(6).toInt(), 1);
        QCOMPARE(q.value(7).toInt(), 13);
        QCOMPARE(q.value(8).toString(), QStringLiteral("12a"));
        QCOMPARE(q.value(9).toString(), QStringLiteral("Käthe Groß"));
        QCOMPARE(q.value(10).toString(), QStringLiteral("Hinterhaus"));
        // init emptied person, so a count of one shows the procedure inserted exactly once.
        QCOMPARE(count("select count(*) from person"), 1);
    }

    // The group is looked up by its ART_STIMME text. For 'Bass', which exists as keys 9 and 8, the
    // lower key 8 is stored. An unknown or empty name stores no row.
    void ordnungInFindsGroupByName_data()
    {
        QTest::addColumn<QString>("kat");
        QTest::addColumn<QList<int>>("stored");
        QTest::newRow("Sopran") << QStringLiteral("Sopran") << QList<int>{1};
        QTest::newRow("Alt") << QStringLiteral("Alt") << QList<int>{2};
        QTest::newRow("name twice: lower key") << QStringLiteral("Bass") << QList<int>{8};
        QTest::newRow("unknown name") << QStringLiteral("Chorleitung") << QList<int>{};
        QTest::newRow("empty name") << QString() << QList<int>{};
    }

    void ordnungInFindsGroupByName()
    {
        QFETCH(QString, kat);
        QFETCH(QList<int>, stored);
        const int pk = person("Kat");
        kit::db::StoredProc &p = dm->stp_ordnung_in;
        p.paramByName("person_id").setAsInteger(pk);
        p.paramByName("kat").setAsString(kat);
        dm->my_mtg.startTransaction();
        p.execute();
        dm->my_mtg.commit();
        QList<int> got;
        for (const QString &k : testdb::adminColumn(
                 kDb, QStringLiteral("select STIMME_FK from ordnung where PERSON_FK = %1").arg(pk)))
            got.append(k.toInt());
        QCOMPARE(got, stored);
    }

    // Only people with a group and a real birth date appear, once per group. Two groups give two
    // rows; date 0 and a null date give none.
    void birthdayListRows_data()
    {
        QTest::addColumn<QList<int>>("groupKeys");
        QTest::addColumn<QVariant>("birth");
        QTest::addColumn<int>("rows");
        const QVariant date(QDate(1961, 4, 23));
        QTest::newRow("one group") << QList<int>{1} << date << 1;
        QTest::newRow("two groups") << QList<int>{1, 2} << date << 2;
        QTest::newRow("no group") << QList<int>{} << date << 0;
        QTest::newRow("date 0") << QList<int>{1} << QVariant(QDate(1899, 12, 30)) << 0;
        QTest::newRow("null date") << QList<int>{1} << QVariant(QMetaType::fromType<QDate>()) << 0;
    }

    void birthdayListRows()
    {
        QFETCH(QList<int>, groupKeys);
        QFETCH(QVariant, birth);
        QFETCH(int, rows);
        const int pk = person("Geburtstag", 1, 1, 1, birth);
        groups(pk, groupKeys);
        QCOMPARE(count("select count(*) from v_geburtstagsliste where NAME = 'Geburtstag'"), rows);
        // The filterless selects are valid because init left this person as the only one.
        if (rows > 0) {
            QCOMPARE(value("select MONAT from v_geburtstagsliste").toInt(), 4);
            QCOMPARE(value("select TAG from v_geburtstagsliste").toInt(), 23);
            QCOMPARE(value("select GEBURTSDATUM from v_geburtstagsliste").toDate(),
                     QDate(1961, 4, 23));
        }
    }

    // Age counts completed years: someone born 30 years ago tomorrow is still 29 today.
    void ageInWholeYears_data()
    {
        QTest::addColumn<int>("yearsBack");
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<int>("age");
        QTest::newRow("birthday today") << 30 << 0 << 30;
        QTest::newRow("birthday tomorrow") << 30 << 1 << 29;
        QTest::newRow("birthday yesterday") << 30 << -1 << 30;
    }

    void ageInWholeYears()
    {
        QFETCH(int, yearsBack);
        QFETCH(int, daysLater);
        QFETCH(int, age);
        // Today as the server counts it.
        const QDate today = value("select curdate()").toDate();
        // The date is derived from the server's curdate, so a different client clock cannot move
        // the birthday across today.
        const int pk = person("Alter", 1, 1, 1, today.addYears(-yearsBack).addDays(daysLater));
        groups(pk, {1});
        QCOMPARE(value("select ALT from v_geburtstagsliste").toInt(), age);
    }

    // Each pair adds a choir row, and years is the sum of bis − von, e.g. 1970–1980 plus 1990–1995
    // gives 10 + 5 = 15. Rows with a null bound or with bis before von are left out, and a person
    // with no counted row is absent from v_jahr.
    void yearsInOtherChoirs_data()
    {
        QTest::addColumn<QVariantList>("rows"); // von, bis, von, bis, ...
        QTest::addColumn<QVariant>("years");    // invalid: the person is not in the view
        const QVariant none;
        const QVariant open(QMetaType::fromType<int>());
        QTest::newRow("one row") << QVariantList{1970, 1980} << QVariant(10);
        QTest::newRow("two rows") << QVariantList{1970, 1980, 1990, 1995} << QVariant(15);
        QTest::newRow("open row left out") << QVariantList{1970, 1980, 1990, open} << QVariant(10);
        QTest::newRow("reversed row left out")
            << QVariantList{1980, 1970, 2000, 2004} << QVariant(4);
        QTest::newRow("same year") << QVariantList{1990, 1990} << QVariant(0);
        QTest::newRow("only an open row") << QVariantList{open, 1995} << none;
        QTest::newRow("no rows") << QVariantList{} << none;
    }

    void yearsInOtherChoirs()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QVariant, years);
        const int pk = person("Jahre");
        // i + 1 < size consumes whole pairs only.
        for (int i = 0; i + 1 < rows.size(); i += 2)
            run("insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values (?, ?, ?, 'X')",
                {pk, rows.at(i), rows.at(i + 1)});
        const QVariant got = value("select kirchenchor from v_jahr where person_pk = ?", {pk});
        // An invalid expectation means the view has no row, so value returns an invalid QVariant.
        QCOMPARE(got.isValid(), years.isValid());
        if (years.isValid()) {
            QCOMPARE(got.toInt(), years.toInt());
            QCOMPARE(value("select name from v_jahr where person_pk = ?", {pk}).toString(),
                     QStringLiteral("Jahre"));
        }
    }

    // format_ehre is 'Ja' for honorary members and empty otherwise. format_gebdat writes the date
    // as dd.MM.yyyy, and nothing for date 0 or a null date.
    void displayTexts_data()
    {
        QTest::addColumn<int>("ehren");
        QTest::addColumn<QVariant>("birth");
        QTest::addColumn<QString>("ehre");
        QTest::addColumn<QString>("gebdat");
        QTest::newRow("honorary, born") << 1 << QVariant(QDate(1961, 4, 3)) << "Ja"
                                        << "03.04.1961";
        QTest::newRow("member, date 0") << 0 << QVariant(QDate(1899, 12, 30)) << ""
                                        << "";
        QTest::newRow("member, null date") << 0 << QVariant(QMetaType::fromType<QDate>()) << ""
                                           << "";
    }

    void displayTexts()
    {
        QFETCH(int, ehren);
        QFETCH(QVariant, birth);
        QFETCH(QString, ehre);
        QFETCH(QString, gebdat);
        const int pk = person("Anzeige", 1, 1, 1, birth, ehren);
        QCOMPARE(value("select format_ehre from v_person where person_pk = ?", {pk}).toString(),
                 ehre);
        QCOMPARE(value("select format_gebdat from v_person where person_pk = ?", {pk}).toString(),
                 gebdat);
        // The export view must give the same honorary text as v_person.
        QCOMPARE(
            value("select format_ehre from v_person_export where person_pk = ?", {pk}).toString(),
            ehre);
    }

    // Only the five account procedures run with the rights of whoever loaded
    // the schema. What runs so calls no routine of the member database, which
    // anybody with a privilege on the whole database could replace: neither
    // those procedures, nor a trigger, nor the view of the accounts.
    void loaderRightsOnlyWhereNeeded()
    {
        // Lists every definer-rights routine in this schema and in the accounts schema; only the
        // five konto_ procedures of hv_schema may appear.
        QCOMPARE(testdb::adminColumn(
                     kDb, "select concat(ROUTINE_SCHEMA, '.', ROUTINE_NAME) from "
                          "information_schema.ROUTINES where SECURITY_TYPE = 'DEFINER' and "
                          "ROUTINE_SCHEMA in ('hv_schema', 'harvelon_konten') order by 1"),
                 QStringList({"hv_schema.konto_abgleich", "hv_schema.konto_aendern",
                              "hv_schema.konto_anlegen", "hv_schema.konto_loeschen",
                              "hv_schema.konto_sperren"}));
        // own holds every routine name of hv_schema, konto_recht among them, as the names to
        // search for.
        const QStringList own =
            testdb::adminColumn(kDb, "select ROUTINE_NAME from information_schema.ROUTINES "
                                     "where ROUTINE_SCHEMA = 'hv_schema'");
        QVERIFY(own.contains("konto_recht"));
        // Bodies of the definer routines, of every trigger and of the definer views. More than ten
        // ensures the queries actually found text to search.
        const QStringList bodies =
            testdb::adminColumn(kDb, "select ROUTINE_DEFINITION from information_schema.ROUTINES "
                                     "where ROUTINE_SCHEMA = 'hv_schema' and "
                                     "SECURITY_TYPE = 'DEFINER'") +
            testdb::adminColumn(kDb, "select ACTION_STATEMENT from information_schema.TRIGGERS "
                                     "where TRIGGER_SCHEMA = 'hv_schema'") +
            testdb::adminColumn(kDb, "select VIEW_DEFINITION from information_schema.VIEWS "
                                     "where TABLE_SCHEMA = 'hv_schema' and "
                                     "SECURITY_TYPE = 'DEFINER'");
        QVERIFY(bodies.size() > 10);
        // A name followed by an optional backtick and '(' counts as a call, unless the lookbehind
        // finds the accounts schema's name directly before it.
        for (const QString &body : bodies) {
            for (const QString &name : own)
                // The account work's entry points bear the same names.
                QVERIFY2(!body.contains(QRegularExpression("(?<!harvelon_konten\\.)\\b" +
                                                           QRegularExpression::escape(name) +
                                                           "`?\\s*\\(")),
                         qPrintable(name + " in: " + body));
        }
    }

    void versionRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ver_prog") << "ver_prog";
        QTest::newRow("ver_db") << "ver_db";
    }

    void versionRows()
    {
        QFETCH(QString, name);
        // Both names must exist in rolle with a non-empty recht.
        QVERIFY(!value("select recht from rolle where name = ?", {name}).toString().isEmpty());
        // The rights editor's filter hides it.
        QCOMPARE(count("select count(*) from rolle where name = ?"
                       " and name not in( 'ver_db', 'ver_prog')",
                       {name}),
                 0);
    }

    // Builds a separate database with the demo rows. It must have 140 to 160 members, all five
    // groups in use, every member in a group and some in several, plus honours, board terms and no
    // unknown street or town.
    void demoDatabase()
    {
        const QString demo = QStringLiteral("hv_schema_demo");
        testdb::createMemberDb(demo, true);
        const auto n = [&](const QString &sql) { return count(sql, {}, demo); };
        const int members = n("select count(*) from person");
        QVERIFY2(members >= 140 && members <= 160, qPrintable(QString::number(members)));
        QCOMPARE(n("select count(*) from stimme"), 5);
        QCOMPARE(n("select count(distinct STIMME_FK) from ordnung"), 5);
        QVERIFY(n("select count(*) from (select PERSON_FK from ordnung group by PERSON_FK"
                  " having count(*) > 1) x") > 0);
        QCOMPARE(n("select count(*) from person p where not exists"
                   " (select 1 from ordnung o where o.PERSON_FK = p.PERSON_PK)"),
                 0);
        QVERIFY(n("select count(distinct NUMMER_FK) from telefon") >= 3);
        QVERIFY(n("select count(*) from person where EHRENMITGLIED = 1") > 0);
        QVERIFY(n("select count(*) from person where GEBURTSDATUM = '1899-12-30'") > 0);
        QVERIFY(n("select count(*) from ehrung") > 0);
        QVERIFY(n("select count(*) from v_jahr") > 0);
        QVERIFY(n("select count(*) from vorstand") > 0);
        // Every street and town a member names exists.
        QCOMPARE(n("select count(*) from v_person where STR_NAME is null or ORTNAME is null"), 0);
        // Remarks: several lines joined by CR LF, in Windows-1252 (no UTF-8 sequences).
        QVERIFY(n("select count(*) from person where locate(x'0D0A', cast(bemerkung as binary))") >
                0);
        QVERIFY(n("select count(*) from person where locate(x'FC', cast(bemerkung as binary))") >
                0);
        QCOMPARE(n("select count(*) from person where locate(x'C3', cast(bemerkung as binary))"),
                 0);
        // Once every CR LF pair is removed no LF remains, so every line break is CR LF.
        QCOMPARE(n("select count(*) from person"
                   " where locate(x'0A', replace(cast(bemerkung as binary), x'0D0A', ''))"),
                 0);
    }

    // Each argument set must make db-bulk exit nonzero: a count that is missing, zero, negative or
    // not a number, or a database name containing a backtick.
    void bulkRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no count") << QStringList{"hv_schema_bulk_bad"};
        QTest::newRow("count 0") << QStringList{"hv_schema_bulk_bad", "0"};
        QTest::newRow("negative") << QStringList{"hv_schema_bulk_bad", "-5"};
        QTest::newRow("not a number") << QStringList{"hv_schema_bulk_bad", "12; drop"};
        QTest::newRow("bad name") << QStringList{"hv_schema`x", "10"};
    }

    void bulkRefusesBadArguments()
    {
        QFETCH(QStringList, args);
        QVERIFY(runScript(QStringList{testpaths::source(QStringLiteral("/scripts/db-bulk"))} +
                          args) != 0);
    }

    // Generates 500 members into their own database. Each must have 1 to 3 phones and at least one
    // group, every detail table must get rows, and the remarks must be CR LF text without UTF-8
    // lead bytes.
    void bulkGenerator()
    {
        const QString bulk = QStringLiteral("hv_schema_bulk");
        QCOMPARE(runScript({testpaths::source(QStringLiteral("/scripts/db-bulk")), bulk, "500"}),
                 0);
        const auto n = [&](const QString &sql) { return count(sql, {}, bulk); };
        QCOMPARE(n("select count(*) from person"), 500);
        QCOMPARE(n("select count(*) from stimme"), 5);
        // not between 1 and 3 catches people with no phone or with more than three; none may
        // exist.
        QCOMPARE(n("select count(*) from person p where (select count(*) from telefon t"
                   " where t.PERSON_FK = p.PERSON_PK) not between 1 and 3"),
                 0);
        QVERIFY(n("select count(*) from telefon") > 600);
        QCOMPARE(n("select count(*) from person p where not exists"
                   " (select 1 from ordnung o where o.PERSON_FK = p.PERSON_PK)"),
                 0);
        QVERIFY(n("select count(*) from (select PERSON_FK from ordnung group by PERSON_FK"
                  " having count(*) > 1) x") > 0);
        QVERIFY(n("select count(*) from ehrung") > 0);
        QVERIFY(n("select count(*) from chor") > 0);
        QVERIFY(n("select count(*) from vorstand") > 0);
        QVERIFY(n("select count(*) from person where EHRENMITGLIED = 1") > 0);
        QCOMPARE(n("select count(*) from v_person where STR_NAME is null or ORTNAME is null"), 0);
        QVERIFY(n("select count(*) from person where locate(x'0D0A', cast(bemerkung as binary))") >
                0);
        QCOMPARE(n("select count(*) from person where locate(x'C3', cast(bemerkung as binary))"),
                 0);
        // New members still get keys after the generated ones.
        QSqlQuery q(db(bulk));
        QVERIFY(q.exec("insert into person (NAME) values ('Neu')"));
        QVERIFY(q.lastInsertId().toInt() > 500);
    }
};

QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
