#include "OwnServer.h"
#include "TestDb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// A file handed to restore may ask for a table's files anywhere the server's
// system user may write (DATA DIRECTORY, INDEX DIRECTORY, for InnoDB and
// MyISAM, in any spelling). The server ignores it: no file of the restore
// lies outside the server's folders, and after a restart every table opens.
// On a server of its own, which the test restarts.
static const QString kDb = QStringLiteral("hv_ablage");

namespace {

QStringList filesUnder(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

QStringList clubRows()
{
    return testdb::adminColumn(
        kDb, "select concat_ws('|', 'p', PERSON_PK, NAME, VORNAME) from person union all "
             "select concat_ws('|', 't', TELEFON_PK, NUMMER) from telefon union all "
             "select concat_ws('|', 'o', ORT_PK, ORTNAME) from ort order by 1");
}

// Each named table of the backup file asks for its files where placed
// says, in place of its ENGINE=InnoDB; how many it changed.
int placeTables(const QString &file, const QMap<QString, QString> &placed)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QStringList text = QString::fromUtf8(f.readAll()).split('\n');
    f.close();
    QString table;
    int changed = 0;
    for (QString &line : text) {
        const QRegularExpressionMatch m = QRegularExpression("^CREATE TABLE `(\\w+)`").match(line);
        if (m.hasMatch())
            table = m.captured(1);
        if (line.startsWith(") ENGINE=InnoDB") && placed.contains(table)) {
            line.replace("ENGINE=InnoDB", placed.value(table));
            ++changed;
        }
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(text.join('\n').toUtf8());
    return changed;
}

} // namespace

class RestorePlacementTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;
    // A folder every user may write in, as /tmp.
    QTemporaryDir elsewhere;

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(elsewhere.isValid());
        QVERIFY(QFile::setPermissions(elsewhere.path(), QFileDevice::Permissions(0x7777)));
        QVERIFY(server.start());
        testdb::createMemberDb(kDb, true);
    }

    // Three tables of a backup ask for another folder, each in another
    // spelling: InnoDB in a versioned comment, MyISAM with data and index
    // written in lower case, InnoDB with a double-quoted path to the run
    // folder. The restore takes every row; no file goes there, and after the
    // server's restart every table opens and start names none.
    void directoriesIgnored()
    {
        const QString file = files.filePath("sicherung.sql");
        testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        const QStringList rows = clubRows();
        const QString there = elsewhere.path();
        const QMap<QString, QString> placed{
            {"person", "ENGINE=InnoDB /*!50000 DATA DIRECTORY='" + there + "' */"},
            {"telefon",
             "engine = MyISAM data   directory = '" + there + "' index directory='" + there + "'"},
            {"ort", "ENGINE=InnoDB DATA DIRECTORY \"" + server.runDir() + "\""}};
        QCOMPARE(placeTables(file, placed), 3);
        const QStringList runFiles = filesUnder(server.runDir());

        run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(!run.errors.contains("ERROR"), qPrintable(run.errors));
        QCOMPARE(filesUnder(there), QStringList());
        QStringList newInRun = filesUnder(server.runDir());
        for (const QString &known : runFiles)
            newInRun.removeAll(known);
        newInRun = newInRun.filter(QRegularExpression("\\.(ibd|isl|MYD|MYI)$"));
        QCOMPARE(newInRun, QStringList());
        QCOMPARE(clubRows(), rows);

        QVERIFY(server.stop());
        QVERIFY(server.start());
        for (const QString &t : testdb::adminColumn(
                 QString(), "select TABLE_NAME from information_schema.TABLES where "
                            "TABLE_SCHEMA = 'hv_ablage' and TABLE_TYPE = 'BASE TABLE'"))
            QCOMPARE(
                testdb::adminValue(kDb, QStringLiteral("select count(*) >= 0 from `%1`").arg(t)),
                QStringLiteral("1"));
        QCOMPARE(clubRows(), rows);
        run = testdb::dbServer({"start"});
        QVERIFY2(!run.errors.contains("liegt nicht im Datenordner"), qPrintable(run.errors));
        // Later backups of it come back.
        run = testdb::dbServer({"backup", kDb, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(clubRows(), rows);
    }

    // A table whose files a server of an older start put outside its folders
    // (it followed DATA DIRECTORY then) is named by start and by upgrade,
    // with the statement that brings it in.
    void tablesOutsideNamed()
    {
        QVERIFY(server.startFollowingLinks());
        testdb::adminExec(kDb, "create table aussen (x int) engine = InnoDB data directory = '" +
                                   elsewhere.path() + "'");
        QVERIFY(server.stop());
        QVERIFY(!filesUnder(elsewhere.path()).isEmpty());
        QVERIFY(server.start());

        const QString named = "Die Tabelle hv_ablage.aussen liegt nicht im Datenordner";
        for (const QStringList &command : {QStringList{"start"}, QStringList{"upgrade", kDb}}) {
            const testdb::ClientRun run = testdb::dbServer(command);
            QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
            QVERIFY2((run.output + run.errors).contains(named) &&
                         (run.output + run.errors).contains("ALTER TABLE `hv_ablage`.`aussen` FORCE"),
                     qPrintable(command.join(' ') + ": " + run.output + run.errors));
        }
        testdb::adminExec(kDb, "drop table aussen");
    }

    // On a server that follows DATA DIRECTORY, restore refuses before it
    // reads the file, whose table asks for a folder of its choice: the
    // database keeps its rows, no file lies there, nothing of a run is left.
    void refusedWhileTheServerFollowsLinks()
    {
        const QString file = files.filePath("anderswo.sql");
        testdb::ClientRun run = testdb::dbServer({"backup", kDb, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QCOMPARE(placeTables(file, {{"person", "ENGINE=InnoDB DATA DIRECTORY='" +
                                                   elsewhere.path() + "'"}}),
                 1);
        testdb::adminExec(kDb, "update person set NAME = 'Vorher'");
        const QStringList rows = clubRows();
        const QStringList outside = filesUnder(elsewhere.path());
        const QStringList databases = testdb::adminColumn(
            QString(), "select SCHEMA_NAME from information_schema.SCHEMATA order by 1");

        QVERIFY(server.startFollowingLinks());
        QCOMPARE(testdb::adminValue(QString(), "select @@have_symlink"), QStringLiteral("YES"));
        run = testdb::dbServer({"restore", kDb, file, "--ersetzen"});
        QVERIFY(server.stop());
        QVERIFY(server.start());

        QVERIFY2(run.errors.contains(
                     "Der Server läuft, wie ihn eine ältere Version von scripts/db-server "
                     "gestartet hat: er legt die Dateien einer Tabelle dorthin, wohin eine "
                     "Sicherung es verlangt (DATA DIRECTORY, INDEX DIRECTORY). Erst nach "
                     "scripts/db-server stop und scripts/db-server start geht restore; nichts "
                     "geändert.\n"),
                 qPrintable(run.output + run.errors));
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(filesUnder(elsewhere.path()), outside);
        QCOMPARE(clubRows(), rows);
        QCOMPARE(testdb::adminColumn(
                     QString(), "select SCHEMA_NAME from information_schema.SCHEMATA order by 1"),
                 databases);
        QVERIFY(!QFile::exists(server.runDir() + "/restore-" + kDb + ".zustand"));
    }
};

QTEST_MAIN(RestorePlacementTest)
#include "tst_restore_placement.moc"
