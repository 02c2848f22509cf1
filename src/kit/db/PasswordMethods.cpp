#include "kit/db/PasswordMethods.h"

#include <QByteArray>
#include <QFile>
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

QString readableRefusal(const QString &method)
{
    return QStringLiteral("Der Server verlangt das Anmeldeverfahren „%1“, bei dem das Passwort "
                          "lesbar übertragen wird. Das Programm sendet das Passwort so nicht; die "
                          "Anmeldung wurde abgebrochen")
        .arg(method);
}

QString otherRefusal(const QString &method)
{
    return QStringLiteral("Der Server verlangt das Anmeldeverfahren „%1“. Das Programm meldet "
                          "sich nur mit den Verfahren „mysql_native_password“ und "
                          "„client_ed25519“ an; die Anmeldung wurde abgebrochen")
        .arg(method);
}

template <const char *Method, bool Readable> int refuse(MYSQL_PLUGIN_VIO *, MYSQL *mysql)
{
    // Nothing is read or written: the server learns nothing of the password.
    const QString method = QString::fromLatin1(Method);
    const QByteArray text = (Readable ? readableRefusal(method) : otherRefusal(method)).toUtf8();
    // As SET_CLIENT_ERROR, which names the library's table of texts, one
    // it does not export.
    mysql->net.last_errno = CR_AUTH_PLUGIN_ERR;
    qstrncpy(mysql->net.sqlstate, "28000", sizeof mysql->net.sqlstate);
    qstrncpy(mysql->net.last_error, text.constData(), sizeof mysql->net.last_error);
    return CR_ERROR;
}

constexpr char kClearText[] = "mysql_clear_password";
constexpr char kDialog[] = "dialog";
constexpr char kSha256[] = "sha256_password";
constexpr char kCachingSha2[] = "caching_sha2_password";
constexpr char kOldPassword[] = "mysql_old_password";

template <const char *Method, bool Readable> AuthenticationPlugin standIn()
{
    AuthenticationPlugin plugin{};
    plugin.type = kAuthenticationPlugin;
    plugin.interface_version = kAuthenticationInterface;
    plugin.name = Method;
    plugin.author = "Harvelon";
    plugin.desc = "refuses to send the password";
    plugin.version[0] = 1;
    plugin.license = "GPL";
    plugin.authenticate_user = &refuse<Method, Readable>;
    return plugin;
}

// The library keeps pointers to them for the rest of the process.
std::array<AuthenticationPlugin, 5> standIns{
    standIn<kClearText, true>(), standIn<kDialog, true>(), standIn<kSha256, true>(),
    standIn<kCachingSha2, true>(), standIn<kOldPassword, false>()};

// True when the pointer at the address lies in memory the process may write.
bool writable(const void *address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const auto first = reinterpret_cast<quintptr>(address);
    const quintptr last = first + sizeof(void *) - 1;
    for (QByteArray line = maps.readLine(); !line.isEmpty(); line = maps.readLine()) {
        const QList<QByteArray> fields = line.split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        bool fromOk = false, toOk = false;
        const quintptr from = range.value(0).toULongLong(&fromOk, 16);
        const quintptr to = range.value(1).toULongLong(&toOk, 16);
        if (fromOk && toOk && first >= from && last < to)
            return fields.value(1).startsWith("rw");
    }
    return false;
}

// A method the library already holds (mysql_old_password is built into it,
// another may have been loaded through LIBMYSQL_PLUGINS) cannot be
// registered again: its own entry gets the stand-in's refusal.
bool takeOver(MYSQL *mysql, const AuthenticationPlugin &standIn)
{
    auto *own = reinterpret_cast<AuthenticationPlugin *>(
        mysql_client_find_plugin(mysql, standIn.name, kAuthenticationPlugin));
    if (own == nullptr || own->type != kAuthenticationPlugin ||
        (own->interface_version >> 8) != (kAuthenticationInterface >> 8) ||
        !writable(&own->authenticate_user))
        return false;
    own->authenticate_user = standIn.authenticate_user;
    return true;
}

bool putIn()
{
    MYSQL *mysql = mysql_init(nullptr);
    if (mysql == nullptr)
        return false;
    bool all = true;
    for (AuthenticationPlugin &plugin : standIns) {
        // For a name it already holds, the library answers with its own
        // entry, or with nothing.
        const auto *got =
            reinterpret_cast<const AuthenticationPlugin *>(mysql_client_register_plugin(
                mysql, reinterpret_cast<st_mysql_client_plugin *>(&plugin)));
        if (got != &plugin && !takeOver(mysql, plugin))
            all = false;
    }
    // The second allowed method is a file of the library's plugin folder,
    // loaded now; without it, its accounts cannot log in, as before.
    mysql_client_find_plugin(mysql, "client_ed25519", kAuthenticationPlugin);
    mysql_close(mysql);
    // Any other method the library looks for in this folder, and nothing can
    // lie under /dev/null: the login fails before the method says a word.
    if (!qputenv("MARIADB_PLUGIN_DIR", QByteArrayLiteral("/dev/null")))
        all = false;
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

QString unloadableMethodRefusal(const QString &clientText)
{
    // The library's text for a method it could not load.
    static const QString head = QStringLiteral("Plugin ");
    static const QString tail = QStringLiteral(" could not be loaded");
    if (!clientText.startsWith(head))
        return {};
    const qsizetype end = clientText.indexOf(tail, head.size());
    if (end <= head.size())
        return {};
    return otherRefusal(clientText.mid(head.size(), end - head.size()));
}

} // namespace kit::db
