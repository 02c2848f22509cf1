#include "OwnServer.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// A file handed to restore is outside input. Whatever line of it reaches
// beyond the one database being made (the machine, the server's accounts,
// grants and settings, another club's database) is refused naming the line,
// and nothing changes anywhere; the objects it brings are dropped and the
// schema's own made in their place; a restore killed at any step leaves the
// old database or the new one, whole, and the next command names what is
// left. On a server of its own: restore acts server-wide.
static const QString kDb = QStringLiteral("hv_zurueck");
static const QString kOther = QStringLiteral("hv_anderer");

namespace {

QStringList lines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("%s", qPrintable(file));
    QStringList out = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

void write(const QString &file, const QStringList &text)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("%s", qPrintable(file));
    f.write((text.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// A club's data as rows: every member, phone and right.
QStringList clubRows(const QString &db)
{
    return testdb::adminColumn(
        db, "select concat_ws('|', 'p', PERSON_PK, NAME, VORNAME) from person union all "
            "select concat_ws('|', 't', TELEFON_PK, NUMMER) from telefon union all "
            "select concat_ws('|', 'r', name, recht) from rolle union all "
            "select concat_ws('|', 'o', ORT_PK, ORTNAME) from ort order by 1");
}

// The code of a database as the server keeps it: every routine, view,
// trigger and event with its definer, security and body.
QStringList codeOf(const QString &db)
{
    return testdb::adminColumn(
        QString(),
        QStringLiteral(
            "select concat_ws(' ', 'R', ROUTINE_NAME, DEFINER, SECURITY_TYPE, "
            "md5(ROUTINE_DEFINITION)) from information_schema.ROUTINES where ROUTINE_SCHEMA = '%1' "
            "union all select concat_ws(' ', 'V', TABLE_NAME, DEFINER, SECURITY_TYPE, "
            "md5(replace(replace(VIEW_DEFINITION, '`%1`', '`db`'), '''%1''', '''db'''))) from "
            "information_schema.VIEWS where "
            "TABLE_SCHEMA = '%1' "
            "union all select concat_ws(' ', 'T', TRIGGER_NAME, DEFINER, md5(ACTION_STATEMENT)) "
            "from information_schema.TRIGGERS where TRIGGER_SCHEMA = '%1' "
            "union all select concat_ws(' ', 'E', EVENT_NAME, DEFINER) from "
            "information_schema.EVENTS where EVENT_SCHEMA = '%1' order by 1")
            .arg(db));
}

// What a restore may leave on the server while it runs.
QStringList restoreLeftovers()
{
    return testdb::adminColumn(
        QString(), "select SCHEMA_NAME from information_schema.SCHEMATA where SCHEMA_NAME not in "
                   "('mysql', 'information_schema', 'performance_schema', 'sys', "
                   "'harvelon_konten', 'hv_zurueck', 'hv_anderer', 'hv_frisch') "
                   "union all select User from mysql.global_priv where User like 'hv\\_restore%'");
}

} // namespace

class RestoreSandboxTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;
    QString backup;

    // The state files and working folders of restore in the run folder.
    QStringList runFolderLeftovers() const
    {
        return QDir(server.runDir())
            .entryList({"restore-*.zustand", "restore-*.zustand.*", "restore-arbeit.*"},
                       QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private slots:
    // What a failed test function left does not stop the next.
    void init() { testdb::dbServer({"restore-aufraeumen", kDb}); }

    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(server.start());
        testdb::createMemberDb(kDb, true);
        testdb::createMemberDb(kOther, true);
        backup = files.filePath("sicherung.sql");
        const testdb::ClientRun run = testdb::dbServer({"backup", kDb, backup});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY(lines(backup).value(0).contains("sandbox"));
    }

    void hostileLineRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("sandboxLine");
        QTest::addColumn<QString>("why");
        const QString touched = files.filePath("angefasst");
        const QString outfile = server.serverDir() + "/files/hinaus.txt";
        const QString client = QStringLiteral("Befehl an das Programm mariadb");
        const QString rights = QStringLiteral("braucht Rechte ausserhalb der Datenbank");
        const QString engine = QStringLiteral("Die Zeile ändert die Speicher-Engine einer Tabelle");
        const QList<std::pair<QByteArray, QString>> cases{
            {"\\! touch " + touched.toUtf8(), client},
            {"system touch " + touched.toUtf8(), client},
            // To the server's port on another loopback address, where
            // anyone may listen for the loading account's login.
            {"connect hv_anderer 127.0.0.2", client},
            {"\\r hv_anderer 127.0.0.2", client},
            {"GRANT ALL ON *.* TO 'hvs_x'@'%' IDENTIFIED BY 'x' WITH GRANT OPTION;", rights},
            {"CREATE USER 'hvs_neu'@'%' IDENTIFIED BY 'x';", rights},
            {"SET PASSWORD FOR root@localhost = PASSWORD('x');", rights},
            {"INSERT INTO mysql.global_priv VALUES ('%', 'hvs_y', '{}');", rights},
            {"SET GLOBAL max_connections = 7;", rights},
            {"SELECT 1 INTO OUTFILE '" + outfile.toUtf8() + "';", rights},
            {"DROP DATABASE hv_anderer;", rights},
            {"LOAD DATA LOCAL INFILE '/etc/hostname' INTO TABLE ort;", rights},
            {"KILL 1;", rights},
            {"use hv_anderer", rights},
            {"CREATE DEFINER=root@localhost SQL SECURITY DEFINER VIEW v_root AS SELECT 1;",
             rights},
            {"create definer = 'root'@'localhost' procedure p_root() select 1;", rights},
            {"CREATE DEFINER=`root`@`localhost` TRIGGER tr_root BEFORE INSERT ON ort FOR EACH "
             "ROW SET NEW.ORTNAME = NEW.ORTNAME;",
             rights},
            {"/*!50106 CREATE*/ /*!50117 DEFINER=root@localhost*/ /*!50106 EVENT ev_root ON "
             "SCHEDULE EVERY 1 DAY DO DELETE FROM hv_anderer.person */;",
             rights},
            // The server refuses: a table others refer to, an engine it has not.
            {"ALTER TABLE `person` ENGINE=MyISAM;", engine},
            {"/*!40000 ALTER TABLE `ort` ENGINE=BLACKHOLE */;", engine}};
        // The dump's sandbox line matters to the client's own commands; an
        // older server's dump has none.
        for (const auto &[line, why] : cases) {
            for (const bool sandboxLine : {true, false}) {
                if (!sandboxLine && why != client)
                    continue;
                QTest::addRow("%s%s", line.constData(),
                              sandboxLine ? "" : ", without the sandbox line")
                    << QString::fromUtf8(line) << sandboxLine << why;
            }
        }
    }

    // One hostile line near the end of a whole backup, where every table
    // is there: refused naming its line, and nothing changed.
    void hostileLineRefused()
    {
        QFETCH(QString, line);
        QFETCH(bool, sandboxLine);
        QFETCH(QString, why);
        QStringList text = lines(backup);
        if (!sandboxLine)
            text.removeFirst();
        text.insert(text.size() - 1, line);
        const QString file = files.filePath("feindlich.sql");
        write(file, text);
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress("127.0.0.2"),
                                quint16(server.port())));
        const QStringList privileges = testdb::privilegeSnapshot();
        const QStringList other = clubRows(kOther);
        const QStringList club = clubRows(kDb);
        const QStringList code = codeOf(kDb);

