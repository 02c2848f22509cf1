// The member data operations on generated member databases: what the index
// card reads to load one member, what the member tree reads, the search and
// the member list. Run through bench/run, which fills the databases with
// scripts/db-bulk; each size N is the database hv_bench_N.
//
// Counters: "statements" is what the operation sends to the server per
// iteration (the server's own count of the session's statements), "rows" the
// items it appends.

#include "BenchSupport.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "kit/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

Tdb_zugriff db;
QString current;
int members = 0;
QString failure;

// Logs in to the database of the given size, once per size.
bool use(int n)
{
    const QString name = QStringLiteral("hv_bench_%1").arg(n);
    if (current == name)
        return true;
    failure.clear();
    // login keeps an open connection as it is.
    db.close_connection();
    if (db.login(testdb::userFor("SCHREIBEN"), testdb::passwordFor("SCHREIBEN"), QString(), name,
                 testdb::serverText()) != 0)
        return false;
    current = name;
    QSqlQuery q(dm_main->my_mtg.handle());
    q.exec(QStringLiteral("select count(*) from person"));
    members = q.next() ? q.value(0).toInt() : 0;
    return true;
}

// Statements this session has sent so far; the question itself is not counted.
qint64 statements()
{
    QSqlQuery q(dm_main->my_mtg.handle());
    q.exec(QStringLiteral("show session status like 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : 0;
}

// A spread of member numbers, so one cached row does not stand for all.
int memberAt(int i)
{
    return 1 + int((qint64(i) * 7919) % members);
}

using Body = std::function<int(benchmark::State &, int iteration)>;

void run(benchmark::State &state, int n, const Body &body)
{
    if (!use(n)) {
        state.SkipWithError(
            qPrintable(QStringLiteral("no database hv_bench_%1: %2").arg(n).arg(failure)));
        return;
    }
    if (members != n) {
        state.SkipWithError("the database does not hold the expected number of members");
        return;
    }
    const qint64 before = statements();
    qint64 rows = 0;
    int i = 0;
    for (auto _ : state)
        rows += body(state, i++);
    const qint64 sent = statements() - before - 1;
    state.counters["statements"] =
        benchmark::Counter(double(sent), benchmark::Counter::kAvgIterations);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    if (!failure.isEmpty())
        state.SkipWithError(qPrintable(failure));
}

// The reads of the index card for one member.
int loadMember(int p)
{
    int strasse_fk, ort_fk, plz, eintritsjahr, anrede_fk;
    QString name, vorname, str_name, ortname, haus_nr, geworben, adr_zusatz, anrede_name;
    QDate geburtsdatum;
    bool ehren;
    db.get_person(p, strasse_fk, ort_fk, name, vorname, str_name, plz, ortname, geburtsdatum,
                  eintritsjahr, ehren, haus_nr, anrede_fk, geworben, adr_zusatz, anrede_name);
    QStringList k, a, b, c;
    int rows = 1;
    rows += db.list_ehrung(p, k, a, b, c);
    rows += db.list_chor(p, k, a, b, c);
    rows += db.list_vorstand(p, k, a, b, c);
    rows += db.list_telefon(p, k, a, b);
    QStringList kategorien;
    rows += db.list_kategorie(p, kategorien);
    rows += int(db.get_bemerkung(p).size());
    benchmark::DoNotOptimize(name);
    return rows;
}

// What the member tree reads: the voice groups, then each group's members.
int readTree()
{
    int rows = 0;
    const QStringList groups = db.list_stimme();
    for (const QString &g : groups)
        rows += int(db.list_namen_stimme(g).size());
    return rows;
}

int search(const QString &text)
{
    QStringList k, n, v;
    return db.search_person(text, k, n, v);
}

void add(const char *what, int n, Body body)
{
    benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(what).arg(n).toUtf8().constData(),
                                 [n, body](benchmark::State &s) { run(s, n, body); })
        ->Unit(benchmark::kMillisecond);
}

void registerAll(int n)
{
    add("load_member", n, [](auto &, int i) { return loadMember(memberAt(i)); });
    add("get_person", n, [](auto &, int i) {
        int a, b, c, d, e;
        QString s1, s2, s3, s4, s5, s6, s7, s8;
        QDate g;
        bool h;
        db.get_person(memberAt(i), a, b, s1, s2, s3, c, s4, g, d, h, s5, e, s6, s7, s8);
        return 1;
    });
    add("list_ehrung", n, [](auto &, int i) {
        QStringList k, a, b, c;
        return db.list_ehrung(memberAt(i), k, a, b, c);
    });
    add("list_telefon", n, [](auto &, int i) {
        QStringList k, a, b;
        return db.list_telefon(memberAt(i), k, a, b);
    });
    add("list_kategorie", n, [](auto &, int i) {
        QStringList k;
        return db.list_kategorie(memberAt(i), k);
    });
    add("get_bemerkung", n,
        [](auto &, int i) { return int(db.get_bemerkung(memberAt(i)).size()); });
    add("member_tree", n, [](auto &, int) { return readTree(); });
    add("list_namen_stimme_Sopran", n,
        [](auto &, int) { return int(db.list_namen_stimme(QStringLiteral("Sopran")).size()); });
    add("search_common_mueller", n, [](auto &, int) { return search(QStringLiteral("müller")); });
    add("search_rare_roesslerbaerbel", n,
        [](auto &, int) { return search(QStringLiteral("rößlerbärbel")); });
    add("list_person", n, [](auto &, int) {
        QStringList k, a, b, c;
        return db.list_person(k, a, b, c);
    });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::main(argc, argv, failure, registerAll);
}
