/*
 * Runs the account operations of Tdb_zugriff (create, alter, lock, drop, list, read, role sync)
 * against the live server and checks their effect there. The helpers `create` and `alter` feed a
 * `Values` set of defaults into `create_user` and `alter_user`; each test then reads the outcome
 * straight from mysql.global_priv, mysql.db and the tables rolle and benutzer through
 * `adminValue`, and reads refusals through `f.failedBox`. Every slot starts with `init` logging
 * the fixture in as ERWEITERT and ends with `cleanup`, which checks that no transaction is left
 * open and removes every hvb/HVB account and row. `untouched()`, taken before and after an
 * operation, shows that nothing outside the tested account changed.
 */
#include "DialogRecorder.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QSqlQuery>
#include <QtTest>

// The account operations of the user administration against the real
// server, logged in as the account that may manage users. Accounts are the
// server's, shared by every test program: these all begin with "hvb" and are
// dropped before the first test and after each one, also after a failure.
static const QString kDb = QStringLiteral("hv_benutzer");
// The program's own lead before the server's words of a refused right.
static const QString kNoRight =
    QStringLiteral("Ihrem Benutzer fehlt auf dem Server das Recht dazu.");

namespace {

using testdb::adminValue;

// Counts the server's account rows for exactly this name and host, so the result is 0 or 1. The
// host defaults to '%', the host the program creates accounts on, and an empty name counts the
// anonymous account.
int accounts(const QString &name, const QString &host = QStringLiteral("%"))
{
    return adminValue(kDb,
                      QStringLiteral("select count(*) from mysql.global_priv where User = ? and "
                                     "Host = ?"),
                      {name, host})
        .toInt();
}

// The right the server gives the account on this database, read from its
// privileges.
QString rightOnServer(const QString &name, const QString &host = QStringLiteral("%"))
{
    // Asks the database's function konto_recht_ist which right the account's privileges amount to;
    // the tests compare the answer with LESEN, SCHREIBEN or ERWEITERT.
    return adminValue(kDb, QStringLiteral("select konto_recht_ist(?, ?)"), {name, host});
}

// True when the account holds any privilege outside this database, or any
// on the whole server.
bool reachesBeyond(const QString &name)
{
    // Adds up five counts and is true for any sum but 0: database-level grants on another
    // database, table and routine grants elsewhere, any granted role, and a nonzero global access
    // mask. The mysql.db comparison escapes the underscore because that table holds the grant's
    // database pattern, while tables_priv and procs_priv hold the plain name.
    return adminValue(kDb,
                      QStringLiteral("select (select count(*) from mysql.db where User = ? and "
                                     "Db <> 'hv\\_benutzer') + (select count(*) from "
                                     "mysql.tables_priv where User = ? and Db <> 'hv_benutzer') + "
                                     "(select count(*) from mysql.procs_priv where User = ? and "
                                     "Db <> 'hv_benutzer') + (select count(*) from "
                                     "mysql.roles_mapping where User = ?) + (select count(*) from "
                                     "mysql.global_priv where User = ? and json_value(Priv, "
                                     "'$.access') <> '0')"),
                      {name, name, name, name, name}) != QStringLiteral("0");
}

// The accounts and rows no operation here may touch.
QString untouched()
{
    // Joins the server's account rows with the rights of every rolle row not named like HVB%;
    // equal strings before and after an operation show that it reached no other account or right.
    return testdb::serverAccountRows(true).join('|') +
           adminValue(kDb,
                      QStringLiteral("select group_concat(name, recht order by name) from rolle "
                                     "where name not like 'HVB%'"));
}

// Defaults for one account; the expected strings in the tests follow them, for example the list
// row "1SCHREIBEN%78JörgÄbelsysChor" in createLockUnlock.
struct Values
{
    QString password = QStringLiteral("Geheim-1");
    QString rolle = QStringLiteral("SCHREIBEN");
    QString sys = QStringLiteral("sys");
    QString gruppe = QStringLiteral("Chor");
    int uid = 7;
    // Stored as -8, yet modify expects get_user to read it back as 8.
    int gid = -8;
    QString beschrieb = QStringLiteral("Kassierer");
    QString vorname = QStringLiteral("Jörg");
    // Left empty, so the list row and the get_user result show an empty middle name.
    QString mittel = QString();
    QString nachname = QStringLiteral("Äbel");
};

// Passes the fields in the order create_user takes them; the tests expect 0 on success and -1 on
// refusal.
int create(Tdb_zugriff &db, const QString &name, const Values &v = {})
{
    return db.create_user(name, v.password, v.rolle, v.sys, v.gruppe, v.uid, v.gid, v.beschrieb,
                          v.vorname, v.mittel, v.nachname);
}

// Same order as create; an empty password is passed on as it is, and modify shows that the old
// password then stays in force.
int alter(Tdb_zugriff &db, const QString &name, const Values &v)
{
    return db.alter_user(name, v.password, v.rolle, v.sys, v.gruppe, v.uid, v.gid, v.beschrieb,
                         v.vorname, v.mittel, v.nachname);
}

} // namespace

