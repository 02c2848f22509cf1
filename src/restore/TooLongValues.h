#pragma once

#include <QByteArray>

namespace restore {

struct RestoreRun;

// Every stored value of the run's database longer than its column will be
// after the upgrade, a line each with the row it stands in: the columns and
// their new widths are read from the reference database
// (db/upgrade-breiten.sql). Read before the upgrade changes anything: the
// server would stop at the first one only, with a row number, tables half
// converted. ok false (said) when the widths could not be read.
QByteArray tooLongValues(RestoreRun &run, bool *ok);

} // namespace restore
