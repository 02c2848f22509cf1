// User administration: the server's accounts with their role, the
// descriptive fields in table benutzer and the right in table rolle.
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/text/Ansi.h"
#include "security/Konto_sql.h"
#include "security/Rolle_text.h"

#include <climits>

namespace {

const QString kRollen = QStringLiteral(" Rollen können nicht ausgelesen werden");
const QString kListe = QStringLiteral(". Benutzerliste konnte nicht erstellt werden");
const QString kLesen = QStringLiteral(" Benutzerdaten können nicht gelesen werden");
const QString kAnlegen = QStringLiteral(" Neuer Benutzer konnte nicht angelegt werden");
const QString kAendern = QStringLiteral(" Der Benutzer konnte nicht geändert werden");
const QString kLoeschen = QStringLiteral(" Benutzer kann nicht gelöscht werden");
const QString kRechte =
    QStringLiteral(" Die Rechte konnten nicht als Rollen auf dem Server gesetzt werden");
const QString kAktiv = QStringLiteral(" Benutzer kann nicht aktiviert oder deaktiviert werden");

// One account statement as the whole text of its query.
void run(kit::db::Query &q, const QString &sql)
{
    q.setSql({sql});
    q.execute();
}

// The roles the server shows; nothing for none.
void read_roles(QStringList &rollen)
{
    data::appendFoundRows(dm_main->qry_rolle, {{"rolle", &rollen}});
}

// The trimmed role when the server lists it; anything else is refused before
// a statement is sent.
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

struct Fields
{
    QString name, host, system_user_name, group_name, description, first, middle, last;
    int uid, gid;
};

// Grants the account the role and makes it its default role, taking the
// program's other roles back.
void give_role(const QString &name, const QString &host, const QString &rolle)
{
    run(dm_main->qry_new_user, security::grant_statement(rolle, security::konto(name, host)));
    kit::db::Query &r = dm_main->qry_konto_rolle;
    r.paramByName(QStringLiteral("konto")).setAsString(name);
    r.paramByName(QStringLiteral("rechner")).setAsString(host);
    r.paramByName(QStringLiteral("rolle")).setAsString(rolle);
    r.execute();
}

// Gives the account its role as default role and writes its descriptive row
// and its right, the rows in one transaction.
void give_role_and_rows(const Fields &f, const QString &rolle)
{
    give_role(f.name, f.host, rolle);

    kit::db::Query &b = dm_main->qry_benutzer_in;
    b.paramByName(QStringLiteral("konto")).setAsString(f.name);
    b.paramByName(QStringLiteral("rechner")).setAsString(f.host);
    b.paramByName(QStringLiteral("uid")).setAsInteger(absolute(f.uid));
    b.paramByName(QStringLiteral("gid")).setAsInteger(absolute(f.gid));
    b.paramByName(QStringLiteral("sysname")).setAsString(f.system_user_name);
    b.paramByName(QStringLiteral("gruppe")).setAsString(f.group_name);
    b.paramByName(QStringLiteral("beschrieb")).setAsString(f.description);
    b.paramByName(QStringLiteral("first")).setAsString(f.first);
    b.paramByName(QStringLiteral("middle")).setAsString(f.middle);
    b.paramByName(QStringLiteral("last")).setAsString(f.last);
    kit::db::Query &recht = dm_main->qry_recht_in;
    recht.paramByName(QStringLiteral("user")).setAsString(security::rolle_text(f.name));
    recht.paramByName(QStringLiteral("rol")).setAsString(rolle);
    dm_main->my_mtg.startTransaction();
    b.execute();
    recht.execute();
    dm_main->my_mtg.commit();
}

Fields fields(const QString &name, const QString &host, const QString &system_user_name,
              const QString &group_name, int uid, int gid, const QString &description,
              const QString &first, const QString &middle, const QString &last)
{
    return {data::ansi(name),
            data::ansi(host),
            data::ansi(system_user_name),
            data::ansi(group_name),
            data::ansi(description),
            data::ansi(first),
            data::ansi(middle),
            data::ansi(last),
            uid,
            gid};
}

void close_all()
{
    dm_main->qry_konto_recht.close();
    dm_main->qry_new_user.close();
    dm_main->qry_konto_rolle.close();
    dm_main->qry_benutzer_in.close();
    dm_main->qry_recht_in.close();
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
    const Fields f = fields(name, host, system_user_name, group_name, uid, gid, description,
                            first_name, middle_name, last_name);
    bool created = false;
    try {
        const QString konto = security::konto(f.name, f.host);
        const QString role = checked_role(data::ansi(rolle));
        run(dm_main->qry_new_user, security::create_statement(konto, data::ansi(password)));
        created = true;
        give_role_and_rows(f, role);
        return 0;
    } catch (const kit::Exception &e) {
        dm_main->my_mtg.rollback();
        close_all();
        // An account without its role or its rows is taken back.
        if (created) {
            try {
                run(dm_main->qry_del_user,
                    security::drop_statement(security::konto(f.name, f.host)));
            } catch (const kit::Exception &) {
                dm_main->qry_del_user.close();
            }
        }
        data::showFailure(e, kAnlegen);
        return -1;
    }
}

int Tdb_zugriff::alter_user(QString name, QString password, QString rolle, QString system_user_name,
                            QString group_name, int uid, int gid, QString description,
                            QString first_name, QString middle_name, QString last_name,
                            QString host)
{
    const Fields f = fields(name, host, system_user_name, group_name, uid, gid, description,
                            first_name, middle_name, last_name);
    try {
        const QString konto = security::konto(f.name, f.host);
        const QString role = checked_role(data::ansi(rolle));
        // An empty password field leaves the password as it is.
        if (!password.isEmpty())
            run(dm_main->qry_new_user, security::password_statement(konto, data::ansi(password)));
        give_role_and_rows(f, role);
        return 0;
    } catch (const kit::Exception &e) {
        dm_main->my_mtg.rollback();
        close_all();
        data::showFailure(e, kAendern);
        return -1;
    }
}

int Tdb_zugriff::drop_user(QString name, QString host)
{
    const QString n = data::ansi(name);
    const QString h = data::ansi(host);
    kit::db::Query &b = dm_main->qry_benutzer_del;
    kit::db::Query &r = dm_main->qry_recht_del;
    try {
        run(dm_main->qry_del_user, security::drop_statement(security::konto(n, h)));
        // Only once the account is gone do its row and its right go.
        b.paramByName(QStringLiteral("konto")).setAsString(n);
        b.paramByName(QStringLiteral("rechner")).setAsString(h);
        r.paramByName(QStringLiteral("user")).setAsString(security::rolle_text(n));
        dm_main->my_mtg.startTransaction();
        b.execute();
        r.execute();
        dm_main->my_mtg.commit();
        return 0;
    } catch (const kit::Exception &e) {
        dm_main->my_mtg.rollback();
        dm_main->qry_del_user.close();
        b.close();
        r.close();
        data::showFailure(e, kLoeschen);
        return -1;
    }
}

int Tdb_zugriff::set_user_active(QString name, bool active, QString host)
{
    try {
        run(dm_main->qry_active,
            security::lock_statement(security::konto(data::ansi(name), data::ansi(host)), active));
        return 0;
    } catch (const kit::Exception &e) {
        data::failChange(dm_main->qry_active, e, kAktiv);
        return -1;
    }
}

// The program reads a right as it stands in rolle, trimmed; any text but the
// three rights, or no row, acts as "LESEN". The server's role follows that.
int Tdb_zugriff::sync_rollen()
{
    static const QStringList rechte{QStringLiteral("LESEN"), QStringLiteral("SCHREIBEN"),
                                    QStringLiteral("ERWEITERT")};
    struct Konto
    {
        QString name, host, soll;
    };
    try {
        QList<Konto> falsch;
        kit::db::Query &q = dm_main->qry_konto_recht;
        q.open();
        while (!q.eof()) {
            QString soll =
                kit::text::trimCodes(data::ansi(q.fieldByName(QStringLiteral("recht")).asString()));
            if (!rechte.contains(soll))
                soll = QStringLiteral("LESEN");
            if (q.fieldByName(QStringLiteral("standard_rolle")).asString() != soll)
                falsch.append({q.fieldByName(QStringLiteral("konto")).asString(),
                               q.fieldByName(QStringLiteral("rechner")).asString(), soll});
            q.next();
        }
        q.close();
        for (const Konto &k : falsch)
            give_role(k.name, k.host, k.soll);
        close_all();
        return 0;
    } catch (const kit::Exception &e) {
        close_all();
        data::showFailure(e, kRechte);
        return -1;
    }
}
