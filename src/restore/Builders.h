#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

namespace restore {

struct RestoreRun;

// A grant of an account or role other than root's that reaches a database
// name: by its pattern, or on a table, column or routine of the database.
struct Reaching
{
    QByteArray name;     // the database name reached
    QByteArray kind;     // "Konto" or "Rolle"
    QByteArray holder;   // name@host, or the role's name
    QByteArray pattern;  // the database or pattern of the grant
};

// Every grant that reaches one of names (db/wer-erreicht-namen.sql), by name,
// holder and pattern; false, nothing said, when the server could not be
// asked.
bool grantsReaching(RestoreRun &run, const QByteArrayList &names, QList<Reaching> *found);

// The first of found that reaches name; none when it is free.
const Reaching *reachingOf(const QList<Reaching> &found, const QByteArray &name);

// Who may make or replace objects in a database of the run's name (there
// or not) or in harvelon_konten, whose routines root runs for every account
// sync (db/konten-bauen.sql): printed after lead, with the REVOKE that takes
// it back. Done when nobody may, Builders when somebody may, Failed when the
// server could not be asked. Root reads, loads or runs nothing of a database by name
// while somebody may put code of his own there.
Exit buildersRefused(RestoreRun &run, const QByteArray &lead);

// Whether the databases the run works with (staging, copy) are still free
// of every grant: one given while it runs would reach the loaded file or the
// copy. Says which grant reaches one, and returns false then.
bool namesFree(RestoreRun &run);

// Sixteen random hex digits, which make a name of restore's own.
QByteArray randomSuffix();

// A database name of the kind given (laden, alt, referenz) that no grant of
// an account or role reaches; "" (and the refusal said) when every one is
// reached.
QByteArray pickFreeName(RestoreRun &run, const QByteArray &kind);

} // namespace restore
