/*
 * Pins the exact text that security's SQL builders produce for account statements. sql_text quotes
 * a single string, and konto forms the quoted user@host pair. The create, alter, grant, lock and
 * drop builders take that pair. literals feeds single strings through sql_text, and statements
 * passes konto's result into each builder, so a change in quoting shows up in every expected
 * string.
 */
#include "kit/core/Exception.h"
#include "security/Konto_sql.h"

#include <QtTest>

// The builders of the account statements: what they paste, character by
// character. The real server's answer to hostile names is in tst_benutzer.
class KontoSqlTest : public QObject
{
    Q_OBJECT

private slots:
    void literals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "leser"
                               << "'leser'";
        QTest::newRow("empty") << ""
                               << "''";
        QTest::newRow("quote") << "o'brien"
                               << "'o''brien'";
        // The input is a, backslash, quote. Both the backslash and the quote are doubled, giving
        // a, two backslashes and two quotes inside the outer quotes.
        QTest::newRow("backslash before quote") << "a\\'"
                                                << "'a\\\\'''";
        // NUL is written as backslash-zero inside the quotes, not as a raw zero character.
        QTest::newRow("NUL") << QString(QChar(0)) << "'\\0'";
        // These characters come out unchanged; inside the single quotes they are plain text.
        QTest::newRow("backtick, semicolon, comment, parameter") << "`;-- :x"
                                                                 << "'`;-- :x'";
    }

    void literals()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(security::sql_text(text), literal);
    }

    void statements()
    {
        const QString k = security::konto("leser", "%");
        QCOMPARE(k, QStringLiteral("'leser'@'%'"));
        QCOMPARE(security::create_statement(k, "pw'"),
                 QStringLiteral("create user 'leser'@'%' identified by 'pw'''"));
        QCOMPARE(security::password_statement(k, "neu"),
                 QStringLiteral("alter user 'leser'@'%' identified by 'neu'"));
        // The role name is an identifier: it goes in backticks with its inner backtick doubled,
        // not in single quotes.
        QCOMPARE(security::grant_statement("LE`SEN", k),
                 QStringLiteral("grant `LE``SEN` to 'leser'@'%'"));
        // The flag reads as "unlocked": false gives account lock, true gives account unlock.
        QCOMPARE(security::lock_statement(k, false),
                 QStringLiteral("alter user 'leser'@'%' account lock"));
        QCOMPARE(security::lock_statement(k, true),
                 QStringLiteral("alter user 'leser'@'%' account unlock"));
        QCOMPARE(security::drop_statement(k), QStringLiteral("drop user 'leser'@'%'"));
    }

    void emptyNameIsRefused()
    {
        // konto itself throws on an empty name, so no statement can be built around it.
        QVERIFY_THROWS_EXCEPTION(kit::Exception, security::konto(QString(), "%"));
    }
};

QTEST_MAIN(KontoSqlTest)
#include "tst_konto_sql.moc"
