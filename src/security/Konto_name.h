#pragma once

#include <QString>

// What the user administration refuses before it sends anything: a name or
// password the server would not keep exactly as typed, so that the account
// could not log in as typed or would be taken for another one. The member
// database's account procedures refuse the same with the same texts.
namespace security {

// The longest account name the server keeps, in characters.
constexpr int konto_name_max = 128;

// Throws kit::Exception with the German reason: an empty name, one longer
// than konto_name_max, with a control character (NUL included), a blank at
// its start or end (the server would take "name " for "name"), or a
// character beyond printable ASCII (an umlaut, say).
void check_konto_name(const QString &name);

// Throws kit::Exception for a password with NUL or a character outside
// Windows-1252 (the program sends passwords in that code page).
void check_passwort(const QString &password);

} // namespace security
