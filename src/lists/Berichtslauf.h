#pragma once

#include "kit/report/Dataset.h"
#include "kit/report/Model.h"

#include <QList>

#include <initializer_list>

namespace kit::db {
class Query;
}

// What every report run shares: the queries it opened, read into report
// datasets, and the output of the prepared report.
namespace lists {

// Closes the queries in the order given when it goes out of scope. Made first
// inside a run's try, it closes them after the run and, on a failure, before
// the handler shows its box.
class Schliesser
{
public:
    Schliesser(std::initializer_list<kit::db::Query *> queries) : m_queries(queries) {}
    ~Schliesser();
    Schliesser(const Schliesser &) = delete;
    Schliesser &operator=(const Schliesser &) = delete;

private:
    QList<kit::db::Query *> m_queries;
};

// Lays the template out over the datasets under the report name, then prints
// it (the print dialog) or writes it as PDF (pdf_main's dialogs). Without any
// printer a print says so in a box and prints nothing. Errors of the printer
// are thrown as kit exceptions; those of the layout and of the PDF file are
// shown by the report layer itself.
void ausgeben(kit::report::Report report, const QString &name, const kit::report::Datasets &data,
              bool pdf);

} // namespace lists
