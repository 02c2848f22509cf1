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
#include "card/Dlg_name.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

Tdb_zugriff db;
QString current;
int members = 0;
QString failure;

// Logs in to the database of the given size, once per size; a new size
// starts without a failure and counts its members.
bool use(int n)
{
    if (current == bench::database(n))
        return true;
    failure.clear();
    if (!bench::login(db, "SCHREIBEN", current, n))
        return false;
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

// Logged in to the database of size n, or the benchmark skipped.
bool ready(benchmark::State &state, int n)
{
    if (!use(n)) {
        state.SkipWithError(
            qPrintable(QStringLiteral("no database hv_bench_%1: %2").arg(n).arg(failure)));
        return false;
    }
    if (members != n) {
        state.SkipWithError("the database does not hold the expected number of members");
        return false;
    }
    return true;
}

void run(benchmark::State &state, int n, const Body &body)
{
    if (!ready(state, n))
        return;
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
    // The row version first, as the card reads it before the person.
    benchmark::DoNotOptimize(db.get_version(p));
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

// What the member tree reads: the voice groups, then every group's members
// in one read.
int readTree()
{
    int rows = 0;
    QStringList namen, keys;
    QList<QStringList> tree;
    db.list_stimme(namen, keys);
    db.list_namen_stimmen(keys, tree);
    for (const QStringList &g : std::as_const(tree))
        rows += int(g.size());
    return rows;
}

// The tree as it was read before: one statement per group.
int readTreeByGroup()
{
    int rows = 0;
    const QStringList groups = db.list_stimme();
    for (const QString &g : groups)
        rows += int(db.list_namen_stimme(g).size());
    return rows;
}

// The statements as they were before: the person through the view, the
// member list and a group's names joined from the assignments and sorted.
const QStringList kViewPerson{"select",
                              " person_pk, ADR_ZUSATZ, BEMERKUNG, EHRENMITGLIED, format_ehre,",
                              " EINTRITSJAHR, GEBURTSDATUM, format_gebdat, GEWORBEN, HAUS_NR,",
                              " NAME, ORT_FK, ORTNAME, PLZ, STR_NAME, STRASSE_FK, VORNAME,",
                              " ANREDE_NAME, ANREDE_FK",
                              "from v_person where person_pk = :pnummer"};
const QStringList kPlainList{"select a.person_pk, a.name, a.vorname, c.art_stimme", "from person a",
                             " inner join ordnung b on b.person_fk = a.person_pk",
                             "inner join stimme c on c.stimme_pk = b.stimme_fk",
                             "order by a.name, a.vorname"};
// The joins on the server that the member list and the tree ran before they
// joined in the program: person first, in the order of its name index.
const QStringList kJoinedList{"select straight_join a.person_pk, a.name, a.vorname, c.art_stimme",
                              "from person a", " inner join ordnung b on b.person_fk = a.person_pk",
                              "inner join stimme c on c.stimme_pk = b.stimme_fk",
                              "order by a.name, a.vorname"};
// The assignments as the member list and the tree read them before: each
// pair once by the server's distinct rather than while reading.
const QStringList kOrdnungDistinct{"select distinct person_fk, stimme_fk from ordnung",
                                   "order by person_fk, stimme_fk"};
const QStringList kJoinedTree{"select straight_join a.stimme_fk,",
                              " concat(c.person_pk, ' ', c.name, ' ', c.vorname) as namen",
                              "from person c", " inner join ordnung a on a.person_fk = c.person_pk",
                              "order by c.name, c.vorname"};

// Runs body with the statement's text replaced, then puts the text back.
template <typename F> auto withSql(kit::db::Query &q, const QStringList &sql, F body)
{
    const QStringList own = q.sql();
    q.setSql(sql);
    auto result = body();
    q.setSql(own);
    return result;
}

// ---- The raw client: the mariadb command-line program, on the same server,
// database and account as the program, over TCP like the program.

QString rawOutput(const QStringList &options, const QString &script)
{
    // Waited for as long as it runs: a long session is measured, not cut.
    const testdb::ClientRun r =
        testdb::clientAs(testdb::userFor("SCHREIBEN"), testdb::passwordFor("SCHREIBEN"), current,
                         script, options, -1);
    if (r.exitCode != 0)
        failure = QStringLiteral("mariadb: ") + r.errors;
    return r.output;
}

// Seconds the client's own timer gives the statements of the script
// together (from sending each to holding its last row, before printing;
// milliseconds).
double rawSeconds(const QStringList &statements)
{
    const QString out = rawOutput({"-vvv"}, statements.join(QStringLiteral(";\n")) + ";\n");
    static const QRegularExpression time(QStringLiteral("\\(([0-9.]+) sec\\)"));
    double sum = 0;
    int found = 0;
    for (auto it = time.globalMatch(out); it.hasNext(); ++found)
        sum += it.next().captured(1).toDouble();
    if (found != statements.size() && failure.isEmpty())
        failure =
            QStringLiteral("mariadb: %1 times for %2 statements").arg(found).arg(statements.size());
    return sum;
}

QString sqlText(const kit::db::Query &q)
{
    return q.sql().join(QLatin1Char('\n'));
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The group statement with a group's text in place of its parameter.
QString groupStatement(const QString &group)
{
    QString sql = sqlText(dm_main->qry_namen_list_stimme);
    return sql.replace(QStringLiteral(":stimme"), quoted(group));
}

double seconds(const std::function<void()> &body)
{
    QElapsedTimer t;
    t.start();
    body();
    return double(t.nsecsElapsed()) / 1e9;
}

int search(const QString &text)
{
    QStringList k, n, v;
    return db.search_person(text, k, n, v);
}

// ---- get_person over a long session.

constexpr int kCalls = 20000;

qint64 sessionMemory()
{
    QSqlQuery q(dm_main->my_mtg.handle());
    q.exec(QStringLiteral("show session status like 'Memory_used'"));
    return q.next() ? q.value(1).toLongLong() : 0;
}

void report(benchmark::State &state, double first, double last, qint64 memStart, qint64 memEnd)
{
    state.counters["first1000_us"] = first * 1e6 / 1000;
    state.counters["last1000_us"] = last * 1e6 / 1000;
    state.counters["mem_start_kb"] = double(memStart) / 1024;
    state.counters["mem_end_kb"] = double(memEnd) / 1024;
}

// kCalls reads in a new session; the time of the first and of the last
// thousand.
void programSession(benchmark::State &state, const QStringList &sql, int calls = kCalls)
{
    for (auto _ : state) {
        const QString name = current;
        current.clear();
        if (!use(name.mid(QStringLiteral("hv_bench_").size()).toInt()))
            return;
        withSql(dm_main->qry_person, sql, [&] {
            const qint64 memStart = sessionMemory();
            double first = 0, last = 0;
            for (int i = 0; i < calls; ++i) {
                const double t = seconds([i] {
                    int a, b, c, d, e;
                    QString s1, s2, s3, s4, s5, s6, s7, s8;
                    QDate g;
                    bool h;
                    db.get_person(memberAt(i), a, b, s1, s2, s3, c, s4, g, d, h, s5, e, s6, s7, s8);
                });
                if (i < 1000)
                    first += t;
                else if (i >= calls - 1000)
                    last += t;
            }
            report(state, first, last, memStart, sessionMemory());
            return 0;
        });
    }
}

// The same in the raw client: the statement prepared on the server
// (PREPARE, EXECUTE USING), stamps of the server's clock around the first
// and the last thousand runs.
void rawSession(benchmark::State &state, const QString &select)
{
    for (auto _ : state) {
        QString script = QStringLiteral("prepare s from %1;\n").arg(quoted(select));
        script += QStringLiteral("show session status like 'Memory_used';\n");
        for (int i = 0; i < kCalls; ++i) {
            if (i == 0 || i == 1000 || i == kCalls - 1000)
                script += QStringLiteral("select 'T', unix_timestamp(now(6));\n");
            script += QStringLiteral("set @p = %1; execute s using @p;\n").arg(memberAt(i));
        }
        script += QStringLiteral("select 'T', unix_timestamp(now(6));\n");
        script += QStringLiteral("show session status like 'Memory_used';\n");
        const QString out = rawOutput({"-B", "-N"}, script);
        QList<double> stamps;
        QList<qint64> mem;
        for (const QString &line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("T\t")))
                stamps.append(line.section(QLatin1Char('\t'), 1).toDouble());
            else if (line.startsWith(QStringLiteral("Memory_used\t")))
                mem.append(line.section(QLatin1Char('\t'), 1).toLongLong());
        }
        if (stamps.size() != 4 || mem.size() != 2) {
            failure = QStringLiteral("mariadb: unexpected output");
            return;
        }
        report(state, stamps[1] - stamps[0], stamps[3] - stamps[2], mem[0], mem[1]);
    }
}

// v_person's select, written with the view's joins, in the raw client.
QString joinedPerson()
{
    return sqlText(dm_main->qry_person).replace(QStringLiteral(":pnummer"), QStringLiteral("?"));
}

void add(const char *what, int n, Body body)
{
    benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(what).arg(n).toUtf8().constData(),
                                 [n, body](benchmark::State &s) { run(s, n, body); })
        ->Unit(benchmark::kMillisecond);
}

