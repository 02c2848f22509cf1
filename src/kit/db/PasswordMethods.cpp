#include "kit/db/PasswordMethods.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysql/plugin_auth.h>

#include <array>
#include <mutex>

namespace kit::db {

namespace {

// The library's authentication plugin, as mysql/client_plugin.h declares it;
// that header cannot be included here, since it includes two headers that
// Debian's package does not ship.
struct AuthenticationPlugin
{
    MYSQL_CLIENT_PLUGIN_HEADER
    int (*authenticate_user)(MYSQL_PLUGIN_VIO *vio, MYSQL *mysql);
};
constexpr int kAuthenticationPlugin = 2;
constexpr unsigned kAuthenticationInterface = 0x0100;

QString refusalText(const QString &method)
{
    return QStringLiteral("Der Server verlangt das Anmeldeverfahren „%1“, bei dem das Passwort "
                          "lesbar übertragen wird. Das Programm sendet das Passwort so nicht; die "
                          "Anmeldung wurde abgebrochen")
        .arg(method);
}

template <const char *Method> int refuse(MYSQL_PLUGIN_VIO *, MYSQL *mysql)
{
    // Nothing is read or written: the server learns nothing of the password.
    const QByteArray text = refusalText(QString::fromLatin1(Method)).toUtf8();
    SET_CLIENT_ERROR(mysql, CR_AUTH_PLUGIN_ERR, "28000", text.constData());
    return CR_ERROR;
}

constexpr char kClearText[] = "mysql_clear_password";
constexpr char kDialog[] = "dialog";
constexpr char kSha256[] = "sha256_password";
constexpr char kCachingSha2[] = "caching_sha2_password";

template <const char *Method> AuthenticationPlugin standIn()
{
    AuthenticationPlugin plugin{};
    plugin.type = kAuthenticationPlugin;
    plugin.interface_version = kAuthenticationInterface;
    plugin.name = Method;
    plugin.author = "Harvelon";
    plugin.desc = "refuses to send the password";
    plugin.version[0] = 1;
    plugin.license = "GPL";
    plugin.authenticate_user = &refuse<Method>;
    return plugin;
}

// The library keeps pointers to them for the rest of the process.
std::array<AuthenticationPlugin, 4> standIns{standIn<kClearText>(), standIn<kDialog>(),
                                             standIn<kSha256>(), standIn<kCachingSha2>()};

bool putIn()
{
    MYSQL *mysql = mysql_init(nullptr);
    if (mysql == nullptr)
        return false;
    bool all = true;
    for (AuthenticationPlugin &plugin : standIns) {
        if (mysql_client_register_plugin(
                mysql, reinterpret_cast<st_mysql_client_plugin *>(&plugin)) == nullptr)
            all = false;
    }
    mysql_close(mysql);
    return all;
}

} // namespace

bool refuseReadablePasswordMethods()
{
    static std::once_flag once;
    static bool done = false;
    std::call_once(once, [] { done = putIn(); });
    return done;
}

} // namespace kit::db
