/*
 * Reads and writes one person record. insert_person sets the stored procedure's parameters inside
 * a transaction it opens itself, commits, and returns the number the procedure hands back.
 * update_person goes through writeRow, so a key of 1 or more that matches no row is reported as a
 * vanished record. get_person fills its out parameters from a single row of qry_person, and
 * get_person_name returns one prepared name text. Every method shows its own box on failure and
 * returns -1, or a placeholder text in the case of get_person_name.
 */
#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "data/Rows.h"
#include "kit/text/DateValue.h"

// The person record: the member's row of person, read with street, town and
// salutation resolved (the joins of v_person). A missing birth date is written as the
// date 0, never as NULL.

int Tdb_zugriff::insert_person(int strasse_fk, int ort_fk, QString name, QString vorname,
                               bool hat_geburtsdatum, QDate geburtsdatum, int eintritsjahr,
                               bool ehrenmitglied, int anrede_fk, QString haus_nr, QString geworben,
                               QString adr_zusatz)
{
    kit::db::StoredProc &sp = dm_main->stp_person_in;
    try {
        // The transaction comes first, so a parameter that fails is rolled back too.
        dm_main->my_mtg.startTransaction();
        sp.paramByName(QStringLiteral("str")).setAsInteger(strasse_fk);
        sp.paramByName(QStringLiteral("w_ort")).setAsInteger(ort_fk);
        sp.paramByName(QStringLiteral("n_name")).setAsString(name);
        sp.paramByName(QStringLiteral("v_name")).setAsString(vorname);
        // The birth date is replaced by dateZero whenever hat_geburtsdatum is false, whatever
        // geburtsdatum holds.
        sp.paramByName(QStringLiteral("geb_dat"))
            .setAsDate(hat_geburtsdatum ? geburtsdatum : kit::text::dateZero());
        // A year outside qint16 makes smallInt throw. For example, 40000 raises ConvertError here,
        // before execute, and the catch rolls back the transaction that is already open.
        sp.paramByName(QStringLiteral("in_jahr")).setAsSmallInt(data::smallInt(eintritsjahr));
        sp.paramByName(QStringLiteral("ehren")).setAsBoolean(ehrenmitglied);
        sp.paramByName(QStringLiteral("anrede")).setAsInteger(anrede_fk);
        sp.paramByName(QStringLiteral("haus")).setAsString(haus_nr);
        sp.paramByName(QStringLiteral("gewob")).setAsString(geworben);
        sp.paramByName(QStringLiteral("adr_zusatz")).setAsString(adr_zusatz);
        sp.execute();
        // The new person's number comes from the output parameter person_nr. Wrapping it in a
        // Field turns the value into an integer, and a failed conversion lands in the catch before
        // the commit.
        const int result = kit::db::Field(QStringLiteral("person_Nr"),
                                          sp.paramByName(QStringLiteral("person_nr")).value())
                               .asInteger();
        // The commit comes before close; on failure the catch closes the procedure first and then
        // calls failChange, which rolls back.
        dm_main->my_mtg.commit();
        sp.close();
        return result;
    } catch (const kit::Exception &e) {
        // The procedure is closed here because the failChange overload used below closes no
        // statement.
        sp.close();
        data::failChange(e, QStringLiteral(". Personendaten können nicht eingetragen werden."));
        return -1;
    }
}

