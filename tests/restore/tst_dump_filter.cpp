/*
 * Tests the restore side's dump handling: filterFile, which copies a dump to the client while
 * renaming the source database to the target and moving definers into their own file, and
 * checkFile with DumpCheck, which decide whether a file is a backup or a plain dump and refuse
 * files that are cut short or name a foreign database. Every test file is written by write into
 * one temporary directory and then handed over by path or by file descriptor. The filtered helper
 * runs the filter over three descriptors and reads both outputs back from their start. Each *_data
 * table feeds the slot of the same name, and the last slots run the built program and the
 * db-server script as separate processes.
 */
#include "restore/DumpCheck.h"
#include "restore/DumpFilter.h"
#include "restore/FileRun.h"

#include "Command.h"
#include "TestPaths.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace restore;

namespace {

// A single zero byte, used to show that lines holding NUL pass through and that a header broken by
// a NUL does not count.
const QByteArray kNul(1, '\0');

// A view as mariadb-dump writes it at the dump's end.
const QByteArray kView = "/*!50001 DROP VIEW IF EXISTS `v_liste`*/;\n"
                         "/*!50001 SET character_set_client      = utf8mb4 */;\n"
                         "/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
                         "/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n"
                         "/*!50001 VIEW `v_liste` AS select 1 AS `1` */;\n"
                         "/*!50001 SET character_set_client      = @saved_cs_client */;\n";
const QByteArray kViewOut = "/*!50001 DROP VIEW IF EXISTS `v_liste`*/;\n"
                            "/*!50001 SET character_set_client      = utf8mb4 */;\n"
                            "\n\n\n"
                            "/*!50001 SET character_set_client      = @saved_cs_client */;\n";

// The first line is the header the check looks for; a file without it in its first five lines
// counts as no backup at all.
const QByteArray kHead = "-- MariaDB dump 10.19  Distrib 10.11.6-MariaDB, for debian-linux-gnu (x86_64)\n"
                         "--\n";
// The completion line must be the file's last line; without it the file is refused as cut short.
const QByteArray kTail = "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
                         "\n"
                         "-- Dump completed on 2026-12-13 23:00:00\n";

// A backup of club as scripts/db-server backup makes it, with lines between
// its head and tail.
QByteArray backup(const QByteArray &lines)
{
    return kHead + "-- Host: localhost    Database: club\n"
                   "-- ------------------------------------------------------\n"
                   "-- Server version\t10.11.6-MariaDB\n"
                   "\n"
                   "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `club` /*!40100 DEFAULT CHARACTER SET "
                   "utf8mb4 COLLATE utf8mb4_unicode_ci */;\n"
                   "\n"
                   "USE `club`;\n" +
           lines + kTail;
}

// A dump of one database, made where it was named alt.
QByteArray plainDump(const QByteArray &lines)
{
    return kHead + "-- Host: localhost    Database: alt\n"
                   "-- ------------------------------------------------------\n"
                   "-- Server version\t10.11.6-MariaDB\n" +
           lines + kTail;
}

// Seeks to offset zero first, because the filter leaves the write position at the end; the loop
// stops when read returns 0 at the end or a negative value on error, and returns whatever was read
// so far.
QByteArray readAll(int fd)
{
    QByteArray all;
    ::lseek(fd, 0, SEEK_SET);
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        all.append(buf, n);
    return all;
}

} // namespace

