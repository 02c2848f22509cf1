#include "DialogRecorder.h"
#include "MemberDbFixture.h"
#include "ProgramSettings.h"
#include "TestDb.h"
#include "card/F_karteikarte.h"
#include "data/Db_stand.h"
#include "data/Db_zugriff.h"
#include "lists/Export_data.h"
#include "lists/Text_export.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Member databases made before this version (the schema of the previous
// version of the scripts, and the bare shape of the program Harvelon
// replaces), filled with a choir, brought up to date by scripts/db-server
// upgrade: every row kept, twice run the same as once, the program working on
// them with every right; load refuses to make them again.

namespace {

const QString kReference = QStringLiteral("hv_upgrade_neu");

QString sqlList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

// Per table, its columns as the old database had them: "table" -> the
// expressions whose values must come through unchanged. Texts are compared as
// characters (a latin1 text becomes utf8mb4), the remarks byte for byte.
QMap<QString, QStringList> originalColumns(const QString &db)
{
    const QStringList rows = testdb::adminColumn(
        db, QStringLiteral("select concat(c.TABLE_NAME, '/', c.COLUMN_NAME, '/', c.DATA_TYPE) "
                           "from information_schema.COLUMNS c join information_schema.TABLES t "
                           "on t.TABLE_SCHEMA = c.TABLE_SCHEMA and t.TABLE_NAME = c.TABLE_NAME "
                           "where c.TABLE_SCHEMA = '%1' and t.TABLE_TYPE = 'BASE TABLE' "
                           "order by c.TABLE_NAME, c.ORDINAL_POSITION")
                .arg(db));
    static const QStringList texts{"char", "varchar", "tinytext", "text", "mediumtext", "longtext"};
    QMap<QString, QStringList> out;
    for (const QString &row : rows) {
        const QStringList p = row.split(QLatin1Char('/'));
        const QString col = QLatin1Char('`') + p[1] + QLatin1Char('`');
        const QString value =
            p[1].compare("BEMERKUNG", Qt::CaseInsensitive) != 0 && texts.contains(p[2])
                ? QStringLiteral("hex(convert(%1 using utf8mb4))").arg(col)
                : QStringLiteral("hex(%1)").arg(col);
        out[p[0]] << QStringLiteral("ifnull(%1, 'N')").arg(value);
    }
    return out;
}

// "table: rows md5" over the rows in sorted order.
QStringList checksums(const QString &db, const QMap<QString, QStringList> &columns)
{
    QStringList out;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        // The version row ver_db is the one row the upgrade changes on purpose.
        const QString where =
            it.key() == "rolle" ? QStringLiteral(" where name <> 'ver_db'") : QString();
        QStringList rows = testdb::adminColumn(
            db, QStringLiteral("select concat_ws(',', %1) from `%2`%3")
                    .arg(it.value().join(QStringLiteral(", ")), it.key(), where));
        rows.sort();
        out << QStringLiteral("%1: %2 %3")
                   .arg(it.key())
                   .arg(rows.size())
                   .arg(QString::fromLatin1(
                       QCryptographicHash::hash(rows.join('\n').toUtf8(), QCryptographicHash::Md5)
                           .toHex()));
    }
    return out;
}

