/*
 * Tests restore's pieces one at a time: how a script splits into statements, root's session
 * against the running test server, the check of a staged database against a reference, how a
 * failed load's error is read, and how a value is shown with its control characters escaped. Most
 * slots are data-driven: each `_data` slot adds columns and rows, and the matching slot fetches
 * one row at a time. `dir` is shared by every slot that writes a file for the code under test to
 * read. The slots that touch a server need the server under `HARVELON_RUN_DIR` to be running.
 */
#include "restore/LoadErrors.h"
#include "restore/RootSession.h"
#include "restore/SqlScript.h"
#include "restore/StagedCheck.h"
#include "restore/Words.h"

#include "TestDb.h"
#include "TestPaths.h"

#include <QtTest>

using namespace restore;

// The parts of restore around the file of a club: the statements of the
// scripts' SQL files, root's session, and what the loading client's errors
// say.
class RestorePartsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Builds the server's Unix socket path from the run directory named in `HARVELON_RUN_DIR`,
    // encoded as local file name bytes for `open`.
    static QByteArray socket()
    {
        return QFile::encodeName(testdb::serverDirOf(testdb::env("HARVELON_RUN_DIR")) +
                                 "/mysqld.sock");
    }

private slots:
    // `rootSession` and `stagedCheck` write their files into `dir`, so nothing runs if it could
    // not be made.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Each row gives a script, the statement texts it must split into (without their delimiter),
    // and the line on which each text begins, counted from 1.
    void statements_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<QList<qint64>>("lines");
        // The text stops before the `;`, and the newline after it is not part of the next
        // statement.
        QTest::newRow("two") << QByteArray("SELECT 1;\nSELECT 2;\n")
                             << QByteArrayList{"SELECT 1", "SELECT 2"} << QList<qint64>{1, 2};
        QTest::newRow("no final delimiter") << QByteArray("SELECT 1;\n\nSELECT 2")
                                            << QByteArrayList{"SELECT 1", "SELECT 2"}
                                            << QList<qint64>{1, 3};
        QTest::newRow("delimiter in quotes and comments")
            << QByteArray("SELECT ';', \"a;\", `b;c`, 'it''s;', 'x\\';' -- c;\n;\n# d;\n/* e; */ SELECT 3;")
            << QByteArrayList{"SELECT ';', \"a;\", `b;c`, 'it''s;', 'x\\';' -- c;", "# d;\n/* e; */ SELECT 3"}
            << QList<qint64>{1, 3};
        // Comments after the last statement make no statement of their own, while comments before
        // it stay in its text.
        QTest::newRow("comments alone are no statement")
            << QByteArray("-- head;\n-- more\n\n/* c */\nSELECT 1;\n-- tail\n")
            << QByteArrayList{"-- head;\n-- more\n\n/* c */\nSELECT 1"} << QList<qint64>{1};
        QTest::newRow("versioned comments are code")
            << QByteArray("/*!40101 SET @x = 1 */;\n") << QByteArrayList{"/*!40101 SET @x = 1 */"}
            << QList<qint64>{1};
        QTest::newRow("DELIMITER")
            << QByteArray("SET @a := 1;\nDELIMITER //\nBEGIN NOT ATOMIC\n  SELECT 1;\n  SELECT 2;\nEND //\n"
                          "delimiter ;\nSELECT 3;\n")
            << QByteArrayList{"SET @a := 1", "BEGIN NOT ATOMIC\n  SELECT 1;\n  SELECT 2;\nEND",
                              "SELECT 3"}
            << QList<qint64>{1, 3, 8};
        QTest::newRow("DELIMITER only where a statement starts")
            << QByteArray("SELECT 'a'\nDELIMITER //\n;") << QByteArrayList{"SELECT 'a'\nDELIMITER //"}
            << QList<qint64>{1};
        // The file comes line by line: what a line leaves open goes on.
        QTest::newRow("a quote across lines")
            << QByteArray("INSERT INTO t VALUES ('a;\nb');\nSELECT 2;")
            << QByteArrayList{"INSERT INTO t VALUES ('a;\nb')", "SELECT 2"} << QList<qint64>{1, 3};
        // The backslash escapes the line end inside the quote, so the quote is still open when the
        // `;` comes.
        QTest::newRow("an escaped line end in quotes")
            << QByteArray("SELECT 'a\\\n;b';\nSELECT 2;")
            << QByteArrayList{"SELECT 'a\\\n;b'", "SELECT 2"} << QList<qint64>{1, 3};
        QTest::newRow("a comment across lines, then DELIMITER")
            << QByteArray("SELECT 1 /* x;\ny; */ + 1;\nDELIMITER //\nSELECT 2//")
            << QByteArrayList{"SELECT 1 /* x;\ny; */ + 1", "SELECT 2"} << QList<qint64>{1, 4};
        // The quote is still open, so the DELIMITER line is part of the string and the delimiter
        // stays `;`.
        QTest::newRow("no DELIMITER inside a quote")
            << QByteArray("SELECT 'a\nDELIMITER //\n';") << QByteArrayList{"SELECT 'a\nDELIMITER //\n'"}
            << QList<qint64>{1};
        QTest::newRow("two statements on one line")
            << QByteArray("\nSELECT 1; SELECT 2;\n") << QByteArrayList{"SELECT 1", "SELECT 2"}
            << QList<qint64>{2, 2};
    }

    // Split as the mariadb client splits the scripts' files.
    void statements()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArrayList, texts);
        QFETCH(QList<qint64>, lines);
        QByteArrayList gotTexts;
        QList<qint64> gotLines;
        // The texts and lines are collected in full and compared whole, so the count, the order
        // and each value must all match.
        for (const Statement &s : restore::statements(script)) {
            gotTexts << s.text;
            gotLines << s.line;
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotLines, lines);
    }

    // Every file of db/ splits into statements the server takes one by one:
    // none is left with a DELIMITER line or an empty body.
    void dbFilesSplit()
    {
        const QDir db(testpaths::source("/db"));
        for (const QString &f : db.entryList({"*.sql"})) {
            QFile file(db.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QList<Statement> all = restore::statements(file.readAll());
            // A file that yields no statement fails, with its name as the message.
            QVERIFY2(!all.isEmpty(), qPrintable(f));
            // Uppercasing catches DELIMITER in any case. Both the start and an inner line are
            // checked, because comments kept in front of a statement could push a DELIMITER line
            // behind them.
            for (const Statement &s : all)
                QVERIFY2(!s.text.toUpper().contains("\nDELIMITER ") &&
                             !s.text.toUpper().startsWith("DELIMITER "),
                         qPrintable(f + ": " + QString::fromUtf8(s.text)));
        }
    }

    // Root's one session: variables hold from one statement to the next, a
    // compound statement runs whole, every result of a CALL is read, a
    // value comes back byte for byte, and an error stops the script with
    // its line and SQLSTATE.
    void rootSession()
    {
        RootSession s;
        QVERIFY2(s.open(socket()), s.error().message.constData());
        // `odd` holds 11 bytes: a quote, a backslash, a NUL, a newline and a two-byte UTF-8
        // letter. The length is given because the NUL would otherwise cut the literal short.
        const QByteArray odd("a'b\\c\0d\n\xc3\xa4", 11);
        Rows rows;
        // One script holds a SET, a compound block between DELIMITER lines, and a SELECT through
        // an identifier with a backtick in it. The rows of every result are appended to `rows` in
        // order.
        QVERIFY2(s.run("SET @v := " + s.literal(odd) + ";\nDELIMITER //\nBEGIN NOT ATOMIC\n"
                       "  SELECT @v;\n  SELECT NULL, 2;\nEND //\nDELIMITER ;\nSELECT " +
                           RootSession::ident("x`y") + ".a FROM (SELECT 5 AS a) AS " +
                           RootSession::ident("x`y") + ";\n",
                       &rows),
                 s.error().message.constData());
        // The SET returns nothing, so there are three rows: `@v` and `(NULL, 2)` from the block,
        // then 5 from the last SELECT.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], Row{odd});
        // A SQL NULL arrives as a null byte array.
        QVERIFY(rows[1][0].isNull());
        QCOMPARE(rows[1][1], QByteArray("2"));
        QCOMPARE(rows[2], Row{"5"});
        // `@v` is still set in a later `run`, so both calls used one session.
        QCOMPARE(s.value("SELECT @v"), odd);

        QVERIFY(!s.run("SELECT 1;\n\nSIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nein, nicht so.';\nSELECT 3;"));
        QCOMPARE(s.error().state, QByteArray("45000"));
        QCOMPARE(s.error().line, qint64(3));
        // For SQLSTATE 45000 the signal's own text is the wording. Any other error gets the "Der
        // Server meldete: " prefix shown below.
        QCOMPARE(worded(s.error()), QByteArray("Nein, nicht so."));
        QVERIFY(!s.run("SELECT * FROM keine_datenbank.keine_tabelle"));
        QCOMPARE(worded(s.error()),
                 "Der Server meldete: " + s.error().message);
        // The wording holds the server's message but never the statement text itself.
        QVERIFY(!s.error().message.isEmpty() && !worded(s.error()).contains("SELECT"));

        const QString file = dir.filePath("vars.sql");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SELECT @a, @b IS NULL;\n");
        f.close();
        rows.clear();
        // `runFile` binds `a` and `b` as user variables before the file runs. The quote inside
        // "x'y" survives, and the empty array is bound as NULL, so `@b IS NULL` gives 1.
        QVERIFY(s.runFile(file, {{"a", "x'y"}, {"b", QByteArray()}}, &rows));
        QCOMPARE(rows, (Rows{{"x'y", "1"}}));
    }

    // `definers` is the content of the definers file: one line per object, giving kind, name and
    // definer separated by tabs, with `\t` and `\\` as escapes. `version` is what the check reads
    // from the staged `rolle`. `said` is the notes on a pass and the refusal otherwise.
    void stagedCheck_data()
    {
        QTest::addColumn<QString>("staged");
        QTest::addColumn<QByteArray>("definers");
        // 0 passes; 3 refused, as every refusal of a file.
        QTest::addColumn<int>("rc");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("said");
        // The function's name holds a tab. The file writes it as `f\tx`, and its `local\\host`
        // decodes to one backslash. The note shows the tab as `\t` again. `eigen` is not listed in
        // the file yet is still named, with root@localhost. `v_weg` is listed but absent from the
        // staged database, and it is still noted. `v_a` also exists in the reference, so it gets
        // no note. The version comes from rolle's `ver_db` row: 0.9 passes although the job's
        // schema version is 1.0.
        QTest::newRow("code the schema does not make, named with the file's definers")
            << "create table person (id int); create table rolle (name varchar(20) primary key, "
               "recht varchar(20)); insert into rolle values ('ver_db', '0.9'); "
               "create function `f\tx`() returns int return 1; "
               "create function eigen() returns int return 2; "
               "create view v_a as select 1 as x"
            << QByteArray("FUNCTION\tf\\tx\troot@local\\\\host\nVIEW\tv_weg\tx@y\n") << 0
            << QByteArray("0.9")
            << QByteArray("Nicht übernommen aus der Sicherung (macht das Schema nicht): Funktion "
                          "eigen (von root@localhost)\n"
                          "Nicht übernommen aus der Sicherung (macht das Schema nicht): Funktion "
                          "f\\tx (von root@local\\host)\n"
                          "Nicht übernommen aus der Sicherung (macht das Schema nicht): Sicht "
                          "v_weg (von x@y)\n");
        // Both faults are listed under one heading that names `job.file`, and no version is
        // returned.
        QTest::newRow("a table named like a view, rolle made as a view")
            << "create table person (id int); create table v_a (x int); "
               "create view rolle as select 1 as name"
            << QByteArray("VIEW\trolle\ta@b\n") << 3 << QByteArray()
            << QByteArray("datei.sql wird nicht zurückgeholt; nichts geändert:\n"
                          "  In der Sicherung ist rolle keine Tabelle, sondern eine Sicht (von "
                          "a@b); wo die Zeilen der Tabelle geblieben sind, muss der Verwalter "
                          "selbst klären.\n"
                          "  In der Sicherung ist v_a eine Tabelle; das Schema legt unter diesem "
                          "Namen eine Sicht an, die es neben ihr nicht geben kann.\n");
        // A staged database without a `rolle` table is refused, and the line names the view the
        // file makes in its place.
        QTest::newRow("rolle missing, a view of the file in its place")
            << "create table person (id int)" << QByteArray("VIEW\trolle\ta@b\n") << 3
            << QByteArray()
            << QByteArray("datei.sql wird nicht zurückgeholt; nichts geändert:\n"
                          "  In der Sicherung fehlt die Tabelle rolle; an ihrer Stelle macht sie "
                          "eine Sicht (von a@b).\n");
    }

    // The staged database's checks against a reference of the schema's
    // shape: its version, the schema's tables as tables, and what of its
    // code is not taken over, named with the definer the file gave.
    void stagedCheck()
    {
        QFETCH(QString, staged);
        QFETCH(QByteArray, definers);
        QFETCH(int, rc);
        const bool passes = rc == 0;
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, said);
        // The reference has the tables `person` and `rolle` and the view `v_a`. Each row's staged
        // database is compared against it.
        testdb::createDb("hv_teile_ref", "create table person (id int); create table rolle "
                                         "(name varchar(20), recht varchar(20)); "
                                         "create view v_a as select 1 as x");
        testdb::createDb("hv_teile_laden", staged);
        // The definers are written to a file in `dir`, and the job gets that file's path as
        // encoded bytes.
        const QString noted = dir.filePath("definer");
        QFile f(noted);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(definers);
        f.close();
        RootSession root;
        QVERIFY(root.open(socket()));
        StagedCheck job;
        job.name = "verein";
        job.file = "datei.sql";
        job.staging = "hv_teile_laden";
        job.ref = "hv_teile_ref";
        job.definers = QFile::encodeName(noted);
        job.schemaVersion = "1.0";
        job.sqlDir = testpaths::source("/db");
        QByteArray got, notes, refusal;
        // The result is compared as an int against the row's `rc`.
        QCOMPARE(int(checkStaged(root, job, &got, &notes, &refusal)), rc);
        QCOMPARE(got, version);
        QCOMPARE(passes ? notes : refusal, said);
        // After a pass, no routine is left in the staged database: the functions the row created
        // are gone.
        if (passes)
            QCOMPARE(testdb::adminValue(QString(), "select count(*) from information_schema.ROUTINES "
                                                   "where ROUTINE_SCHEMA = 'hv_teile_laden'"),
                     QStringLiteral("0"));
        // Both databases are dropped so that the next row creates them anew.
        testdb::adminExec(QString(), "drop database hv_teile_laden; drop database hv_teile_ref");
    }

    // `statementLine` is the file line where the statement starts, and `line` is the file line
    // expected back. `refused` means a non-empty `why`, and `shownLines` is the text shown to the
    // user.
    void loadErrors_data()
    {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<qint64>("statementLine");
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<bool>("clientCommand");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QByteArray>("shownLines");
        // Before login there is no file line, so the line is 0 and the message is shown whole.
        QTest::newRow("login refused")
            << 1045u << QByteArray("Access denied for user 'hv_restore_1'@'localhost'")
            << qint64(0) << QByteArray() << false << qint64(0) << false << false
            << QByteArray("Der Server meldete: Access denied for user 'hv_restore_1'@'localhost'\n");
        // The text the server quotes is the file's, members' data among it:
        // only its line is shown.
        QTest::newRow("damaged, inner line")
            << 1064u
            << QByteArray("You have an error in your SQL syntax; check the manual near "
                          "'x\x1b[2J' at line 3")
            << qint64(40) << QByteArray("INSERT INTO ort VALUES\n(1,\n'x\x1b[2J'") << true
            << qint64(42) << false << false
            << QByteArray("Der Server meldete: You have an error in your SQL syntax; check the "
                          "manual at line 3\n");
        QTest::newRow("damaged, quotes and a line end in the quoted text, the server's German")
            << 1064u
            << QByteArray("Fehler in der SQL-Syntax. Bitte die korrekte Syntax im Handbuch "
                          "nachschlagen bei 'x, 'Tel. 0171 5551234',\n'it''s' in Zeile 2")
            << qint64(40)
            << QByteArray("INSERT INTO telefon VALUES (1 x, 'Tel. 0171 5551234',\n'it''s')")
            << true << qint64(41) << false << false
            << QByteArray("Der Server meldete: Fehler in der SQL-Syntax. Bitte die korrekte "
                          "Syntax im Handbuch nachschlagen in Zeile 2\n");
        // A value the server quotes from a row is a member's data too.
        const QList<std::tuple<const char *, unsigned, QByteArray, QByteArray>> values{
            {"a duplicate entry", 1062u,
             "Duplicate entry 'Tel. 0171 5551234' for key 'PRIMARY'",
             "Duplicate entry '…' for key 'PRIMARY'"},
            {"a wrong value, the server's German", 1366u,
             "Falscher integer-Wert: 'it's 0171' für Feld `hv`.`telefon`.`NUMMER` in Zeile 5",
             "Falscher integer-Wert: '…' für Feld `hv`.`telefon`.`NUMMER` in Zeile 5"},
            {"a wrong date", 1292u, "Incorrect date value: '1970-13-01' for column `GEBDAT`",
             "Incorrect date value: '…' for column `GEBDAT`"}};
        // Each quoted value becomes `'…'`. These messages have no "at line", so the line stays 7,
        // and the "in Zeile 5" of the German message does not move it.
        for (const auto &[name, code, message, said] : values)
            QTest::newRow(name) << code << message << qint64(7)
                                << QByteArray("INSERT INTO telefon VALUES (1)") << true
                                << qint64(7) << false << false
                                << "Der Server meldete: " + said + "\n";
        // A dump makes each table with its engine and never changes one.
        QTest::newRow("a table's engine changed")
            << 1217u
            << QByteArray("Cannot delete or update a parent row: a foreign key constraint fails")
            << qint64(900) << QByteArray("ALTER TABLE `person` ENGINE=MyISAM") << true
            << qint64(900) << false << true
            << QByteArray("Der Server meldete: Cannot delete or update a parent row: a foreign "
                          "key constraint fails\n");
        QTest::newRow("a table's engine changed in a versioned comment, after a comment")
            << 1286u << QByteArray("Unknown storage engine 'BLACKHOLE'") << qint64(900)
            << QByteArray("-- x\n/*!40000 alter online table `ort` engine = BLACKHOLE */")
            << true << qint64(900) << false << true
            << QByteArray("Der Server meldete: Unknown storage engine 'BLACKHOLE'\n");
        // DISABLE KEYS changes no engine, so this ALTER is not refused.
        QTest::newRow("the dump's own ALTER TABLE")
            << 1064u << QByteArray("You have an error in your SQL syntax at line 1") << qint64(30)
            << QByteArray("/*!40000 ALTER TABLE `ort` DISABLE KEYS */") << true << qint64(30)
            << false << false
            << QByteArray("Der Server meldete: You have an error in your SQL syntax at line 1\n");
        // Switching to another database is refused.
        QTest::newRow("another database")
            << 1044u
            << QByteArray("Access denied for user 'hv_restore_1'@'127.0.0.1' to database 'andere'")
            << qint64(7) << QByteArray("USE andere") << true << qint64(7) << false << true
            << QByteArray("Der Server meldete: Access denied for user 'hv_restore_1'@'127.0.0.1' "
                          "to database 'andere'\n");
        // Reading a local file is refused.
        QTest::newRow("a file of the machine") << 1148u
            << QByteArray("The used command is not allowed with this MariaDB version") << qint64(9)
            << QByteArray("LOAD DATA LOCAL INFILE '/etc/passwd' INTO TABLE ort") << true
            << qint64(9) << false << true
            << QByteArray("Der Server meldete: The used command is not allowed with this MariaDB "
                          "version\n");
        const QByteArray syntax("You have an error in your SQL syntax; check the manual at line 1");
        const QByteArray shownSyntax = "Der Server meldete: " + syntax + "\n";
        const QList<std::pair<const char *, QByteArray>> commands{
            {"a named command", "connect verein_a 127.0.0.2\nINSERT INTO ort VALUES (1, 'a')"},
            {"a named command in capitals", "CONNECT verein_a 127.0.0.2"},
            {"a backslash command", "\\r verein_a 127.0.0.2"},
            {"a backslash command behind a statement", "SELECT 1 \\! touch /tmp/x"},
            {"the shell", "system touch /tmp/x"}};
        // Every form of a client command is refused, and `why` names the mariadb program.
        for (const auto &[name, statement] : commands)
            QTest::newRow(name) << 1064u << syntax << qint64(12) << statement << true << qint64(12)
                                << true << true << shownSyntax;
        // The backslash here sits inside a quote, so it makes no command.
        QTest::newRow("a backslash in quotes is none")
            << 1064u << syntax << qint64(12) << QByteArray("INSERT INTO ort VALUES (1, 'a\\'b') x")
            << true << qint64(12) << false << false << shownSyntax;
    }

    // Why the load stopped: whether it got to the file, at which line of
    // the file it stopped, whether the line asked for more than restore
    // allows; shown without the file's control characters.
    void loadErrors()
    {
        QFETCH(unsigned, code);
        QFETCH(QByteArray, message);
        QFETCH(qint64, statementLine);
        QFETCH(QByteArray, statement);
        QFETCH(bool, loggedIn);
        QFETCH(qint64, line);
        QFETCH(bool, clientCommand);
        QFETCH(bool, refused);
        QFETCH(QByteArray, shownLines);
        // `clientCommand` is checked on the statement by itself as well as through `why`.
        QCOMPARE(restore::clientCommand(statement), clientCommand);
        // The error is passed as code, SQLSTATE, message and statement line, with the same
        // SQLSTATE for every row.
        const LoadErrors e =
            restore::loadErrors({code, "42000", message, statementLine}, loggedIn, statement);
        QCOMPARE(e.notLoggedIn, !loggedIn);
        QCOMPARE(e.line, line);
        QCOMPARE(!e.why.isEmpty(), refused);
        QCOMPARE(e.why.contains("Befehl an das Programm mariadb"), clientCommand);
        // `why` mentions the storage engine exactly when `changesEngine` holds for the statement.
        QCOMPARE(e.why.contains("Speicher-Engine"), restore::changesEngine(statement));
        QCOMPARE(e.shownLines, shownLines);
    }

    // Tab, newline and CR become backslash letters. Other C0 bytes and DEL become `<0xHH>`. A C1
    // character encoded in UTF-8 is shown by its code point, while ordinary UTF-8 such as ü is
    // left as it is.
    void shownValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QByteArray("Müller") << QByteArray("Müller");
        QTest::newRow("C0 and DEL") << QByteArray("a\tb\nc\rd\x1b[2Je\x7f")
                                    << QByteArray("a\\tb\\nc\\rd<0x1B>[2Je<0x7F>");
        QTest::newRow("C1 in UTF-8") << QByteArray("x\xc2\x9by") << QByteArray("x<0x9B>y");
    }

    void shownValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, text);
        QCOMPARE(shown(value), text);
    }
};

// The tests need an event loop but no GUI, so a core application runs them.
QTEST_GUILESS_MAIN(RestorePartsTest)
#include "tst_restore_parts.moc"