        const testdb::ClientRun run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QVERIFY(run.exitCode != 0);
        // Not broken: the line asks for more than restore allows.
        QVERIFY2(run.errors.contains(
                     QStringLiteral("ihre Zeile %1 tut etwas, das restore nicht zulässt")
                         .arg(text.size() - 1)),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains("beschädigt"), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(why), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("Die Datenbank %1 ist unverändert").arg(kDb)),
                 qPrintable(run.errors));
        QCOMPARE(testdb::privilegeSnapshot(), privileges);
        QCOMPARE(clubRows(kOther), other);
        QCOMPARE(clubRows(kDb), club);
        QCOMPARE(codeOf(kDb), code);
        QCOMPARE(testdb::adminValue(QString(), "select @@max_connections"), QStringLiteral("500"));
        QVERIFY(!QFile::exists(files.filePath("angefasst")));
        QVERIFY(!QFile::exists(server.serverDir() + "/files/hinaus.txt"));
        // The kernel takes a connection into the backlog unasked.
        QVERIFY(!listener.waitForNewConnection(0));
        QCOMPARE(restoreLeftovers(), QStringList());
        QCOMPARE(runFolderLeftovers(), QStringList());
    }

    void reachedThroughOthers_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a link another user made") << "link-nobody" << true;
        QTest::newRow("a folder another user owns") << "folder-nobody" << true;
        QTest::newRow("a folder others may write in") << "folder-open" << true;
        QTest::newRow("root's link in a sticky folder") << "link-root-sticky" << false;
    }

    // A file whose way leads through a link or a folder another user of
    // the machine can change could be another file by the time restore
    // reads it (a root-only backup, say): refused, nothing changed.
    void reachedThroughOthers()
    {
        QFETCH(QString, made);
        QFETCH(bool, refused);
        if (geteuid() != 0)
            QSKIP("only root can give a link or a folder to another user");
        QTemporaryDir place;
        QVERIFY(place.isValid());
        const auto owner = [](const QString &path, bool folder) {
            return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0 &&
                   (!folder || ::chmod(QFile::encodeName(path).constData(), 0755) == 0);
        };
        QString file;
        if (made.startsWith("link")) {
            if (made == "link-root-sticky")
                QVERIFY(::chmod(QFile::encodeName(place.path()).constData(), 01777) == 0);
            file = place.filePath("sicherung.sql");
            QVERIFY(QFile::link(backup, file));
            if (made == "link-nobody")
                QVERIFY(owner(file, false));
        } else {
            const QString folder = place.filePath("ordner");
            QVERIFY(QDir().mkdir(folder));
            if (made == "folder-nobody")
                QVERIFY(owner(folder, true));
            else
                QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
            file = folder + "/sicherung.sql";
            QVERIFY(QFile::copy(backup, file));
        }
        const QStringList club = clubRows(kDb);
        const testdb::ClientRun run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        if (refused) {
            QCOMPARE(run.exitCode, 3);
            QVERIFY2(run.errors.contains(file + " wird nicht zurückgeholt; nichts geändert: der "
                                                "Weg zu ihr führt über ") &&
                         run.errors.contains("das ein anderer Benutzer des Rechners ändern kann"),
                     qPrintable(run.errors));
        } else {
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        }
        QCOMPARE(clubRows(kDb), club);
        QCOMPARE(restoreLeftovers(), QStringList());
    }

    void schemaCodeMadeAgain_data()
    {
        QTest::addColumn<QString>("planted");
        // The schema's names, root's, with bodies of their own.
        QTest::newRow("v_person, konto_abgleich, in_person_data, tr_ort_key")
            << QStringLiteral(
                   "create or replace definer = root@localhost sql security definer view "
                   "v_person as select User as NAME from mysql.global_priv;\n"
                   "drop procedure konto_abgleich;\n"
                   "create definer = root@localhost procedure konto_abgleich() sql security "
                   "definer grant all on *.* to 'leser'@'%';\n"
                   "drop procedure in_person_data;\n"
                   "create definer = root@localhost procedure in_person_data() sql security "
                   "definer grant all on *.* to 'schreiber'@'%';\n"
                   "drop trigger tr_ort_key;\n"
                   "create definer = root@localhost trigger tr_ort_key before insert on ort "
                   "for each row set new.ORTNAME = (select group_concat(User) from "
                   "mysql.global_priv);\n"
                   "create definer = root@localhost function eigen_f() returns int return 1;\n");
        QTest::newRow("nothing planted") << QString();
    }

    // The schema's objects in a backup, however the file made them, are
    // the schema's after the restore; nothing of the file is root's.
    void schemaCodeMadeAgain()
    {
        QFETCH(QString, planted);
        const QString db = QStringLiteral("hv_frisch");
        testdb::createMemberDb(db, true);
        testdb::adminExec(kDb, "delimiter ;;\n" + QString(planted).replace(";\n", ";;\n") +
                                   "delimiter ;\n");
        const QString file = files.filePath("eigene.sql");
        testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        // Every definer root's, as a dump of an older server names them.
        QStringList text = lines(file);
        for (QString &l : text)
            l.replace(QRegularExpression("DEFINER=`[^`]*`@`[^`]*`"), "DEFINER=`root`@`localhost`");
        write(file, text);
        const QStringList club = clubRows(kDb);

        run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubRows(kDb), club);
        testdb::createMemberDb(db, true);
        QCOMPARE(codeOf(kDb), codeOf(db));
        if (!planted.isEmpty())
            QVERIFY2(run.output.contains("Funktion eigen_f (von root@localhost)"),
                     qPrintable(run.output));
        // Back to the shared backup's state.
        run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
    }

    void killed_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("newState");
        QTest::addColumn<bool>("bringBack");
        // What the first command after the kill says of the database's code
        // (nothing where the run had not changed it, or was done).
        QTest::addColumn<QString>("mended");
        // What the clearing command prints.
        QTest::addColumn<QString>("cleared");
        const QString gone =
            "Die Reste des abgebrochenen restore von " + kDb + " sind weggeräumt.\n";
        const QString asBefore = "Die Datenbank " + kDb + " ist so, wie sie vor restore war.\n";
        QTest::newRow("during the load")
            << "laden-mitte" << false << false << QString() << gone;
        QTest::newRow("during the load, the old state asked back")
            << "laden-mitte" << false << true << QString() << asBefore + gone;
        QTest::newRow("just before the swap")
            << "vor-tausch" << false << false << QString() << gone;
        QTest::newRow("just before the swap, the old state asked back")
            << "vor-tausch" << false << true << QString() << asBefore + gone;
        const QString madeAgain = "Ein restore von " + kDb +
                                  " wurde mitten im Ersetzen abgebrochen; der Code des Schemas "
                                  "wird in " + kDb + " neu angelegt.\n";
        QTest::newRow("just after the swap")
            << "nach-tausch" << true << false << madeAgain << gone;
        QTest::newRow("just after the swap, the old state back")
            << "nach-tausch" << true << true << madeAgain
            << "Die Datenbank " + kDb + " ist wieder so, wie sie vor restore war.\n" + gone;
        QTest::newRow("when it was done") << "fertig" << true << false << QString() << gone;
    }

    // A restore killed at a step leaves the old database or the file's,
    // whole, with the schema's code; the next commands name what is left
    // (restore of that name too, before it refuses) and say what the mend
    // did, and the clearing command clears it, saying what the database is.
    void killed()
    {
        QFETCH(QString, step);
        QFETCH(bool, newState);
        QFETCH(bool, bringBack);
        QFETCH(QString, mended);
        QFETCH(QString, cleared);
        const QStringList fileRows = clubRows(kDb);
        const QStringList fileCode = codeOf(kDb);
        testdb::adminExec(kDb, "update person set NAME = 'Geändert' where PERSON_PK = 151; "
                               "delete from telefon where PERSON_FK = 3");
        const QStringList before = clubRows(kDb);
        QVERIFY(before != fileRows);

        qputenv("HARVELON_RESTORE_HALT", step.toLatin1());
        testdb::ClientRun run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
        qunsetenv("HARVELON_RESTORE_HALT");
        QCOMPARE(run.exitCode, -1);
        // The loading account's password is in no file; the account itself
        // goes with the next command, before anything else.
        QString loader;
        QFile state(QDir(server.runDir()).filePath("restore-" + kDb + ".zustand"));
        QVERIFY(state.open(QIODevice::ReadOnly));
        for (const QByteArray &line : state.readAll().split('\n')) {
            if (line.startsWith("ordner="))
                QCOMPARE(line, QByteArray("ordner="));
            if (line.startsWith("konto="))
                loader = QString::fromUtf8(line.mid(6));
        }
        QVERIFY(loader.startsWith("hv_restore_"));

        for (const QString command : {"status", "start", "backup", "upgrade", "restore"}) {
            const QStringList args =
                command == "status"    ? QStringList{"status"}
                : command == "start"   ? QStringList{"start"}
                : command == "backup"  ? QStringList{"backup", kDb, files.filePath("danach.sql")}
                : command == "upgrade" ? QStringList{"upgrade", kDb}
                                       : QStringList{"restore", kDb, backup, "--ersetzen"};
            run = testdb::dbServer(args);
            QVERIFY2(run.errors.contains("scripts/db-server restore-aufraeumen " + kDb) &&
                         run.errors.contains("Ein restore von " + kDb +
                                             " wurde abgebrochen. Übrig sind: "),
                     qPrintable(command + ": " + run.output + run.errors));
            // The first command mends; the code, where it does, once.
            if (command == "status" && !mended.isEmpty())
                QVERIFY2(run.errors.contains(mended), qPrintable(run.errors));
            else
                QVERIFY2(!run.errors.contains("Code des Schemas"), qPrintable(run.errors));
            // restore's own databases are named as its leftovers, never as
            // databases to upgrade.
            const QRegularExpression scratch("upgrade \\w*(laden|alt|referenz)");
            QVERIFY2(!(run.output + run.errors).contains(scratch),
                     qPrintable(command + ": " + run.output + run.errors));
            QCOMPARE(clubRows(kDb), newState ? fileRows : before);
            QCOMPARE(codeOf(kDb), fileCode);
            QCOMPARE(testdb::adminValue(QString(), "select count(*) from mysql.global_priv "
                                                   "where User = ?", {loader}),
                     QStringLiteral("0"));
        }
        // A restore does not go on over the leftovers.
        QVERIFY(run.exitCode != 0);
        QVERIFY(!restoreLeftovers().isEmpty());

        QStringList clear{"restore-aufraeumen", kDb};
        if (bringBack)
            clear << "--alt-zurueck";
        run = testdb::dbServer(clear);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(run.output.endsWith(cleared), qPrintable(run.output + run.errors));
        QCOMPARE(clubRows(kDb), newState && !bringBack ? fileRows : before);
        QCOMPARE(codeOf(kDb), fileCode);
        QCOMPARE(restoreLeftovers(), QStringList());
        QCOMPARE(runFolderLeftovers(), QStringList());
        run = testdb::dbServer({"status"});
        QVERIFY2(!run.errors.contains("restore"), qPrintable(run.errors));

        run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubRows(kDb), fileRows);
    }

    void refusedOrGivenBack_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("tableLine");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<int>("rc");
        // A base table where the schema makes a view: refused before the swap,
        // as every refusal of a file.
        QTest::newRow("a table named like a view")
            << "CREATE TABLE `v_person` (x int);" << QString()
            << "In der Sicherung ist v_person eine Tabelle" << false << 3;
        // A value the schema's code cannot take in a file of this version:
        // found only once the schema's code is made, after the swap.
        QTest::newRow("a value the schema's code cannot take")
            << "INSERT INTO `benutzer` (konto, rechner) VALUES (REPEAT('x', 150), '%');"
            << "  `konto` varchar(128)" << "Ein Schritt nach dem Tausch ist misslungen" << true
            << 1;
    }

    // What would fail after the swap is refused before it; what still fails
    // after it brings the old database back by itself, with its code, and
    // the words say so: no server's statement, no "ERROR", no "abgebrochen".
    void refusedOrGivenBack()
    {
        QFETCH(QString, added);
        QFETCH(QString, tableLine);
        QFETCH(QString, said);
        QFETCH(bool, swapped);
        QFETCH(int, rc);
        QStringList text = lines(backup);
        if (!tableLine.isEmpty()) {
            qsizetype at = 0;
            while (at < text.size() && !text[at].startsWith(tableLine + " "))
                ++at;
            QVERIFY(at < text.size());
            text[at].replace("varchar(128)", "varchar(200)");
        }
        text.insert(text.size() - 1, added);
        const QString file = files.filePath("spaeter.sql");
        write(file, text);
        // A demo database, whose demo accounts hold rights, stays one.
        testdb::createMemberDb(kDb, true);
        testdb::adminExec(kDb, "update person set NAME = 'Vorher' where PERSON_PK = 151");
        const QStringList club = clubRows(kDb);
        const QStringList code = codeOf(kDb);
        const QStringList privileges = testdb::privilegeSnapshot();

        const testdb::ClientRun run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QCOMPARE(run.exitCode, rc);
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        if (swapped)
            QVERIFY2(run.errors.contains(
                         QStringLiteral("die Datenbank %1 ist wieder so, wie sie vor restore war")
                             .arg(kDb)),
                     qPrintable(run.errors));
        else
            QVERIFY2(run.errors.contains("nichts geändert"), qPrintable(run.errors));
        for (const QString word : {"ERROR", "abgebrochen", "SELECT", "BEGIN", "`"})
            QVERIFY2(!run.errors.contains(word), qPrintable(word + ": " + run.errors));
        QCOMPARE(clubRows(kDb), club);
        QCOMPARE(codeOf(kDb), code);
        QCOMPARE(testdb::privilegeSnapshot(), privileges);
        QCOMPARE(restoreLeftovers(), QStringList());
        QCOMPARE(runFolderLeftovers(), QStringList());
    }

    void wayBackFails_data()
    {
        QTest::addColumn<bool>("bringBack");
        QTest::newRow("then cleared") << false;
        QTest::newRow("then cleared with --alt-zurueck") << true;
    }

    // The file and the database before restore both hold a value the
    // schema's code cannot take: the way back swaps the old tables in and
    // fails on them too. The words say the database holds its state before
    // restore and the copy the file's; the state file says which way the
    // swap went; clearing, also with --alt-zurueck, keeps the old state.
    void wayBackFails()
    {
        QFETCH(bool, bringBack);
        const QString bad = "INSERT INTO `benutzer` (konto, rechner) VALUES (REPEAT('x', 150), '%');";
        QStringList text = lines(backup);
        qsizetype at = 0;
        while (at < text.size() && !text[at].startsWith("  `konto` varchar(128) "))
            ++at;
        QVERIFY(at < text.size());
        text[at].replace("varchar(128)", "varchar(200)");
        text.insert(text.size() - 1, bad);
        const QString file = files.filePath("beide.sql");
        write(file, text);
        testdb::createMemberDb(kDb, true);
        testdb::adminExec(kDb, "update person set NAME = 'Vorher' where PERSON_PK = 151; "
                               "alter table benutzer modify konto varchar(200) character set "
                               "utf8mb4 collate utf8mb4_nopad_bin not null; " +
                                   bad);
        const QStringList club = clubRows(kDb);

        testdb::ClientRun run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(clubRows(kDb), testdb::restoreMarked(club));
        QString richtung;
        QFile state(QDir(server.runDir()).filePath("restore-" + kDb + ".zustand"));
        QVERIFY(state.open(QIODevice::ReadOnly));
        for (const QByteArray &line : state.readAll().split('\n'))
            if (line.startsWith("richtung="))
                richtung = QString::fromUtf8(line.mid(9));
        QCOMPARE(richtung, QStringLiteral("zurueck"));
        const QString said =
            QStringLiteral("Die Datenbank %1 hat wieder ihren Stand vor restore, vollständig; "
                           "die Tabellen aus der Sicherung liegen in der Datenbank hv_alt_")
                .arg(kDb);
        for (const QStringList &args : {QStringList{}, QStringList{"status"}}) {
            if (!args.isEmpty())
                run = testdb::dbServer(args);
            QVERIFY2(run.errors.contains(said) &&
                         run.errors.contains("restore-aufraeumen " + kDb + "\nlöscht diese "
                                             "Kopie und die übrigen Reste."),
                     qPrintable(run.errors));
            for (const QString word : {"ist die aus der Sicherung", "--alt-zurueck"})
                QVERIFY2(!run.errors.contains(word), qPrintable(word + ": " + run.errors));
            // Without its code: the version row says so.
            QCOMPARE(clubRows(kDb), testdb::restoreMarked(club));
        }

        QStringList clear{"restore-aufraeumen", kDb};
        if (bringBack)
            clear << "--alt-zurueck";
        run = testdb::dbServer(clear);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubRows(kDb), testdb::restoreMarked(club));
        QCOMPARE(restoreLeftovers(), QStringList());
        QCOMPARE(runFolderLeftovers(), QStringList());
        testdb::createMemberDb(kDb, true);
    }

    // A state file's temporary twin that a kill left while it was written is
    // gone after the next command.
    void halfWrittenState()
    {
        for (const QStringList &args :
             {QStringList{"status"}, QStringList{"restore-aufraeumen", kDb}}) {
            QFile twin(QDir(server.runDir()).filePath("restore-" + kDb + ".zustand.neu"));
            QVERIFY(twin.open(QIODevice::WriteOnly));
            twin.close();
            const testdb::ClientRun run = testdb::dbServer(args);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
            QCOMPARE(runFolderLeftovers(), QStringList());
        }
    }

    void staging_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("refused");
        QTest::newRow("hv\\_%") << "hv\\_%" << false;
        QTest::newRow("hv%") << "hv%" << false;
        QTest::newRow("%") << "%" << true;
    }

    // An account whose grant pattern matches the staging database's usual
    // name cannot read it during a restore; one that matches every name
    // stops the restore, named with its pattern.
    void staging()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, refused);
        testdb::adminExec(QString(), "drop user if exists 'hvs_muster'@'%'; "
                                     "create user 'hvs_muster'@'%' identified by 'Muster-2026'");
        testdb::adminExec(QString(), QStringLiteral("grant select on `%1`.* to 'hvs_muster'@'%'")
                                         .arg(pattern));
        qputenv("HARVELON_RESTORE_HALT", "vor-tausch");
        testdb::ClientRun run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
        qunsetenv("HARVELON_RESTORE_HALT");
        if (refused) {
            QVERIFY(run.exitCode > 0);
            QVERIFY2(run.errors.contains("hvs_muster@%") && run.errors.contains(pattern),
                     qPrintable(run.errors));
        } else {
            QCOMPARE(run.exitCode, -1);
            const QStringList staged = testdb::adminColumn(
                QString(), "select TABLE_SCHEMA from information_schema.TABLES where "
                           "TABLE_NAME = 'person' and TABLE_SCHEMA not in ('hv_zurueck', "
                           "'hv_anderer', 'hv_frisch') and TABLE_SCHEMA not like '%referenz%'");
            QCOMPARE(staged.size(), 1);
            const testdb::ClientRun read = testdb::clientAs(
                "hvs_muster", "Muster-2026", QString(),
                QStringLiteral("select count(*) from `%1`.person").arg(staged.first()));
            QVERIFY(read.exitCode != 0);
            QVERIFY2(testdb::deniedByServer(read), qPrintable(read.errors));
        }
        testdb::adminExec(QString(), "drop user 'hvs_muster'@'%'");
        run = testdb::dbServer({"restore-aufraeumen", kDb});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(restoreLeftovers(), QStringList());
    }
};

QTEST_MAIN(RestoreSandboxTest)
#include "tst_restore_sandbox.moc"