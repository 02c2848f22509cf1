#pragma once

class Tdb_zugriff;

// The index card of one member, printed (pdf false) or written as a PDF file
// (pdf true) through the report's own print and PDF dialogs. 0 once the print
// or export was started (also when its dialog was cancelled), -1 after a
// failure, which it has shown in its own error box.
int print_karteikarte(Tdb_zugriff &db, int pnummer, bool pdf);
