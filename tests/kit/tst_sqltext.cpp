/*
 * Tests two SQL text helpers against tables of input and expected output. parseParameters must
 * turn each :name into a ? and list the names in the order they appear, repeats included. Colons
 * inside quotes, backquotes and comments, after @, and in := or :: must be left alone.
 * splitStatements must cut a script at semicolons that stand outside quotes and comments, trim
 * each piece and drop the empty ones.
 */
#include "kit/db/SqlText.h"

#include <QtTest>

using namespace kit::db;

class SqlTextTest : public QObject
{
    Q_OBJECT

private slots:
    void parameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two") << "where a = :id and b = :Person"
                             << "where a = ? and b = ?" << QStringList{"id", "Person"};
        // A name used twice gives two ? marks and is listed twice, so values are bound by position
        // and not by name.
        QTest::newRow("repeated") << ":x + :x"
                                  << "? + ?" << QStringList{"x", "x"};
        QTest::newRow("in single quotes") << "where a = ':no' and b = :yes"
                                          << "where a = ':no' and b = ?" << QStringList{"yes"};
        // A quote escaped with a backslash does not end the string, so the ':s' after it stays
        // inside the quotes.
        QTest::newRow("escaped quote") << "'it\\':s' :p"
                                       << "'it\\':s' ?" << QStringList{"p"};
        // A doubled quote also stays inside the string, so :b is not a parameter.
        QTest::newRow("doubled quote") << "'a'':b' :p"
                                       << "'a'':b' ?" << QStringList{"p"};
        QTest::newRow("double quotes") << "\":q\" :p"
                                       << "\":q\" ?" << QStringList{"p"};
        QTest::newRow("backquotes") << "`:q` :p"
                                    << "`:q` ?" << QStringList{"p"};
        QTest::newRow("line comment") << "-- :c\n:p"
                                      << "-- :c\n?" << QStringList{"p"};
        QTest::newRow("block comment") << "/* :c */ :p"
                                       << "/* :c */ ?" << QStringList{"p"};
        // After @ the name belongs to a server session variable and is kept. Only the :person_Nr
        // after = becomes a parameter.
        QTest::newRow("session variable") << "SET @person_Nr = :person_Nr"
                                          << "SET @person_Nr = ?" << QStringList{"person_Nr"};
        // Neither := nor ::, nor a colon inside a quoted time, starts a parameter. The text comes
        // back unchanged and no names are listed.
        QTest::newRow("assignment and time") << "@a := 1, '12:30', t::x"
                                             << "@a := 1, '12:30', t::x" << QStringList{};
        // A colon that directly follows a name character starts no parameter.
        QTest::newRow("colon after name") << "a:b"
                                          << "a:b" << QStringList{};
        // An unclosed quote runs to the end of the text, so the :p inside it stays as it is.
        QTest::newRow("unterminated quote") << "':p"
                                            << "':p" << QStringList{};
        // A parameter name may hold letters outside ASCII.
        QTest::newRow("umlaut name") << ":straße"
                                     << "?" << QStringList{"straße"};
    }

    void parameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        const ParsedSql parsed = parseParameters(sql);
        QCOMPARE(parsed.text, text);
        QCOMPARE(parsed.names, names);
    }

    void statements_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blanks and semicolons") << " ;\n ; " << QStringList{};
        QTest::newRow("two") << "optimize table a; analyze table b;"
                             << QStringList{"optimize table a", "analyze table b"};
        QTest::newRow("semicolon in quotes")
            << "insert into t values ('a;b'); select 1"
            << QStringList{"insert into t values ('a;b')", "select 1"};
        // The semicolon inside the line comment does not split the script. The piece that holds
        // only the comment counts as empty and is dropped.
        QTest::newRow("comment only") << "select 1; -- done;\n" << QStringList{"select 1"};
    }

    void statements()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(splitStatements(script), statements);
    }
};

QTEST_APPLESS_MAIN(SqlTextTest)
#include "tst_sqltext.moc"
