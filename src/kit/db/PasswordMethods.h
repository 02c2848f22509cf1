#pragma once

#include <QString>

namespace kit::db {

// The client library hands the password readable to a server that asks for
// it: the clear-text method, the dialog of a PAM login, and the two SHA-256
// methods, which encrypt it with a key the server itself sends when there is
// no TLS. Stand-ins of the same names that refuse are put into the library
// before its first connection, so such a server gets nothing; the connection
// fails with a German text that names the method. False when they could not
// be put in (the real methods were loaded first): then no connection may be
// opened.
bool refuseReadablePasswordMethods();

} // namespace kit::db
