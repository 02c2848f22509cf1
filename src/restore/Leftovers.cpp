/*
 * Finds the restores that were interrupted, by their state files restore-NAME.zustand in the run
 * folder, and cleans up after them. The loading accounts of those runs and the accounts of killed
 * backups are removed before any run is mended, each with a Reference of its own. scratchNames and
 * removeAllFolders read the same state files, for the databases and folders those runs made.
 */
#include "restore/Leftovers.h"

#include "restore/BackupCommand.h"
#include "restore/DatabaseName.h"
#include "restore/LoadStep.h"
#include "restore/Mend.h"
#include "restore/Reference.h"
#include "restore/RestoreRun.h"
#include "restore/RunLock.h"
#include "restore/Words.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace restore {

namespace {

// restore-NAME<suffix> in the run folder, NAME as a member database's.
QByteArrayList namesOf(const QString &runDir, const QString &suffix)
{
    QByteArrayList out;
    const QStringList files =
        QDir(runDir).entryList({"restore-*" + suffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &f : files) {
        // "restore-" is 8 bytes: "restore-club.zustand" with suffix ".zustand" gives mid(8, 20 - 8
        // - 8), that is "club".
        const QString name = f.mid(8, f.size() - 8 - suffix.size());
        if (nameFits(name.toUtf8(), true))
            out << name.toUtf8();
    }
    return out;
}

} // namespace

QByteArrayList interrupted(const QString &runDir, const QByteArray &held)
{
    // A name counts as over when it is the caller's own (its lock held here) or when busy() finds
    // no run on it.
    const auto over = [&](const QByteArray &name) { return name == held || !busy(runDir, name); };
    // Half-written new state files are removed only for names no other run holds.
    for (const QByteArray &name : namesOf(runDir, ".zustand.neu"))
        if (over(name))
            QFile::remove(stateFile(runDir, name) + ".neu");
    QByteArrayList out;
    for (const QByteArray &name : namesOf(runDir, ".zustand"))
        if (over(name))
            out << name;
    return out;
}

void loadersGone(RootSession &root, const QString &sqlDir, const QString &runDir)
{
    loadersGone(root, sqlDir, runDir, interrupted(runDir));
    backupAccountsGone(root, sqlDir, runDir);
}

void loadersGone(RootSession &root, const QString &sqlDir, const QString &runDir,
                 const QByteArrayList &names)
{
    // Only an account named hv_restore_ plus hex digits is removed, whatever else a state file
    // names.
    static const QRegularExpression loader("^hv_restore_[0-9a-f]+$");
    for (const QByteArray &name : names) {
        const QByteArray account = readState(stateFile(runDir, name)).account;
        // A failed removal is reported and the other names are still handled.
        if (loader.match(QString::fromUtf8(account)).hasMatch() &&
            !loaderGone(root, sqlDir, account))
            tell(worded(root.error()) + "\n");
    }
}

void leftoversAll(RootSession &root, const QString &sqlDir, const QString &runDir,
                  const QString &demoList, const QByteArray &held)
{
    // One list serves both the account removal and the mending, so both handle the same runs.
    const QByteArrayList names = interrupted(runDir, held);
    loadersGone(root, sqlDir, runDir, names);
    backupAccountsGone(root, sqlDir, runDir);
    // The schema version is read only when there is a run to mend.
    const QByteArray schemaVersion = names.isEmpty() ? QByteArray() : schemaVersionIn(sqlDir);
    for (const QByteArray &name : names) {
        RestoreRun run(root, sqlDir, runDir, name);
        run.demoList = demoList;
        run.schemaVersion = schemaVersion;
        // The run's names and account come from its state file before mend() looks at them.
        run.readState();
        // A reference of its own, which its state names while it is there.
        Reference reference;
        mend(run, reference);
    }
    // The copy that restore dumped before it replaced a database, in
    // versions before the swap.
    const QStringList copies = QDir(runDir).entryList({"vor-restore-*.*"}, QDir::Files, QDir::Name);
    for (const QString &f : copies) {
        const QString path = runDir + "/" + f;
        // "vor-restore-" is 12 bytes; the name runs up to the last dot: "vor-restore-club.sql"
        // gives "club".
        const QString name = f.mid(12, f.lastIndexOf('.') - 12);
        tell((path + " ist der Stand von " + name +
              " vor einem abgebrochenen restore; scripts/db-server restore " + name + " " + path +
              " --ersetzen holt ihn zurück, sonst kann die Datei gelöscht werden.\n")
                 .toUtf8());
    }
}

QByteArray scratchNames(const QString &runDir)
{
    QJsonArray out;
    for (const QByteArray &name : namesOf(runDir, ".zustand")) {
        const RestoreState s = readState(stateFile(runDir, name));
        // Each run's loading, copy and reference databases go in where nameFits accepts them; a
        // name is not left out when two states share it.
        for (const QByteArray &db : {s.staging, s.copy, s.ref})
            if (nameFits(db, false))
                out.append(QString::fromUtf8(db));
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

void removeAllFolders(const QString &runDir)
{
    for (const QByteArray &name : namesOf(runDir, ".zustand")) {
        const RestoreState s = readState(stateFile(runDir, name));
        // Each run's folders are removed through its own state.
        removeOwnFolders(runDir, s);
    }
}

} // namespace restore
