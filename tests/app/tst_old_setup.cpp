#include "ServerReaper.h"
#include "OwnServer.h"
#include "TestDb.h"
#include "TestPaths.h"

#include <QProcess>
#include <QtTest>

// A data folder made by the scripts of the version with server-wide roles
// (taken from this repository's history), with two clubs' databases, the
// demo accounts and the administrator of that settings.env, and accounts
// whose role and row in rolle differ; then started and both databases
// upgraded by the current scripts. No account may do more than before, the
// accounts of settings.env reach neither database, an account with rows in
// both is taken over once and listed for the other, and the statements the
// upgrade prints work in the order written.
class OldSetupTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_old;
    int m_port = 0;
    bool m_newStarted = false;
    QHash<QString, QString> m_before;
    QString m_start;
    QString m_upgradeA;
    QString m_upgradeB;

    static const QString kA;
    static const QString kB;
    // The last commit whose scripts gave the rights through server roles.
    static constexpr const char *kCommit = "f2a40887573b44e1b758f2d2148d9979cf0b2e9f";

    struct Account
    {
        QString user;
        QString password;
    };

    static QList<Account> accounts()
    {
        QList<Account> out{{QStringLiteral("hvo_anna"), QStringLiteral("pw")},
                           {QStringLiteral("hvo_bert"), QStringLiteral("pw")},
                           {QStringLiteral("hvo_carl"), QStringLiteral("pw")},
                           {QStringLiteral("hvo_dora"), QStringLiteral("pw")}};
        for (const QString right : {"LESEN", "SCHREIBEN", "ERWEITERT"})
            out.append({testdb::userFor(right), testdb::passwordFor(right)});
        return out;
    }

    // What an account may do in a database, through whatever it holds:
    // "r" reads, "w" writes members, "m" writes the rights; "-" for each not.
    static QString can(const Account &a, const QString &db)
    {
        const auto may = [&](const QString &sql) {
            return testdb::clientAs(a.user, a.password, db, sql).exitCode == 0;
        };
        return QString() + (may(QStringLiteral("select count(*) from person")) ? 'r' : '-') +
               (may(QStringLiteral("update person set NAME = NAME where PERSON_PK = -1")) ? 'w'
                                                                                          : '-') +
               (may(QStringLiteral("update rolle set recht = recht where name = 'hvo-keiner'"))
                    ? 'm'
                    : '-');
    }

    QString oldScript(const QStringList &args)
    {
        const testdb::ClientRun r = testdb::runCommand(
            QStringLiteral("bash"), QStringList{m_old + QStringLiteral("/scripts/db-server")} + args);
        return r.exitCode == 0 ? QString() : r.output + r.errors + QStringLiteral(" (failed)");
    }

    bool fromHistory(const QString &path)
    {
        const testdb::ClientRun git = testdb::runCommand(
            QStringLiteral("git"), {QStringLiteral("-C"), testpaths::source(), QStringLiteral("show"),
                                    QStringLiteral("%1:%2").arg(QLatin1String(kCommit), path)});
        if (git.exitCode != 0)
            return false;
        QDir().mkpath(QFileInfo(m_old + '/' + path).path());
        QFile f(m_old + '/' + path);
        return f.open(QIODevice::WriteOnly) && f.write(git.output.toUtf8()) > 0;
    }

    // The statements of a line of the upgrade's output: from its first REVOKE.
    static QString statementsOf(const QString &output, const QString &start)
    {
        for (const QString &line : output.split('\n')) {
            if (line.startsWith(start))
                return line.mid(line.indexOf(QLatin1String("REVOKE ")));
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The server runs as an unprivileged user, which must reach its folder.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7755)));
        m_old = m_dir.path() + QStringLiteral("/old");
        for (const char *path : {"scripts/db-server", "scripts/common.sh", "scripts/settings.env",
                                 "db/schema.sql", "db/demo.sql"})
            QVERIFY2(fromHistory(QLatin1String(path)), path);
        const QString run = m_dir.path() + QStringLiteral("/run");
        testdb::removeServerAtExit(run);
        m_port = OwnServer::freePort();
        qputenv("HARVELON_RUN_DIR", run.toLocal8Bit());
        qputenv("HARVELON_DB_SOCKET", (run + QStringLiteral("/mysqld.sock")).toLocal8Bit());
        qputenv("HARVELON_DB_PORT_OVERRIDE", QByteArray::number(m_port));
        qputenv("HARVELON_DB_PORT", QByteArray::number(m_port));

        QCOMPARE(oldScript({QStringLiteral("start")}), QString());
        QCOMPARE(oldScript({QStringLiteral("load"), kA}), QString());
        QCOMPARE(oldScript({QStringLiteral("load"), kB}), QString());
        // Anna's role is LESEN but her row in A says ERWEITERT; Bert has rows
        // in both; Carl's role is ERWEITERT, his row in B says LESEN; Dora
        // reads the whole server and has a row in A.
        testdb::adminExec(
            QString(),
            QStringLiteral(
                "CREATE USER hvo_anna@'%' IDENTIFIED BY 'pw'; GRANT LESEN TO hvo_anna@'%'; "
                "SET DEFAULT ROLE LESEN FOR hvo_anna@'%';"
                "CREATE USER hvo_bert@'%' IDENTIFIED BY 'pw'; GRANT SCHREIBEN TO hvo_bert@'%'; "
                "SET DEFAULT ROLE SCHREIBEN FOR hvo_bert@'%';"
                "CREATE USER hvo_carl@'%' IDENTIFIED BY 'pw'; GRANT ERWEITERT TO hvo_carl@'%'; "
                "SET DEFAULT ROLE ERWEITERT FOR hvo_carl@'%';"
                "CREATE USER hvo_dora@'%' IDENTIFIED BY 'pw'; GRANT SELECT ON *.* TO hvo_dora@'%';"
                "INSERT INTO `%1`.rolle (name, recht) VALUES ('HVO_ANNA', 'ERWEITERT'), "
                "('HVO_BERT', 'SCHREIBEN'), ('HVO_DORA', 'SCHREIBEN');"
                "INSERT INTO `%2`.rolle (name, recht) VALUES ('HVO_BERT', 'SCHREIBEN'), "
                "('HVO_CARL', 'LESEN');")
                .arg(kA, kB));
        for (const Account &a : accounts()) {
            for (const QString &db : {kA, kB})
                m_before.insert(a.user + '/' + db, can(a, db));
        }
        // Not vacuous: the older set-up let the demo accounts into both.
        QCOMPARE(m_before.value(testdb::userFor(QStringLiteral("ERWEITERT")) + '/' + kB),
                 QStringLiteral("rwm"));
        QCOMPARE(m_before.value(QStringLiteral("hvo_anna/") + kA), QStringLiteral("r--"));
        QVERIFY(testdb::logsIn(kA, QStringLiteral("hv_admin"), QStringLiteral("Admin-hv-2026")));
        QCOMPARE(oldScript({QStringLiteral("stop")}), QString());

        const testdb::ClientRun start = testdb::dbServer({QStringLiteral("start")});
        m_newStarted = true;
        QVERIFY2(start.exitCode == 0, qPrintable(start.output + start.errors));
        m_start = start.output;
        const testdb::ClientRun a = testdb::dbServer({QStringLiteral("upgrade"), kA});
        QVERIFY2(a.exitCode == 0, qPrintable(a.output + a.errors));
        m_upgradeA = a.output;
        const testdb::ClientRun b = testdb::dbServer({QStringLiteral("upgrade"), kB});
        QVERIFY2(b.exitCode == 0, qPrintable(b.output + b.errors));
        m_upgradeB = b.output;
    }

    void cleanupTestCase()
    {
        if (m_newStarted)
            testdb::dbServer({QStringLiteral("stop")});
        else if (m_port != 0)
            oldScript({QStringLiteral("stop")});
    }

    void nobodyMoreThanBefore()
    {
        for (const Account &a : accounts()) {
            for (const QString &db : {kA, kB}) {
                const QString before = m_before.value(a.user + '/' + db);
                const QString after = can(a, db);
                for (int i = 0; i < 3; ++i)
                    QVERIFY2(after[i] == '-' || before[i] != '-',
                             qPrintable(a.user + " in " + db + ": " + before + " -> " + after));
            }
        }
    }

    void settingsAccountsReachNeither()
    {
        for (const QString right : {"LESEN", "SCHREIBEN", "ERWEITERT"}) {
            for (const QString &db : {kA, kB})
                QCOMPARE(can({testdb::userFor(right), testdb::passwordFor(right)}, db),
                         QStringLiteral("---"));
            // The start took their roles; said so.
            QVERIFY2(m_start.contains(QStringLiteral("Das Demokonto %1@% hatte Rechte auf dem "
                                                     "ganzen Server oder eine Rolle")
                                          .arg(testdb::userFor(right))),
                     qPrintable(m_start));
        }
        QVERIFY(!testdb::logsIn(kA, QStringLiteral("hv_admin"), QStringLiteral("Admin-hv-2026")));
        QVERIFY(testdb::logsIn(kA, testdb::adminUser(), testdb::adminPassword()));
    }

    // The lower of role and row, printed; the account with rows in both
    // databases is taken over by the first upgrade and listed by the second.
    void takenOverOnce_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("inA");
        QTest::addColumn<QString>("inB");
        QTest::newRow("role below its row") << "hvo_anna"
                                            << "r--"
                                            << "---";
        QTest::newRow("rows in both") << "hvo_bert"
                                      << "rw-"
                                      << "---";
        QTest::newRow("row below its role") << "hvo_carl"
                                            << "---"
                                            << "r--";
    }

    void takenOverOnce()
    {
        QFETCH(QString, user);
        QFETCH(QString, inA);
        QFETCH(QString, inB);
        QCOMPARE(can({user, QStringLiteral("pw")}, kA), inA);
        QCOMPARE(can({user, QStringLiteral("pw")}, kB), inB);
    }

    void everyRightGivenIsPrinted()
    {
        QVERIFY2(m_upgradeA.contains(
                     QStringLiteral("Konto hvo_anna@% erhält in %1 das Recht LESEN").arg(kA)),
                 qPrintable(m_upgradeA));
        QVERIFY2(m_upgradeA.contains(
                     QStringLiteral("Konto hvo_bert@% erhält in %1 das Recht SCHREIBEN").arg(kA)),
                 qPrintable(m_upgradeA));
        QVERIFY2(m_upgradeB.contains(
                     QStringLiteral("Konto hvo_carl@% erhält in %1 das Recht LESEN").arg(kB)),
                 qPrintable(m_upgradeB));
        QVERIFY2(
            m_upgradeB.contains(QStringLiteral("Konto hvo_bert@% hat schon Rechte in %1").arg(kA)),
            qPrintable(m_upgradeB));
        QVERIFY(!m_upgradeA.contains(QStringLiteral("...")));
        QVERIFY(!m_upgradeB.contains(QStringLiteral("...")));
    }

    // A right the upgrade lowered is written to its row, so a later upgrade
    // and the rights editor's sync do not raise it again; the accounts taken
    // over hold the connection limit.
    void loweredRightStaysLowered()
    {
        QVERIFY2(
            m_upgradeA.contains(QStringLiteral("Die Zeile in rolle für HVO_ANNA sagt jetzt LESEN")),
            qPrintable(m_upgradeA));
        QCOMPARE(testdb::adminValue(kA, "select recht from rolle where name = 'HVO_ANNA'"),
                 QStringLiteral("LESEN"));
        const testdb::ClientRun again = testdb::dbServer({QStringLiteral("upgrade"), kA});
        QVERIFY2(again.exitCode == 0, qPrintable(again.output + again.errors));
        testdb::adminExec(kA, QStringLiteral("call konto_abgleich()"));
        QCOMPARE(can({QStringLiteral("hvo_anna"), QStringLiteral("pw")}, kA),
                 QStringLiteral("r--"));
        for (const char *user : {"hvo_anna", "hvo_bert", "hvo_carl"})
            QCOMPARE(testdb::adminValue(kA,
                                        "select json_value(Priv, '$.max_user_connections') "
                                        "from mysql.global_priv where User = ?",
                                        {QString::fromLatin1(user)}),
                     QStringLiteral("20"));
    }

    // The statements printed, run in the order written, do what they say.
    void adviceWorksInItsOrder_data()
    {
        QTest::addColumn<bool>("ofA");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("inA");
        QTest::addColumn<QString>("inB");
        QTest::newRow("rights in another database")
            << false << QStringLiteral("Konto hvo_bert@% hat schon Rechte") << "hvo_bert"
            << "---"
            << "rw-";
        QTest::newRow("rights on the whole server")
            << true << QStringLiteral("Konto hvo_dora@% hat Rechte auf allen") << "hvo_dora"
            << "rw-"
            << "---";
    }

    void adviceWorksInItsOrder()
    {
        QFETCH(bool, ofA);
        QFETCH(QString, line);
        QFETCH(QString, user);
        QFETCH(QString, inA);
        QFETCH(QString, inB);
        const QString &output = ofA ? m_upgradeA : m_upgradeB;
        const QString statements = statementsOf(output, line);
        QVERIFY2(statements.startsWith(QStringLiteral("REVOKE ")) &&
                     statements.contains(QStringLiteral("konto_recht(")),
                 qPrintable(output));
        testdb::adminExec(QString(), statements);
        QCOMPARE(can({user, QStringLiteral("pw")}, kA), inA);
        QCOMPARE(can({user, QStringLiteral("pw")}, kB), inB);
        // A later upgrade keeps it so.
        for (const QString &db : {kA, kB}) {
            const testdb::ClientRun r = testdb::dbServer({QStringLiteral("upgrade"), db});
            QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
        }
        QCOMPARE(can({user, QStringLiteral("pw")}, kA), inA);
        QCOMPARE(can({user, QStringLiteral("pw")}, kB), inB);
    }
};

const QString OldSetupTest::kA = QStringLiteral("hvo_chor_a");
const QString OldSetupTest::kB = QStringLiteral("hvo_chor_b");

QTEST_MAIN(OldSetupTest)
#include "tst_old_setup.moc"
