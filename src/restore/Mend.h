#pragma once

#include "restore/StateFile.h"
#include "restore/Steps.h"

#include <QByteArray>

namespace restore {

struct RestoreRun;
class Reference;

// What the server and the run folder hold of an interrupted restore of a
// name, read by root without reading the database itself.
struct ServerFacts
{
    bool nameExists = false;
    bool nameHasObjects = false; // any table or view in the database
    bool nameHasCode = false;    // any view, routine or trigger in it
    bool stagingExists = false;
    bool stagingHasTables = false;
    bool copyExists = false;
    bool refExists = false;
    bool accountThere = false;
    bool folderThere = false;
    bool workThere = false;
};

// Whether the swap of the state has happened: the staged tables are in.
bool swapped(const RestoreState &state, const ServerFacts &facts);

// What the mend does with the database's code before it names the rest.
enum class CodeMend {
    Nothing,   // the run ended before the swap changed anything, or when it was
               // done, or the database is gone
    DropEmpty, // the new database the swap had made, still empty, goes
    MakeCode,  // after the swap: the schema's code and the accounts' rights
    CodeAgain, // before the swap's rename: the schema's code again in place
};
CodeMend codeMend(const RestoreState &state, const ServerFacts &facts);

// The text that names what the run left (facts as they are after the
// mend), for the state file at path.
QByteArray leftovers(const QByteArray &name, const QByteArray &path, const RestoreState &state,
                     const ServerFacts &facts);

ServerFacts readFacts(RestoreRun &run);

// Mends the database's code of an interrupted restore of the run's name
// where the kill came during the swap, once nobody may build there; then,
// unless still, drops the reference and names what the run left.
void mend(RestoreRun &run, Reference &reference, bool still = false);
void tellLeftovers(RestoreRun &run);

} // namespace restore
