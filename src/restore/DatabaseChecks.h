#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>

namespace restore {

class Reference;
struct RestoreRun;

// Root's looks at member databases, for every command that works on one:
// each reads the run's name and the run's reference database (run.ref).
// A list comes back as the scripts print it; a failed statement is said.

// The start of root's work on the run's existing member database: what
// interrupted restores left is named; the database must be a member
// database; every other session in it ends; the reference is made (run.ref);
// and nothing may stand in the way of root's work, else the routines of
// earlier versions that run as root go out of reach all the same. Done, or
// the exit the command ends with (said).
Exit openedForRoot(RestoreRun &run, Reference &reference);

// Why root must not work on the database (db/objekte-pruefen.sql), after
// lead; false when nothing stands in the way. Also true (said) when the
// server could not be asked.
bool objectsRefused(RestoreRun &run, const QByteArray &lead);

// What the schema does not make in the database, named and left running
// with no more than an ordinary account's rights (db/objekte-entschaerfen.sql).
QByteArray objectsDefused(RestoreRun &run);

// Routines of earlier versions that run as root put out of reach, in db or,
// with "", in every database (db/routinen-alt.sql).
QByteArray oldRoutinesDefused(RestoreRun &run, const QByteArray &db);

// The member databases (db, or with "" every one) whose views, routines or
// triggers of the schema's names are not the schema's own, a line each with
// the command that mends them (db/objekte-vergleichen.sql).
QByteArray objectsNotTheSchemas(RestoreRun &run, const QByteArray &db);

// Tables whose files lie outside the data folder, each with the statement
// that brings it in; "" for every database (db/tabellen-ausserhalb.sql).
QByteArray tablesOutside(RestoreRun &run, const QByteArray &db);

// Every account of db gets the right its row of rolle says, and who
// reaches db afterwards is printed (db/rechte-geben.sql), through the
// account work of harvelon_konten only, never a routine of the database.
// back: the accounts get what they held before restore. False (said) when
// it failed.
bool giveRights(RestoreRun &run, const QByteArray &db, bool back = false);

// Takes every grant on db from every account and role, or with rolesOnly
// from the older version's three roles only (db/rechte-zuruecknehmen.sql):
// the server keeps a dropped database's grants for the next of its name.
bool grantsRevoked(RestoreRun &run, const QByteArray &db, bool rolesOnly);

// The version row of db's rolle as it stands ("" for none), a restore's
// mark included; read only once rolle is known to be a table.
QByteArray storedVersion(RestoreRun &run, const QByteArray &db);

// Whether db has the tables person and rolle.
bool isMemberDatabase(RestoreRun &run, const QByteArray &db);

} // namespace restore
