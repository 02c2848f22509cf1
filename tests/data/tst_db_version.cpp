#include "data/Db_stand.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The program tells an old database from a new one by its version alone, so
// the version moves with every change of db/schema.sql. Each version's schema
// is recorded here by its hash, taken with the version text left out; a
// changed schema under a recorded version fails until the version is raised
// (every version text in the file, and the program's) and its hash added.
namespace {

struct Recorded
{
    const char *version;
    const char *sha256;
};

const Recorded kRecorded[] = {
    {"1.8.0.0", "aeb1e2f618b0aaffee0cd4e49a0b324bb7a6e498aa7b58d148f295aa17f5c559"},
    {"1.8.1.0", "d71ba8881bed186239a50b525eef22a20aa62b5db09e824965459bb99edbc0f5"},
    {"1.8.2.0", "755c33ef0f643e38f5a807b8eb3e2060e569b1e17e15b051047c2078803eb8e4"},
};

QByteArray schemaText()
{
    QFile f(QStringLiteral(HARVELON_SOURCE_DIR "/db/schema.sql"));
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

QByteArray hashWithout(QByteArray text, const QString &version)
{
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
