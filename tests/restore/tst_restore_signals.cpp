#include "OwnServer.h"
#include "PausedRestore.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// A signal to scripts/db-server restore or restore-aufraeumen ends the run
// at once, as its state says, and says so; every database a run makes is
// named by its state before it is made, so that a kill leaves none that the
// next command does not clear. upgrade and first-account stop at a signal
// only before they change anything. On a club's database (no demo database), on a
// server of its own: restore acts server-wide.
static const QString kDb = QStringLiteral("hv_signal");

namespace {

QStringList clubRows()
{
    return testdb::memberAndRightRows(kDb);
}

// The names of the club database's routines, views and triggers.
QStringList codeNames()
{
    return testdb::codeNames(kDb);
}

QStringList references()
{
    return testdb::restoreDatabases().filter(QStringLiteral("referenz"));
}

// The club's rows, its code and the server's grants, as a command found
// them; stillSo() compares them with now.
struct Untouched
{
    QStringList rows = clubRows();
    QStringList code = codeNames();
    QStringList privileges = testdb::privilegeSnapshot();

    void stillSo() const
    {
        QCOMPARE(clubRows(), rows);
        QCOMPARE(codeNames(), code);
        QCOMPARE(testdb::privilegeSnapshot(), privileges);
    }
};

// The signal's name as the script says it.
QString signalName(int signal)
{
    return signal == SIGTERM ? QStringLiteral("TERM")
           : signal == SIGINT ? QStringLiteral("INT")
                              : QStringLiteral("HUP");
}

} // namespace

class RestoreSignalsTest : public QObject
{
    Q_OBJECT

    OwnServer server;
    QTemporaryDir files;
    QString backup;
    // The rows the backup holds; the database has changed since.
    QStringList backupRows;
    std::unique_ptr<PausedRestore> running;

    QString statePath() const
    {
        return QDir(server.runDir()).filePath("restore-" + kDb + ".zustand");
    }

