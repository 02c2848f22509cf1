#include "TestDb.h"

#include <QtTest>

// The server's account procedures check a new account's name themselves: a
// managing account that calls them with the raw client, past the program's
// own check, gets the same German refusal and nothing is made. Accounts begin
// with "hvnx" and are dropped before and after.
static const QString kDb = QStringLiteral("hv_namen_server");
static const QString kManager = QStringLiteral("hvnx_verwalter");
static const QString kPw = QStringLiteral("Namen-2026");

namespace {

// The name as a literal of its bytes: blanks, tabs and quotes reach the
// procedure as they are.
QString literal(const QString &name)
{
    return QStringLiteral("_utf8mb4 X'%1'").arg(QString::fromLatin1(name.toUtf8().toHex()));
}

// What the tests' names may have made: accounts, rows of rolle and benutzer.
QString made()
{
    return testdb::adminValue(
        kDb, QStringLiteral("select concat_ws(' / ', "
                            "(select count(*) from mysql.global_priv where User like '%hvnx%' "
                            " or User = ''), "
                            "(select count(*) from rolle), (select count(*) from benutzer))"));
}

} // namespace

class NameChecksServerTest : public QObject
{
    Q_OBJECT

    static testdb::ClientRun create(const QString &name)
    {
        return testdb::clientAs(
            kManager, kPw, kDb,
            QStringLiteral("call konto_anlegen(%1, '%', 'pw', 'LESEN', 0, 0, '', '', '', '', '', "
                           "'')")
                .arg(literal(name)),
            {QStringLiteral("--default-character-set=utf8mb4")});
    }

private slots:
    void initTestCase()
    {
        testdb::createMemberDb(kDb);
        testdb::dropAccounts(kDb, QStringLiteral("%hvnx%"));
        testdb::adminExec(kDb, QStringLiteral("call konto_anlegen('%1', '%', '%2', 'ERWEITERT', 0, "
                                              "0, '', '', '', '', '', '')")
                                   .arg(kManager, kPw));
    }

    void cleanupTestCase() { testdb::dropAccounts(kDb, QStringLiteral("%hvnx%")); }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QString blank = QStringLiteral(
            "Der Benutzername darf nicht mit einem Leerzeichen beginnen oder enden.");
        QTest::newRow("leading blank") << QStringLiteral(" hvnx_vorn") << blank;
        QTest::newRow("trailing blank") << QStringLiteral("hvnx_hinten ") << blank;
        QTest::newRow("empty") << QString()
                               << QStringLiteral("Der Benutzername darf nicht leer sein.");
        QTest::newRow("tab") << QStringLiteral("hvnx\tkonto")
                             << QStringLiteral(
                                    "Der Benutzername darf keine Steuerzeichen enthalten.");
        QTest::newRow("129 characters")
            << QStringLiteral("hvnx") + QString(125, QLatin1Char('x'))
            << QStringLiteral("Der Benutzername darf höchstens 128 Zeichen lang sein.");
        QTest::newRow("umlaut") << QStringLiteral("hvnx_jürgen")
                                << QStringLiteral("Der Benutzername darf nur ASCII-Zeichen "
                                                  "enthalten (keine Umlaute).");
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        const QString before = made();
        const testdb::ClientRun r = create(name);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.errors.contains(refusal), qPrintable(r.errors));
        QCOMPARE(made(), before);
    }

    // Not vacuous: the same call with a plain name makes the account.
    void plainNameMade()
    {
        const testdb::ClientRun r = create(QStringLiteral("hvnx_gut"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
        QCOMPARE(testdb::adminValue(kDb, QStringLiteral("select konto_recht_ist('hvnx_gut', '%')")),
                 QStringLiteral("LESEN"));
        QCOMPARE(testdb::adminValue(kDb, QStringLiteral("select recht from rolle where name = "
                                                        "'HVNX_GUT'")),
                 QStringLiteral("LESEN"));
    }
};

QTEST_MAIN(NameChecksServerTest)
#include "tst_name_checks_server.moc"
