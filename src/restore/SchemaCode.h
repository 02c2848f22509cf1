#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>
#include <QString>

namespace restore {

struct RestoreRun;

// The version in a database's rolle ("" for none), read only where rolle is
// a table; the caller has made sure nobody may replace it.
QByteArray tableVersion(RestoreRun &run, const QByteArray &db);

// Every other session in db is ended and named (db/sitzungen-beenden.sql)
// before root works there: one opened before a REVOKE keeps its rights on
// its database. False when one stays or the statement failed.
bool sessionsEnded(RestoreRun &run, const QByteArray &db);

// The version row of db says a restore works on it (on), or no longer
// (db/restore-marke.sql); the schema's code, once made, writes it anew.
bool restoreMark(RestoreRun &run, const QByteArray &db, bool on);

// The schema's code, made in the run's database after a swap (or the mend
// of one): what somebody may have put there while he could is dropped
// unread first, the schema's tables must be tables; then the routines'
// grants come back. The caller has made sure nobody may make objects there.
bool schemaCode(RestoreRun &run);

// After a swap: the schema's code, made in place, then the accounts' rights
// (the demo accounts' limited first).
// version is that of the tables swapped in ("" to read it). A database of
// an older version gets no code (its upgrade makes it). Done, Builders
// when somebody may build there (nothing of the database ran), Failed on a
// failure; says why.
Exit makeCode(RestoreRun &run, QByteArray version);

// The mend of a swap killed before its RENAME: the database's own tables,
// its code gone, get the schema's again where they are of this version,
// and its accounts their rights. Done or Failed.
Exit codeAgain(RestoreRun &run);

} // namespace restore