int Tdb_zugriff::get_person(int pnummer, int &strasse_fk, int &ort_fk, QString &name,
                            QString &vorname, QString &str_name, int &plz, QString &ortname,
                            QDate &geburtsdatum, int &eintritsjahr, bool &ehrenmitglied,
                            QString &haus_nr, int &anrede_fk, QString &geworben,
                            QString &adr_zusatz, QString &anrede_name)
{
    kit::db::Query &q = dm_main->qry_person;
    try {
        q.paramByName(QStringLiteral("pnummer")).setAsInteger(pnummer);
        q.open();
        // One row and no end test: a number without a row reads as empty values.
        auto field = [&q](const char *n) { return q.fieldByName(QLatin1String(n)); };
        strasse_fk = field("strasse_fk").asInteger();
        ort_fk = field("ort_fk").asInteger();
        name = field("name").asString();
        vorname = field("vorname").asString();
        str_name = field("str_name").asString();
        plz = field("plz").asInteger();
        ortname = field("ortname").asString();
        geburtsdatum = field("geburtsdatum").asDate();
        eintritsjahr = field("eintritsjahr").asInteger();
        ehrenmitglied = field("ehrenmitglied").asBoolean();
        haus_nr = field("haus_nr").asString();
        geworben = field("geworben").asString();
        adr_zusatz = field("adr_zusatz").asString();
        anrede_fk = field("anrede_fk").asInteger();
        anrede_name = field("anrede_name").asString();
        q.close();
        // Success returns the requested number itself, so a caller cannot tell a missing row from
        // a found one by the result.
        return pnummer;
    } catch (const kit::Exception &e) {
        // Out parameters assigned before the failing field keep their new values; the rest keep
        // what the caller passed in.
        data::failRead(q, e, QStringLiteral(". Personendaten können nicht ausgelesen werden."));
        return -1;
    }
}

int Tdb_zugriff::update_person(int pnummer, QString name, QString vorname, int strasse_fk,
                               int ort_fk, QString adr_zusatz, QString haus_nr,
                               bool hat_geburtsdatum, QDate geburtsdatum, bool ehrenmitglied,
                               int eintritsjahr, QString geworben, int anrede_fk)
{
    // The key and the success value are both pnummer. If pnummer is 1 or more and the update
    // matches no row, RowGone is raised and the box says the record is gone.
    return data::writeRow(
        dm_main->qry_person_ubdate, pnummer, pnummer,
        QStringLiteral(". Personendaten können nicht korrigiert werden."), [&](kit::db::Query &q) {
            q.paramByName(QStringLiteral("name")).setAsString(name);
            q.paramByName(QStringLiteral("vname")).setAsString(vorname);
            q.paramByName(QStringLiteral("str")).setAsInteger(strasse_fk);
            q.paramByName(QStringLiteral("ort")).setAsInteger(ort_fk);
            q.paramByName(QStringLiteral("adrz")).setAsString(adr_zusatz);
            q.paramByName(QStringLiteral("hnr")).setAsString(haus_nr);
            q.paramByName(QStringLiteral("geb_dat"))
                .setAsDate(hat_geburtsdatum ? geburtsdatum : kit::text::dateZero());
            // Unlike insert_person, which sets a boolean, this statement takes the honorary flag
            // as the integer 1 or 0.
            q.paramByName(QStringLiteral("ehren")).setAsInteger(ehrenmitglied ? 1 : 0);
            // An out-of-range year throws inside set, before runWrite, so nothing has been
            // executed when failChange rolls back.
            q.paramByName(QStringLiteral("in_jahr")).setAsSmallInt(data::smallInt(eintritsjahr));
            q.paramByName(QStringLiteral("werbung")).setAsString(geworben);
            q.paramByName(QStringLiteral("anrede")).setAsInteger(anrede_fk);
            q.paramByName(QStringLiteral("prn")).setAsInteger(pnummer);
        });
}

QString Tdb_zugriff::get_person_name(int pnummer)
{
    QString result;
    kit::db::Query &q = dm_main->qry_person_name;
    try {
        q.paramByName(QStringLiteral("nummer")).setAsInteger(pnummer);
        q.open();
        // The name passes through the 8-bit code page, like the other texts that are read.
        result = data::ansi(q.fieldByName(QStringLiteral("text")).asString());
        q.close();
    } catch (const kit::Exception &e) {
        // On failure the result is a single space rather than an empty text.
        result = QStringLiteral(" ");
        data::failRead(q, e, QStringLiteral(" Der Name der Person konnte nicht ermittelt werden"));
    }
    return result;
}
