#pragma once

#include "restore/StateFile.h"

#include <QByteArray>

namespace restore {

// What the server holds of an interrupted restore of a name, read by root
// without reading the database itself.
struct ServerFacts
{
    bool nameExists = false;
    bool nameHasObjects = false;       // any table or view in the database
    bool nameCurrent = false;          // its rolle is a table of this version
    bool stagingHasTables = false;
    bool stagingExists = false;
    bool copyExists = false;
    bool refExists = false;
    bool accountThere = false;
    bool buildersFound = false;        // an account may make objects there
    bool folderThere = false;
    bool workThere = false;
};

// Whether the swap of the state has happened: the staged tables are in.
bool swapped(const RestoreState &state, const ServerFacts &facts);

// What the mend does with the database's code before it names the rest.
enum class CodeMend {
    Nothing,    // the run ended before the swap began, or the database is gone
    Held,       // an account may build there: nothing runs as root until it may not
    DropEmpty,  // the new database the swap had made, still empty, goes
    MakeCode,   // after the swap: the schema's code and the accounts' rights
    SchemaCode, // before the swap's rename: the schema's code again in place
    OldVersion, // a database of an older version: its upgrade makes the code
};
CodeMend codeMend(const RestoreState &state, const ServerFacts &facts);

// The text that names what the run left (facts as they are after the
// mend), for the state file at path.
QByteArray leftovers(const QByteArray &name, const QByteArray &path, const RestoreState &state,
                     const ServerFacts &facts);

} // namespace restore