// Each slot works on accounts whose names begin with hvb or HVB, so cleanup can drop them all
// without touching other test programs' accounts.
class BenutzerTest : public QObject
{
    Q_OBJECT

    MemberDbFixture f{kDb};
    // The object under test, shared by all slots; the right it acts with is the one the fixture
    // was started with, ERWEITERT from init unless a test restarts it as SCHREIBEN.
    Tdb_zugriff db;

private slots:
    void initTestCase()
    {
        // Builds the member database hv_benutzer that every slot works in.
        f.create();
        // The demo accounts hold rights in a second database too, as on a
        // server with several, so they are no account of this one.
        testdb::createMemberDb(QStringLiteral("hv_benutzer_zwei"));
        // Leftovers of an earlier aborted run are dropped once before the first test, since
        // accounts live on the server and outlast the program.
        testdb::dropAccounts(kDb, QStringLiteral("hvb%"));
    }

    // ERWEITERT is the right that may manage accounts; withoutThePrivilege and
    // syncWithoutThePrivilege show the refusal under SCHREIBEN.
    void init() { f.start(QStringLiteral("ERWEITERT")); }

    void cleanup()
    {
        // An operation that failed midway must still have ended its transaction; an open one here
        // would carry over into the next test.
        QVERIFY(!dm_main->my_mtg.inTransaction());
        f.stop();
        testdb::dropAccounts(kDb, QStringLiteral("hvb%"));
        // Both spellings are dropped because takenNames and the data rows make names in capitals,
        // such as HVBZWILLING.
        testdb::dropAccounts(kDb, QStringLiteral("HVB%"));
        // Role rows are kept under the upper-cased account name, hence the HVB pattern here;
        // benutzer is emptied whole.
        f.exec("delete from rolle where name like 'HVB%'; delete from benutzer");
    }

