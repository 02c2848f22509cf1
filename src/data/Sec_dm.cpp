/*
 * Defines the global dm_sec pointer, null until start-up assigns it.
 */
#include "data/Sec_dm.h"

Tdm_sec *dm_sec = nullptr;
