#pragma once

#include "restore/ExitCode.h"

#include <QByteArrayView>

namespace restore {

// The rule for a database name: 1 to 64 letters (no umlauts), digits and
// "_", and with dash "-" too (an existing database's name; no name the
// scripts or restore make has one).
bool nameFits(QByteArrayView name, bool dash);

// A name on the command line: a new member database's (load) fits without
// "-" and is none the server keeps for itself or once gave to everybody
// (test, test_...), nor harvelon_konten; an existing one's fits with "-" and
// is none of the server's own. Done, or Usage with the refusal said.
Exit nameChecked(QByteArrayView name, bool existing);

} // namespace restore
