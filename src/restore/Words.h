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

} // namespace restore
