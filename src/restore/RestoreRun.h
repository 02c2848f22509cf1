#pragma once

#include "restore/FileRun.h"
#include "restore/RootSession.h"
#include "restore/StateFile.h"
#include "restore/Steps.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace restore {

// A restore of one name after its load, with root's one session: the state
// it has made, written before each step, and where a test build may stop it.
struct RestoreRun
{
    RestoreRun(RootSession &root, const QString &sqlDir, const QString &runDir,
               const QByteArray &name);

    RootSession &root;
    QString sqlDir;        // db/ of the checkout
    QString runDir;
    QByteArray name;
    RestoreState state;
    QByteArray ref;        // the schema's reference database
    QByteArray schemaVersion;
    QString demoList;      // the list of demo databases (restore/DemoAccounts.h)
    // A restore writes its state before each step; upgrade, first-account
    // and load work on the database itself and keep none.
    bool recorded = true;
    // Stop the run at a step where a test asks (only a test build sets
    // them): at each step, between the swap's two checks of the grants
    // (Step::BeforeRename), once the loading account is made, and with each
    // line of the load.
    std::function<void(Step)> halt;
    std::function<void()> accountMade;
    LineHook lineHook;

    QString statePath() const;
    // The state, with the step, written; then the test's point of that step.
    void step(Step step);
    void writeState();
    // The state file read again (a run's previous command wrote it).
    void readState();

    // db/FILE with vars, in the session; false on an error.
    bool sql(const char *file, const Vars &vars, Rows *rows = nullptr);

    bool exists(const QByteArray &db);
    bool hasTables(const QByteArray &db);
    bool dropDatabase(const QByteArray &db);
    bool use(const QByteArray &db);

    // The loading account, the databases and folders the state names, and
    // the state file itself go.
    bool clearState();
};

// Whether the database is there ("" is none).
bool databaseExists(RootSession &root, const QByteArray &db);

// "Die Datenbank NAME ist unverändert. ", or where it is not there, that it
// was not made.
QByteArray unchanged(RootSession &root, const QByteArray &name);

// The folders a state names, where they are restore's own: the loading
// account's under TMPDIR (older versions), the work folder in the run folder.
void removeOwnFolders(const QString &runDir, const RestoreState &state);

// The version db/schema.sql makes, as its ver_db row says.
QByteArray schemaVersionIn(const QString &sqlDir);

} // namespace restore
