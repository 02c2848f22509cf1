#include "OwnServer.h"
#include "PausedRestore.h"
#include "TestDb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>

// The tests' own processes end with them: a command that hangs is killed
// with what it started and fails its test, naming it; a server of a test's
// own goes when its test program ends in any way. Each case runs this very
// program again as the test that hangs or ends, under HV_CHILD_CASE.
namespace {

bool running(qint64 pid)
{
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

// This program, run again with one test function and the case in its
// environment.
testdb::ClientRun child(const QString &function, const QString &childCase)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HV_CHILD_CASE"), childCase);
    p.setProcessEnvironment(e);
    return testdb::runCommand(p, QCoreApplication::applicationFilePath(), {function});
}

} // namespace

class OwnProcessesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The child's side: a command that starts a process of its own and
    // hangs, given 2 s.
    void hangingCommand()
    {
        const QString pidFile = qEnvironmentVariable("HV_CHILD_CASE");
        if (pidFile.isEmpty())
            QSKIP("run by hungCommandIsKilled");
        const testdb::ClientRun r = testdb::runCommand(
            QStringLiteral("bash"),
            {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $! > \"$0\"; wait"), pidFile},
            {}, 2000);
        QCOMPARE(r.exitCode, -1);
    }

    // The child's side: a restore held at a step, as the restore tests
    // hold one, whose program hangs once let go on; given 2 s.
    void hangingRestore()
    {
        const QString pidFile = qEnvironmentVariable("HV_CHILD_CASE");
        if (pidFile.isEmpty())
            QSKIP("run by hungCommandIsKilled");
        const QDir dir = QFileInfo(pidFile).dir();
        // In the program's place: it says it waits, then hangs.
        QFile program(dir.filePath(QStringLiteral("haengt")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/bash\n: > \"${HARVELON_RESTORE_PAUSE#*:}.da\"\n"
                      "sleep 600 & echo $! > \"$HV_CHILD_CASE\"; wait\n");
        program.close();
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        qputenv("HARVELON_RESTORE_PROGRAM", QFile::encodeName(program.fileName()));
        PausedRestore restore(dir.filePath(QStringLiteral("halt")));
        QVERIFY(restore.waitingAt(QStringLiteral("laden"),
                                  {QStringLiteral("restore"), QStringLiteral("hv_haengt"),
                                   dir.filePath(QStringLiteral("sicherung.sql"))}));
        QCOMPARE(restore.finish(2000).exitCode, -1);
    }

    void hungCommandIsKilled_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("command");
        QTest::newRow("a command") << QStringLiteral("hangingCommand")
                                   << QStringLiteral("bash -c sleep 600");
        QTest::newRow("a held restore, let go on")
            << QStringLiteral("hangingRestore") << QStringLiteral("db-server restore hv_haengt");
    }

    void hungCommandIsKilled()
    {
        QFETCH(QString, function);
        QFETCH(QString, command);
        const QString pidFile = m_dir.filePath(QStringLiteral("schlaf.pid"));
        QFile::remove(pidFile);
        const testdb::ClientRun r = child(function, pidFile);
        QVERIFY2(r.exitCode != 0, qPrintable(r.output));
        QVERIFY2(r.output.contains(QStringLiteral("FAIL!  : OwnProcessesTest::%1()").arg(function)),
                 qPrintable(r.output));
        QVERIFY2(r.output.contains(command) &&
                     r.output.contains(QStringLiteral("did not end within 2 s")),
                 qPrintable(r.output));
        // The process the command started is gone with it.
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const qint64 sleeper = f.readAll().trimmed().toLongLong();
        QVERIFY(sleeper > 0);
        QDeadlineTimer gone(10000);
        while (running(sleeper) && !gone.hasExpired())
            QThread::msleep(100);
        QVERIFY2(!running(sleeper), "the hung command's own process still runs");
    }

    // The child's side: a server of its own, its run folder said, then the
    // end the case names.
    void ownServerThenEnd()
    {
        const QString end = qEnvironmentVariable("HV_CHILD_CASE");
        if (end.isEmpty())
            QSKIP("run by ownServerGoesWithItsTest");
        auto *server = new OwnServer; // never destroyed: the program does not end normally
        QVERIFY(server->start());
        std::printf("RUN_DIR=%s\n", qPrintable(server->runDir()));
        std::printf("PID_FILE=%s\n", qPrintable(server->serverDir() + "/mysqld.pid"));
        std::fflush(stdout);
        if (end == QLatin1String("abort"))
            std::abort();
        if (end == QLatin1String("kill"))
            std::raise(SIGKILL);
        QFAIL("a failed check, then the end of the program");
    }

    void ownServerGoesWithItsTest_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("failed check, no clean-up") << QStringLiteral("fail");
        QTest::newRow("abort (QtTest's watchdog, qFatal)") << QStringLiteral("abort");
        QTest::newRow("killed (CTest's time limit)") << QStringLiteral("kill");
    }

    void ownServerGoesWithItsTest()
    {
        QFETCH(QString, end);
        const testdb::ClientRun r = child(QStringLiteral("ownServerThenEnd"), end);
        QVERIFY2(r.exitCode != 0, qPrintable(r.output + r.errors));
        QString runDir;
        QString pidFile;
        for (const QString &line : r.output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("RUN_DIR=")))
                runDir = line.mid(8);
            if (line.startsWith(QLatin1String("PID_FILE=")))
                pidFile = line.mid(9);
        }
        QVERIFY2(!runDir.isEmpty(), qPrintable(r.output + r.errors));
        // The server wrote its pid before the child ended, unless it is gone already.
        QFile f(pidFile);
        const qint64 server = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
        QDeadlineTimer gone(testdb::kCommandMs);
        while ((QFile::exists(runDir) || (server > 0 && running(server))) && !gone.hasExpired())
            QThread::msleep(200);
        QVERIFY2(!QFile::exists(runDir), qPrintable(runDir + " is still there"));
        QVERIFY2(server == 0 || !running(server), "the test's own server still runs");
    }
};

QTEST_MAIN(OwnProcessesTest)
#include "tst_own_processes.moc"