    void rolesFromTheServer()
    {
        QStringList rollen{QStringLiteral("vorher")};
        // The server's roles are appended to the list given in, "vorher" is kept in front, and
        // they come in alphabetical order.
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
        // The name tries to end the quoted string and run a second statement; it must become one
        // account with exactly this name.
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
        // Percent and underscore are wildcards in the server's name patterns; the account must
        // still match only this literal name.
        QTest::newRow("percent") << "hvb%"
                                 << "%"
                                 << "";
        QTest::newRow("underscore") << "hvb_"
                                    << "_"
                                    << "";
        QTest::newRow("at sign") << "hvb@host"
                                 << "@"
                                 << "";
        QTest::newRow("umlauts in the password") << "hvbumlaut"
                                                 << "äÖß"
                                                 << "";
        // Quote, at sign and percent together mimic the 'user'@'host' form inside the name itself.
        QTest::newRow("quote, at sign, percent: '@'%") << "hvb'@'%"
                                                       << "'@'%"
                                                       << "";
        QTest::newRow("inner blank") << "hvb anna maria"
                                     << "a b"
                                     << "";
        // An empty name would address the anonymous account, so it is refused before the server is
        // asked.
        QTest::newRow("empty: the anonymous account") << ""
                                                      << "pw"
                                                      << "Der Benutzername darf nicht leer sein.";
        // 80 and 81 characters straddle the length of the first-name column; hostileNames cuts the
        // first name to 80, so both are created.
        QTest::newRow("80 characters") << "hvb" + QString(77, 'x') << "pw"
                                       << "";
        QTest::newRow("81 characters") << "hvb" + QString(78, 'x') << "pw"
                                       << "";
        // 3 + 125 = 128 characters is the longest accepted; 129 is refused with the program's own
        // message.
        QTest::newRow("128 characters, the server's longest") << "hvb" + QString(125, 'x') << "pw"
                                                              << "";
        QTest::newRow("129 characters") << "hvb" + QString(126, 'x') << "pw"
                                        << "Der Benutzername darf höchstens 128 Zeichen lang sein.";
        QTest::newRow("trailing blank: the server would take it for hvb")
            << "hvb "
            << "pw"
            << "Der Benutzername darf nicht mit einem Leerzeichen beginnen oder enden.";
        QTest::newRow("leading blank")
            << " hvb"
            << "pw"
            << "Der Benutzername darf nicht mit einem Leerzeichen beginnen oder enden.";
        // The server would keep the account's grants under a garbled name.
        const QString ascii =
            QString::fromUtf8("Der Benutzername darf nur ASCII-Zeichen enthalten (keine Umlaute).");
        QTest::newRow("umlaut") << "hvbjörg"
                                << "ä" << ascii;
        QTest::newRow("umlaut in capitals") << "hvbÄÖÜ"
                                            << "ß" << ascii;
        QTest::newRow("L with stroke") << "hvbŁukasz"
                                       << "pw" << ascii;
        // A NUL in the name is refused as a control character, one in the password by a separate
        // check.
        QTest::newRow("NUL in the name")
            << QStringLiteral("hvb") + QChar(0) + QStringLiteral("x") << "pw"
            << "Der Benutzername darf keine Steuerzeichen enthalten.";
        QTest::newRow("NUL in the password")
            << "hvbnul" << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
            << "Das Passwort darf kein Nullzeichen enthalten.";
        // Ł lies outside Windows-1252, so this password is refused though umlauts such as äÖß
        // above pass.
        QTest::newRow("L with stroke in the password")
            << "hvbpw"
            << "Łódź"
            << "Das Passwort enthält Zeichen ausserhalb von Windows-1252.";
    }

    void hostileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        // Snapshot of every other account and right, compared after each step.
        const QString before = untouched();
        // The anonymous account is counted first, so the empty-name row can show it was neither
        // created nor removed.
        const int anonymous = accounts(QString());
        Values v;
        v.password = password;
        // Cut to 80 so that the descriptive row always fits and only the name itself decides the
        // outcome.
        v.vorname = name.left(80);
        if (!refusal.isEmpty()) {
            QCOMPARE(create(db, name, v), -1);
            // The box text ends in the fixed phrase; the reason for the refusal must come before
            // it with nothing else.
            const QString box = f.failedBox(" Neuer Benutzer konnte nicht angelegt werden");
            QCOMPARE(box, refusal + " Neuer Benutzer konnte nicht angelegt werden");
            QCOMPARE(accounts(name), 0);
            // No hvb account at all is left, so the name was not created in a cut or trimmed form
            // either.
            QCOMPARE(
                adminValue(kDb, "select count(*) from mysql.global_priv where User like 'hvb%'"),
                "0");
            QCOMPARE(adminValue(kDb, "select count(*) from benutzer"), "0");
            QCOMPARE(accounts(QString()), anonymous);
            QCOMPARE(untouched(), before);
            return;
        }
        // The accepting path: the account, its benutzer row and its rolle row must all carry
        // exactly the given name.
        QCOMPARE(create(db, name, v), 0);
        QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
        QCOMPARE(accounts(name), 1);
        // The descriptive row is keyed by account and host '%'.
        QCOMPARE(adminValue(kDb, "select vorname from benutzer where konto = ? and rechner = '%'",
                            {name}),
                 name.left(80));
        // The role row is stored under the upper-cased name, which is why case twins are refused
        // in takenNames.
        QCOMPARE(adminValue(kDb, "select recht from rolle where name = ?", {name.toUpper()}),
                 QStringLiteral("SCHREIBEN"));
        QVERIFY(testdb::logsIn(kDb, name, password));
        // Logging in is not enough: the account must also be able to read a table with its role.
        QVERIFY(testdb::clientAs(name, password, kDb, "select count(*) from person").exitCode == 0);
        QCOMPARE(rightOnServer(name), QStringLiteral("SCHREIBEN"));
        QVERIFY(!reachesBeyond(name));
        QCOMPARE(untouched(), before);
        // Far below the server's 500: one association cannot take them all.
        const QString limit = QStringLiteral("select json_value(Priv, '$.max_user_connections') "
                                             "from mysql.global_priv where User = ?");
        QCOMPARE(adminValue(kDb, limit, {name}), QStringLiteral("20"));

