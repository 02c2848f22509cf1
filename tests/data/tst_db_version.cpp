#include "TestPaths.h"
#include "data/Db_stand.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The program tells an old database from a new one by its version alone, so
// the version moves with every change of db/schema.sql's code. Each version's
// schema is recorded here by the hash of its code: comments, blank lines and
// trailing blanks left out, and the version text too. A changed schema under
// a recorded version fails until the version is raised (every version text in
// the file, and the program's) and its hash added; the failure prints the
// hash to record.
namespace {

struct Recorded
{
    const char *version;
    const char *sha256;
};

const Recorded kRecorded[] = {
    {"1.8.0.0", "009e4f58ad7f3a6f40c50fe35e2ba41f439f57d6f7018594a64c0bb81b765384"},
    {"1.8.1.0", "016a8f088331b43b70bb2b77c58c593e3489407a8ebcc8c5d8417088be83ad6a"},
    {"1.8.2.0", "f232002dc8d372c95ace6d4c942bc6b9a065d8175d723ba117f0aff2555a3a11"},
    {"1.8.3.0", "01108ebdba4f5f1eddf013cc53a979e42607e3e301158094282b124c058809cf"},
    {"1.8.4.0", "070cf2a5b4a21e69ec1d875e430d1c8c0f633bc235355e01f30071f6787816d4"},
    {"1.8.5.0", "06ea83e019239bd41e56cec9126d392f7c9b3f97a2dc8739ba8da362ba5be57b"},
};

QByteArray schemaText()
{
    QFile f(testpaths::source(QStringLiteral("/db/schema.sql")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("db/schema.sql cannot be read");
    return f.readAll();
}

// Every version text of the file, 'n.n.n.n', but the program's own (ver_prog).
QStringList versionsIn(const QByteArray &text)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("'(\\d+\\.\\d+\\.\\d+\\.\\d+)'"));
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("ver_prog")))
            continue;
        auto it = re.globalMatch(line);
        while (it.hasNext())
            out << it.next().captured(1);
    }
    return out;
}

// The statements of an SQL text without its comments ("-- " to the end of the
// line, outside quotes), trailing blanks and blank lines. A quote inside a
// string is doubled or escaped with a backslash.
QByteArray codeOf(const QByteArray &text)
{
    QByteArray out;
    char quote = 0;
    for (const QByteArray &whole : text.split('\n')) {
        QByteArray line;
        for (qsizetype i = 0; i < whole.size(); ++i) {
            const char c = whole[i];
            if (quote) {
                line += c;
                if (c == '\\' && quote != '`' && i + 1 < whole.size())
                    line += whole[++i];
                else if (c == quote)
                    quote = 0;
            } else if (c == '-' && whole.mid(i, 2) == "--" &&
                       (i + 2 == whole.size() || QChar::isSpace(uchar(whole[i + 2])))) {
                break;
            } else {
                if (c == '\'' || c == '"' || c == '`')
                    quote = c;
                line += c;
            }
        }
        // A string that goes on over the line break keeps its blanks.
        if (!quote) {
            while (!line.isEmpty() && QChar::isSpace(uchar(line.back())))
                line.chop(1);
            if (line.isEmpty())
                continue;
        }
        out += line + '\n';
    }
    return out;
}

QByteArray hashWithout(const QByteArray &schema, const QString &version)
{
    QByteArray text = codeOf(schema);
    text.replace("'" + version.toUtf8() + "'", "'VERSION'");
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

} // namespace

class SchemaVersionTest : public QObject
{
    Q_OBJECT

private slots:
    // The version rows, the account work's own version and the version the
    // member database's account procedures hand on are one.
    void oneVersionThroughout()
    {
        const QStringList versions = versionsIn(schemaText());
        QVERIFY2(versions.size() >= 8, qPrintable(versions.join(", ")));
        QCOMPARE(QStringList(versions).filter(versions.first()).size(), versions.size());
        QCOMPARE(versions.first(), data::db_version_noetig);
    }

    // Only comments and blanks fall away; a "--" in a string, or not followed
    // by a blank, is code.
    void codeLeavesOutCommentsOnly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("comment lines, blank lines")
            << QByteArray("-- head\n\n  -- indented\nSELECT 1;\n\t\n") << QByteArray("SELECT 1;\n");
        QTest::newRow("trailing comment and blanks")
            << QByteArray("SELECT 1; -- why  \nSELECT 2;   \n")
            << QByteArray("SELECT 1;\nSELECT 2;\n");
        QTest::newRow("dashes in strings") << QByteArray("SELECT '-- a', \"-- b\", `-- c`; -- d\n")
                                           << QByteArray("SELECT '-- a', \"-- b\", `-- c`;\n");
        QTest::newRow("escaped and doubled quotes")
            << QByteArray("SELECT 'it''s -- x', 'a\\' -- y'; -- z\n")
            << QByteArray("SELECT 'it''s -- x', 'a\\' -- y';\n");
        QTest::newRow("string over lines") << QByteArray("SELECT 'a\n\n-- kept  \n'; -- gone\n")
                                           << QByteArray("SELECT 'a\n\n-- kept  \n';\n");
        QTest::newRow("minus minus")
            << QByteArray("SELECT 1--1;\n") << QByteArray("SELECT 1--1;\n");
    }

    void codeLeavesOutCommentsOnly()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, code);
        QCOMPARE(codeOf(text), code);
    }

    void changedSchemaHasNewVersion()
    {
        const QByteArray text = schemaText();
        const QString version = versionsIn(text).value(0);
        const QByteArray hash = hashWithout(text, version);
        for (const Recorded &r : kRecorded) {
            if (version != QLatin1String(r.version))
                continue;
            QVERIFY2(hash == r.sha256,
                     qPrintable(QStringLiteral("db/schema.sql changed, but its version is still "
                                               "%1: raise it and record the new hash %2")
                                    .arg(version, QString::fromLatin1(hash))));
            return;
        }
        QFAIL(qPrintable(QStringLiteral("version %1 of db/schema.sql is not recorded here; its "
                                        "hash is %2")
                             .arg(version, QString::fromLatin1(hash))));
    }
};

QTEST_MAIN(SchemaVersionTest)
#include "tst_db_version.moc"
