#include "DialogRecorder.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The account operations of the user administration against the real
// server, logged in as the account that may manage users. Accounts are the
// server's, shared by every test program: these all begin with "hvb".
static const QString kDb = QStringLiteral("hv_benutzer");

namespace {

// One value of a query run as the administrator with bound values.
QString adminValue(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(testdb::adminConnection(kDb));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s failed", qPrintable(sql));
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
}

int accounts(const QString &name, const QString &host = QStringLiteral("%"))
{
    return adminValue(QStringLiteral("select count(*) from mysql.global_priv where User = ? and "
                                     "Host = ?"),
                      {name, host})
        .toInt();
}

// A string literal as the server's driver writes it.
QString literal(const QString &text)
{
    QSqlField field(QStringLiteral("u"), QMetaType(QMetaType::QString));
    field.setValue(text);
    return testdb::adminConnection(kDb).driver()->formatValue(field);
}

QString grantsOf(const QString &name, const QString &host = QStringLiteral("%"))
{
    QSqlQuery q(testdb::adminConnection(kDb));
    if (!q.exec(QStringLiteral("show grants for %1@%2").arg(literal(name), literal(host))))
        return QStringLiteral("<none>");
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out.join('\n');
}

// The accounts and rows no operation here may touch.
QString untouched()
{
    return testdb::serverAccountRows(true).join('|') +
           adminValue(QStringLiteral("select group_concat(name, recht order by name) from rolle "
                                     "where name not like 'HVB%'"));
}

struct Values
{
    QString password = QStringLiteral("Geheim-1");
    QString rolle = QStringLiteral("SCHREIBEN");
    QString sys = QStringLiteral("sys");
    QString gruppe = QStringLiteral("Chor");
    int uid = 7;
    int gid = -8;
    QString beschrieb = QStringLiteral("Kassierer");
    QString vorname = QStringLiteral("Jörg");
    QString mittel = QString();
    QString nachname = QStringLiteral("Äbel");
};

int create(Tdb_zugriff &db, const QString &name, const Values &v = {})
{
    return db.create_user(name, v.password, v.rolle, v.sys, v.gruppe, v.uid, v.gid, v.beschrieb,
                          v.vorname, v.mittel, v.nachname);
}

int alter(Tdb_zugriff &db, const QString &name, const Values &v)
{
    return db.alter_user(name, v.password, v.rolle, v.sys, v.gruppe, v.uid, v.gid, v.beschrieb,
                         v.vorname, v.mittel, v.nachname);
}

} // namespace

class BenutzerTest : public QObject
{
    Q_OBJECT

    MemberDbFixture f{kDb};
    Tdb_zugriff db;

private slots:
    void initTestCase() { f.create(); }

    void init() { f.start(QStringLiteral("ERWEITERT")); }

    void cleanup()
    {
        QVERIFY(!dm_main->my_mtg.inTransaction());
        f.stop();
    }

    void rolesFromTheServer()
    {
        QStringList rollen{QStringLiteral("vorher")};
        QCOMPARE(db.list_rolle(rollen), 0);
        QCOMPARE(rollen, QStringList({"vorher", "ERWEITERT", "LESEN", "SCHREIBEN"}));
    }

