#include "DialogRecorder.h"
#include "MemberDbFixture.h"
#include "ProgramSettings.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "card/F_karteikarte.h"
#include "data/Db_stand.h"
#include "data/Db_zugriff.h"
#include "lists/Export_data.h"
#include "lists/Text_export.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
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

// Per table (or view), its columns as the old database had them: "table" ->
// the expressions whose values must come through unchanged. Texts are
// compared as characters (a latin1 text becomes utf8mb4), the remarks byte
// for byte.
QMap<QString, QStringList> originalColumns(const QString &db,
                                           const QString &type = QStringLiteral("BASE TABLE"))
{
    const QStringList rows = testdb::adminColumn(
        db, QStringLiteral("select concat(c.TABLE_NAME, '/', c.COLUMN_NAME, '/', c.DATA_TYPE) "
                           "from information_schema.COLUMNS c join information_schema.TABLES t "
                           "on t.TABLE_SCHEMA = c.TABLE_SCHEMA and t.TABLE_NAME = c.TABLE_NAME "
                           "where c.TABLE_SCHEMA = '%1' and t.TABLE_TYPE = '%2' "
                           "order by c.TABLE_NAME, c.ORDINAL_POSITION")
                .arg(db, type));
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
// compared: the upgrade leaves it as found. Without viewText a view's text is
// left out.
QStringList schemaOf(const QString &db, const QStringList &tables, bool viewText = true)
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
        QStringLiteral("select concat_ws(' ', TABLE_NAME, SECURITY_TYPE, %3) from "
                       "information_schema.VIEWS where TABLE_SCHEMA = '%1' order by 1")
            .replace("%3", viewText
                               ? "md5(replace(replace(VIEW_DEFINITION, '`%1`', '`db`'), '''%1''', "
                                 "'''db'''))"
                               : "CHECK_OPTION")};
    for (QString q : queries)
        out << testdb::adminColumn(db, q.replace("%1", db).replace("%2", in));
    return out;
}

