#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace kit::report {

// The printer that "Drucker einrichten..." chose, with its settings (copies,
// collation, page order, colour, two-sided printing), for the prints that
// follow while the program runs: their print dialog preselects it. Until a
// choice is made the prints start from the system's default printer.
class PrinterSetup
{
public:
    // The set-up dialog (object name "PrinterSetupDialog") over the choice so
    // far; OK ("OK" on its button, nothing is printed) keeps what was chosen,
    // Abbrechen changes nothing. True after OK.
    static bool choose(QWidget *parent = nullptr);

    // Puts the chosen printer and its settings on the printer; nothing when
    // none was chosen or the chosen printer is gone.
    static void applyTo(QPrinter &printer);

    // The chosen printer's name; empty before a choice.
    static QString printerName();

    // Forgets the choice.
    static void reset();
};

} // namespace kit::report
