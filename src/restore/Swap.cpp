#include "restore/Swap.h"

#include "restore/Builders.h"
#include "restore/RestoreRun.h"
#include "restore/SchemaCode.h"
#include "restore/Words.h"

#include <QFile>
#include <QSaveFile>

namespace restore {

namespace {

// The grants kept in the work folder while the swap has them away: on the
// routines (which take them along when dropped) and the accounts' writes.
struct Kept
{
    const char *name;
    const char *sql;
    Vars vars;
};
const Kept kKept[] = {{"routinen-rechte", "routinen-rechte-geben.sql", {}},
                      {"schreibrechte", "schreibrechte.sql", {{"geben", "1"}}}};

QString keptFile(const RestoreRun &run, const char *name)
{
    return QFile::decodeName(run.state.work) + "/" + name;
}

void keepRights(const RestoreRun &run, const char *name, const QByteArray &rights)
{
    if (run.state.work.isEmpty())
        return;
    QSaveFile f(keptFile(run, name));
    if (f.open(QIODevice::WriteOnly) && f.write(rights + "\n") == rights.size() + 1)
        f.commit();
}

// The swap's check of the privilege tables at a stage (1, 2) in the session
// (db/restore-sperre.sql): who may build in the database or in
// harvelon_konten, and the grants that reach the loaded database or the
// copy (there one), asked right before it and handed in as its lines.
bool grantsChecked(RestoreRun &run, bool there, const char *stage, Rows *found)
{
    QByteArrayList dbs{run.state.staging};
    if (there)
        dbs.append(run.state.copy);
    QList<Reaching> reached;
    if (!grantsReaching(run, dbs, &reached))
        return false;
    QByteArrayList lines;
    for (const Reaching &grant : std::as_const(reached))
        lines.append(grant.kind + " " + grant.holder + " hat ein Recht auf das Muster " +
                     grant.pattern + ", das die Datenbank " + grant.name +
                     " von restore erreicht.");
    return run.sql("restore-sperre.sql",
                   {{"name", run.name}, {"erreicht", lines.join('\n')}, {"stufe", stage}}, found);
}

// The session's statements from the first check to the RENAME.
bool swapStatements(RestoreRun &run, bool there, const QByteArray &charset,
                    const QByteArray &writes, Rows *found)
{
    RootSession &root = run.root;
    const Vars names{{"name", run.name},
                     {"neu", run.state.staging},
                     {"alt", there ? run.state.copy : QByteArray()}};
    if (!root.run("USE " + RootSession::ident(there ? run.name : QByteArray("mysql"))) ||
        !grantsChecked(run, there, "1", found) ||
        !sessionsEnded(run, run.name))
        return false;
    if (there) {
        // Every view, routine, trigger and event goes: none of the
        // database's own code is left for root to run when the schema's is
        // made. From here until it is made again the version row says so,
        // the program lets nobody in, and the database's accounts write
        // nothing (the account sync gives their rights back).
        if (!restoreMark(run, run.name, true) ||
            !run.sql("schreibrechte.sql", {{"db", run.name}, {"rechte", writes}, {"geben", "0"}}) ||
            !root.run("CREATE DATABASE " + RootSession::ident(run.state.copy) + " " + charset) ||
            !run.sql("code-entfernen.sql",
                     {{"db", run.name}, {"ref", run.ref}, {"drucken", "0"}, {"behalten", "0"}}))
            return false;
    } else if (!root.run("CREATE DATABASE " + RootSession::ident(run.name) + " " + charset)) {
        return false;
    }
    if (run.halt)
        run.halt(Step::BeforeRename);
    if (!grantsChecked(run, there, "2", found) ||
        !sessionsEnded(run, run.name) || !restoreMark(run, run.state.staging, true) ||
        !run.sql("restore-tausch.sql", names))
        return false;
    return !there || root.run("ALTER DATABASE " + RootSession::ident(run.name) + " " + charset);
}

} // namespace

Exit swapIn(RestoreRun &run)
{
    RootSession &root = run.root;
    Rows rights, writes, set;
    if (!run.sql("routinen-rechte-lesen.sql", {{"db", run.name}}, &rights) ||
        !run.sql("schreibrechte-lesen.sql", {{"db", run.name}}, &writes) ||
        !run.sql("restore-zeichensatz.sql", {{"db", run.name}, {"neu", run.state.staging}}, &set)) {
        tell("Die Tabellen von " + run.name + " ließen sich nicht tauschen; sie sind unverändert.\n" +
             worded(root.error()) + "\n");
        return Exit::Failed;
    }
    if (set.isEmpty() || set.first().size() < 2)
        return Exit::Failed;
    const QByteArray charset = set.first().at(0);
    const bool there = set.first().at(1) == "1";
    // As last written: a step that changes nothing writes it back.
    const RestoreState saved = restore::readState(run.statePath());
    if (!there)
        run.state.copy.clear();
    run.step(Step::Swap);
    // The grants of the state before restore: the swap back keeps those the
    // first swap read, not the grants of the code the failed run left.
    // The writes are those this swap takes, which the accounts get back
    // before the sync tells what each held.
    const QByteArray writesNow = writes.value(0).value(0, "[]");
    if (there && !run.state.back)
        keepRights(run, kKept[0].name, rights.value(0).value(0, "[]"));
    if (there)
        keepRights(run, kKept[1].name, writesNow);
    if (run.halt)
        run.halt(Step::RightsKept);

    Rows found;
    if (swapStatements(run, there, charset, writesNow, &found) ||
        (!run.hasTables(run.state.staging) && run.hasTables(run.name))) {
        run.step(Step::Code);
        return Exit::Done;
    }
    const SqlError error = root.error();
    if (!error.message.startsWith("hv-sperre-")) {
        tell("Die Tabellen von " + run.name + " ließen sich nicht tauschen; sie sind unverändert.\n" +
             worded(error) + "\n");
        return Exit::Failed;
    }
    tell("Während restore lief, hat ein Konto neue Rechte erhalten; restore tauscht die Tabellen "
         "von " + run.name + " nicht:\n" + indentedRows(found));
    if (error.message == "hv-sperre-2" && there) {
        tell("Die Zeilen von " + run.name + " sind unverändert, ihre Sichten, Prozeduren und Trigger "
             "aber schon entfernt. Sobald der Verwalter diese Rechte zurückgenommen hat, legt "
             "scripts/db-server restore-aufraeumen " + run.name + " sie wieder an.\n");
        return Exit::CodeGone;
    }
    // Nothing else had changed: the new database made for it, still empty,
    // goes.
    if (there) {
        tell("Die Datenbank " + run.name + " bleibt unverändert. Erst wenn das berichtigt ist, geht "
             "es mit demselben Befehl weiter.\n");
    } else {
        run.dropDatabase(run.name);
        tell("Die Datenbank " + run.name + " wird nicht angelegt. Erst wenn das berichtigt ist, geht "
             "es mit demselben Befehl weiter.\n");
    }
    run.state = saved;
    run.writeState();
    return Exit::Builders;
}

bool giveRightsBack(RestoreRun &run)
{
    if (run.state.work.isEmpty())
        return true;
    for (const Kept &kept : kKept) {
        QFile f(keptFile(run, kept.name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray rights = f.readLine().trimmed();
        // No grant to give back.
        if (rights.isEmpty() || rights == "[]")
            continue;
        if (!run.sql(kept.sql, Vars{{"db", run.name}, {"rechte", rights}} + kept.vars)) {
            tell(worded(run.root.error()) + "\n");
            return false;
        }
    }
    return true;
}

} // namespace restore