// Everything the database holds: every column of every table, each table's
// definition with its counters, and the schema objects. Without viewText each
// view by its rows instead of its text, which the server writes in its own
// words when it makes the view again (an old view's joins come back in
// brackets).
// Every row and the definition of every table, without the code.
QStringList tableState(const QString &db)
{
    QStringList out = checksums(db, originalColumns(db));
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

QStringList wholeState(const QString &db, const QStringList &tables, bool viewText = true)
{
    QStringList out = tableState(db) + schemaOf(db, tables, viewText);
    if (!viewText)
        out << checksums(db, originalColumns(db, QStringLiteral("VIEW")));
    return out;
}

// The README's command line "scripts/db-server VERB ...", as arguments of the
// script, with NAME and NAME.sql filled in: the test runs what the README says.
QStringList readmeCommand(const QString &verb, const QString &db, const QString &file)
{
    QFile f(testpaths::source(QStringLiteral("/README.md")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("README.md");
    const QRegularExpression line(QStringLiteral("^scripts/db-server %1 .*$").arg(verb),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(f.readAll()));
    if (!m.hasMatch())
        qFatal("README.md names no command scripts/db-server %s", qPrintable(verb));
    QStringList args = m.captured(0).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    for (QString &a : args)
        a = a == "NAME.sql" ? file : a == "NAME" ? db : a;
    return args;
}

// Every grant on the database, as the server keeps it: the database's
// rows of mysql.db, tables_priv, procs_priv and columns_priv.
QStringList grantsOn(const QString &db)
{
    return testdb::adminColumn(
        QString(),
        QStringLiteral(
            "select concat_ws(' ', 'db', User, Host, Select_priv, Insert_priv, Update_priv, "
            "Delete_priv, Execute_priv, Create_priv, Drop_priv) from mysql.db where Db = '%1' "
            "union all select concat_ws(' ', 'table', User, Host, Table_name, Table_priv, "
            "Column_priv) from mysql.tables_priv where Db = '%1' "
            "union all select concat_ws(' ', 'routine', User, Host, Routine_name, Routine_type, "
            "Proc_priv) from mysql.procs_priv where Db = '%1' "
            "union all select concat_ws(' ', 'column', User, Host, Table_name, Column_name, "
            "Column_priv) from mysql.columns_priv where Db = '%1' order by 1")
            .arg(db));
}

// The database dumped as a club's old server dumps it: mariadb-dump NAME,
// without CREATE DATABASE and USE.
void plainDump(const QString &db, const QString &file)
{
    QProcess p;
    p.setStandardOutputFile(file);
    const testdb::ClientRun r = testdb::runCommand(
        p, QStringLiteral("mariadb-dump"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + testdb::env("HARVELON_DB_SOCKET"),
         QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("--routines"),
         QStringLiteral("--triggers"), db});
    if (r.exitCode != 0)
        qFatal("mariadb-dump %s: %s", qPrintable(db), qPrintable(r.errors));
}

QStringList fileLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file));
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

void writeLines(const QString &file, const QStringList &lines)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file));
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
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

    // An older version's database of the name, with the extra rows, dumped
    // with mariadb-dump NAME into the folder; the dump's path. A plain dump
    // does not say the database's default character set; restore makes the
    // database in utf8mb4, as the upgrade sets it. The routines made in
    // latin1 then come with the ALTER DATABASE lines that the dump writes
    // around them, naming the old database.
    static QString oldPlainDump(const QString &db, const QString &extra, const QTemporaryDir &dir)
    {
        makeOld(db, QStringLiteral("schema_predecessor.sql"), extra);
        testdb::adminExec(QString(), QStringLiteral("alter database `%1` character set utf8mb4 "
                                                    "collate utf8mb4_unicode_ci")
                                         .arg(db));
        const QString file = dir.filePath(QStringLiteral("verein.sql"));
        plainDump(db, file);
        return file;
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
            R"(Telefonnummer ohne Nummernart: "06062 0" (Nr. 901, Nummernart 0) bei Mitglied 3 )"
            R"(Fake\tZeile\r\n, Zoë)",
            R"(Telefonnummer ohne Nummernart: "06062 99" (Nr. 902, Nummernart 99))",
            R"(Telefonnummer ohne Nummernart: "06062 NULL" (Nr. 903, Nummernart leer))",
            "Zeile ohne Mitglied in telefon: Nr. 904, Mitglied 999",
            "Zeile ohne Mitglied in ordnung: Kategorie 2, Mitglied 999",
            "Zuordnung zu einer Kategorie, die es nicht gibt: Mitglied 150, Kategorie 77",
            R"(Doppelte Zuordnung: Mitglied 20 Weiß 20, Jörg, Kategorie 3 "Tenor", 2 Zeilen)"};
        // Saved by name, a group came twice for one member.
        // Control characters in every field of one line, which the card
        // refuses to save, and an honorary flag that is neither 0 nor 1. The
        // name with a tab, a carriage return and a line feed stands in other
        // lists too.
        const QString twice = QStringLiteral(
            "insert into ordnung (PERSON_FK, STIMME_FK) values (20, 3);"
            "update person set NAME = concat('Fake', char(9 using utf8mb4), 'Zeile', "
            "char(13 using utf8mb4), char(10 using utf8mb4)) where PERSON_PK = 3;"
            "update person set ADR_ZUSATZ = concat('Hinterhaus', char(11 using utf8mb4)) where "
            "PERSON_PK = 21;"
            "update anrede set ANREDE_NAME = concat('Frau', char(13 using utf8mb4), "
            "char(10 using utf8mb4)) where ANREDE_PK = 2;"
            "update ort set ORTNAME = concat('Erbach', char(8 using utf8mb4)) where ORT_PK = 2;"
            "update nummer set ART_NUMMER = concat('Geschäftlich', char(0 using utf8mb4)) where "
            "NUMMER_PK = 3;"
            "insert into chor (CHOR_PK, PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) "
            "values (952, 22, 1960, 1970, concat('Liederkranz', char(12 using utf8mb4)));"
            "insert into vorstand (VORSTAND_PK, PERSON_FK, VORSTAND_VON, VORSTAND_BIS, FUNKTION) "
            "values (953, 23, 1990, 1995, concat('Kassierer', char(31 using utf8mb4)));"
            "update person set VORNAME = concat('Anna', char(9 using utf8mb4), 'Lena') where "
            "PERSON_PK = 14;"
            "update person set HAUS_NR = concat('12', char(13 using utf8mb4)) where PERSON_PK = 13;"
            "update person set GEWORBEN = concat('Käthe', char(10 using utf8mb4), 'Groß') where "
            "PERSON_PK = 12;"
            "update person set EHRENMITGLIED = 2 where PERSON_PK = 15;"
            "insert into ehrung (EHRUNG_PK, PERSON_FK, JAHR, WARUM, WAS) "
            "values (950, 16, 2000, concat('Treue', char(1 using utf8mb4)), "
            "concat('Urkunde', char(2 using utf8mb4)));"
            "insert into telefon (TELEFON_PK, PERSON_FK, NUMMER_FK, NUMMER) "
            "values (951, 17, 1, concat('06062', char(27 using utf8mb4), '5'));"
            "update stimme set ART_STIMME = concat('Bass', char(127 using utf8mb4)) where "
            "STIMME_PK = 4;");
        const QStringList control{
            R"(Steuerzeichen im Feld Adresszusatz: Mitglied 21 Groß 21, Käthe: "Hinterhaus<0x0B>")",
            R"(Steuerzeichen im Feld Name: Mitglied 3 Fake\tZeile\r\n, Zoë: "Fake\tZeile\r\n")",
            R"(Steuerzeichen im Feld Geworben durch: Mitglied 12 Müller 12, Jörg: "Käthe\nGroß")",
            R"(Steuerzeichen im Feld Hausnummer: Mitglied 13 Schäfer 13, Käthe: "12\r")",
            R"(Steuerzeichen im Feld Vorname: Mitglied 14 Weiß 14, Anna\tLena: "Anna\tLena")",
            R"(Steuerzeichen im Feld Ehrungen: warum (Nr. 950) bei Mitglied 16 Öztürk 16, Jörg: )"
            R"("Treue<0x01>")",
            R"(Steuerzeichen im Feld Ehrungen: was (Nr. 950) bei Mitglied 16 Öztürk 16, Jörg: )"
            R"("Urkunde<0x02>")",
            R"(Steuerzeichen im Feld Telefonnummer (Nr. 951) bei Mitglied 17 Becker 17, Käthe: )"
            R"("06062<0x1B>5")",
            R"(Steuerzeichen im Feld Verein: Name (Nr. 952) bei Mitglied 22 Öztürk 22, Anna: )"
            R"("Liederkranz<0x0C>")",
            R"(Steuerzeichen im Feld Vorstand: Funktion (Nr. 953) bei Mitglied 23 Becker 23, )"
            R"(Zoë: "Kassierer<0x1F>")",
            R"(Steuerzeichen im Feld Anrede (Nr. 2): "Frau\r\n")",
            R"(Steuerzeichen im Feld Kategorie (Nr. 4): "Bass<0x7F>")",
            R"(Steuerzeichen im Feld Nummernart (Nr. 3): "Geschäftlich<0x00>")",
            R"(Steuerzeichen im Feld Ort (Nr. 2): "Erbach<0x08>")",
            "Ehrenmitglied mit dem Wert 2 (auf der Karte angekreuzt, in den Listen kein "
            "Ehrenmitglied; gültig sind 0 und 1): Mitglied 15 Groß 15, Zoë"};
        // The previous version kept texts in utf8mb4, so a town name outside
        // the code page could be stored.
        QTest::newRow("previous version")
            << "hv_upgrade_vorher"
            << "schema_6f820c9.sql"
            << "update ort set ORTNAME = 'Łódź' where ORT_PK = 3;"
               "update strasse set STR_NAME = concat('Bergweg', _utf8mb4 X'C281') "
               "where STRASSE_PK = 3;" +
                   twice
            << "2.4.1.0"
            << common + control +
                   QStringList{R"(Text ausserhalb von Windows-1252: Ort (Nr. 3) "Łódź")",
                               R"(Steuerzeichen im Feld Straße (Nr. 3): "Bergweg<0x81>")"};
        // Its case-blind collation found a right written in small letters;
        // its honorary flag takes NULL.
        QTest::newRow("replaced program")
            << "hv_upgrade_vorgaenger"
            << "schema_predecessor.sql"
            << "insert into rolle (name, recht) values ('Meier', 'SCHREIBEN');"
               "update person set EHRENMITGLIED = NULL where PERSON_PK = 18;" +
                   twice
            << "2.3.0.0"
            << common + control +
                   QStringList{R"(Recht für "Meier" (SCHREIBEN): Harvelon sucht den )"
                               R"(Benutzernamen in Grossbuchstaben)",
                               "Ehrenmitglied ohne Angabe (NULL, gilt als nein): Mitglied 18 "
                               "Müller 18, Anna"};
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
        // An account whose name ends in a carriage return, with a grant on the
        // whole database: the lists of accounts name it.
        testdb::adminExec(db, QStringLiteral("create or replace user 'hvx_zeile\\r'@'%' "
                                             "identified by 'Zeile-2026'; grant select on `%1`.* "
                                             "to 'hvx_zeile\\r'@'%';")
                                  .arg(db));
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
        QVERIFY2(first.output.contains(
                     R"(Konto hvx_zeile\r@% hat Rechte auf der ganzen Datenbank )" + db),
                 qPrintable(first.output));
        // Nothing stored reaches the terminal as it is: no control character
        // but the script's own line breaks.
        static const QRegularExpression raw(
            QStringLiteral("[\\x{0}-\\x{9}\\x{b}-\\x{1f}\\x{7f}-\\x{9f}]"));
        QVERIFY2(!(first.output + first.errors).contains(raw),
                 qPrintable(first.output + first.errors));

        const QStringList once = wholeState(db, programTables);
        const testdb::ClientRun second = testdb::dbServer({"upgrade", db});
        QVERIFY2(second.exitCode == 0, qPrintable(second.output + second.errors));
        QCOMPARE(wholeState(db, programTables), once);
        QCOMPARE(second.output.split('\n').filter(QStringLiteral("  ")),
                 lines.filter(QStringLiteral("  ")));
        testdb::dropAccounts(db, QStringLiteral("hvx\\_zeile%"));
    }

    void tooLongValues_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("schema");
        QTest::newRow("previous version") << "hv_upgrade_lang_vorher"
                                          << "schema_6f820c9.sql";
        QTest::newRow("replaced program") << "hv_upgrade_lang_vorgaenger"
                                          << "schema_predecessor.sql";
    }

    // Values wider than their new columns: the upgrade lists each with its row,
    // field, length and limit, and changes nothing at all, not even the
    // version; once they are shortened it goes through. A value of exactly
    // the width, umlauts and all, fits.
    void tooLongValues()
    {
        QFETCH(QString, db);
        QFETCH(QString, schema);
        // The member's name holds a carriage return, shown as \r.
        makeOld(db, schema,
                testdb::fixture(QStringLiteral("values_too_wide.sql")) +
                    "update person set NAME = concat('Schäfer', char(13 using utf8mb4), ' 7') "
                    "where PERSON_PK = 7;");
        const QStringList before = wholeState(db, programTables);

        const testdb::ClientRun r = testdb::dbServer({"upgrade", db});
        QVERIFY(r.exitCode != 0);
        const QStringList listed =
            r.errors.split('\n').filter(QRegularExpression(QStringLiteral("^  ")));
        const QStringList expected{
            R"(  stimme Nr. 7: Feld stimme.ART_STIMME hält 21 Zeichen, das neue Feld fasst 15: )"
            R"("Männerchor Jubiläum 1")",
            R"(  strasse Nr. 4: Feld strasse.STR_NAME hält 70 Zeichen, das neue Feld fasst 60: )"
            R"("Obere Hauptstraße gegenüber der Mühle, Hinterhof links, die zweite Tür")",
            R"(  telefon Nr. 905 bei Mitglied 7 Schäfer\r 7, Zoë: Feld telefon.NUMMER hält 41 )"
            R"(Zeichen, das neue Feld fasst 30: "irmgard.schaefer-lindenbe@gesangverein.de")"};
        QCOMPARE(listed, expected);
        QVERIFY2(r.errors.contains("scripts/db-server upgrade " + db), qPrintable(r.errors));
        QCOMPARE(wholeState(db, programTables), before);
        QCOMPARE(testdb::adminColumn(db, "select recht from rolle where name = 'ver_db'"),
                 QStringList{"1.7.0.0"});

        testdb::adminExec(
            db, QStringLiteral(
                    "update telefon set NUMMER = 'i.schaefer@gesangverein.de' where TELEFON_PK = "
                    "905; update stimme set ART_STIMME = 'Jubiläumschor' where STIMME_PK = 7; "
                    "update strasse set STR_NAME = 'Obere Hauptstraße, Hinterhof' where "
                    "STRASSE_PK = 4;"));
        const testdb::ClientRun again = testdb::dbServer({"upgrade", db});
        QVERIFY2(again.exitCode == 0, qPrintable(again.output + again.errors));
        QCOMPARE(testdb::adminColumn(db, "select recht from rolle where name = 'ver_db'"),
                 QStringList{data::db_version_noetig});
        QCOMPARE(testdb::adminColumn(db, "select STR_NAME from strasse where STRASSE_PK = 5"),
                 QStringList{"Untere Hauptstraße gegenüber der alten Mühle, im Hinterhaus."});
    }

    // A club's dump of an older version, brought back by restore, has no
    // views and procedures until its upgrade: the previous program no longer
    // opens it, so a refusal over too long values sends the administrator
    // to the mariadb client or to the dump, not to that program.
    void tooLongAfterRestore()
    {
        const QString old = QStringLiteral("hv_upgrade_lang_alt");
        const QString db = QStringLiteral("hv_upgrade_lang_zurueck");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file =
            oldPlainDump(old, testdb::fixture(QStringLiteral("values_too_wide.sql")), dir);
        testdb::adminExec(QString(), QStringLiteral("drop database if exists `%1`").arg(db));
        const testdb::ClientRun r = testdb::dbServer({"restore", db, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));

        const testdb::ClientRun up = testdb::dbServer({"upgrade", db});
        QCOMPARE(up.exitCode, 4);
        QVERIFY2(up.errors.contains("das bisherige Programm öffnet sie nicht mehr") &&
                     up.errors.contains("mit dem Programm mariadb kürzen (UPDATE) oder in der "
                                        "Sicherungsdatei"),
                 qPrintable(up.errors));
        QVERIFY2(!up.errors.contains("im bisherigen Programm"), qPrintable(up.errors));
        // The database left as it was keeps the old advice.
        const testdb::ClientRun inPlace = testdb::dbServer({"upgrade", old});
        QCOMPARE(inPlace.exitCode, 4);
        QVERIFY2(inPlace.errors.contains("im bisherigen Programm"), qPrintable(inPlace.errors));
    }

    // Every text column that the old shape shares with a new database gets
    // the schema's width; one value a character too long in any one of them
    // stops the upgrade, which names it and changes nothing. The columns come
    // from the fixture and the schema, not from a list: a column the check
    // skipped fails its row.
    void tooLongEachColumn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("widen");
        const QString old = QStringLiteral("hv_upgrade_breiten");
        testdb::createDb(old, testdb::fixture(QStringLiteral("schema_predecessor.sql")));
        const QStringList rows = testdb::adminColumn(
            QString(),
            QStringLiteral(
                "select concat_ws('/', c.TABLE_NAME, c.COLUMN_NAME, r.CHARACTER_MAXIMUM_LENGTH, "
                "if(c.CHARACTER_MAXIMUM_LENGTH > r.CHARACTER_MAXIMUM_LENGTH, '', "
                "concat('varchar(', r.CHARACTER_MAXIMUM_LENGTH + 10, ') character set ', "
                "c.CHARACTER_SET_NAME, ' collate ', c.COLLATION_NAME, "
                "if(c.IS_NULLABLE = 'YES', ' null', ' not null')))) "
                "from information_schema.COLUMNS c "
                "join information_schema.TABLES t on t.TABLE_SCHEMA = c.TABLE_SCHEMA "
                "and t.TABLE_NAME = c.TABLE_NAME and t.TABLE_TYPE = 'BASE TABLE' "
                "join information_schema.COLUMNS r on r.TABLE_SCHEMA = '%2' "
                "and r.TABLE_NAME = c.TABLE_NAME and r.COLUMN_NAME = c.COLUMN_NAME "
                "and r.DATA_TYPE in ('char', 'varchar') "
                "where c.TABLE_SCHEMA = '%1' and c.DATA_TYPE in ('char', 'varchar') "
                "order by 1")
                .arg(old, kReference));
        testdb::adminExec(QString(), QStringLiteral("drop database `%1`").arg(old));
        // The member tables' texts and the two of rolle.
        if (rows.size() < 17)
            qFatal("only %d text columns shared with the schema", int(rows.size()));
        for (const QString &row : rows) {
            const QStringList p = row.split(QLatin1Char('/'));
            QTest::addRow("%s.%s", qPrintable(p[0]), qPrintable(p[1]))
                << p[0] << p[1] << p[2].toInt() << p[3];
        }
    }

    void tooLongEachColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, width);
        QFETCH(QString, widen);
        const QString db = QStringLiteral("hv_upgrade_breite");
        const QString value = QStringLiteral("Ä") + QString(width, QLatin1Char('x'));
        // As an older server took it: a column wide enough, the row with only
        // this value.
        QString extra;
        if (!widen.isEmpty())
            extra += QStringLiteral("alter table `%1` modify `%2` %3;").arg(table, column, widen);
        extra += QStringLiteral("set session sql_mode = ''; insert into `%1` (`%2`) values ('%3');")
                     .arg(table, column, value);
        makeOld(db, QStringLiteral("schema_predecessor.sql"), extra);
        const QStringList before = wholeState(db, programTables);

        const testdb::ClientRun r = testdb::dbServer({"upgrade", db});
        QCOMPARE(r.exitCode, 4);
        const QStringList listed =
            r.errors.split('\n').filter(QRegularExpression(QStringLiteral("^  ")));
        QCOMPARE(listed.size(), 1);
        const QString expected =
            QStringLiteral(": Feld %1.%2 hält %3 Zeichen, das neue Feld fasst %4: \"%5\"")
                .arg(table, column)
                .arg(width + 1)
                .arg(width)
                .arg(value);
        QVERIFY2(listed[0].endsWith(expected), qPrintable(listed[0] + "\n" + expected));
        QCOMPARE(wholeState(db, programTables), before);
        QCOMPARE(testdb::adminColumn(db, "select recht from rolle where name = 'ver_db'"),
                 QStringList{"1.7.0.0"});
    }

    void backupRestore_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("replaced program, before the upgrade") << "hv_sicherung_vorgaenger"
                                                              << "schema_predecessor.sql" << false;
        QTest::newRow("previous version, before the upgrade") << "hv_sicherung_vorher"
                                                              << "schema_6f820c9.sql" << false;
        QTest::newRow("upgraded") << "hv_sicherung_neu"
                                  << "schema_predecessor.sql" << true;
    }

    // A backup by the README's commands holds the whole database: dropped and
    // made again from it, every table is as before, and so is every view,
    // procedure and trigger of this version (the schema makes them again); an
    // older version's code is left to its upgrade. Over a database that is
    // there, only --ersetzen restores, and then the backup's rows are back.
    void backupRestore()
    {
        QFETCH(QString, db);
        QFETCH(QString, schema);
        QFETCH(bool, upgraded);
        makeOld(db, schema, QString());
        if (upgraded) {
            const testdb::ClientRun up = testdb::dbServer({"upgrade", db});
            QVERIFY2(up.exitCode == 0, qPrintable(up.output + up.errors));
        }
        const QString version = QStringLiteral("select recht from rolle where name = 'ver_db'");
        const QString code = QStringLiteral(
            "select count(*) from information_schema.ROUTINES where ROUTINE_SCHEMA = database() "
            "union all select count(*) from information_schema.VIEWS where TABLE_SCHEMA = "
            "database() union all select count(*) from information_schema.TRIGGERS where "
            "TRIGGER_SCHEMA = database()");
        const auto stateOf = [&] {
            return (upgraded ? wholeState(db, programTables, false) : tableState(db)) +
                   testdb::adminColumn(db, version);
        };
        const QStringList state = stateOf();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sicherung.sql"));

        const testdb::ClientRun b = testdb::dbServer(readmeCommand("backup", db, file));
        QVERIFY2(b.exitCode == 0, qPrintable(b.output + b.errors));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"sicherung.sql"});
        // It holds every member's data.
        QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        testdb::adminExec(QString(), QStringLiteral("drop database `%1`").arg(db));
        const testdb::ClientRun r = testdb::dbServer(readmeCommand("restore", db, file));
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QCOMPARE(stateOf(), state);
        if (!upgraded) {
            QCOMPARE(testdb::adminColumn(db, code), (QStringList{"0", "0", "0"}));
            QVERIFY2(r.output.contains("scripts/db-server upgrade " + db), qPrintable(r.output));
        }

        const QString changed = QStringLiteral("select NAME from person where PERSON_PK = 151");
        testdb::adminExec(db, QStringLiteral("update person set NAME = 'Neu' where PERSON_PK = "
                                             "151; delete from telefon where PERSON_FK = 3;"));
        QVERIFY(testdb::dbServer({"restore", db, file}).exitCode != 0);
        QCOMPARE(testdb::adminColumn(db, changed), QStringList{"Neu"});
        const testdb::ClientRun replaced = testdb::dbServer({"restore", db, file, "--ersetzen"});
        QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.output + replaced.errors));
        QCOMPARE(stateOf(), state);
    }

    void backupFails_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("tables");
        QTest::addColumn<bool>("earlier");
        QTest::newRow("no such database") << "hv_sicherung_gibt_es_nicht" << QString() << false;
        // The dump stops at the view, after it wrote the table before it.
        QTest::newRow("view of a table that is gone, over an earlier backup")
            << "hv_sicherung_kaputt"
            << "create table mitglied (id int primary key, name varchar(20));"
               "insert into mitglied values (1, 'Anna'), (2, 'Jörg');"
               "create table weg (id int); create view v_weg as select id from weg;"
               "drop table weg;"
            << true;
    }

    // A backup that fails leaves no file behind, and an earlier backup of the
    // same name as it was.
    void backupFails()
    {
        QFETCH(QString, db);
        QFETCH(QString, tables);
        QFETCH(bool, earlier);
        if (!tables.isEmpty())
            testdb::createDb(db, tables);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sicherung.sql"));
        const QByteArray old("-- eine frühere Sicherung\n");
        if (earlier) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        const testdb::ClientRun r = testdb::dbServer({"backup", db, file});
        QVERIFY(r.exitCode != 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 earlier ? QStringList{"sicherung.sql"} : QStringList{});
        if (earlier) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), old);
        }
    }

    // A target that cannot be written as a file: refused in German, nothing
    // written anywhere, not reported as saved.
    void backupNotAFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder") << "ordner";
        QTest::newRow("folder, with a slash") << "ordner/";
        QTest::newRow("missing folder") << "fehlt/sicherung.sql";
        QTest::newRow("link to a folder") << "verweis";
        QTest::newRow("device") << "/dev/null";
    }

    void backupNotAFile()
    {
        QFETCH(QString, target);
        const QString db = QStringLiteral("hv_sicherung_ziel");
        makeOld(db, "schema_6f820c9.sql", QString());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("ordner")),
                            dir.filePath(QStringLiteral("verweis"))));
        const QStringList everything{"ordner", "verweis"};
        const QString file = target.startsWith('/') ? target : dir.filePath(target);

        const testdb::ClientRun r = testdb::dbServer({"backup", db, file});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.errors.contains(QStringLiteral("ichts gesichert")), qPrintable(r.errors));
        QVERIFY2(!r.output.contains(QStringLiteral("gesichert")), qPrintable(r.output));
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QCOMPARE(QDir(dir.path()).entryList(all), everything);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("ordner"))).entryList(all), QStringList());
        QVERIFY(QDir(QStringLiteral("/dev")).entryList({"null.unfertig*"}, all).isEmpty());
    }

    // A backup with one line damaged in the middle, its first and last lines
    // whole, over the database with --ersetzen: the load fails before the
    // database is touched; every table, routine, trigger, view and grant on
    // it stays, and the message names the line.
    void restoreDamaged()
    {
        const QString db = QStringLiteral("hv_sicherung_beschaedigt");
        makeOld(db, "schema_predecessor.sql", QString());
        const testdb::ClientRun up = testdb::dbServer({"upgrade", db});
        QVERIFY2(up.exitCode == 0, qPrintable(up.output + up.errors));
        testdb::dropAccounts(QString(), QStringLiteral("hvs\\_%"));
        testdb::adminExec(db, QStringLiteral("CREATE USER 'hvs_eva'@'%' IDENTIFIED BY 'pw'; "
                                             "CALL konto_recht('hvs_eva', '%', 'SCHREIBEN')"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sicherung.sql"));
        const testdb::ClientRun b = testdb::dbServer({"backup", db, file});
        QVERIFY2(b.exitCode == 0, qPrintable(b.output + b.errors));
        // A row of data near the middle.
        QStringList lines = fileLines(file);
        qsizetype middle = lines.size() / 2;
        while (middle < lines.size() && !lines[middle].startsWith(QLatin1Char('(')))
            ++middle;
        QVERIFY(middle < lines.size() - 1);
        lines[middle] = QStringLiteral("kaputt kaputt");
        writeLines(file, lines);

        testdb::adminExec(db,
                          QStringLiteral("update person set NAME = 'Neu' where PERSON_PK = 151"));
        const QStringList before = wholeState(db, programTables);
        const QStringList grants = grantsOn(db);
        QVERIFY(!grants.isEmpty());
        const testdb::ClientRun r = testdb::dbServer({"restore", db, file, "--ersetzen"});
        QVERIFY(r.exitCode != 0);
        QCOMPARE(wholeState(db, programTables), before);
        QCOMPARE(grantsOn(db), grants);
        QVERIFY2(r.errors.contains(QStringLiteral("bei Zeile %1 beschädigt").arg(middle + 1)),
                 qPrintable(r.errors));
        QVERIFY2(r.errors.contains(QStringLiteral("Die Datenbank %1 ist unverändert").arg(db)),
                 qPrintable(r.errors));
        // Nothing of the load is left: restore keeps what it made in its state
        // file until it is gone (other tests' restores run beside this one, so
        // their loading databases may stand on the server meanwhile).
        QVERIFY(!QFile::exists(qEnvironmentVariable("HARVELON_RUN_DIR") + "/restore-" + db +
                               ".zustand"));
        const testdb::ClientRun status = testdb::dbServer({"status"});
        QVERIFY2(!status.output.contains(db + " ") && !status.errors.contains(db + " "),
                 qPrintable(status.output + status.errors));
        testdb::dropAccounts(QString(), QStringLiteral("hvs\\_%"));
    }

    // A club's dump of its database from its old server, made with
    // mariadb-dump NAME (no CREATE DATABASE, no USE), comes back under the
    // name given, every table and row as it was, and is then upgraded.
    void restorePlainDump()
    {
        const QString old = QStringLiteral("hv_dump_alt");
        const QString db = QStringLiteral("hv_dump_neu");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = oldPlainDump(old, QString(), dir);
        // Its rows and tables; its code the upgrade makes.
        const QStringList state = tableState(old);
        testdb::adminExec(QString(), QStringLiteral("drop database if exists `%1`").arg(db));

        const testdb::ClientRun r = testdb::dbServer(readmeCommand("restore", db, file));
        QVERIFY2(r.exitCode == 0, qPrintable(r.output + r.errors));
        QCOMPARE(tableState(db), state);
        const testdb::ClientRun up = testdb::dbServer({"upgrade", db});
        QVERIFY2(up.exitCode == 0, qPrintable(up.output + up.errors));
        QCOMPARE(testdb::adminColumn(db, "select recht from rolle where name = 'ver_db'"),
                 QStringList{data::db_version_noetig});
    }

    // A file that is not a whole backup of the database restores nothing,
    // even with --ersetzen.
    void restoreRefuses_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short") << true << QString() << QByteArray() << "abgeschnitten";
        QTest::newRow("backup of another database")
            << false << "hv_sicherung_andere" << QByteArray() << "nennt eine andere Datenbank";
        QTest::newRow("not a dump")
            << false << QString() << QByteArray("SELECT 1;\n-- Dump completed\n")
            << "keine Sicherung";
    }

    void restoreRefuses()
    {
        QFETCH(bool, cut);
        QFETCH(QString, other);
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const QString db = QStringLiteral("hv_sicherung_bleibt");
        makeOld(db, "schema_6f820c9.sql", QString());
        if (!other.isEmpty())
            makeOld(other, "schema_6f820c9.sql", QString());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sicherung.sql"));
        const testdb::ClientRun b =
            testdb::dbServer({"backup", other.isEmpty() ? db : other, file});
        QVERIFY2(b.exitCode == 0, qPrintable(b.output + b.errors));
        if (cut) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        }
        if (!text.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        }
        testdb::adminExec(db,
                          QStringLiteral("update person set NAME = 'Neu' where PERSON_PK = 151"));
        const QStringList before = wholeState(db, programTables);
        const testdb::ClientRun r = testdb::dbServer({"restore", db, file, "--ersetzen"});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.errors.contains(reason), qPrintable(r.errors));
        QCOMPARE(wholeState(db, programTables), before);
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
        testdb::dropAccounts(QString(), QStringLiteral("hvx\\_%"));
        testdb::adminExec(db, QStringLiteral("CREATE USER 'hvx_eva'@'%' IDENTIFIED BY 'pw'; "
                                             "CALL konto_recht('hvx_eva', '%', 'SCHREIBEN')"));
        const QString read = QStringLiteral("select count(*) from person");
        QCOMPARE(testdb::clientAs("hvx_eva", "pw", db, read).exitCode, 0);
        testdb::createMemberDb(db);
        QVERIFY(testdb::clientAs("hvx_eva", "pw", db, read).exitCode != 0);
        QCOMPARE(testdb::clientAs(testdb::userFor("LESEN"), testdb::passwordFor("LESEN"), db, read)
                     .exitCode,
                 0);
        testdb::dropAccounts(QString(), QStringLiteral("hvx\\_%"));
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
        QFile f(testpaths::source(QStringLiteral("/db/schema.sql")));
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
        // The shared test accounts get their rights on a demo database only.
        const testdb::ClientRun up = testdb::dbServer({"upgrade", db, "demo"});
        QVERIFY2(up.exitCode == 0, qPrintable(up.output + up.errors));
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
