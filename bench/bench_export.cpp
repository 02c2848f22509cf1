// The address text export of a generated member database to a file, side by
// side with the raw "mariadb -B" client writing the rows of the same
// statement to a file. Run through bench/run, which fills hv_bench_N with
// scripts/db-bulk. Every voice group, honorary members included, and two of
// the four number kinds are chosen, so members without a number of those
// kinds come too.
//
// The program's side is everything an export does after its dialogs: the
// read into the twelve column lists, the lines with group and header lines,
// the code page, the file written beside and renamed. The client's side is
// the same statement over the same TCP connection kind, its tab-separated
// rows sent to a file, timed from the client's start to its end.
//
// The sides take turns, so the load of the machine falls on all alike:
//   raw         mariadb -B, the program's statement, the whole process
//   raw_before  mariadb -B, the statement the export sent before (a union of
//               two reads of v_person_export), for comparison
//   prog        the export in this process, which has exported before
//   prog_first  a fresh process exporting once: this program started again
//               with --one-export, timed like raw from its start to its end
// Counters: each side's best and median in ms; prog and prog_first over raw
// in each round (median, lowest, highest); "first_export_med" the median of
// the export alone inside prog_first, from the read on; "rows" and "bytes"
// of the program's file.

#include "BenchSupport.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/core/FileWrite.h"
#include "kit/ui/Dialogs.h"
#include "lists/Export_data.h"
#include "lists/Text_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

Tdb_zugriff db;
QString current;
QString failure;
QTemporaryDir dir;
// Medians by "side/N" and ratios by "side/raw/N", for the lines at the end.
QMap<QString, double> medians;
// The export alone inside each prog_first process, in seconds.
QList<double> firstInner;

const lists::KeyList stimmen{1, 2, 3, 4, 5};
const lists::KeyList nummern{1, 2};

// The export's statement before it read the assignments in one join.
QString statementBefore()
{
    const QString s = stimmen.text(), n = nummern.text();
    return QStringLiteral(
               "select b.art_stimme as stimme_fk, a.name, a.vorname, a.str_name, a.haus_nr, "
               "a.adr_zusatz,\n"
               " a.plz, a.ortname, c.art_nummer as nummer_fk, a.nummer, a.anrede_name, "
               "a.ehrenmitglied, a.stimme_fk as stimme_pk, a.person_pk\n"
               " from v_person_export a\n"
               "  join stimme b on b.stimme_pk = a.STIMME_FK \n"
               "  join nummer c on c.nummer_pk = a.NUMMER_FK \n"
               "where a.stimme_fk in %1\n"
               " and a.nummer_fk in %2\n"
               "union all\n"
               "select distinct b.art_stimme, a.name, a.vorname, a.str_name, a.haus_nr, "
               "a.adr_zusatz,\n"
               " a.plz, a.ortname, null, null, a.anrede_name, a.ehrenmitglied, a.stimme_fk, "
               "a.person_pk\n"
               " from v_person_export a\n"
               "  join stimme b on b.stimme_pk = a.STIMME_FK \n"
               "where a.stimme_fk in %1\n"
               " and a.person_pk not in (select t.PERSON_FK from telefon t where t.NUMMER_FK "
               "in %2)\n"
               " order by stimme_pk, name, vorname")
        .arg(s, n);
}

qint64 rows = 0;

// Seconds of one export by the program, or -1 after a failure.
double programExport(const QString &path)
{
    QElapsedTimer t;
    t.start();
    lists::Export_data data;
    if (data.read(db, stimmen, nummern, true) < 0)
        return -1;
    kit::writeFileWhole(path, lists::adressen_file(data));
    rows = data.count();
    return double(t.nsecsElapsed()) / 1e9;
}

double clientExport(int n, const QString &sql, const QString &path)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), testdb::passwordFor("SCHREIBEN"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(path);
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-B"),
                                        QStringLiteral("--host=") + testdb::env("HARVELON_DB_HOST"),
                                        QStringLiteral("--port=") + testdb::env("HARVELON_DB_PORT"),
                                        QStringLiteral("--user=") + testdb::userFor("SCHREIBEN"),
                                        bench::database(n), QStringLiteral("-e"), sql});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        failure = QString::fromLocal8Bit(p.readAllStandardError());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e9;
}