    // Each name is created exactly as typed, or refused with a clear box;
    // nothing else on the server changes.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal"); // empty: created
        QTest::newRow("quote") << "hvb'quote"
                               << "pw'1"
                               << "";
        QTest::newRow("quote closing the statement")
            << "hvb' identified by 'x'; drop user root; --x"
            << "p"
            << "";
        QTest::newRow("backtick") << "hvb`tick"
                                  << "pw`"
                                  << "";
        QTest::newRow("backslash") << "hvb\\slash\\"
                                   << "pw\\"
                                   << "";
        QTest::newRow("backslash before quote") << "hvb\\'"
                                                << "\\'"
                                                << "";
        QTest::newRow("semicolon") << "hvb;semi"
                                   << "a;b"
                                   << "";
        QTest::newRow("comment") << "hvb--dash"
                                 << "-- x"
                                 << "";
        QTest::newRow("parameter") << "hvb:name"
                                   << ":pwd"
                                   << "";
        QTest::newRow("percent") << "hvb%"
                                 << "%"
                                 << "";
        QTest::newRow("at sign") << "hvb@host"
                                 << "@"
                                 << "";
        QTest::newRow("umlaut") << "hvbjörg"
                                << "ä"
                                << "";
        QTest::newRow("empty: the anonymous account") << ""
                                                      << "pw"
                                                      << "Der Benutzername darf nicht leer sein.";
        QTest::newRow("80 characters, the server's longest") << "hvb" + QString(77, 'x') << "pw"
                                                             << "";
        QTest::newRow("81 characters") << "hvb" + QString(78, 'x') << "pw"
                                       << "too long";
    }

    void hostileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        const QString before = untouched();
        const int anonymous = accounts(QString());
        Values v;
        v.password = password;
        v.vorname = name.left(80);
        if (!refusal.isEmpty()) {
            QCOMPARE(create(db, name, v), -1);
            const QString box = f.failedBox(" Neuer Benutzer konnte nicht angelegt werden");
            QVERIFY2(box.contains(refusal), qPrintable(box));
            QCOMPARE(accounts(name), 0);
            QCOMPARE(accounts(QString()), anonymous);
            QCOMPARE(untouched(), before);
            return;
        }
        QCOMPARE(create(db, name, v), 0);
        QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
        QCOMPARE(accounts(name), 1);
        QCOMPARE(
            adminValue("select vorname from benutzer where konto = ? and rechner = '%'", {name}),
            name);
        QCOMPARE(adminValue("select recht from rolle where name = ?", {name.toUpper()}),
                 QStringLiteral("SCHREIBEN"));
        QVERIFY(testdb::logsIn(kDb, name, password));
        QCOMPARE(untouched(), before);

        QCOMPARE(db.drop_user(name), 0);
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(accounts(name), 0);
        QCOMPARE(adminValue("select count(*) from benutzer where konto = ?", {name}), "0");
        QCOMPARE(adminValue("select count(*) from rolle where name = ?", {name.toUpper()}), "0");
        QCOMPARE(untouched(), before);
    }

    void hostileRoleIsRefused_data()
    {
        QTest::addColumn<QString>("rolle");
        QTest::newRow("empty") << "";
        QTest::newRow("not a role of the program") << "PUBLIC";
        QTest::newRow("small letters") << "lesen";
        QTest::newRow("backtick") << "LESEN` to root; --";
    }

    void hostileRoleIsRefused()
    {
        QFETCH(QString, rolle);
        const QString before = untouched();
        Values v;
        v.rolle = rolle;
        QCOMPARE(create(db, "hvbrolle", v), -1);
        QVERIFY(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden")
                    .contains("bietet der Server nicht an"));
        QCOMPARE(accounts("hvbrolle"), 0);
        QCOMPARE(untouched(), before);
    }

    void roleWithBlanksAroundIsTrimmed()
    {
        Values v;
        v.rolle = QStringLiteral(" LESEN\t");
        QCOMPARE(create(db, "hvbtrim", v), 0);
        QVERIFY(grantsOf("hvbtrim").contains("SET DEFAULT ROLE `LESEN`"));
        QCOMPARE(db.drop_user("hvbtrim"), 0);
    }

    // The created account works with its role; locked it cannot log in,
    // unlocked it can again; the list shows the state.
    void createLockUnlock()
    {
        QCOMPARE(create(db, "hvbsperre"), 0);
        QVERIFY(testdb::clientAs("hvbsperre", "Geheim-1", kDb,
                                 "insert into person (NAME) values ('Neu'); "
                                 "delete from person where NAME = 'Neu'")
                    .exitCode == 0);

        auto activeInList = [&] {
            QStringList l[10], hosts;
            const int rows =
                db.list_user(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], &hosts);
            const int i = l[2].indexOf("hvbsperre");
            if (rows < 1 || i < 0)
                return QStringLiteral("<missing>");
            return l[9].at(i) + l[8].at(i) + hosts.at(i) + l[0].at(i) + l[1].at(i) + l[3].at(i) +
                   l[5].at(i) + l[6].at(i) + l[7].at(i);
        };
        QCOMPARE(activeInList(), QStringLiteral("1SCHREIBEN%78JörgÄbelsysChor"));

        QCOMPARE(db.set_user_active("hvbsperre", false), 0);
        const testdb::ClientRun locked = testdb::clientAs("hvbsperre", "Geheim-1", kDb, "select 1");
        QVERIFY(locked.exitCode != 0);
        QVERIFY2(locked.errors.contains("locked"), qPrintable(locked.errors));
        QCOMPARE(activeInList(), QStringLiteral("0SCHREIBEN%78JörgÄbelsysChor"));

        QCOMPARE(db.set_user_active("hvbsperre", true), 0);
        QVERIFY(testdb::logsIn(kDb, "hvbsperre", "Geheim-1"));
        QCOMPARE(activeInList(), QStringLiteral("1SCHREIBEN%78JörgÄbelsysChor"));
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(db.drop_user("hvbsperre"), 0);
    }

    void modify()
    {
        QCOMPARE(create(db, "hvbaendern"), 0);
        Values v;
        v.password.clear(); // unchanged
        v.rolle = QStringLiteral("LESEN");
        v.nachname = QStringLiteral("Neu");
        QCOMPARE(alter(db, "hvbaendern", v), 0);
        QVERIFY(testdb::logsIn(kDb, "hvbaendern", "Geheim-1"));
        const QString grants = grantsOf("hvbaendern");
        QVERIFY2(grants.contains("SET DEFAULT ROLE `LESEN`"), qPrintable(grants));
        QVERIFY2(!grants.contains("SCHREIBEN"), qPrintable(grants));
        QCOMPARE(adminValue("select recht from rolle where name = 'HVBAENDERN'"), "LESEN");
        QCOMPARE(adminValue("select nachname from benutzer where konto = 'hvbaendern'"), "Neu");
        // The server now refuses the writes the old role allowed.
        QVERIFY(testdb::clientAs("hvbaendern", "Geheim-1", kDb, "delete from person").exitCode !=
                0);

        v.password = QStringLiteral("Anders-2");
        QCOMPARE(alter(db, "hvbaendern", v), 0);
        QVERIFY(testdb::logsIn(kDb, "hvbaendern", "Anders-2"));
        QVERIFY(!testdb::logsIn(kDb, "hvbaendern", "Geheim-1"));

        int uid = -1, gid = -1;
        char active = 0;
        QString sys, gruppe, password = QStringLiteral("unberührt"), vor, mittel, nach, beschrieb;
        QCOMPARE(db.get_user("hvbaendern", uid, gid, active, sys, gruppe, password, vor, mittel,
                             nach, beschrieb),
                 0);
        QCOMPARE(QStringList({QString::number(uid), QString::number(gid), QString(QChar(active)),
                              sys, gruppe, vor, mittel, nach, beschrieb}),
                 QStringList({"7", "8", "1", "sys", "Chor", "Jörg", "", "Neu", "Kassierer"}));
        // No password and no hash of one is read.
        QCOMPARE(password, QStringLiteral("unberührt"));
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(db.drop_user("hvbaendern"), 0);
    }

    void failures()
    {
        QCOMPARE(create(db, "hvbdoppelt"), 0);
        const QString before = untouched();

        // An account that exists already.
        QCOMPARE(create(db, "hvbdoppelt"), -1);
        QVERIFY(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden")
                    .contains("CREATE USER failed"));
        QVERIFY(testdb::logsIn(kDb, "hvbdoppelt", "Geheim-1"));

        // Its descriptive row cannot be written: the account goes again.
        Values lang;
        lang.vorname = QString(81, 'x');
        QCOMPARE(create(db, "hvbzulang", lang), -1);
        QVERIFY(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden").contains("vorname"));
        QCOMPARE(accounts("hvbzulang"), 0);
        QCOMPARE(adminValue("select count(*) from rolle where name = 'HVBZULANG'"), "0");

        // Changing, locking and dropping an account that does not exist.
        QCOMPARE(alter(db, "hvbniemand", Values()), -1);
        QVERIFY(f.failedWith(" Der Benutzer konnte nicht geändert werden"));
        QCOMPARE(db.set_user_active("hvbniemand", false), -1);
        QVERIFY(f.failedWith(" Benutzer kann nicht aktiviert oder deaktiviert werden"));
        f.exec("insert into rolle values ('HVBNIEMAND', 'LESEN')");
        QCOMPARE(db.drop_user("hvbniemand"), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht gelöscht werden").contains("DROP USER failed"));
        // The right stays while the drop failed.
        QCOMPARE(adminValue("select recht from rolle where name = 'HVBNIEMAND'"), "LESEN");
        f.exec("delete from rolle where name = 'HVBNIEMAND'");
        QCOMPARE(db.drop_user(""), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht gelöscht werden").startsWith("Der Benutzername"));

        int uid = 5, gid = 5;
        char active = 'x';
        QString s[8];
        QCOMPARE(
            db.get_user("hvbniemand", uid, gid, active, s[0], s[1], s[2], s[3], s[4], s[5], s[6]),
            -1);
        QCOMPARE(f.failedBox(" Benutzerdaten können nicht gelesen werden"),
                 QStringLiteral("Fehler bei Bereichsprüfung. Benutzerdaten können nicht gelesen "
                                "werden"));
        QCOMPARE(uid, 0);
        QCOMPARE(active, 'x');

        QCOMPARE(untouched(), before);
        QCOMPARE(db.drop_user("hvbdoppelt"), 0);
    }

    // A right changed in table rolle (as the rights editor does) reaches the
    // account's role on the server, read as the program reads it.
    void rightsReachTheServer_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("role");
        QTest::newRow("lower") << "update rolle set recht = 'LESEN'"
                               << "LESEN";
        QTest::newRow("raise") << "update rolle set recht = 'ERWEITERT'"
                               << "ERWEITERT";
        QTest::newRow("blanks around") << "update rolle set recht = ' ERWEITERT '"
                                       << "ERWEITERT";
        QTest::newRow("unknown text") << "update rolle set recht = 'schreiben'"
                                      << "LESEN";
        QTest::newRow("empty") << "update rolle set recht = ''"
                               << "LESEN";
        QTest::newRow("row deleted") << "delete from rolle"
                                     << "LESEN";
        QTest::newRow("unchanged") << "update rolle set recht = recht"
                                   << "SCHREIBEN";
    }

    void rightsReachTheServer()
    {
        QFETCH(QString, change);
        QFETCH(QString, role);
        QCOMPARE(create(db, "hvbabgleich"), 0);
        const QString before = untouched();
        testdb::adminQuery(kDb, change + " where name = 'HVBABGLEICH'");

        QCOMPARE(db.sync_rollen(), 0);
        QVERIFY(f.boxes->messages.isEmpty());
        const QString grants = grantsOf("hvbabgleich");
        QVERIFY2(grants.contains("SET DEFAULT ROLE `" + role + "`"), qPrintable(grants));
        for (const QString other : {"LESEN", "SCHREIBEN", "ERWEITERT"})
            QVERIFY2(other == role || !grants.contains("`" + other + "`"), qPrintable(grants));
        // Writing follows the role on the server too.
        const bool writes = testdb::clientAs("hvbabgleich", "Geheim-1", kDb,
                                             "update person set name = name where 1 = 0")
                                .exitCode == 0;
        QCOMPARE(writes, role != "LESEN");
        QCOMPARE(untouched(), before);
        QCOMPARE(db.drop_user("hvbabgleich"), 0);
    }

    void syncWithoutThePrivilege()
    {
        QCOMPARE(create(db, "hvbohne"), 0);
        testdb::adminQuery(kDb, "update rolle set recht = 'LESEN' where name = 'HVBOHNE'");
        f.stop();
        f.start(QStringLiteral("SCHREIBEN"));
        QCOMPARE(db.sync_rollen(), -1);
        QVERIFY(f.failedBox(" Die Rechte konnten nicht als Rollen auf dem Server gesetzt werden")
                    .contains("denied"));
        QVERIFY(grantsOf("hvbohne").contains("SET DEFAULT ROLE `SCHREIBEN`"));
        f.stop();
        f.start(QStringLiteral("ERWEITERT"));
        QCOMPARE(db.drop_user("hvbohne"), 0);
    }

    // A user whose right does not manage accounts gets the server's refusal;
    // nothing is half-done.
    void withoutThePrivilege()
    {
        QCOMPARE(create(db, "hvbopfer"), 0);
        f.stop();
        f.start(QStringLiteral("SCHREIBEN"));
        const QString before = untouched();

        QCOMPARE(create(db, "hvbfremd", Values{.rolle = QStringLiteral("LESEN")}), -1);
        QVERIFY(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden").contains("denied"));
        QCOMPARE(accounts("hvbfremd"), 0);
        QCOMPARE(adminValue("select count(*) from benutzer where konto = 'hvbfremd'"), "0");
        QCOMPARE(adminValue("select count(*) from rolle where name = 'HVBFREMD'"), "0");

        QCOMPARE(db.set_user_active("hvbopfer", false), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht aktiviert oder deaktiviert werden")
                    .contains("denied"));
        QCOMPARE(db.drop_user("hvbopfer"), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht gelöscht werden").contains("denied"));
        QVERIFY(testdb::logsIn(kDb, "hvbopfer", "Geheim-1"));
        QCOMPARE(adminValue("select recht from rolle where name = 'HVBOPFER'"), "SCHREIBEN");
        QCOMPARE(untouched(), before);

        f.stop();
        f.start(QStringLiteral("ERWEITERT"));
        QCOMPARE(db.drop_user("hvbopfer"), 0);
    }
};

QTEST_MAIN(BenutzerTest)
#include "tst_benutzer.moc"