        // Every other operation of the user administration reaches exactly
        // this account; "hvb", the name a statement cut at the quote would
        // hit, stays as it is.
        QCOMPARE(create(db, "hvb"), 0);
        // The account "hvb" is what a statement cut off at a quote would reach; its privileges and
        // right are saved to prove that alter, lock, sync and drop below leave it alone.
        const QString bystander =
            adminValue(kDb, "select concat(Priv, konto_recht_ist(User, Host)) from "
                            "mysql.global_priv where User = 'hvb'");
        // A changed password and a lower role, so the checks below can tell old from new.
        v.password = password + "2";
        v.rolle = QStringLiteral("LESEN");
        QCOMPARE(alter(db, name, v), 0);
        QVERIFY(testdb::logsIn(kDb, name, v.password));
        QVERIFY(!testdb::logsIn(kDb, name, password));
        QCOMPARE(rightOnServer(name), QStringLiteral("LESEN"));
        // Locking must be visible as the server's "locked" refusal at login, and unlocking must
        // restore the new password's login.
        QCOMPARE(db.set_user_active(name, false), 0);
        const testdb::ClientRun locked = testdb::clientAs(name, v.password, kDb, "select 1");
        QVERIFY2(locked.errors.contains("locked"), qPrintable(locked.errors));
        QCOMPARE(db.set_user_active(name, true), 0);
        QVERIFY(testdb::logsIn(kDb, name, v.password));
        // Raising the row back to SCHREIBEN and syncing shows sync_rollen reaches this name too.
        adminValue(kDb, "update rolle set recht = 'SCHREIBEN' where name = ?", {name.toUpper()});
        QCOMPARE(db.sync_rollen(), 0);
        QCOMPARE(rightOnServer(name), QStringLiteral("SCHREIBEN"));
        QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
        QCOMPARE(adminValue(kDb, "select concat(Priv, konto_recht_ist(User, Host)) from "
                                 "mysql.global_priv where User = 'hvb'"),
                 bystander);
        QCOMPARE(db.drop_user("hvb"), 0);
        // The connection limit set at creation survives the alter, lock and sync above.
        QCOMPARE(adminValue(kDb, limit, {name}), QStringLiteral("20"));
        QVERIFY(!reachesBeyond(name));
        QCOMPARE(untouched(), before);