// What the program relies on of the schema: the tables of a new member
// database with their columns, indexes, references, engines and collations,
// and every view, trigger and procedure. Whether a column takes NULL is not
// compared: the upgrade leaves it as found.
QStringList schemaOf(const QString &db, const QStringList &tables)
{
    const QString in = sqlList(tables);
    QStringList out;
    const QStringList queries{
        QStringLiteral("select concat_ws(' ', TABLE_NAME, ENGINE, TABLE_COLLATION) from "
                       "information_schema.TABLES where TABLE_SCHEMA = '%1' and TABLE_NAME in (%2) "
                       "order by 1"),
        QStringLiteral(
            "select concat_ws(' ', TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, "
            "ifnull(CHARACTER_SET_NAME, '-'), ifnull(COLLATION_NAME, '-'), EXTRA) from "
            "information_schema.COLUMNS where TABLE_SCHEMA = '%1' and TABLE_NAME in (%2) "
            "order by 1"),
        QStringLiteral("select concat_ws(' ', TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, "
                       "NON_UNIQUE) from information_schema.STATISTICS where TABLE_SCHEMA = '%1' "
                       "and TABLE_NAME in (%2) order by 1"),
        QStringLiteral("select concat_ws(' ', CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME, "
                       "DELETE_RULE) from information_schema.REFERENTIAL_CONSTRAINTS where "
                       "CONSTRAINT_SCHEMA = '%1' and TABLE_NAME in (%2) order by 1"),
        QStringLiteral("select concat_ws(' ', TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, "
                       "EVENT_OBJECT_TABLE, md5(ACTION_STATEMENT), SQL_MODE) from "
                       "information_schema.TRIGGERS where TRIGGER_SCHEMA = '%1' order by 1"),
        QStringLiteral("select concat_ws(' ', ROUTINE_NAME, md5(ROUTINE_DEFINITION), SQL_MODE, "
                       "SECURITY_TYPE) from information_schema.ROUTINES where ROUTINE_SCHEMA = "
                       "'%1' order by 1"),
        QStringLiteral("select concat_ws(' ', SPECIFIC_NAME, PARAMETER_NAME, DTD_IDENTIFIER, "
                       "ifnull(CHARACTER_SET_NAME, '-'), ifnull(COLLATION_NAME, '-')) from "
                       "information_schema.PARAMETERS where SPECIFIC_SCHEMA = '%1' order by 1"),
        QStringLiteral("select concat_ws(' ', DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME) "
                       "from information_schema.SCHEMATA where SCHEMA_NAME = '%1'"),
        QStringLiteral("select concat_ws(' ', TABLE_NAME, SECURITY_TYPE, "
                       "md5(replace(replace(VIEW_DEFINITION, '`%1`', '`db`'), '''%1''', "
                       "'''db'''))) from "
                       "information_schema.VIEWS where TABLE_SCHEMA = '%1' order by 1")};
    for (QString q : queries)
        out << testdb::adminColumn(db, q.replace("%1", db).replace("%2", in));
    return out;
}

// Everything the database holds: every column of every table, each table's
// definition with its counters, and the schema objects.
QStringList wholeState(const QString &db, const QStringList &tables)
{
    QStringList out = checksums(db, originalColumns(db)) + schemaOf(db, tables);
    for (const QString &t : testdb::adminColumn(
             db, QStringLiteral("select TABLE_NAME from information_schema.TABLES where "
                                "TABLE_SCHEMA = '%1' and TABLE_TYPE = 'BASE TABLE' order by 1")
                     .arg(db))) {
        QSqlQuery q(testdb::adminConnection(db));
        if (!q.exec(QStringLiteral("show create table `%1`").arg(t)) || !q.next())
            qFatal("show create table %s", qPrintable(t));
        out << q.value(1).toString();
    }
    return out;
}

const QString kRemark = QStringLiteral("Beitrag 5 € „bezahlt“ – Änderung:\n"
                                       "Bass -> nein; Tenor ß š Ÿ ‰ ©\n\nLetzte Zeile");
const QByteArray kRemarkHex =
    "4265697472616720352080208462657A61686C7493209620C46E646572756E673A0D0A42617373202D3E206E65"
    "696E3B2054656E6F7220DF209A209F208920A90D0A0D0A4C65747A7465205A65696C65";

} // namespace

class UpgradeTest : public QObject
{
    Q_OBJECT

    QStringList programTables;
    QTemporaryDir settings;

    // The old database, filled, with the club's rights rows for the accounts.
    static void makeOld(const QString &db, const QString &schema, const QString &extra)
    {
        testdb::createDb(db, testdb::fixture(schema));
        testdb::adminExec(db, testdb::fixture(QStringLiteral("members_cp1252.sql")) + extra);
        QStringList rows;
        for (const QString right : {"LESEN", "SCHREIBEN", "ERWEITERT"})
            rows << QStringLiteral("('%1', '%2')").arg(testdb::userFor(right).toUpper(), right);
        testdb::adminExec(db, QStringLiteral("insert into rolle (name, recht) values ") +
                                  rows.join(QStringLiteral(", ")));
    }

