#pragma once

#include "kit/report/Dataset.h"
#include "kit/report/Model.h"

#include <initializer_list>

namespace kit::db {
class Query;
}

// What every report run shares: the queries it opened, read into report
// datasets, and the output of the prepared report.
namespace lists {

// Closes the queries in the order given; used on success and after a failure.
void schliessen(std::initializer_list<kit::db::Query *> queries);

// Lays the template out over the datasets under the report name, then prints
// it (the print dialog) or writes it as PDF (pdf_main's dialogs). Without any
// printer a print says so in a box and prints nothing. Errors of the printer
// are thrown as kit exceptions; those of the layout and of the PDF file are
// shown by the report layer itself.
void ausgeben(kit::report::Report report, const QString &name, const kit::report::Datasets &data,
              bool pdf);

} // namespace lists
