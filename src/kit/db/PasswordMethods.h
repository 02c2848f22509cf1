#pragma once

#include <QString>

namespace kit::db {

// The login sends the password only by the two methods that never carry it
// readable: mysql_native_password and client_ed25519. Whatever else a server
// asks for gets nothing. The client library would hand the password readable
// to the clear-text method, the dialog of a PAM login and the two SHA-256
// methods (which encrypt it with a key the server itself sends when there is
// no TLS), and would answer mysql_old_password with a scramble against which
// a server checks guesses offline. Before the library's first connection,
// refusing stand-ins take the place of these five, and no further method can
// be loaded from disk; the connection fails with a German text that names
// the method. False when that could not be done: then no connection may be
// opened.
bool refuseReadablePasswordMethods();

// The program's text for a login the client library broke off because the
// server asked for a method it could not load (any method besides the
// stand-ins and the two allowed ones); empty for every other failure.
QString unloadableMethodRefusal(const QString &clientText);

} // namespace kit::db
