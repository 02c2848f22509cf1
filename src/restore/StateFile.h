#pragma once

#include <QByteArray>
#include <QString>

namespace restore {

// What a restore under way has made, as its state file in the run folder
// names it: written before each step, so that the next command can name
// and mend what a kill left.
struct RestoreState
{
    QByteArray step;     // schritt: laden, pruefen, tausch, code, zurueck, offen, fertig
    QByteArray staging;  // laden: the database the file loads into
    QByteArray copy;     // kopie: the database's tables before the swap
    QByteArray account;  // konto: the loading account
    QByteArray folder;   // ordner
    QByteArray work;     // arbeit: the run's work folder
    QByteArray ref;      // referenz: the schema's reference database
    QByteArray version;  // stand: of the tables swapped in
    bool stoppedItself = false; // ende=selbst: not killed
};

// The state file of a restore of name in runDir.
QString stateFile(const QString &runDir, const QByteArray &name);

// Written under a fixed name beside it and renamed, so a kill leaves the
// old file or the new one; the half-written one is removed by the next run.
bool writeState(const QString &path, const RestoreState &state);
// Values are taken as they stand and never run; unknown keys are left out.
RestoreState readState(const QString &path);

} // namespace restore