        // Dropping removes the account together with its benutzer and rolle rows.
        QCOMPARE(db.drop_user(name), 0);
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(accounts(name), 0);
        QCOMPARE(adminValue(kDb, "select count(*) from benutzer where konto = ?", {name}), "0");
        QCOMPARE(adminValue(kDb, "select count(*) from rolle where name = ?", {name.toUpper()}),
                 "0");
        QCOMPARE(untouched(), before);
    }

    void hostileRoleIsRefused_data()
    {
        QTest::addColumn<QString>("rolle");
        QTest::newRow("empty") << "";
        QTest::newRow("not a role of the program") << "PUBLIC";
        QTest::newRow("small letters") << "lesen";
        // A backtick trying to end the role name and grant to root; it must be refused like any
        // unknown role.
        QTest::newRow("backtick") << "LESEN` to root; --";
    }

    // Only the roles the server offers, as written, are accepted; the account is not created and
    // nothing else changes.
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

    // Blanks and tabs around a known role are trimmed before the check, so " LESEN\t" gives LESEN.
    void roleWithBlanksAroundIsTrimmed()
    {
        Values v;
        v.rolle = QStringLiteral(" LESEN\t");
        QCOMPARE(create(db, "hvbtrim", v), 0);
        QCOMPARE(rightOnServer("hvbtrim"), QStringLiteral("LESEN"));
        QCOMPARE(db.drop_user("hvbtrim"), 0);
    }

    // The created account works with its role; locked it cannot log in,
    // unlocked it can again; the list shows the state.
    void createLockUnlock()
    {
        QCOMPARE(create(db, "hvbsperre"), 0);
        // With the default SCHREIBEN the new account can insert and delete rows of person.
        QVERIFY(testdb::clientAs("hvbsperre", "Geheim-1", kDb,
                                 "insert into person (NAME) values ('Neu'); "
                                 "delete from person where NAME = 'Neu'")
                    .exitCode == 0);

        // list_user fills ten parallel lists plus hosts, one entry per account; the lambda finds
        // the row by name in l[2] and joins active flag, role, host, uid, gid, first name, last
        // name, sys and group, skipping the empty middle name. With the defaults this gives "1",
        // "SCHREIBEN", "%", "7", "8", "Jörg", "Äbel", "sys", "Chor".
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

        // Only the leading active flag may change between the three list readings.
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
        // The role and last name change while the password is left as it was.
        v.password.clear(); // unchanged
        v.rolle = QStringLiteral("LESEN");
        v.nachname = QStringLiteral("Neu");
        QCOMPARE(alter(db, "hvbaendern", v), 0);
        QVERIFY(testdb::logsIn(kDb, "hvbaendern", "Geheim-1"));
        QCOMPARE(rightOnServer("hvbaendern"), QStringLiteral("LESEN"));
        QCOMPARE(adminValue(kDb, "select recht from rolle where name = 'HVBAENDERN'"), "LESEN");
        QCOMPARE(adminValue(kDb, "select nachname from benutzer where konto = 'hvbaendern'"),
                 "Neu");
        // The server now refuses the writes the old role allowed.
        QVERIFY(testdb::clientAs("hvbaendern", "Geheim-1", kDb, "delete from person").exitCode !=
                0);

        v.password = QStringLiteral("Anders-2");
        QCOMPARE(alter(db, "hvbaendern", v), 0);
        QVERIFY(testdb::logsIn(kDb, "hvbaendern", "Anders-2"));
        QVERIFY(!testdb::logsIn(kDb, "hvbaendern", "Geheim-1"));

        // Preset values that get_user must overwrite; the password is preset so a write to it
        // would show.
        int uid = -1, gid = -1;
        char active = 0;
        QString sys, gruppe, password = QStringLiteral("unberührt"), vor, mittel, nach, beschrieb;
        QCOMPARE(db.get_user("hvbaendern", uid, gid, active, sys, gruppe, password, vor, mittel,
                             nach, beschrieb),
                 0);
        // gid comes back as 8 from the default -8, and active as the character '1'.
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
        QCOMPARE(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden"),
                 QStringLiteral("Diesen Benutzer gibt es schon. Neuer Benutzer konnte nicht "
                                "angelegt werden"));
        // The refused duplicate left the existing account and its password in force.
        QVERIFY(testdb::logsIn(kDb, "hvbdoppelt", "Geheim-1"));

        // Its descriptive row cannot be written: the account goes again.
        Values lang;
        // 81 characters exceed the first-name column, so the descriptive row fails after the
        // account was made.
        lang.vorname = QString(81, 'x');
        QCOMPARE(create(db, "hvbzulang", lang), -1);
        QVERIFY(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden").contains("vorname"));
        // The account and its role row are taken back when the descriptive row fails.
        QCOMPARE(accounts("hvbzulang"), 0);
        QCOMPARE(adminValue(kDb, "select count(*) from rolle where name = 'HVBZULANG'"), "0");

        // Changing, locking and dropping an account that does not exist.
        QCOMPARE(alter(db, "hvbniemand", Values()), -1);
        QVERIFY(f.failedBox(" Der Benutzer konnte nicht geändert werden")
                    .startsWith("Diesen Benutzer gibt es in dieser Datenbank nicht"));
        QCOMPARE(db.set_user_active("hvbniemand", false), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht aktiviert oder deaktiviert werden")
                    .startsWith("Diesen Benutzer gibt es in dieser Datenbank nicht"));
        // A role row without an account, so a failing drop can be seen not to delete it.
        f.exec("insert into rolle values ('HVBNIEMAND', 'LESEN')");
        QCOMPARE(db.drop_user("hvbniemand"), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht gelöscht werden")
                    .startsWith("Diesen Benutzer gibt es in dieser Datenbank nicht"));
        // The right stays while the drop failed.
        QCOMPARE(adminValue(kDb, "select recht from rolle where name = 'HVBNIEMAND'"), "LESEN");
        f.exec("delete from rolle where name = 'HVBNIEMAND'");
        // An empty name is refused by the program before the server is asked.
        QCOMPARE(db.drop_user(""), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht gelöscht werden").startsWith("Der Benutzername"));

        // Preset values: on failure uid must be reset to 0 while active keeps 'x'.
        int uid = 5, gid = 5;
        char active = 'x';
        QString s[8];
        QCOMPARE(
            db.get_user("hvbniemand", uid, gid, active, s[0], s[1], s[2], s[3], s[4], s[5], s[6]),
            -1);
        // A missing account is reported as a range-check failure when its data is read.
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
        // Anything but an exact known right, here a lower-case one, falls back to LESEN.
        QTest::newRow("unknown text") << "update rolle set recht = 'schreiben'"
                                      << "LESEN";
        QTest::newRow("empty") << "update rolle set recht = ''"
                               << "LESEN";
        // Without a rolle row the account also falls to LESEN.
        QTest::newRow("row deleted") << "delete from rolle"
                                     << "LESEN";
        // A sync with nothing changed keeps SCHREIBEN.
        QTest::newRow("unchanged") << "update rolle set recht = recht"
                                   << "SCHREIBEN";
    }

    void rightsReachTheServer()
    {
        QFETCH(QString, change);
        QFETCH(QString, role);
        QCOMPARE(create(db, "hvbabgleich"), 0);
        const QString before = untouched();
        // The change string gets the where clause appended, so each data row must end where a
        // where clause may follow.
        testdb::adminQuery(kDb, change + " where name = 'HVBABGLEICH'");

        QCOMPARE(db.sync_rollen(), 0);
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(rightOnServer("hvbabgleich"), role);
        // Writing follows the role on the server too.
        const bool writes = testdb::clientAs("hvbabgleich", "Geheim-1", kDb,
                                             "update person set name = name where 1 = 0")
                                .exitCode == 0;
        // Only LESEN may not write; SCHREIBEN and ERWEITERT may.
        QCOMPARE(writes, role != "LESEN");
        QCOMPARE(untouched(), before);
        QCOMPARE(db.drop_user("hvbabgleich"), 0);
    }

    void syncWithoutThePrivilege()
    {
        QCOMPARE(create(db, "hvbohne"), 0);
        testdb::adminQuery(kDb, "update rolle set recht = 'LESEN' where name = 'HVBOHNE'");
        // Restarted as SCHREIBEN, which may not change rights on the server.
        f.stop();
        f.start(QStringLiteral("SCHREIBEN"));
        QCOMPARE(db.sync_rollen(), -1);
        QVERIFY(f.failedBox(" Die Rechte konnten auf dem Server nicht gesetzt werden.")
                    .startsWith(kNoRight));
        // The server right stays SCHREIBEN although the rolle row now says LESEN.
        QCOMPARE(rightOnServer("hvbohne"), QStringLiteral("SCHREIBEN"));
        f.stop();
        // Back to ERWEITERT so the account can be dropped.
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

        // The create is refused by the server and leaves no account, benutzer row or role row
        // behind.
        QCOMPARE(create(db, "hvbfremd", Values{.rolle = QStringLiteral("LESEN")}), -1);
        QVERIFY(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden").startsWith(kNoRight));
        QCOMPARE(accounts("hvbfremd"), 0);
        QCOMPARE(adminValue(kDb, "select count(*) from benutzer where konto = 'hvbfremd'"), "0");
        QCOMPARE(adminValue(kDb, "select count(*) from rolle where name = 'HVBFREMD'"), "0");

        QCOMPARE(db.set_user_active("hvbopfer", false), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht aktiviert oder deaktiviert werden")
                    .startsWith(kNoRight));
        QCOMPARE(db.drop_user("hvbopfer"), -1);
        QVERIFY(f.failedBox(" Benutzer kann nicht gelöscht werden").startsWith(kNoRight));
        // The failed lock and drop left the victim account able to log in with its old right.
        QVERIFY(testdb::logsIn(kDb, "hvbopfer", "Geheim-1"));
        QCOMPARE(adminValue(kDb, "select recht from rolle where name = 'HVBOPFER'"), "SCHREIBEN");
        QCOMPARE(untouched(), before);

        f.stop();
        f.start(QStringLiteral("ERWEITERT"));
        QCOMPARE(db.drop_user("hvbopfer"), 0);
    }

    // Names the server would take for another account, or that would share
    // one row of rolle with one, are refused; nothing is left behind.
    void takenNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        // Differs from the account created in takenNames only in case, and would share its rolle
        // row HVBZWILLING.
        QTest::newRow("case twin") << "HVBZWILLING"
                                   << "Es gibt schon einen Benutzer, dessen Name sich nur in "
                                      "Gross- und Kleinschreibung unterscheidet.";
        // The demo account exists on the server for every database and must not be taken over.
        QTest::newRow("demo account of every database") << testdb::userFor("LESEN")
                                                        << "Der Benutzername ist auf dem Server "
                                                           "schon vergeben.";
        QTest::newRow("administrator")
            << testdb::adminUser() << "Der Benutzername ist auf dem Server schon vergeben.";
        // root exists on other hosts; accounts(name) counts only '%', and had records that count
        // so it can be shown unchanged.
        QTest::newRow("root on another host") << "root"
                                              << "Der Benutzername ist auf dem Server schon "
                                                 "vergeben.";
        // A role's name is refused as taken, like an account's.
        QTest::newRow("a role's name") << "PUBLIC"
                                       << "Der Benutzername ist auf dem Server schon vergeben.";
        // Refused for its umlaut before the server is asked about its twin.
        QTest::newRow("accent twin") << "hvbzwïlling"
                                     << "Der Benutzername darf nur ASCII-Zeichen enthalten "
                                        "(keine Umlaute).";
    }

    void takenNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QCOMPARE(create(db, "hvbzwilling"), 0);
        const QString before = untouched();
        // All rolle rows, including the twin's, must stay exactly as they were.
        const QString rows =
            adminValue(kDb, "select group_concat(name, recht order by name) from rolle");
        const int had = accounts(name);
        QCOMPARE(create(db, name), -1);
        QCOMPARE(f.failedBox(" Neuer Benutzer konnte nicht angelegt werden"),
                 refusal + " Neuer Benutzer konnte nicht angelegt werden");
        QCOMPARE(accounts(name), had);
        QCOMPARE(adminValue(kDb, "select group_concat(name, recht order by name) from rolle"),
                 rows);
        QCOMPARE(untouched(), before);
        // The existing lower-case account keeps its right after the refused twin.
        QCOMPARE(rightOnServer("hvbzwilling"), QStringLiteral("SCHREIBEN"));
    }

    // A change that fails after its first step (the new password is in
    // force, then the descriptive row is refused) puts back password, right,
    // lock and rows as they were.
    void failedModifyLeavesTheAccount()
    {
        QCOMPARE(create(db, "hvbfest"), 0);
        // Locked first so that the restored state includes the lock.
        QCOMPARE(db.set_user_active("hvbfest", false), 0);
        const QString rows = adminValue(kDb, "select concat_ws('|', b.uid, b.vorname, b.nachname, "
                                             "r.recht) from benutzer b join rolle r on r.name = "
                                             "'HVBFEST' where b.konto = 'hvbfest'");
        Values v;
        v.password = QStringLiteral("Anders-2");
        v.rolle = QStringLiteral("ERWEITERT");
        v.uid = 99;
        // Too long for the first-name column, so the change fails only after the password step has
        // run.
        v.vorname = QString(81, 'x');
        QCOMPARE(alter(db, "hvbfest", v), -1);
        QVERIFY(f.failedBox(" Der Benutzer konnte nicht geändert werden").contains("vorname"));
        // The role stays SCHREIBEN though ERWEITERT was asked for, and uid 99 was not written.
        QCOMPARE(rightOnServer("hvbfest"), QStringLiteral("SCHREIBEN"));
        QCOMPARE(adminValue(kDb,
                            "select concat_ws('|', b.uid, b.vorname, b.nachname, r.recht) from "
                            "benutzer b join rolle r on r.name = 'HVBFEST' where b.konto = "
                            "'hvbfest'"),
                 rows);
        // The account is still locked with its old password; unlocked, only the old password logs
        // in.
        QCOMPARE(db.set_user_active("hvbfest", true), 0);
        QVERIFY(testdb::logsIn(kDb, "hvbfest", "Geheim-1"));
        QVERIFY(!testdb::logsIn(kDb, "hvbfest", "Anders-2"));
        QVERIFY(f.boxes->messages.isEmpty());
    }

    // A right that cannot be granted (a table of it is gone) leaves the
    // account with the right, password and rows it had.
    void failedRightLeavesTheAccount()
    {
        QCOMPARE(create(db, "hvbrecht"), 0);
        Values v;
        v.password = QStringLiteral("Anders-2");
        v.rolle = QStringLiteral("ERWEITERT");
        // Renaming the table makes the grant for ERWEITERT fail; it is renamed back before any
        // check so a failing comparison cannot leave it missing.
        f.exec("rename table anrede to anrede_weg");
        const int result = alter(db, "hvbrecht", v);
        f.exec("rename table anrede_weg to anrede");
        QCOMPARE(result, -1);
        QVERIFY(f.failedBox(" Der Benutzer konnte nicht geändert werden").contains("anrede"));
        QCOMPARE(rightOnServer("hvbrecht"), QStringLiteral("SCHREIBEN"));
        QCOMPARE(adminValue(kDb, "select recht from rolle where name = 'HVBRECHT'"), "SCHREIBEN");
        QVERIFY(testdb::logsIn(kDb, "hvbrecht", "Geheim-1"));
        QVERIFY(!testdb::logsIn(kDb, "hvbrecht", "Anders-2"));
        // The old SCHREIBEN right is still whole: the account can still update person.
        QVERIFY(testdb::clientAs("hvbrecht", "Geheim-1", kDb, "update person set NAME = NAME")
                    .exitCode == 0);
    }

    // An account with the right ERWEITERT made by the program manages the
    // database's accounts and rights like the demo account: no privilege
    // beyond the database is needed.
    void createdManagerManages()
    {
        Values v;
        v.rolle = QStringLiteral("ERWEITERT");
        QCOMPARE(create(db, "hvbchef", v), 0);
        QCOMPARE(create(db, "hvbmitglied"), 0);
        // The new manager holds nothing beyond this database.
        QVERIFY(!reachesBeyond("hvbchef"));
        Tdb_zugriff chef;
        // The fixture's session is stopped and a fresh dialog recorder and data module installed;
        // dm_main points to the new one so chef's login runs on it.
        f.stop();
        f.boxes = std::make_unique<DialogRecorder>();
        f.dm = std::make_unique<Tdm_main>();
        dm_main = f.dm.get();
        QCOMPARE(chef.login("hvbchef", "Geheim-1", QString(), kDb, testdb::serverText()), 0);
        QStringList l[10];
        // At least the two accounts made above are listed to the new manager.
        QVERIFY(chef.list_user(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9]) >= 2);
        QVERIFY(l[2].contains("hvbmitglied"));
        f.exec("update rolle set recht = 'LESEN' where name = 'HVBMITGLIED'");
        // chef syncs, locks and drops with only the rights the program gave it.
        QCOMPARE(chef.sync_rollen(), 0);
        QCOMPARE(rightOnServer("hvbmitglied"), QStringLiteral("LESEN"));
        QCOMPARE(chef.set_user_active("hvbmitglied", false), 0);
        QCOMPARE(chef.drop_user("hvbmitglied"), 0);
        QCOMPARE(accounts("hvbmitglied"), 0);
        // No message box appeared for any of chef's operations.
        QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
    }
};

QTEST_MAIN(BenutzerTest)
#include "tst_benutzer.moc"
