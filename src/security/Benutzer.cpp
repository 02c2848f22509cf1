// User administration: this member database's accounts on the server with
// their right, the descriptive fields in table benutzer and the right in
// table rolle. Every change runs in one of the database's account
// procedures, which act on this database's accounts only and do all of a
// change or nothing; names and passwords reach them as bound values.
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/text/Ansi.h"
#include "kit/ui/Dialogs.h"
#include "security/Konto_name.h"
#include "security/Recht_aenderungen.h"

#include <climits>
#include <functional>

namespace {

const QString kRollen = QStringLiteral(" Rollen können nicht ausgelesen werden");
const QString kListe = QStringLiteral(". Benutzerliste konnte nicht erstellt werden");
const QString kLesen = QStringLiteral(" Benutzerdaten können nicht gelesen werden");
const QString kAnlegen = QStringLiteral(" Neuer Benutzer konnte nicht angelegt werden");
const QString kAendern = QStringLiteral(" Der Benutzer konnte nicht geändert werden");
const QString kLoeschen = QStringLiteral(" Benutzer kann nicht gelöscht werden");
const QString kRechte = QStringLiteral(" Die Rechte konnten auf dem Server nicht gesetzt werden.");
const QString kAktiv = QStringLiteral(" Benutzer kann nicht aktiviert oder deaktiviert werden");

// The three rights a rolle row may name: a fixed list, not read from the
// server's grants or roles.
void read_roles(QStringList &rollen)
{
    data::appendFoundRows(dm_main->qry_rolle, {{"rolle", &rollen}});
}

// The trimmed right when it is one of the three; anything else is refused
// before a statement is sent.
QString checked_role(const QString &rolle)
{
    const QString wanted = kit::text::trimCodes(rolle);
    QStringList rollen;
    read_roles(rollen);
    if (wanted.isEmpty() || !rollen.contains(wanted))
        throw kit::Exception(
            QStringLiteral("Die Rolle \"%1\" bietet der Server nicht an.").arg(wanted));
    return wanted;
}

int absolute(int id)
{
    return id == INT_MIN ? id : (id < 0 ? -id : id);
}

struct Konto
{
    QString name, host, password, rolle, system_user_name, group_name, description, first, middle,
        last;
    int uid, gid;
};

// Checks what the user typed before anything is sent, then fills the call of
// konto_anlegen or konto_aendern. An empty password leaves it as it is
// (konto_aendern) or is refused (konto_anlegen).
void set_konto(kit::db::Query &q, const Konto &k)
{
    security::check_konto_name(k.name);
    security::check_passwort(k.password);
    const QString role = checked_role(data::ansi(k.rolle));
    q.paramByName(QStringLiteral("konto")).setAsString(data::ansi(k.name));
    q.paramByName(QStringLiteral("rechner")).setAsString(data::ansi(k.host));
    q.paramByName(QStringLiteral("passwort")).setAsString(data::ansi(k.password));
    q.paramByName(QStringLiteral("rolle")).setAsString(role);
    q.paramByName(QStringLiteral("uid")).setAsInteger(absolute(k.uid));
    q.paramByName(QStringLiteral("gid")).setAsInteger(absolute(k.gid));
    q.paramByName(QStringLiteral("sysname")).setAsString(data::ansi(k.system_user_name));
    q.paramByName(QStringLiteral("gruppe")).setAsString(data::ansi(k.group_name));
    q.paramByName(QStringLiteral("beschrieb")).setAsString(data::ansi(k.description));
    q.paramByName(QStringLiteral("first")).setAsString(data::ansi(k.first));
    q.paramByName(QStringLiteral("middle")).setAsString(data::ansi(k.middle));
    q.paramByName(QStringLiteral("last")).setAsString(data::ansi(k.last));
}

// Runs one account procedure; the password does not stay in the query.
int run_konto(kit::db::Query &q, const QString &sentence, const std::function<void()> &fill,
              bool with_password = false)
{
    auto forget = [&] {
        q.close();
        if (with_password)
            q.paramByName(QStringLiteral("passwort")).clear();
    };
    try {
        fill();
        q.execute();
        forget();
        return 0;
    } catch (const kit::Exception &e) {
        forget();
        data::showFailure(e, sentence);
        return -1;
    }
}

// 'name'@'host' of one of the database's accounts, as the grid shows it.
void set_name(kit::db::Query &q, const QString &name, const QString &host)
{
    security::check_konto_name(name);
    q.paramByName(QStringLiteral("konto")).setAsString(data::ansi(name));
    q.paramByName(QStringLiteral("rechner")).setAsString(data::ansi(host));
}

} // namespace

int Tdb_zugriff::list_rolle(QStringList &rollen)
{
    try {
        read_roles(rollen);
        return 0;
    } catch (const kit::Exception &e) {
        data::failRead(dm_main->qry_rolle, e, kRollen);
        return -1;
    }
}