    static void addFixtures()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("verProg");
        QTest::addColumn<QStringList>("refused");
        const QStringList common{
            R"(Zwei Kategorien mit gleichem Namen: Nr. 5 "Männerchor" und Nr. 6 "MÄNNERCHOR")",
            R"(Telefonnummer ohne Nummernart: "06062 0" (Nr. 901, Nummernart 0))",
            R"(Telefonnummer ohne Nummernart: "06062 99" (Nr. 902, Nummernart 99))",
            R"(Telefonnummer ohne Nummernart: "06062 NULL" (Nr. 903, Nummernart leer))",
            "Zeile ohne Mitglied in telefon: Nr. 904, Mitglied 999",
            "Zeile ohne Mitglied in ordnung: Kategorie 2, Mitglied 999",
            "Zuordnung zu einer Kategorie, die es nicht gibt: Mitglied 150, Kategorie 77"};
        // The previous version kept texts in utf8mb4, so a town name outside
        // the code page could be stored.
        QTest::newRow("previous version")
            << "hv_upgrade_vorher"
            << "schema_6f820c9.sql"
            << "update ort set ORTNAME = 'Łódź' where ORT_PK = 3;"
            << "2.4.1.0"
            << common + QStringList{R"(Text ausserhalb von Windows-1252: Ort (Nr. 3) "Łódź")"};
        // Its case-blind collation found a right written in small letters.
        QTest::newRow("replaced program")
            << "hv_upgrade_vorgaenger"
            << "schema_predecessor.sql"
            << "insert into rolle (name, recht) values ('Meier', 'SCHREIBEN');"
            << "2.3.0.0"
            << common + QStringList{R"(Recht für "Meier" (SCHREIBEN): Harvelon sucht den )"
                                    R"(Benutzernamen in Grossbuchstaben)"};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(testdb::useProgramSettings(settings));
        testdb::createMemberDb(kReference);
        programTables = testdb::adminColumn(
            kReference, QStringLiteral("select TABLE_NAME from information_schema.TABLES where "
                                       "TABLE_SCHEMA = '%1' and TABLE_TYPE = 'BASE TABLE'")
                            .arg(kReference));
        QVERIFY(programTables.contains("person"));
    }

    void upgradeTwice_data() { addFixtures(); }

    // Every row of every table as before, the schema that of a new database,
    // the refused rows listed and left alone, the new version; the second run
    // changes nothing.
    void upgradeTwice()
    {
        QFETCH(QString, db);
        QFETCH(QString, schema);
        QFETCH(QString, extra);
        QFETCH(QString, verProg);
        QFETCH(QStringList, refused);
        makeOld(db, schema, extra);
        const QMap<QString, QStringList> columns = originalColumns(db);
        const QStringList before = checksums(db, columns);
        QCOMPARE(testdb::adminColumn(db, "select recht from rolle where name = 'ver_db'"),
                 QStringList{"1.7.0.0"});

        const testdb::ClientRun first = testdb::dbServer({"upgrade", db});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output + first.errors));
        // A club's database is not opened to the accounts whose passwords
        // stand in the repository, though its rolle names them.
        QVERIFY(testdb::clientAs(testdb::userFor("LESEN"), testdb::passwordFor("LESEN"), db,
                                 "select count(*) from person")
                    .exitCode != 0);
        QCOMPARE(checksums(db, columns), before);
        QCOMPARE(schemaOf(db, programTables), schemaOf(kReference, programTables));
        QCOMPARE(testdb::adminColumn(db, "select hex(BEMERKUNG) from person where PERSON_PK = 151"),
                 QStringList{QString::fromLatin1(kRemarkHex)});
        QCOMPARE(testdb::adminColumn(db, "select recht from rolle where name = 'ver_db'"),
                 QStringList{data::db_version_noetig});
        QCOMPARE(testdb::adminColumn(db, "select recht from rolle where name = 'ver_prog'"),
                 QStringList{verProg});
        QVERIFY2(first.output.contains("Version 1.7.0.0 -> " + data::db_version_noetig),
                 qPrintable(first.output));
        const QStringList lines = first.output.split('\n');
        for (const QString &r : refused) {
            const bool listed = std::any_of(lines.begin(), lines.end(),
                                            [&](const QString &l) { return l.contains(r); });
            QVERIFY2(listed, qPrintable(r + "\n---\n" + first.output));
        }
        QCOMPARE(lines.filter(QStringLiteral("  ")).size(), refused.size());

        const QStringList once = wholeState(db, programTables);
        const testdb::ClientRun second = testdb::dbServer({"upgrade", db});
        QVERIFY2(second.exitCode == 0, qPrintable(second.output + second.errors));
        QCOMPARE(wholeState(db, programTables), once);
        QCOMPARE(second.output.split('\n').filter(QStringLiteral("  ")),
                 lines.filter(QStringLiteral("  ")));
    }

    // load makes new databases only: on a filled one it refuses, names the
    // upgrade and leaves every row.
    void loadRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("load") << QStringList{"load", "hv_upgrade_vorgaenger"};
        QTest::newRow("load demo") << QStringList{"load", "hv_upgrade_vorgaenger", "demo"};
    }

    void loadRefuses()
    {
        QFETCH(QStringList, args);
        const QString db = QStringLiteral("hv_upgrade_vorgaenger");
        if (testdb::adminColumn(QString(), "select SCHEMA_NAME from information_schema.SCHEMATA "
                                           "where SCHEMA_NAME = '" +
                                               db + "'")
                .isEmpty())
            makeOld(db, "schema_predecessor.sql", QString());
        const QStringList before = wholeState(db, programTables);
        const testdb::ClientRun r = testdb::dbServer(args);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.errors.contains("scripts/db-server upgrade " + db), qPrintable(r.errors));
        QCOMPARE(wholeState(db, programTables), before);
        QCOMPARE(testdb::adminColumn(db, "select count(*) from person"), QStringList{"151"});
    }

    // load --neu makes the database again without its old accounts: the
    // server keeps a dropped database's grants, which would reach the new one.
    void loadNewForgetsTheOldAccounts()
    {
        const QString db = QStringLiteral("hv_upgrade_wieder");
        testdb::createMemberDb(db);
        testdb::dropAccounts(QString(), QStringLiteral("hvu\\_%"));
        testdb::adminExec(db, QStringLiteral("CREATE USER 'hvu_eva'@'%' IDENTIFIED BY 'pw'; "
                                             "CALL konto_recht('hvu_eva', '%', 'SCHREIBEN')"));
        const QString read = QStringLiteral("select count(*) from person");
        QCOMPARE(testdb::clientAs("hvu_eva", "pw", db, read).exitCode, 0);
        testdb::createMemberDb(db);
        QVERIFY(testdb::clientAs("hvu_eva", "pw", db, read).exitCode != 0);
        QCOMPARE(testdb::clientAs(testdb::userFor("LESEN"), testdb::passwordFor("LESEN"), db, read)
                     .exitCode,
                 0);
        testdb::dropAccounts(QString(), QStringLiteral("hvu\\_%"));
    }

    void upgradeOfNothing()
    {
        const testdb::ClientRun r = testdb::dbServer({"upgrade", "hv_upgrade_gibt_es_nicht"});
        QVERIFY(r.exitCode != 0);
        QVERIFY(testdb::adminColumn(QString(), "select 1 from information_schema.SCHEMATA where "
                                               "SCHEMA_NAME = 'hv_upgrade_gibt_es_nicht'")
                    .isEmpty());
    }

    // The schema is run on databases full of members: no statement in it may
    // drop a table, a database or a column, or convert a table (which would
    // carry the remarks through another character set).
    void schemaDropsNothing()
    {
        QFile f(QStringLiteral(HARVELON_SOURCE_DIR "/db/schema.sql"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const QRegularExpression comment(QStringLiteral("--[^\n]*"));
        const QString sql = QString(text).remove(comment);
        const QRegularExpression forbidden(
            QStringLiteral("\\b(drop\\s+(table|database|schema)|truncate|"
                           "drop\\s+(column|primary|index|key|foreign)|convert\\s+to)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = forbidden.match(sql);
        QVERIFY2(!m.hasMatch(), qPrintable(m.captured(0)));
    }

    // Versions compare part by part as numbers.
    void versionOlder_data()
    {
        QTest::addColumn<QString>("stand");
        QTest::addColumn<bool>("older");
        QTest::newRow("previous") << "1.7.0.0" << true;
        QTest::newRow("same") << "1.8.0.0" << false;
        QTest::newRow("blanks") << " 1.8.0.0 " << false;
        QTest::newRow("shorter, same") << "1.8" << false;
        QTest::newRow("ten after nine") << "1.10.0.0" << false;
        QTest::newRow("later major") << "2.0" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("not a version") << "?.?.?.?" << true;
        QTest::newRow("last part lower") << "1.7.9.9" << true;
    }

    void versionOlder()
    {
        QFETCH(QString, stand);
        QFETCH(bool, older);
        QCOMPARE(data::version_aelter(stand, QStringLiteral("1.8.0.0")), older);
    }

    void programWorks_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("right");
        for (const char *db : {"hv_upgrade_vorher", "hv_upgrade_vorgaenger"})
            for (const char *right : {"LESEN", "SCHREIBEN", "ERWEITERT"})
                QTest::addRow("%s %s", db, right) << db << right;
    }

    // On the upgraded database each right logs in without the version box,
    // opens a member with his remarks, lists and exports; the writers save.
    void programWorks()
    {
        QFETCH(QString, db);
        QFETCH(QString, right);
        const testdb::ClientRun up = testdb::dbServer({"upgrade", db});
        QVERIFY2(up.exitCode == 0, qPrintable(up.output + up.errors));
        // The upgrade gives rights to the database's own accounts only; the
        // shared test accounts get theirs the way load gives them.
        for (const QString r : {"LESEN", "SCHREIBEN", "ERWEITERT"})
            testdb::adminExec(
                db, QStringLiteral("CALL konto_recht('%1', '%', '%2')").arg(testdb::userFor(r), r));
        MemberDbFixture f(db);
        f.start(right);
        Tdb_zugriff zugriff;
        QString stand;
        QCOMPARE(zugriff.check_db_stand(stand), 1);
        QCOMPARE(stand, data::db_version_noetig);
        QCOMPARE(zugriff.get_rolle(testdb::userFor(right)), right);

        // Open.
        auto *card = new Tf_child_form(nullptr, right);
        std::unique_ptr<Tf_child_form> owner(card);
        card->pnummer = 151;
        QCOMPARE(card->load_person(151), 151);
        QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
        QCOMPARE(card->edt_name->text(), QStringLiteral("Grünewald"));
        QCOMPARE(card->mem_bemerkung->toPlainText(), kRemark);

        // Save, for the rights that write.
        if (right != "LESEN") {
            const int version = f.value("select VERSION from person where PERSON_PK = 151").toInt();
            card->edt_vorname->setText(QStringLiteral("Sönke ") + right);
            card->geaendert = true;
            card->act_speichernExecute();
            QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
            QCOMPARE(f.value("select VORNAME from person where PERSON_PK = 151"),
                     QStringLiteral("Sönke ") + right);
            QCOMPARE(f.value("select VERSION from person where PERSON_PK = 151").toInt(),
                     version + 1);
            QCOMPARE(f.value("select hex(BEMERKUNG) from person where PERSON_PK = 151"),
                     QString::fromLatin1(kRemarkHex));
        } else {
            QVERIFY(!card->darf_schreiben());
        }

        // List.
        QStringList keys, namen, vornamen, stimmen;
        QVERIFY(zugriff.list_person(keys, namen, vornamen, stimmen) >= 0);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 151);
        QVERIFY(keys.contains("151"));

        // Export.
        lists::Export_data data;
        QCOMPARE(
            data.read(zugriff, lists::KeyList{1, 2, 3, 4, 5, 6}, lists::KeyList{1, 2, 3}, true), 0);
        QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
        QVERIFY(data.count() > 151);
        const qsizetype row = data.name.indexOf(QStringLiteral("Grünewald"));
        QVERIFY(row >= 0);
        QCOMPARE(data.stimme.at(row), QStringLiteral("Alt"));
        QVERIFY(lists::adressen_file(data).contains("Gr\xFCnewald"));
        f.stop();
    }
};

QTEST_MAIN(UpgradeTest)
#include "tst_upgrade.moc"
