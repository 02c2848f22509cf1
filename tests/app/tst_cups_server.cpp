// scripts/cups-server on a German desktop (de_DE.UTF-8, where lpstat says
// "Zeitplandienst läuft"): a server of this test's own, in a temporary folder
// on a free port, starts, takes a print from a German client into its own
// folder with the pages and paper sent, and stops. $HOME is this test's own,
// with files in $HOME/PDF named as the server names its jobs.

#include "ServerReaper.h"
#include "../kit/report/Poppler.h"
#include "Cups.h"
#include "OwnServer.h"
#include "TestPaths.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <locale.h>

namespace {

QProcessEnvironment german()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de_DE:de"));
    return env;
}

struct Run
{
    int exitCode = -1;
    QString output;
};

Run germanRun(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(german());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A loaded machine may take long to start cupsd.
    const testdb::ClientRun r = testdb::runCommand(p, program, args);
    return {r.exitCode, r.output};
}

Run script(const QString &command)
{
    return germanRun(QStringLiteral("bash"),
                     {testpaths::source(QStringLiteral("/scripts/cups-server")), command});
}

} // namespace

class CupsServerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_home;
    bool m_started = false;

private slots:
    void initTestCase()
    {
        // scripts/install makes the locale.
        locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(nullptr));
        QVERIFY2(de, "no locale de_DE.UTF-8; run scripts/install");
        freelocale(de);
        QVERIFY(m_dir.isValid());
        QVERIFY(m_home.isValid());
        // cupsd and its backend run as lp.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeGroup |
                                                        QFile::ExeOther));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("HARVELON_CUPS_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("cups"))));
        testdb::removeCupsServerAtExit(m_dir.filePath(QStringLiteral("cups")));
    }

    void cleanupTestCase()
    {
        if (m_started)
            script(QStringLiteral("stop"));
    }

    void startetUndDruckt()
    {
        // Another program may take the port before cupsd binds it.
        Run start;
        for (int attempt = 0; attempt < 5 && start.exitCode != 0; ++attempt) {
            const QByteArray port = QByteArray::number(OwnServer::freePort());
            qputenv("HARVELON_CUPS_PORT_OVERRIDE", port);
            qputenv("CUPS_SERVER", "127.0.0.1:" + port);
            start = script(QStringLiteral("start"));
            m_started = true;
        }
        QVERIFY2(start.exitCode == 0, qPrintable(start.output));
        QCOMPARE(script(QStringLiteral("status")).exitCode, 0);
        // The language is in effect: lpstat's answer is not the English one.
        const Run said = germanRun(QStringLiteral("lpstat"), {QStringLiteral("-r")});
        QCOMPARE(said.exitCode, 0);
        QVERIFY2(!said.output.contains(QLatin1String("scheduler is running")),
                 qPrintable(said.output));
        QVERIFY2(cups::missing().isEmpty(), qPrintable(cups::missing()));

        QDir(m_home.path()).mkpath(QStringLiteral("PDF"));
        const QString title = QStringLiteral("Prüfung Grüße/..");
        QFile planted(
            QDir(m_home.filePath(QStringLiteral("PDF"))).filePath(cups::outputName(title, 1)));
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("kein PDF dieses Laufs");
        planted.close();

        // Two A4 pages, as the program sends them.
        const QString pdf = m_dir.filePath(QStringLiteral("probe.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&writer);
            painter.drawText(100, 100, QStringLiteral("Seite 1"));
            writer.newPage();
            painter.drawText(100, 100, QStringLiteral("Seite 2"));
        }
        const QSet<int> before = cups::jobs();
        const Run printed = germanRun(QStringLiteral("lp"), {QStringLiteral("-d"), cups::queue(),
                                                             QStringLiteral("-t"), title, pdf});
        QVERIFY2(printed.exitCode == 0, qPrintable(printed.output));
        QString why;
        const QString out = cups::waitForOutput(title, before, &why);
        QVERIFY2(!out.isEmpty(), qPrintable(why));
        QCOMPARE(QFileInfo(out).absolutePath(), QDir(cups::outputFolder()).absolutePath());
        QVERIFY(QFileInfo(out).fileName().startsWith(QLatin1String("Pr__fung_Gr____e___-job_")));
        const QMap<QString, QString> info = poppler::info(out);
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
        QVERIFY2(info.value(QStringLiteral("Page size")).contains(QLatin1String("(A4)")),
                 qPrintable(info.value(QStringLiteral("Page size"))));
        QVERIFY(planted.open(QIODevice::ReadOnly));
        QCOMPARE(planted.readAll(), QByteArray("kein PDF dieses Laufs"));
        QCOMPARE(QDir(m_home.filePath(QStringLiteral("PDF"))).entryList(QDir::Files).size(), 1);

        const Run stop = script(QStringLiteral("stop"));
        QVERIFY2(stop.exitCode == 0, qPrintable(stop.output));
        m_started = false;
        QCOMPARE(script(QStringLiteral("status")).exitCode, 1);
    }
};

QTEST_MAIN(CupsServerTest)
#include "tst_cups_server.moc"
