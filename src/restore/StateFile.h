#pragma once

#include <QByteArray>
#include <QString>

namespace restore {

// What a restore under way has made, as its state file in the run folder
// names it: written before each step, so that the next command can name
// and mend what a kill left.
struct RestoreState
{
    QByteArray step;     // schritt: a step's text (restore/Steps.h)
    QByteArray staging;  // laden: the database the file loads into
    QByteArray copy;     // kopie: the database's tables before the swap
    QByteArray account;  // konto: the loading account
    QByteArray folder;   // ordner
    QByteArray work;     // arbeit: the run's work folder
    QByteArray ref;      // referenz: the schema's reference database
    QByteArray version;  // stand: of the tables swapped in
    bool stoppedItself = false; // ende=selbst: not killed
    // richtung=zurueck: the last swap brings the state before restore back;
    // the staging name then holds that state, the copy what the database held.
    bool back = false;
};

// The state file of a restore of name in runDir.
QString stateFile(const QString &runDir, const QByteArray &name);

// The file as it is, to be written back after a step that changed nothing.
QByteArray stateText(const RestoreState &state);

// Written under a fixed name beside it and renamed, so a kill leaves the
// old file or the new one; the half-written one is removed by the next run.
bool writeState(const QString &path, const RestoreState &state);
// Values are taken as they stand and never run; unknown keys are left out.
RestoreState readState(const QString &path);

} // namespace restore
