#pragma once

#include <QByteArray>

namespace restore {

// The steps of a restore run and the further points where a test build may
// stop it (HARVELON_RESTORE_HALT, HARVELON_RESTORE_PAUSE). The texts are
// those the state file's schritt holds and the tests name: old state files
// and the tests read them, so they stay as they are.
enum class Step {
    // Written to the state file.
    Load,    // laden: the file loads into the staging database
    Check,   // pruefen: the staged database is checked
    Swap,    // tausch: the swap has begun
    Code,    // code: the tables are in, the schema's code is made
    Back,    // zurueck: a new database goes again after a failed step
    Open,    // offen: the mend has made the code again
    Done,    // fertig
    // Points of a test build only, never written.
    AccountMade,  // konto: the loading account is there
    LoadMiddle,   // laden-mitte: in the middle of the load
    Reference,    // referenz: the reference is about to be made
    Checked,      // geprueft: the staged database passed its check
    RightsKept,   // vor-tausch: the swap's grants kept, nothing changed yet
    BeforeRename, // vor-umbenennen: between the swap's two checks of the grants
    Swapped,      // nach-tausch: the tables are in, no code yet
    ReferenceMade, // referenz-da: upgrade's or first-account's reference is made
};

// The step's text, as written and as a test names it.
QByteArray stepText(Step step);

// Whether a run at this step (the state file's text, "" for none) had not
// begun its swap: it has changed nothing of the database.
bool beforeSwap(const QByteArray &step);

} // namespace restore
