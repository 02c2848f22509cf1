#pragma once

#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/ui/Dialogs.h"

#include <QApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

// What every benchmark program on the generated databases shares.
namespace bench {

// The member counts to run: HARVELON_BENCH_SIZES ("1000,10000"), else all three.
inline QList<int> sizes()
{
    QList<int> out{1000, 10000, 100000};
    const QByteArray only = qgetenv("HARVELON_BENCH_SIZES");
    if (!only.isEmpty()) {
        out.clear();
        for (const QByteArray &s : only.split(','))
            out.append(s.trimmed().toInt());
    }
    return out;
}

// The generated database of n members.
inline QString database(int n)
{
    return QStringLiteral("hv_bench_%1").arg(n);
}

// Logs db in to the database of n members with the account of right, once per
// size: while current names that database, the session goes on. current then
// names it.
inline bool login(Tdb_zugriff &db, const char *right, QString &current, int n)
{
    if (current == database(n))
        return true;
    // login keeps an open connection as it is.
    db.close_connection();
    if (db.login(testdb::userFor(right), testdb::passwordFor(right), QString(), database(n),
                 testdb::serverText()) != 0)
        return false;
    current = database(n);
    return true;
}

// A failing operation would show a box; here its text is printed and kept in
// failure, which ends the benchmark instead.
inline void catchBoxes(QString &failure)
{
    kit::ui::Dialogs::setMessageHandler([&failure](const kit::ui::Message &m) {
        std::fprintf(stderr, "box: %s\n", qPrintable(m.text));
        failure = m.text;
        return int(kit::ui::mrOk);
    });
}

// Sides measured in turns, so the load of the machine falls on all alike;
// the benchmark's own time is the first side's, the counters give each
// side's best and median in milliseconds.
struct Side
{
    const char *name;
    std::function<double()> run; // seconds of one run, below 0 after a failure
    // Another side's name: this side's time over that side's in the same
    // round, so a ratio never sets a quiet moment against a busy one.
    const char *per = nullptr;
};

// Runs the sides in turns, each round starting with another side. A run
// below 0 seconds or a failure ends the rounds; the caller then skips the
// benchmark with the failure. Returns each side's median seconds by name
// and, by "name/per", the median of its rounds' ratios; the counters
// name_ratio_med, _lo and _hi give that median and the lowest and highest.
inline QMap<QString, double> inTurns(benchmark::State &state, const QList<Side> &sides,
                                     const QString &failure)
{
    QList<QList<double>> times(sides.size());
    int round = 0;
    for (auto _ : state) {
        double first = 0;
        for (qsizetype k = 0; k < sides.size() && failure.isEmpty(); ++k) {
            const qsizetype i = (k + round) % sides.size();
            const double t = sides.at(i).run();
            if (t < 0)
                break;
            times[i].append(t);
            if (i == 0)
                first = t;
        }
        if (!failure.isEmpty())
            break;
        state.SetIterationTime(first);
        ++round;
    }
    QMap<QString, double> medians;
    for (qsizetype i = 0; i < sides.size(); ++i) {
        QList<double> t = times.at(i);
        std::sort(t.begin(), t.end());
        if (t.isEmpty())
            continue;
        const std::string name = sides.at(i).name;
        state.counters[name + "_best"] = t.first() * 1e3;
        state.counters[name + "_med"] = t.at(t.size() / 2) * 1e3;
        medians[QLatin1String(sides.at(i).name)] = t.at(t.size() / 2);
    }
    for (qsizetype i = 0; i < sides.size(); ++i) {
        if (!sides.at(i).per)
            continue;
        qsizetype j = 0;
        while (j < sides.size() && qstrcmp(sides.at(j).name, sides.at(i).per) != 0)
            ++j;
        QList<double> ratios;
        for (qsizetype r = 0; j < sides.size() && r < times.at(i).size() && r < times.at(j).size();
             ++r)
            ratios.append(times.at(i).at(r) / times.at(j).at(r));
        if (ratios.isEmpty())
            continue;
        std::sort(ratios.begin(), ratios.end());
        const std::string name = sides.at(i).name;
        state.counters[name + "_ratio_med"] = ratios.at(ratios.size() / 2);
        state.counters[name + "_ratio_lo"] = ratios.first();
        state.counters[name + "_ratio_hi"] = ratios.last();
        medians[QStringLiteral("%1/%2").arg(QLatin1String(sides.at(i).name),
                                            QLatin1String(sides.at(i).per))] =
            ratios.at(ratios.size() / 2);
    }
    return medians;
}

// The main program: the data module, boxes caught into failure, the
// benchmarks of every size registered, setUp() (the program's own handlers
// and benchmarks of no size), run, then after().
inline int main(int argc, char **argv, QString &failure,
                const std::function<void(int size)> &registerSize,
                const std::function<void()> &after = {}, const std::function<void()> &setUp = {})
{
    // Dialogs are built, never shown on a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tdm_main dm;
    dm_main = &dm;
    catchBoxes(failure);
    for (int n : sizes())
        registerSize(n);
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    return 0;
}

} // namespace bench
