#pragma once

#include <QString>
#include <QStringList>

// The password service of the password dialog's command. Holds no state; the
// caller makes one for a call.
class Tsec_zugriff
{
public:
    // Changes the password of the account logged in on my_mtg, which must be
    // the given user, after the old password has been tried in a login of its
    // own. The connection keeps the new password for later reconnects.
    // 0 on success; -1 after one error box, with the password unchanged.
    // The three texts are 8-bit; no password appears in a message.
    int change_passwort(QString user, QString alt, QString neu);
};

namespace security {

// "set password = '<hash>'" for a hash as the server's password() gives it:
// "*" and 40 hexadecimal capitals. Anything else raises kit::Exception, so
// no other text reaches the statement.
QStringList set_passwort_sql(const QString &hash);

} // namespace security
