// The address text export of a generated member database to a file, side by
// side in one run with the raw "mariadb -B" client writing the rows of the
// same statement to a file. Run through bench/run, which fills hv_bench_N
// with scripts/db-bulk. Every voice group, honorary members included, and two
// of the four number kinds are chosen, so members without a number of those
// kinds come too.
//
// The program's side is everything an export does after its dialogs: the
// query into the twelve column lists, the lines with group and header lines,
// the code page, the file written beside and renamed. The client's side is
// the same statement over the same TCP connection kind, its tab-separated
// rows sent to a file. Counters: "rows" per export, "bytes" of the file.

#include "BenchSupport.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/core/FileWrite.h"
#include "kit/ui/Dialogs.h"
#include "lists/Export_data.h"
#include "lists/Statements.h"
#include "lists/Text_export.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

Tdb_zugriff db;
QString current;
QString failure;
QTemporaryDir dir;
// Mean seconds per export, by "side/N", for the ratio at the end.
QMap<QString, double> means;

const lists::KeyList stimmen{1, 2, 3, 4, 5};
const lists::KeyList nummern{1, 2};

qint64 programExport(const QString &path)
{
    lists::Export_data data;
    if (data.read(db, stimmen, nummern, true) < 0)
        return -1;
    kit::writeFileWhole(path, lists::adressen_file(data));
    return data.count();
}

qint64 clientExport(int n, const QString &path)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), testdb::passwordFor("SCHREIBEN"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(path);
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("-B"),
             QStringLiteral("--host=") + testdb::env("HARVELON_DB_HOST"),
             QStringLiteral("--port=") + testdb::env("HARVELON_DB_PORT"),
             QStringLiteral("--user=") + testdb::userFor("SCHREIBEN"), bench::database(n),
             QStringLiteral("-e"),
             lists::sql_export_data(stimmen, nummern, true).join(QLatin1Char('\n'))});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        failure = QString::fromLocal8Bit(p.readAllStandardError());
        return -1;
    }
    return 0; // rows are not counted on this side
}

void run(benchmark::State &state, int n, bool program)
{
    if (!bench::login(db, "SCHREIBEN", current, n)) {
        state.SkipWithError(qPrintable("no database " + bench::database(n)));
        return;
    }
    failure.clear();
    const QString path = dir.filePath(program ? "program.tab" : "client.tab");
    qint64 rows = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rows = program ? programExport(path) : clientExport(n, path);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (program && rows < 0)
            break;
    }
    if (!failure.isEmpty()) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    means[QStringLiteral("%1/%2").arg(program ? "program" : "client").arg(n)] =
        seconds / double(state.iterations());
    if (program)
        state.counters["rows"] = double(rows);
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void registerSize(int n)
{
    // The client first, then the program, one size after the other.
    for (bool program : {false, true})
        benchmark::RegisterBenchmark(QStringLiteral("address_export_%1/%2")
                                         .arg(program ? "program" : "mariadb_B")
                                         .arg(n)
                                         .toUtf8()
                                         .constData(),
                                     [n, program](benchmark::State &s) { run(s, n, program); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

void printRatios()
{
    for (int n : bench::sizes()) {
        const double c = means.value(QStringLiteral("client/%1").arg(n));
        const double p = means.value(QStringLiteral("program/%1").arg(n));
        if (c > 0 && p > 0)
            std::printf("address export of %d members: program %.0f ms, mariadb -B %.0f ms, "
                        "ratio %.2f\n",
                        n, p * 1000, c * 1000, p / c);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return bench::main(argc, argv, failure, registerSize, printRatios);
}