    QString stateText() const
    {
        QFile f(statePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The signal to the script, or to its process group as Ctrl-C in a
    // terminal sends it; then its end, without letting the program go on.
    testdb::ClientRun signalled(int signal, bool group)
    {
        const pid_t script = pid_t(running->pid());
        ::kill(group ? -script : script, signal);
        return running->ended();
    }

    // The processes of the run are gone: the script, the program and the
    // program's child that makes the reference.
    bool processesGone()
    {
        QDeadlineTimer deadline(60000);
        while (!running->processesLeft().isEmpty() && !deadline.hasExpired())
            QTest::qWait(100);
        return running->processesLeft().isEmpty();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QVERIFY(server.start());
        running = std::make_unique<PausedRestore>(files.filePath("halt"));
        testdb::ClientRun run = testdb::dbServer({"load", kDb, "--neu"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        testdb::adminExec(kDb, "insert into person (NAME, VORNAME) values ('Vorher', 'Anna'), "
                               "('Vorher', 'Bernd'), ('Vorher', 'Clara')");
        testdb::makeClubAccount(kDb, "hvt_leserin", "Leserin-2026x", "LESEN");
        backup = files.filePath("sicherung.sql");
        run = testdb::dbServer({"backup", kDb, backup});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        backupRows = clubRows();
    }

    // A run a failed test left waiting goes on and ends.
    void cleanup()
    {
        if (running->running())
            running->finish();
    }

    // Each test starts with nothing left of a restore, and the club's rows
    // changed since the backup.
    void init()
    {
        const testdb::ClientRun run = testdb::dbServer({"restore-aufraeumen", kDb});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        testdb::adminExec(kDb, "update person set NAME = 'Nachher'");
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
    }

    void signalBeforeTheSwap_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("group");
        QTest::newRow("TERM while the file loads") << "laden-mitte" << SIGTERM << false;
        QTest::newRow("Ctrl-C while the file loads") << "laden-mitte" << SIGINT << true;
        QTest::newRow("HUP while the file loads") << "laden-mitte" << SIGHUP << false;
        // The program's child waits before it makes the reference; the load
        // ends and the program waits for the child.
        QTest::newRow("TERM while the reference is made") << "referenz" << SIGTERM << false;
    }

    // The run ends at once: nothing of it is left (no process, database,
    // account or state), the database is as it was, and the script says so
    // with the signal's exit code.
    void signalBeforeTheSwap()
    {
        QFETCH(QString, step);
        QFETCH(int, signal);
        QFETCH(bool, group);
        const Untouched before;
        QVERIFY(running->waitingAt(step, {"restore", kDb, backup, "--ersetzen"}));
        const testdb::ClientRun run = signalled(signal, group);
        QVERIFY2(run.exitCode == 128 + signal, qPrintable(run.output + run.errors));
        QVERIFY2(run.errors.contains("Das Signal " + signalName(signal) +
                                     " hat scripts/db-server restore hv_signal beendet.\n"
                                     "Die Datenbank hv_signal ist unverändert. Von restore ist "
                                     "nichts übrig.\n"),
                 qPrintable(run.errors));
        QVERIFY2(!run.output.contains("zurückgeholt") && !run.errors.contains("ERROR"),
                 qPrintable(run.output + run.errors));
        QVERIFY2(processesGone(), "a process of the run is still there");
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
        QVERIFY(!QFile::exists(statePath()));
        before.stillSo();
    }

    void signalAfterTheSwap_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("group");
        QTest::newRow("TERM") << SIGTERM << false;
        QTest::newRow("Ctrl-C") << SIGINT << true;
    }

    // Once the backup's tables are in, the run ends at once as its state
    // says: the database is the backup's, with its code; the copy of its
    // state before restore is named with the commands that clear it or
    // bring it back.
    void signalAfterTheSwap()
    {
        QFETCH(int, signal);
        QFETCH(bool, group);
        const QStringList code = codeNames();
        QVERIFY(running->waitingAt("nach-tausch", {"restore", kDb, backup, "--ersetzen"}));
        const testdb::ClientRun run = signalled(signal, group);
        QVERIFY2(run.exitCode == 128 + signal, qPrintable(run.output + run.errors));
        for (const QString &said :
             {"Das Signal " + signalName(signal) + " hat scripts/db-server restore hv_signal "
                                                   "beendet.\n",
              QStringLiteral("Ein restore von hv_signal wurde abgebrochen."),
              QStringLiteral("Die Datenbank hv_signal ist die aus der Sicherung, vollständig"),
              QStringLiteral("scripts/db-server restore-aufraeumen hv_signal --alt-zurueck")})
            QVERIFY2(run.errors.contains(said), qPrintable(said + "\n" + run.errors));
        QVERIFY2(!run.errors.contains("ERROR"), qPrintable(run.errors));
        QVERIFY2(processesGone(), "a process of the run is still there");
        QCOMPARE(clubRows(), backupRows);
        QCOMPARE(codeNames(), code);
        QCOMPARE(references(), QStringList());
        QVERIFY(QFile::exists(statePath()));

        const testdb::ClientRun clear = testdb::dbServer({"restore-aufraeumen", kDb});
        QVERIFY2(clear.exitCode == 0, qPrintable(clear.output + clear.errors));
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
        QCOMPARE(clubRows(), backupRows);
    }

    void clearingEnded_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("signal");
        // 0: killed with its script (HARVELON_RESTORE_HALT).
        QTest::newRow("killed after its mend") << "offen" << 0;
        QTest::newRow("killed in its swap back") << "tausch" << 0;
        QTest::newRow("TERM after its mend") << "offen" << SIGTERM;
        QTest::newRow("TERM in its swap back") << "tausch" << SIGTERM;
    }

    // restore-aufraeumen --alt-zurueck after a restore killed just after
    // the swap makes a reference of its own. Ended by a kill or a signal, it
    // leaves every database it made named by the state; the next one brings
    // the database back and leaves no reference, nor anything else.
    void clearingEnded()
    {
        QFETCH(QString, step);
        QFETCH(int, signal);
        const QStringList rows = clubRows();
        qputenv("HARVELON_RESTORE_HALT", "nach-tausch");
        testdb::ClientRun run = testdb::dbServer({"restore", kDb, backup, "--ersetzen"});
        qunsetenv("HARVELON_RESTORE_HALT");
        QCOMPARE(run.exitCode, -1);

        const QStringList clear{"restore-aufraeumen", kDb, "--alt-zurueck"};
        if (signal == 0) {
            qputenv("HARVELON_RESTORE_HALT", step.toUtf8());
            run = testdb::dbServer(clear);
            qunsetenv("HARVELON_RESTORE_HALT");
            QCOMPARE(run.exitCode, -1);
        } else {
            QVERIFY(running->waitingAt(step, clear));
            run = signalled(signal, false);
            QVERIFY2(run.exitCode == 128 + signal, qPrintable(run.output + run.errors));
            QVERIFY2(run.errors.contains("Das Signal " + signalName(signal) +
                                         " hat scripts/db-server restore-aufraeumen hv_signal "
                                         "beendet.\n"),
                     qPrintable(run.errors));
            QVERIFY2(processesGone(), "a process of the run is still there");
            // Its end drops the reference it made.
            QCOMPARE(references(), QStringList());
        }
        const QString state = stateText();
        for (const QString &db : testdb::restoreDatabases())
            QVERIFY2(state.contains("=" + db + "\n"), qPrintable(db + " is not named in\n" + state));

        run = testdb::dbServer(clear);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
        QVERIFY2(run.output.contains("Die Datenbank hv_signal ist wieder so, wie sie vor restore "
                                     "war."),
                 qPrintable(run.output + run.errors));
        QCOMPARE(testdb::restoreLeftovers(), QStringList());
        QVERIFY(!QFile::exists(statePath()));
        QCOMPARE(clubRows(), rows);
    }

    void signalBeforeAnyChange_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("group");
        QTest::newRow("upgrade, TERM")
            << QStringList{"upgrade", kDb} << "referenz-da" << SIGTERM << false;
        QTest::newRow("upgrade, Ctrl-C")
            << QStringList{"upgrade", kDb} << "referenz-da" << SIGINT << true;
        QTest::newRow("first-account, HUP")
            << QStringList{"first-account", kDb, "hvt_neu", "LESEN"} << "referenz-da" << SIGHUP
            << false;
        // Its account made, the dump not yet begun.
        QTest::newRow("backup, TERM")
            << QStringList{"backup", kDb, files.filePath("abgebrochen.sql")} << "konto" << SIGTERM
            << false;
    }