// Sides made once the database is open (their statements need the data module).
void addTurns(const char *what, int n, int rounds, std::function<QList<bench::Side>()> sides)
{
    benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(what).arg(n).toUtf8().constData(),
                                 [n, sides](benchmark::State &s) {
                                     if (!ready(s, n))
                                         return;
                                     bench::inTurns(s, sides(), failure);
                                     if (!failure.isEmpty())
                                         s.SkipWithError(qPrintable(failure));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(rounds);
}

void addOnce(const char *what, int n, std::function<void(benchmark::State &)> body)
{
    benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(what).arg(n).toUtf8().constData(),
                                 [n, body](benchmark::State &s) {
                                     if (!ready(s, n))
                                         return;
                                     body(s);
                                     if (!failure.isEmpty())
                                         s.SkipWithError(qPrintable(failure));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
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
    // The member tree dialog as the card opens it: the read and the items,
    // without closing it.
    add("member_tree_dialog", n, [](benchmark::State &state, int) {
        auto dlg = std::make_unique<Tdlg_name>();
        int items = 0;
        for (int i = 0; i < dlg->trev_name->topLevelItemCount(); ++i)
            items += dlg->trev_name->topLevelItem(i)->childCount();
        state.PauseTiming();
        dlg.reset();
        state.ResumeTiming();
        return items;
    });
    add("member_tree_by_group", n, [](auto &, int) { return readTreeByGroup(); });
    add("list_namen_stimme_Sopran", n,
        [](auto &, int) { return int(db.list_namen_stimme(QStringLiteral("Sopran")).size()); });
    add("search_common_mueller", n, [](auto &, int) { return search(QStringLiteral("müller")); });
    add("search_rare_roesslerbaerbel", n,
        [](auto &, int) { return search(QStringLiteral("rößlerbärbel")); });
    add("list_person", n, [](auto &, int) {
        QStringList k, a, b, c;
        return db.list_person(k, a, b, c);
    });

    // Program and raw client in turns.
    const int rounds = n >= 100000 ? 10 : 20;
    addTurns("tree_turns", n, rounds, [] {
        const QString stimmen = sqlText(dm_main->qry_stimme);
        QStringList groups;
        for (const QString &g : db.list_stimme())
            groups << groupStatement(g);
        // The times end when the operations return; the caller's freeing of
        // the lists afterwards is not theirs.
        return QList<bench::Side>{
            {"prog",
             [] {
                 QList<QStringList> tree;
                 return seconds([&] {
                     QStringList namen, keys;
                     db.list_stimme(namen, keys);
                     db.list_namen_stimmen(keys, tree);
                 });
             },
             "raw"},
            {"prog_distinct",
             [] {
                 QList<QStringList> tree;
                 return withSql(dm_main->qry_ordnung_alle, kOrdnungDistinct, [&] {
                     return seconds([&] {
                         QStringList namen, keys;
                         db.list_stimme(namen, keys);
                         db.list_namen_stimmen(keys, tree);
                     });
                 });
             }},
            {"prog_by_group",
             [] {
                 QList<QStringList> tree;
                 return seconds([&] {
                     for (const QString &g : db.list_stimme())
                         tree.append(db.list_namen_stimme(g));
                 });
             }},
            // The statements the program sends, in its transaction.
            {"raw",
             [stimmen] {
                 return rawSeconds({stimmen, "start transaction",
                                    sqlText(dm_main->qry_ordnung_alle),
                                    sqlText(dm_main->qry_namen_baum), "rollback"});
             }},
            {"raw_distinct",
             [stimmen] {
                 return rawSeconds({stimmen, "start transaction", kOrdnungDistinct.join('\n'),
                                    sqlText(dm_main->qry_namen_baum), "rollback"});
             }},
            {"raw_join",
             [stimmen] {
                 return rawSeconds({stimmen, kJoinedTree.join('\n')});
             }},
            {"raw_by_group",
             [stimmen, groups] { return rawSeconds(QStringList{stimmen} + groups); }},
        };
    });
    addTurns("list_person_turns", n, rounds, [] {
        auto list = [] {
            QStringList k, a, b, c;
            return seconds([&] { db.list_person(k, a, b, c); });
        };
        return QList<bench::Side>{
            {"prog", list, "raw"},
            {"prog_distinct",
             [list] { return withSql(dm_main->qry_ordnung_alle, kOrdnungDistinct, list); }},
            {"raw",
             [] {
                 return rawSeconds({"start transaction", sqlText(dm_main->qry_stimme),
                                    sqlText(dm_main->qry_ordnung_alle),
                                    sqlText(dm_main->qry_personen_liste), "rollback"});
             }},
            {"raw_distinct",
             [] {
                 return rawSeconds({"start transaction", sqlText(dm_main->qry_stimme),
                                    kOrdnungDistinct.join('\n'),
                                    sqlText(dm_main->qry_personen_liste), "rollback"});
             }},
            {"raw_join", [] { return rawSeconds({kJoinedList.join('\n')}); }},
            {"raw_plain", [] { return rawSeconds({kPlainList.join('\n')}); }},
        };
    });

    // get_person kCalls times in one session.
    addOnce("get_person_session", n,
            [](benchmark::State &s) { programSession(s, dm_main->qry_person.sql()); });
    // Through the view the calls grow so slow that 5,000 show it.
    addOnce("get_person_session_view", n,
            [](benchmark::State &s) { programSession(s, kViewPerson, 5000); });
    addOnce("get_person_session_raw", n,
            [](benchmark::State &s) { rawSession(s, joinedPerson()); });
    addOnce("get_person_session_raw_view", n, [](benchmark::State &s) {
        rawSession(s, kViewPerson.join(' ').replace(QStringLiteral(":pnummer"), "?"));
    });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::main(argc, argv, failure, registerAll);
}
