#pragma once

#include <QByteArray>
#include <QString>

namespace restore {

struct RestoreRun;

// The list of demo databases (load ... demo), HARVELON_DEMO_LIST: a name a
// line. Loads of the tests run side by side, so changes take its lock.
bool isDemo(const QString &list, const QByteArray &name);
// Adds the name (demo true) or takes it out.
bool markDemo(const QString &list, const QByteArray &name, bool demo);

// The demo accounts of settings.env (HARVELON_LESEN_USER ... in the
// environment), whose passwords stand in the repository, hold nothing on a
// database that is not a demo database (db/demo-konten.sql); with db given
// they get their rights there. Prints what it took. The run names the list.
bool demoAccounts(RestoreRun &run, const QByteArray &db = {});
// The same, the demo accounts made first where missing.
bool makeDemoAccounts(RestoreRun &run, const QByteArray &db = {});

} // namespace restore
