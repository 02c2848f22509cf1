#pragma once

#include "TestSettings.h"
#include "data/Registry_key.h"

namespace testdb {

// The program's settings key, its settings in a folder of the test's own, as
// every test wants that makes windows without the start-up. False, and
// nothing changed, when the folder could not be made. Header only: the
// support library does not link the data layer.
inline bool useProgramSettings(const QTemporaryDir &dir)
{
    if (!useOwnSettings(dir))
        return false;
    use_registry_key();
    return true;
}

} // namespace testdb