// Holds one temporary directory for the whole run; every file the slots write lives there and goes
// away with the object.
class DumpFilterTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Writes text to a freshly numbered file so no two calls share a path, even across slots,
    // because the counter is static and keeps rising for the life of the process.
    QString write(const QByteArray &text)
    {
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("datei%1.sql").arg(++n));
        QFile f(path);
        // A short write aborts the whole run, so no slot ever tests a partial file.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The file through the filter: what the client gets, and the definers.
    std::pair<QByteArray, QByteArray> filtered(const QByteArray &text, const QByteArray &source)
    {
        // The input is opened with openFile from the restore code, the same way restore opens it;
        // the two outputs are opened read-write so readAll can read them back through the same
        // descriptors.
        const int in = openFile(QFile::encodeName(write(text)).constData());
        const QByteArray outPath = QFile::encodeName(dir.filePath("aus"));
        const QByteArray defPath = QFile::encodeName(dir.filePath("definer"));
        // O_TRUNC matters because every call reuses the same two paths: without it, a shorter
        // result would keep the tail of the previous row's output.
        const int out = ::open(outPath.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        const int defs = ::open(defPath.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || defs < 0)
            qFatal("cannot open the filter's files");
        // Every expected output in the tables renames the source to this target, hv_laden_1.
        const bool ok = filterFile(in, "hv_laden_1", source, out, defs);
        // Both outputs are read before the descriptors are closed, because readAll needs them
        // open.
        std::pair<QByteArray, QByteArray> result{readAll(out), readAll(defs)};
        ::close(in);
        ::close(out);
        ::close(defs);
        // A failed run replaces the client text with a marker that no expected output equals, so
        // the comparison fails and shows the marker.
        if (!ok)
            result.first = "(failed)";
        return result;
    }

private slots:
    // Stops at once if the directory could not be made, since every slot writes into it.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Line by line: what the client gets and the definers noted.
    void filter_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("definers");

        const QByteArray alt = "alt";
        // Each row gives the source name, one input, and the expected client text and definer
        // lines; a row that only renames a database expects no definer line.
        QTest::newRow("USE") << alt << QByteArray("USE `alt`;\n") << QByteArray("USE `hv_laden_1`;\n")
                             << QByteArray();
        QTest::newRow("CREATE DATABASE")
            << alt
            << QByteArray("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `alt` /*!40100 DEFAULT "
                          "CHARACTER SET utf8mb4 */;\n")
            << QByteArray("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `hv_laden_1` /*!40100 DEFAULT "
                          "CHARACTER SET utf8mb4 */;\n")
            << QByteArray();
        QTest::newRow("ALTER DATABASE")
            << alt << QByteArray("ALTER DATABASE `alt` CHARACTER SET latin1 COLLATE latin1_swedish_ci ;\n")
            << QByteArray("ALTER DATABASE `hv_laden_1` CHARACTER SET latin1 COLLATE latin1_swedish_ci ;\n")
            << QByteArray();
        QTest::newRow("DROP DATABASE")
            << alt << QByteArray("/*!40000 DROP DATABASE IF EXISTS `alt`*/;\n")
            << QByteArray("/*!40000 DROP DATABASE IF EXISTS `hv_laden_1`*/;\n") << QByteArray();
        // The source a`lt appears quoted with its backquote doubled, and the filter must match
        // that quoted form.
        QTest::newRow("source with a backquote")
            << QByteArray("a`lt") << QByteArray("USE `a``lt`;\n") << QByteArray("USE `hv_laden_1`;\n")
            << QByteArray();
        QTest::newRow("named twice")
            << alt << QByteArray("USE `alt`; USE `alt`;\n")
            << QByteArray("USE `hv_laden_1`; USE `hv_laden_1`;\n") << QByteArray();
        // `x``alt` and `alt``` hold the text alt inside a longer quoted name, so neither may be
        // renamed.
        QTest::newRow("a name that holds the source's stays")
            << alt << QByteArray("USE `x``alt`;\nALTER DATABASE `alt``` ;\n")
            << QByteArray("USE `x``alt`;\nALTER DATABASE `alt``` ;\n") << QByteArray();
        QTest::newRow("other database stays")
            << alt << QByteArray("USE `club`;\n") << QByteArray("USE `club`;\n") << QByteArray();
        // Not renamed: the name inside a string value, a USE with a leading space, a lower-case
        // use, and a DROP DATABASE without the IF EXISTS comment form.
        QTest::newRow("other statements stay")
            << alt
            << QByteArray("INSERT INTO `t` VALUES ('USE `alt`');\n USE `alt`;\nuse `alt`;\n"
                          "DROP DATABASE `alt`;\n")
            << QByteArray("INSERT INTO `t` VALUES ('USE `alt`');\n USE `alt`;\nuse `alt`;\n"
                          "DROP DATABASE `alt`;\n")
            << QByteArray();
        // The line end comes out as it came in, here CR LF.
        QTest::newRow("CRLF") << alt << QByteArray("USE `alt`;\r\n")
                              << QByteArray("USE `hv_laden_1`;\r\n") << QByteArray();
        QTest::newRow("view") << alt << kView << kViewOut
                              << QByteArray("VIEW\tv_liste\troot@localhost\n");
        QByteArray crlf = kView;
        crlf.replace("\n", "\r\n");
        // Only the lines of kViewOut that end in ; gain a CR; the three blanked view lines come
        // out as bare newlines even though the input had CR LF.
        QTest::newRow("view, CRLF") << alt << crlf << QByteArray(kViewOut).replace(";\n", ";\r\n")
                                    << QByteArray("VIEW\tv_liste\troot@localhost\n");
        QTest::newRow("view over lines, no definer, name unquoted")
            << alt
            << QByteArray("/*!50001 CREATE ALGORITHM=MERGE */\n/*!50001 VIEW v AS select\n"
                          "1 AS `a` */;\nSELECT 2;\n")
            << QByteArray("\n\n\nSELECT 2;\n") << QByteArray("VIEW\tv\t\n");
        // Doubled backquotes inside quoted names are undone: `v``w` is noted as v`w, and the
        // definer `a``@``b`@`h``` as a`@`b@h`.
        QTest::newRow("view's definer with backquotes")
            << alt
            << QByteArray("/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
                          "/*!50013 DEFINER=`a``@``b`@`h``` SQL SECURITY DEFINER */\n"
                          "/*!50001 VIEW `v``w` AS select 1 */;\n")
            << QByteArray("\n\n\n") << QByteArray("VIEW\tv`w\ta`@`b@h`\n");
        // The view start counts only when its comment stands alone on the line; trailing text
        // leaves the line untouched and nothing is noted.
        QTest::newRow("view start not alone on its line")
            << alt << QByteArray("/*!50001 CREATE ALGORITHM=UNDEFINED */ x\n")
            << QByteArray("/*!50001 CREATE ALGORITHM=UNDEFINED */ x\n") << QByteArray();
        // In the one-line forms, the DEFINER comment and the single space after it are cut out and
        // the rest of the line is kept.
        QTest::newRow("trigger")
            << alt
            << QByteArray("/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER "
                          "`tr_a` BEFORE INSERT ON `t` FOR EACH ROW SET NEW.a = 1 */;;\n")
            << QByteArray("/*!50003 CREATE*/ /*!50003 TRIGGER `tr_a` BEFORE INSERT ON `t` FOR EACH "
                          "ROW SET NEW.a = 1 */;;\n")
            << QByteArray("TRIGGER\ttr_a\troot@localhost\n");
        QTest::newRow("event")
            << alt
            << QByteArray("/*!50106 CREATE*/ /*!50117 DEFINER=`hv`@`%`*/ /*!50106 EVENT `ev` ON "
                          "SCHEDULE EVERY 1 DAY DO SELECT 1 */ ;;\n")
            << QByteArray("/*!50106 CREATE*/ /*!50106 EVENT `ev` ON SCHEDULE EVERY 1 DAY DO SELECT "
                          "1 */ ;;\n")
            << QByteArray("EVENT\tev\thv@%\n");
        // A lower-case procedure with an unquoted name is still recognised; the name ends at the
        // parenthesis, and the kind is noted in upper case.
        QTest::newRow("older routine, lower case, name unquoted")
            << alt
            << QByteArray("/*!50003 CREATE*/ /*!50020 DEFINER=`root`@`localhost`*/ /*!50003 "
                          "procedure p() select 1 */;;\n")
            << QByteArray("/*!50003 CREATE*/ /*!50003 procedure p() select 1 */;;\n")
            << QByteArray("PROCEDURE\tp\troot@localhost\n");
        // The plain form loses DEFINER=`root`@`localhost` and one space, so CREATE is directly
        // followed by PROCEDURE.
        QTest::newRow("procedure")
            << alt << QByteArray("CREATE DEFINER=`root`@`localhost` PROCEDURE `p_a`(IN x INT)\n")
            << QByteArray("CREATE PROCEDURE `p_a`(IN x INT)\n")
            << QByteArray("PROCEDURE\tp_a\troot@localhost\n");
        QTest::newRow("function, CRLF")
            << alt << QByteArray("CREATE DEFINER=`r`@`h` FUNCTION f(x INT) RETURNS int\r\n")
            << QByteArray("CREATE FUNCTION f(x INT) RETURNS int\r\n")
            << QByteArray("FUNCTION\tf\tr@h\n");
        QTest::newRow("names with tab, newline and backslash")
            << alt
            << QByteArray("CREATE DEFINER=`u\\`@`h\t` PROCEDURE `p\tVIEW\\n`()\n")
            << QByteArray("CREATE PROCEDURE `p\tVIEW\\n`()\n")
            << QByteArray("PROCEDURE\tp\\tVIEW\\\\n\tu\\\\@h\\t\n");
        // Only backquoted definers are cut; unquoted ones leave the line as it was and note
        // nothing.
        QTest::newRow("definer not quoted stays")
            << alt
            << QByteArray("CREATE DEFINER=root@localhost PROCEDURE p() SELECT 1;\n"
                          "/*!50003 CREATE*/ /*!50017 DEFINER=root@localhost*/ /*!50003 TRIGGER t "
                          "BEFORE INSERT ON x FOR EACH ROW SET @a = 1 */;;\n")
            << QByteArray("CREATE DEFINER=root@localhost PROCEDURE p() SELECT 1;\n"
                          "/*!50003 CREATE*/ /*!50017 DEFINER=root@localhost*/ /*!50003 TRIGGER t "
                          "BEFORE INSERT ON x FOR EACH ROW SET @a = 1 */;;\n")
            << QByteArray();
        // A definer whose host quote never closes is also left alone.
        QTest::newRow("definer not closed stays")
            << alt << QByteArray("CREATE DEFINER=`root`@`localhost PROCEDURE p() SELECT 1;\n")
            << QByteArray("CREATE DEFINER=`root`@`localhost PROCEDURE p() SELECT 1;\n")
            << QByteArray();
        // Row data passes byte for byte; neither a NUL nor bytes that are not valid UTF-8 may stop
        // or alter the line.
        QTest::newRow("rows with NUL and bytes that are no UTF-8")
            << alt << QByteArray("INSERT INTO `t` VALUES ('a" + kNul + "b\xff\xfe');\n")
            << QByteArray("INSERT INTO `t` VALUES ('a" + kNul + "b\xff\xfe');\n") << QByteArray();
    }

    void filter()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, definers);
        // Both outputs are compared for every row, so a row expecting no definers also fails if
        // one is noted.
        const auto [client, noted] = filtered(in, source);
        QCOMPARE(client, out);
        QCOMPARE(noted, definers);
    }

    // Whole files: every line comes out once and in its place, byte for
    // byte, however long, with a line end also where the file had none.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // Empty input gives empty output: no line end is added when there is no line.
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("empty lines") << QByteArray("\n\n\n") << QByteArray("\n\n\n");
        // A last line without a newline is still renamed, and it gets one.
        QTest::newRow("no final newline") << QByteArray("a\nUSE `alt`;")
                                          << QByteArray("a\nUSE `hv_laden_1`;\n");
        QTest::newRow("NUL bytes") << QByteArray(kNul + "\n" + kNul + kNul + "\nUSE `alt`;" + kNul + "\n")
                                   << QByteArray(kNul + "\n" + kNul + kNul + "\nUSE `hv_laden_1`;" + kNul + "\n");
        // Five million bytes, far more than the 64 KiB read buffer used here, so each such line
        // reaches the filter over many reads and must come out whole.
        const QByteArray longRow = "INSERT INTO `t` VALUES " + QByteArray(5'000'000, 'x') + ";";
        QTest::newRow("very long lines")
            << QByteArray("USE `alt`;\n" + longRow + "\n" + longRow + "\nUSE `alt`;\n")
            << QByteArray("USE `hv_laden_1`;\n" + longRow + "\n" + longRow + "\nUSE `hv_laden_1`;\n");
        // i % 1000 == 0 holds for i = 0, 1000, …, 199000, so 200 USE lines are spread among the
        // 200,000 inserts, the first right after insert 0.
        QByteArray many, manyOut;
        for (int i = 0; i < 200'000; ++i) {
            many += "INSERT INTO `t` VALUES (" + QByteArray::number(i) + ");\n";
            if (i % 1000 == 0)
                many += "USE `alt`;\n";
        }
        manyOut = many;
        manyOut.replace("USE `alt`;", "USE `hv_laden_1`;");
        QTest::newRow("many lines across blocks") << many << manyOut;
    }

    void lines()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        const QByteArray client = filtered(in, "alt").first;
        // The newline counts are compared first so a wrong number of lines shows up as two small
        // numbers; the full comparison uses QVERIFY, which reports a failure without printing
        // megabytes of text.
        QCOMPARE(client.count('\n'), out.count('\n'));
        QVERIFY(client == out);
    }

    // What the check makes of a file: the kind and source, or the refusal.
    void check_data()
    {
        // kind is the check's kind and source joined by a space; refused is a part the refusal
        // must contain, empty for a file that is accepted.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("refused");

        // A file made by backup counts as datenbank with source club, the expected name passed to
        // checkFile.
        QTest::newRow("backup") << backup(kView) << QByteArray("datenbank club") << QByteArray();
        QTest::newRow("backup with its routines")
            << backup("ALTER DATABASE `club` CHARACTER SET latin1 COLLATE latin1_swedish_ci ;\n"
                      "/*!40000 DROP DATABASE IF EXISTS `club`*/;\n")
            << QByteArray("datenbank club") << QByteArray();
        // A dump's ALTER and DROP DATABASE lines may name its own source alt, and an ALTER of the
        // expected club is accepted too.
        QTest::newRow("dump of alt")
            << plainDump("ALTER DATABASE `alt` CHARACTER SET latin1 ;\nALTER DATABASE `club` ;\n"
                         "/*!40000 DROP DATABASE IF EXISTS `alt`*/;\n")
            << QByteArray("dump alt") << QByteArray();
        // With no host line, or a host line giving an empty or odd name such as a b, the dump's
        // source falls back to the expected name club.
        QTest::newRow("dump without the host line")
            << QByteArray(kHead + "SELECT 1;\n" + kTail) << QByteArray("dump club") << QByteArray();
        QTest::newRow("dump whose host line names no database")
            << QByteArray(kHead + "-- Host: localhost    Database: \n" + kTail)
            << QByteArray("dump club") << QByteArray();
        QTest::newRow("dump whose host line names a database of odd characters")
            << QByteArray(kHead + "-- Host: localhost    Database: a b\n" + kTail)
            << QByteArray("dump club") << QByteArray();
        // Only the first host line counts; the second, naming b, is ignored.
        QTest::newRow("dump, the first host line counts")
            << QByteArray(kHead + "-- Host: h    Database: alt_1$-\n-- Host: h    Database: b\n" +
                          kTail)
            << QByteArray("dump alt_1$-") << QByteArray();
        // The header here starts with -- MySQL dump and still counts, and an ALTER of alt before
        // the host line is judged against the source that line gives.
        QTest::newRow("dump, ALTER before the host line")
            << QByteArray("-- MySQL dump 10.13\nALTER DATABASE `alt` ;\n-- Host: h    Database: alt\n" +
                          kTail)
            << QByteArray("dump alt") << QByteArray();
        QByteArray crlf = backup("SELECT 1;\n");
        crlf.replace("\n", "\r\n");
        QTest::newRow("backup, CRLF") << crlf << QByteArray("datenbank club") << QByteArray();
        crlf = plainDump("SELECT 1;\n");
        crlf.replace("\n", "\r\n");
        QTest::newRow("dump, CRLF") << crlf << QByteArray("dump alt") << QByteArray();
        // Losing the final newline of the completion line still leaves the file complete.
        QByteArray last = backup(QByteArray());
        last.chop(1);
        QTest::newRow("no final newline") << last << QByteArray("datenbank club") << QByteArray();
        QTest::newRow("header on line 5")
            << QByteArray("\n\n\n\n-- MariaDB dump\n-- Dump completed\n") << QByteArray("dump club")
            << QByteArray();

        // The opening words of the two refusal reasons, matched as substrings in check.
        const QByteArray noDump = "sie ist keine Sicherung";
        const QByteArray cut = "sie ist unvollständig";
        QTest::newRow("empty file") << QByteArray() << QByteArray() << noDump;
        QTest::newRow("no header") << QByteArray("SELECT 1;\n-- Dump completed\n") << QByteArray()
                                   << noDump;
        QTest::newRow("header on line 6")
            << QByteArray("\n\n\n\n\n-- MariaDB dump\n-- Dump completed\n") << QByteArray() << noDump;
        // A NUL inside the leading -- breaks the header, so the file counts as no backup.
        QTest::newRow("header behind a NUL")
            << QByteArray("-" + kNul + "- MariaDB dump\n-- Dump completed\n") << QByteArray() << noDump;
        // This file lacks both the header and the completion line; the no-backup reason is the one
        // given.
        QTest::newRow("no header, cut short") << QByteArray("SELECT 1;\n") << QByteArray() << noDump;
        QByteArray cutShort = backup("INSERT INTO `t` VALUES (1);\n");
        cutShort.chop(kTail.size());
        QTest::newRow("cut short") << cutShort << QByteArray() << cut;
        // One empty line after the completion line makes the last line empty, so the file counts
        // as cut.
        QTest::newRow("empty line after the last")
            << QByteArray(backup(QByteArray()) + "\n") << QByteArray() << cut;
        // A file that ends in a 3 MB line without a newline is cut, so the last line must be found
        // even when it is that long.
        QTest::newRow("cut short in a long line")
            << QByteArray(backup(QByteArray()) + "INSERT " + QByteArray(3'000'000, 'x'))
            << QByteArray() << cut;

        // Builds the expected refusal for a line naming another database: the 1-based line number
        // and the line's text without its newline.
        const auto other = [](int line, const QByteArray &text) {
            return "Zeile " + QByteArray::number(line) + " nennt eine andere Datenbank als club: " +
                   text + "\n";
        };
        QTest::newRow("USE of another database")
            << backup("SELECT 1;\nUSE `andere`;\nUSE `andere2`;\n") << QByteArray()
            << other(11, "USE `andere`;");
        QTest::newRow("CREATE DATABASE of another database")
            << backup("CREATE DATABASE `andere`;\n") << QByteArray()
            << other(10, "CREATE DATABASE `andere`;");
        QTest::newRow("ALTER DATABASE of another database")
            << backup("ALTER DATABASE `andere` CHARACTER SET latin1 ;\n") << QByteArray()
            << other(10, "ALTER DATABASE `andere` CHARACTER SET latin1 ;");
        QTest::newRow("DROP DATABASE of another database")
            << backup("/*!40000 DROP DATABASE IF EXISTS `andere`*/;\n") << QByteArray()
            << other(10, "/*!40000 DROP DATABASE IF EXISTS `andere`*/;");
        QTest::newRow("backup: ALTER of the name its host line gives")
            << backup("ALTER DATABASE `alt` ;\n").replace("Database: club", "Database: alt")
            << QByteArray() << other(10, "ALTER DATABASE `alt` ;");
        // A dump may not USE or CREATE DATABASE even its own source alt.
        QTest::newRow("dump: USE of its source")
            << plainDump("USE `alt`;\n") << QByteArray() << other(6, "USE `alt`;");
        QTest::newRow("dump: CREATE DATABASE of its source")
            << plainDump("CREATE DATABASE `alt`;\n") << QByteArray() << other(6, "CREATE DATABASE `alt`;");
        QTest::newRow("dump: ALTER of another database")
            << plainDump("ALTER DATABASE `andere` ;\n") << QByteArray()
            << other(6, "ALTER DATABASE `andere` ;");
        // A line naming a database must hold that one statement alone: a second statement, even
        // one naming club again, refuses the line.
        QTest::newRow("a second statement on the line")
            << backup("USE `club`; USE `andere`;\n") << QByteArray()
            << other(10, "USE `club`; USE `andere`;");
        QTest::newRow("a second statement, unquoted")
            << backup("USE `club`;USE andere\n") << QByteArray() << other(10, "USE `club`;USE andere");
        QTest::newRow("named twice")
            << backup("USE `club`; USE `club`;\n") << QByteArray()
            << other(10, "USE `club`; USE `club`;");
        // A name that merely contains club, club inside a comment, an unclosed quote, and an
        // unquoted name each refuse the line.
        QTest::newRow("a name that holds the name")
            << backup("USE `a``club`;\n") << QByteArray() << other(10, "USE `a``club`;");
        QTest::newRow("the name in a comment")
            << backup("CREATE DATABASE `andere` /* `club` */;\n") << QByteArray()
            << other(10, "CREATE DATABASE `andere` /* `club` */;");
        QTest::newRow("quote not closed")
            << backup("USE `club;\n") << QByteArray() << other(10, "USE `club;");
        QTest::newRow("no quotes") << backup("USE club;\n") << QByteArray() << other(10, "USE club;");
        QTest::newRow("line 1")
            << QByteArray("USE `andere`;\n-- MariaDB dump\n" + kTail) << QByteArray()
            << other(1, "USE `andere`;");
        // In the refusal, ESC is written as <0x1B>, tab as \t, the UTF-8 pair C2 9B as <0x9B> and
        // NUL as <0x00>, while printable bytes stay as they are.
        QTest::newRow("control characters of the line written out")
            << backup("USE `andere`;\x1b[2J\t\xc2\x9b" + kNul + "\n") << QByteArray()
            << other(10, "USE `andere`;<0x1B>[2J\\t<0x9B><0x00>");
        // A file that is cut short is refused for that, and its foreign USE is not reported.
        QTest::newRow("cut short comes first")
            << QByteArray(kHead + "USE `andere`;\n") << QByteArray() << cut;
    }

    void check()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, refused);
        const QString path = write(text);
        // checkFile gets the expected name and the path; refusal builds the full message for the
        // given path and is empty when the file is accepted.
        const DumpCheck c = checkFile("club", QFile::encodeName(path).constData());
        const QByteArray refusal = c.refusal(QFile::encodeName(path));
        if (refused.isEmpty()) {
            QVERIFY2(refusal.isEmpty(), refusal.constData());
            // Kind and source are joined the same way the data table writes them.
            QCOMPARE(c.kind() + " " + c.source(), kind);
        } else {
            QVERIFY2(refusal.startsWith(QFile::encodeName(path) +
                                        " wird nicht zurückgeholt; nichts geändert: "),
                     refusal.constData());
            QVERIFY2(refusal.contains(refused), refusal.constData());
        }
    }

    // The texts in full, as restore prints them.
    void texts()
    {
        const QByteArray missing = QFile::encodeName(dir.filePath("fehlt.sql"));
        // A missing file, a directory and a FIFO each get the no-readable-file refusal.
        QCOMPARE(checkFile("club", missing.constData()).refusal(missing),
                 missing + " wird nicht zurückgeholt; nichts geändert: es gibt keine lesbare Datei " +
                     missing + ".\n");
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(checkFile("club", folder.constData()).refusal(folder).contains("keine lesbare Datei"));
        const QByteArray fifo = QFile::encodeName(dir.filePath("fifo"));
        // No one opens the FIFO for writing; the test expects the check to refuse it as unreadable
        // instead of waiting for a writer.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QVERIFY(checkFile("club", fifo.constData()).refusal(fifo).contains("keine lesbare Datei"));

        const QByteArray noDump = QFile::encodeName(write("SELECT 1;\n"));
        QCOMPARE(checkFile("club", noDump.constData()).refusal(noDump),
                 noDump + " wird nicht zurückgeholt; nichts geändert: sie ist keine Sicherung (weder "
                          "von scripts/db-server backup noch von mariadb-dump: die Kopfzeile „-- "
                          "MariaDB dump …“ fehlt).\n");
        // kHead alone has the header but not the completion line.
        const QByteArray cut = QFile::encodeName(write(kHead));
        QCOMPARE(checkFile("club", cut.constData()).refusal(cut),
                 cut + " wird nicht zurückgeholt; nichts geändert: sie ist unvollständig, "
                       "abgeschnitten (die letzte Zeile „-- Dump completed …“ fehlt). Bitte eine "
                       "andere Sicherung zurückholen.\n");
        const QByteArray other = QFile::encodeName(write(kHead + "USE `x`;\n" + kTail));
        QCOMPARE(checkFile("club", other.constData()).refusal(other),
                 other + " wird nicht zurückgeholt; nichts geändert: Zeile 3 nennt eine andere "
                         "Datenbank als club: USE `x`;\nEine Sicherung von scripts/db-server "
                         "backup kommt unter dem Namen zurück, unter dem sie gemacht wurde.\n");
    }

    // The program as the script calls it: the kind and source on standard
    // output, or the refusal on standard error with status 3; the filter's
    // lines on standard output, the definers in their file.
    void program()
    {
        // The program is looked up relative to the test binary's directory, under ../src.
        const QString exe = QCoreApplication::applicationDirPath() + "/../src/harvelon-restore";
        const QString good = write(backup(kView));
        // The art subcommand takes the expected name and the path and, on success, prints only the
        // kind and source.
        testdb::ClientRun r = testdb::runCommand(exe, {"art", "club", good});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.output, QStringLiteral("datenbank club\n"));
        QCOMPARE(r.errors, QString());
        // A cut file gives exit status 3, nothing on output and the reason on standard error.
        r = testdb::runCommand(exe, {"art", "club", write(kHead)});
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.output, QString());
        QVERIFY2(r.errors.contains("abgeschnitten"), qPrintable(r.errors));

        // The product's build stops no run: that is the tests' build alone.
        QCOMPARE(testdb::runCommand(exe, {"halt", "laden", "1"}).exitCode, 2);
    }

    // Each row gives the file as it is now, and the kind and source a check reported before it
    // changed; refusal is a part of the expected message, empty for a file that still matches.
    void filterChecksAgain_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cut short since its check")
            << backup("INSERT INTO `person` VALUES (1);\n").chopped(kTail.size())
            << QByteArray("datenbank") << QByteArray("club") << "abgeschnitten";
        QTest::newRow("another database since its check")
            << backup("USE `andere`;\n") << QByteArray("datenbank") << QByteArray("club")
            << "nennt eine andere Datenbank als club: USE `andere`;";
        QTest::newRow("no dump any more")
            << QByteArray("SELECT 1;\n\n\n\n\nSELECT 2;\n") << QByteArray("datenbank")
            << QByteArray("club") << "sie ist keine Sicherung";
        // A backup where a dump was checked, or a dump of another source than the one noted, is
        // reported as changed while restore read it.
        QTest::newRow("a backup where a dump was checked")
            << backup({}) << QByteArray("dump") << QByteArray("club")
            << "die Datei hat sich geändert, während restore sie las";
        QTest::newRow("a dump of another source")
            << plainDump({}) << QByteArray("dump") << QByteArray("neu")
            << "die Datei hat sich geändert, während restore sie las";
        QTest::newRow("the file checked") << backup(kView) << QByteArray("datenbank")
                                          << QByteArray("club") << QString();
    }

    // The filter checks the file as it passes it on: a file that is no
    // longer the one checked before the load (written to, or replaced, in
    // between) is refused, and nothing after the line that refuses it
    // reaches the client.
    void filterChecksAgain()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, source);
        QFETCH(QString, refusal);
        const QByteArray path = QFile::encodeName(write(file));
        const int in = openFile(path.constData());
        const QByteArray outPath = QFile::encodeName(dir.filePath("aus-2"));
        const int out = ::open(outPath.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        // Definers are not looked at here, so they go to /dev/null.
        const int defs = ::open("/dev/null", O_WRONLY);
        QVERIFY(in >= 0 && out >= 0 && defs >= 0);
        DumpCheck check("club");
        // filterFile fills the check as the lines pass and returns true even for the refused rows;
        // the refusal is asked for afterwards.
        QVERIFY(filterFile(in, "hv_laden_1", source, out, defs, &check));
        const QByteArray client = readAll(out);
        ::close(in);
        ::close(out);
        ::close(defs);
        // refusalAfterLoad compares what the check saw during the load with the kind and source
        // reported before it.
        const QString said = QString::fromUtf8(refusalAfterLoad(check, path, kind, source));
        if (refusal.isEmpty()) {
            QCOMPARE(said, QString());
            return;
        }
        QVERIFY2(said.startsWith(path + " wird nicht zurückgeholt; nichts geändert: ") &&
                     said.contains(refusal),
                 qPrintable(said));
        if (QTest::currentDataTag() == QByteArrayLiteral("no dump any more"))
            QVERIFY2(!client.contains("SELECT 2"), client.constData());
    }

    // Without the program, restore refuses before it looks at anything.
    void withoutProgram()
    {
        // Fresh, empty build and run directories point the script at a build with no program, and
        // the program's variable is removed from the environment.
        QTemporaryDir build;
        QTemporaryDir run;
        QVERIFY(build.isValid() && run.isValid());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HARVELON_BUILD_DIR", build.path());
        env.insert("HARVELON_RUN_DIR", run.path());
        env.remove("HARVELON_RESTORE_PROGRAM");
        p.setProcessEnvironment(env);
        const testdb::ClientRun r = testdb::runCommand(
            p, testpaths::source("/scripts/db-server"), {"restore", "club", write(backup({}))});
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.errors, "restore braucht das Programm " + build.path() +
                               "/src/harvelon-restore, das scripts/build baut; erst nach "
                               "scripts/build geht restore. Nichts geändert.\n");
        // The run directory must stay empty, so nothing is written before the refusal.
        QCOMPARE(QDir(run.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // ./scripts/run builds the program restore needs, and the README names
    // the targets it builds.
    void runBuildsTheProgram()
    {
        QFile run(testpaths::source("/scripts/run"));
        QVERIFY(run.open(QIODevice::ReadOnly));
        QStringList targets;
        // The last line that calls scripts/build with --target wins; section(' ', 2) drops the
        // first two words and keeps the target names.
        for (const QString &line : QString::fromUtf8(run.readAll()).split('\n'))
            if (line.startsWith("\"$ROOT/scripts/build\" --target "))
                targets = line.section(' ', 2).split(' ', Qt::SkipEmptyParts);
        QVERIFY2(targets.contains("harvelon-restore"), qPrintable(targets.join(' ')));
        QFile readme(testpaths::source("/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QStringList named;
        for (const QString &t : std::as_const(targets))
            named << "`" + t + "`";
        // The README must name the targets in the same order, each in backquotes, such as
        // "(targets `a`, `b`)"; simplified() joins wrapped lines so a line break in the README
        // does not matter.
        const QString said = "(targets " + named.join(", ") + ")";
        QVERIFY2(QString::fromUtf8(readme.readAll()).simplified().contains(said), qPrintable(said));
    }
};

// Runs the tests under a QCoreApplication with no GUI, which still gives the applicationDirPath
// that program relies on.
QTEST_GUILESS_MAIN(DumpFilterTest)
#include "tst_dump_filter.moc"
