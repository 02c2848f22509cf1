#pragma once

#include "restore/ExitCode.h"

#include <QByteArray>
#include <QString>

namespace restore {

class RootSession;

// The staged database after its load, as root, before anything of the
// database restored changes: the schema's tables must be tables (refused
// otherwise), and every view, routine, trigger and event the file made is
// dropped by the names information_schema gives, each the schema does not
// make named with the definer the file gave it.
struct StagedCheck
{
    QByteArray name;     // the database restored
    QByteArray file;
    QByteArray staging;
    QByteArray ref;      // the schema's reference database
    QByteArray definers; // the file the filter noted the definers in
    QByteArray schemaVersion;
    QString sqlDir;
};

// The version the staged tables have ("" for none), read before the swap:
// after it, root reads nothing of the database to learn it. The objects
// not taken over go to notes; a refusal or the server's error to refusal.
// Done when it passes, Refused when the file is refused (as every refusal
// of a file), Failed when a step failed.
Exit checkStaged(RootSession &root, const StagedCheck &job, QByteArray *version, QByteArray *notes,
                 QByteArray *refusal);

} // namespace restore
