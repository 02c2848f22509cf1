#pragma once

#include "restore/RootSession.h"

#include <QByteArray>
#include <QByteArrayView>

namespace restore {

// A value of the file or the server as a terminal may show it: its control
// characters (C0, DEL, C1 in UTF-8) written out as \t, \n, \r or <0xNN>, as
// the scripts show stored values.
QByteArray shown(QByteArrayView value);

// A failed statement as the administrator reads it: a refusal of the
// schema's routines (SQLSTATE 45000) as its German sentence, any other error
// as the server's message, cut short, after "Der Server meldete: "; never the
// statement itself.
QByteArray worded(const SqlError &error);

// The rows of a result as the scripts' lists print them, a line each (its
// values separated by tabs, shown). With raw, a value's own line ends split
// it into lines, as a text of several lines that a statement built.
QByteArray shownRows(const Rows &rows, bool raw = false);

// Each line of text that is not empty indented by two spaces, as the lists
// under a refusal stand.
QByteArray indented(QByteArrayView text);

// The rows shown raw, indented.
QByteArray indentedRows(const Rows &rows);

// Text for the administrator, on stderr and on stdout.
void tell(QByteArrayView text);
void print(QByteArrayView text);
// While on, print() writes to stderr too: a mend's lists are no command's
// result.
void printToStderr(bool on);

} // namespace restore