// This program again, exporting once in a process of its own, timed from
// its start to its end as the client is; the export's own time, which it
// prints, goes to firstInner.
double firstExport(int n, const QString &path)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--one-export"), QString::number(n), path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        failure = QStringLiteral("--one-export failed");
        return -1;
    }
    const double whole = double(t.nsecsElapsed()) / 1e9;
    bool ok = false;
    const double s = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok) {
        failure = QStringLiteral("--one-export printed no time");
        return -1;
    }
    firstInner.append(s);
    return whole;
}

void run(benchmark::State &state, int n)
{
    if (!bench::login(db, "SCHREIBEN", current, n)) {
        state.SkipWithError(qPrintable("no database " + bench::database(n)));
        return;
    }
    failure.clear();
    firstInner.clear();
    const QString program = dir.filePath(QStringLiteral("program.tab"));
    // The side "prog" is an export after the first one.
    if (programExport(program) < 0) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    const QString sql = lists::sql_export_data(stimmen, nummern, true).join(QLatin1Char('\n'));
    const QString before = statementBefore();
    const QMap<QString, double> sides = bench::inTurns(
        state,
        {{"raw", [&] { return clientExport(n, sql, dir.filePath("client.tab")); }},
         {"raw_before", [&] { return clientExport(n, before, dir.filePath("before.tab")); }},
         {"prog", [&] { return programExport(program); }, "raw"},
         {"prog_first", [&] { return firstExport(n, dir.filePath("first.tab")); }, "raw"}},
        failure);
    for (auto it = sides.begin(); it != sides.end(); ++it)
        medians[QStringLiteral("%1/%2").arg(it.key()).arg(n)] = it.value();
    std::sort(firstInner.begin(), firstInner.end());
    if (!firstInner.isEmpty()) {
        state.counters["first_export_med"] = firstInner.at(firstInner.size() / 2) * 1e3;
        medians[QStringLiteral("first_export/%1").arg(n)] = firstInner.at(firstInner.size() / 2);
    }
    if (!failure.isEmpty()) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    state.counters["rows"] = double(rows);
    state.counters["bytes"] = double(QFileInfo(program).size());
}

void registerSize(int n)
{
    benchmark::RegisterBenchmark(
        QStringLiteral("address_export_turns/%1").arg(n).toUtf8().constData(),
        [n](benchmark::State &s) { run(s, n); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(n >= 100000 ? 10 : 20);
}

// The ratios are the medians of each round's own ratio, not of the medians.
void printRatios()
{
    for (int n : bench::sizes()) {
        auto at = [n](const char *key) {
            return medians.value(QStringLiteral("%1/%2").arg(key).arg(n));
        };
        if (at("raw") > 0 && at("prog/raw") > 0 && at("prog_first/raw") > 0)
            std::printf("address export of %d members, medians: program %.0f ms, a process "
                        "exporting once %.0f ms (its export %.0f ms), mariadb -B %.0f ms "
                        "(statement before: %.0f ms); per round: program / mariadb -B %.2f, "
                        "process / mariadb -B %.2f\n",
                        n, at("prog") * 1000, at("prog_first") * 1000, at("first_export") * 1000,
                        at("raw") * 1000, at("raw_before") * 1000, at("prog/raw"),
                        at("prog_first/raw"));
    }
}

// --one-export N PATH: logs in to the database of N members, exports once to
// PATH and prints the export's seconds.
int oneExport(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tdm_main dm;
    dm_main = &dm;
    bench::catchBoxes(failure);
    if (!bench::login(db, "SCHREIBEN", current, QString::fromLocal8Bit(argv[2]).toInt()))
        return 1;
    const double s = programExport(QString::fromLocal8Bit(argv[3]));
    if (s < 0)
        return 1;
    std::printf("%.6f\n", s);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--one-export") == 0)
        return oneExport(argc, argv);
    return bench::main(argc, argv, failure, registerSize, printRatios);
}
