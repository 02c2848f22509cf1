#pragma once

namespace restore {

struct RestoreRun;

// A database of an older version gave its rights through the server-wide
// roles LESEN, SCHREIBEN and ERWEITERT (each holding the one below it). An
// account holding one of them whose name has a row in the run's database's
// rolle gets there, granted to the account itself, the lower of the two
// rights: what its role gave it there and what its row says. Every such
// right is printed. The demo accounts and the administrator of settings.env
// get nothing; an account that already holds a right in another database
// (taken over there) is not taken over again but listed with the
// statements for the administrator, as are the role holders without a row.
// The roles then lose what they held there, and once they reach no
// database at all they are taken from the accounts and go
// (db/rollen-uebernehmen.sql, db/rollen-entfernen.sql). False (said) on a
// failure.
bool takeOverRoles(RestoreRun &run);

} // namespace restore