    // upgrade, first-account and backup stop at a signal that comes before
    // they change anything: what they made for themselves (a reference, the
    // backup's account and its unfinished file) goes, the database and its
    // accounts are as they were, and the command says so with the signal's
    // exit code.
    void signalBeforeAnyChange()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, step);
        QFETCH(int, signal);
        QFETCH(bool, group);
        const Untouched before;
        QVERIFY(running->waitingAt(step, command));
        const pid_t script = pid_t(running->pid());
        ::kill(group ? -script : script, signal);
        const testdb::ClientRun run = running->finish();
        QVERIFY2(run.exitCode == 128 + signal, qPrintable(run.output + run.errors));
        QVERIFY2(run.errors.contains("Das Signal " + signalName(signal) + " hat scripts/db-server " +
                                     command.first() + " hv_signal beendet.\nDie Datenbank "
                                                       "hv_signal ist unverändert.\n"),
                 qPrintable(run.errors));
        QVERIFY2(!run.output.contains("Version") && !run.output.contains("angelegt") &&
                     !run.output.contains("gesichert"),
                 qPrintable(run.output));
        QVERIFY2(processesGone(), "a process of the command is still there");
        QCOMPARE(QDir(files.path()).entryList({"abgebrochen.sql*"}), QStringList());
        QCOMPARE(references(), QStringList());
        before.stillSo();
    }
};

QTEST_MAIN(RestoreSignalsTest)
#include "tst_restore_signals.moc"
