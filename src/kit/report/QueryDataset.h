#pragma once

#include "kit/report/Dataset.h"

namespace kit::db {
class Query;
}

namespace kit::report {

// The rows of an open query as a report dataset named name: every column of
// every row from the current one to the end, under the query's column names.
// An empty result gives a dataset without rows (the report prints it as
// such, unlike the operations that read one blank row). The query stays open
// at its end; the caller closes it.
Dataset datasetOf(kit::db::Query &query, const QString &name);

} // namespace kit::report