int Tdb_zugriff::list_user(QStringList &uid, QStringList &gid, QStringList &user_name,
                           QStringList &first_name, QStringList &middle_name,
                           QStringList &last_name, QStringList &system_user_name,
                           QStringList &group_name, QStringList &user_privilege,
                           QStringList &user_active, QStringList *hosts)
{
    kit::db::Query &q = dm_main->qry_user_liste;
    QStringList no_hosts;
    try {
        dm_main->my_mtg.startTransaction();
        // An empty catalogue gives one row of empty texts, as every list read.
        const int rows = data::appendRows(q, {{"uid", &uid},
                                              {"gid", &gid},
                                              {"konto", &user_name},
                                              {"vorname", &first_name},
                                              {"mittelname", &middle_name},
                                              {"nachname", &last_name},
                                              {"system_name", &system_user_name},
                                              {"gruppe", &group_name},
                                              {"standard_rolle", &user_privilege},
                                              {"aktiv", &user_active},
                                              {"rechner", hosts ? hosts : &no_hosts}});
        dm_main->my_mtg.commit();
        return rows;
    } catch (const kit::Exception &e) {
        // The read's transaction is taken back as a write's would be.
        data::failChange(q, e, kListe);
        return -1;
    }
}

int Tdb_zugriff::get_user(QString name, int &uid, int &gid, char &active, QString &system_user_name,
                          QString &group_name, QString & /*password*/, QString &first_name,
                          QString &middle_name, QString &last_name, QString &description,
                          QString host)
{
    kit::db::Query &q = dm_main->qry_user;
    try {
        q.paramByName(QStringLiteral("name")).setAsString(data::ansi(name));
        q.paramByName(QStringLiteral("rechner")).setAsString(data::ansi(host));
        q.open();
        if (q.eof()) {
            uid = 0;
            gid = 0;
            throw kit::Exception(QStringLiteral("Fehler bei Bereichsprüfung"));
        }
        uid = q.fieldByName(QStringLiteral("uid")).asString().toInt();
        gid = q.fieldByName(QStringLiteral("gid")).asString().toInt();
        active = q.fieldByName(QStringLiteral("aktiv")).asString().toLatin1().at(0);
        system_user_name = data::ansi(q.fieldByName(QStringLiteral("system_name")).asString());
        group_name = data::ansi(q.fieldByName(QStringLiteral("gruppe")).asString());
        first_name = data::ansi(q.fieldByName(QStringLiteral("vorname")).asString());
        middle_name = data::ansi(q.fieldByName(QStringLiteral("mittelname")).asString());
        last_name = data::ansi(q.fieldByName(QStringLiteral("nachname")).asString());
        description = data::ansi(q.fieldByName(QStringLiteral("beschrieb")).asString());
        q.close();
        return 0;
    } catch (const kit::Exception &e) {
        data::failRead(q, e, kLesen);
        return -1;
    }
}

int Tdb_zugriff::create_user(QString name, QString password, QString rolle,
                             QString system_user_name, QString group_name, int uid, int gid,
                             QString description, QString first_name, QString middle_name,
                             QString last_name, QString host)
{
    const Konto k{name,       host,        password,   rolle,       system_user_name,
                  group_name, description, first_name, middle_name, last_name,
                  uid,        gid};
    kit::db::Query &q = dm_main->qry_new_user;
    return run_konto(
        q, kAnlegen,
        [&] {
            if (password.isEmpty())
                throw kit::Exception(QStringLiteral("Das Passwort darf nicht leer sein."));
            set_konto(q, k);
        },
        true);
}

int Tdb_zugriff::alter_user(QString name, QString password, QString rolle, QString system_user_name,
                            QString group_name, int uid, int gid, QString description,
                            QString first_name, QString middle_name, QString last_name,
                            QString host)
{
    const Konto k{name,       host,        password,   rolle,       system_user_name,
                  group_name, description, first_name, middle_name, last_name,
                  uid,        gid};
    kit::db::Query &q = dm_main->qry_alter_user;
    return run_konto(
        q, kAendern, [&] { set_konto(q, k); }, true);
}

int Tdb_zugriff::drop_user(QString name, QString host)
{
    kit::db::Query &q = dm_main->qry_del_user;
    return run_konto(q, kLoeschen, [&] { set_name(q, name, host); });
}

int Tdb_zugriff::set_user_active(QString name, bool active, QString host)
{
    kit::db::Query &q = dm_main->qry_active;
    return run_konto(q, kAktiv, [&] {
        set_name(q, name, host);
        q.paramByName(QStringLiteral("aktiv")).setAsInteger(active ? 1 : 0);
    });
}

// The program reads a right as it stands in rolle, trimmed; any text but the
// three rights, or no row, acts as "LESEN". The server gives every account of
// this database the same, or none when one fails. A row whose account is not
// this database's alone stays without effect on the server; the procedure
// names each such row in a sentence, and the user is told. When the server
// refuses (its account work locked, say), no account's right changes; the
// rows the rights editor wrote go back to what they held, so that the
// program does not read rights that the server does not give.
int Tdb_zugriff::sync_rollen(Recht_aenderungen *aenderungen)
{
    kit::db::Query &q = dm_main->qry_konto_abgleich;
    QStringList nicht_gesetzt;
    try {
        q.open();
        for (; !q.eof(); q.next())
            nicht_gesetzt << q.fieldByName(QStringLiteral("hinweis")).asString();
        q.close();
    } catch (const kit::Exception &e) {
        q.close();
        data::showFailure(e, kRechte + (aenderungen ? aenderungen->zuruecksetzen() : QString()));
        return -1;
    }
    if (!nicht_gesetzt.isEmpty())
        kit::ui::Dialogs::messageDlg(nicht_gesetzt.join(QLatin1Char('\n')),
                                     kit::ui::MsgType::Warning, kit::ui::mbOK);
    return 0;
}
