#pragma once

#include "kit/report/Layout.h"

class QWidget;

// A report run, as the program's runs use this layer:
//
//   kit::report::Datasets data;
//   data.add({"frxDBDatasetStimme", rowsOf(qry_ListStimme)});
//   data.add({"frxDBDatasetMitglied", rowsOf(qry_MitgliederListe)});
//   frp_mitglieder.name = "Adressliste";
//   const Document doc = kit::report::prepare(frp_mitglieder, data, QDate::currentDate());
//   if (pdf)
//       pdf_main.exportDocument(doc); // the one PdfExport of the program
//   else
//       kit::report::print(doc);
//
// Templates are built in code with the types of Model.h.

namespace kit::report {

enum class Outcome {
    Done,      // printed or written
    Cancelled, // the user cancelled a dialog or the progress window: nothing happened
    Failed,    // nothing to print, or an error that was shown already
};

// Lays the report out for print or export (a new document each time, so
// nothing of an earlier run is left), with the progress window for long
// reports. A template that does not fit its data is shown in an error box, as
// the report component does; then, and when the user stops the progress
// window, the document is empty and print and export leave it alone.
Document prepare(const Report &report, const Datasets &data, const QDate &today,
                 QWidget *parent = nullptr);

// Shows the print dialog (printer, copies, pages) and prints the document as a
// print job named after it. Cancel prints nothing and is no failure. Throws
// ReportError when the chosen printer cannot be started.
Outcome print(const Document &document, QWidget *parent = nullptr);

} // namespace kit::report
