#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace lists {
class KeyList;
}
class Recht_aenderungen;

// The access class: every read and write of the member database is one of its
// operations. It holds no state; each operation works on one statement of
// dm_main and the connection my_mtg. A failing operation shows one error box
// (the exception's text followed by its own sentence) and returns its failure
// value: -1 for a number, the list as far as filled, a default text.
// Only the kit::Exception family is caught; anything else reaches the caller.
//
// Texts named 8-bit pass through the Windows-1252 code page (characters it
// cannot hold become '?'). List results are new lists owned by the caller;
// column lists passed in are only appended to, never cleared.
class Tdb_zugriff
{
public:
    // Connection and login
    int open_connection();
    int close_connection();
    // The third argument is not read; all five are 8-bit texts.
    int login(QString user, QString passwort, QString recht, QString datenbank, QString server);

    // Lookup lists: one column of a side table each, a new list in the row
    // order of its statement. Failure: the rows read so far; list_stimme and
    // list_nummer then add one empty item, list_stimme_pk and list_nummer_pk
    // one "0". Town names pass through the 8-bit code page.
    QStringList list_stimme();
    QStringList list_stimme_pk();
    // Names and keys of the voice groups from one read, so each name stands
    // beside its own key while others add or delete groups: the rows read
    // (0 for none), or -1 after the error box with the rows read so far.
    int list_stimme(QStringList &namen, QStringList &keys);
    QStringList list_strasse();
    QStringList list_strasse_pk();
    QStringList list_ort();
    QStringList list_plz();
    QStringList list_ort_pk();
    QStringList list_nummer();
    QStringList list_nummer_pk();
    QStringList list_anrede();
    QStringList list_anrede_pk();

    // Person record. Without a birth date the date 0 (kit::text::dateZero())
    // is written; reading gives the date 0 for it and for NULL.
    // The new person number; -1 on failure.
    int insert_person(int strasse_fk, int ort_fk, QString name, QString vorname,
                      bool hat_geburtsdatum, QDate geburtsdatum, int eintritsjahr,
                      bool ehrenmitglied, int anrede_fk, QString haus_nr, QString geworben,
                      QString adr_zusatz);
    // The person number given, also when no row has it (then 0, "", false and
    // the date 0); -1 on failure, with the values read so far written.
    int get_person(int pnummer, int &strasse_fk, int &ort_fk, QString &name, QString &vorname,
                   QString &str_name, int &plz, QString &ortname, QDate &geburtsdatum,
                   int &eintritsjahr, bool &ehrenmitglied, QString &haus_nr, int &anrede_fk,
                   QString &geworben, QString &adr_zusatz, QString &anrede_name);
    // The person number given; -1 on failure, also when the person is gone.
    int update_person(int pnummer, QString name, QString vorname, int strasse_fk, int ort_fk,
                      QString adr_zusatz, QString haus_nr, bool hat_geburtsdatum,
                      QDate geburtsdatum, bool ehrenmitglied, int eintritsjahr, QString geworben,
                      int anrede_fk);
    // 8-bit: name, a blank, first name; "" when no row has the number; " " on failure.
    QString get_person_name(int pnummer);

    // Honours, choir memberships, board functions. Lists append key and three
    // columns per row and return the rows read (1 with one blank row when the
    // person has none), -1 on failure. Inserts return the person given;
    // update_ehrung 0, update_chor and update_vorstand the key; deletes 0.
    // An update or delete of a key (1 or more) that matches no row of that
    // person any more fails with -1. All failures return -1.
    int list_ehrung(int person, QStringList &keys, QStringList &jahre, QStringList &warum,
                    QStringList &was);
    int insert_ehrung(int person, int jahr, QString warum, QString was);
    int update_ehrung(int id, int jahr, QString warum, QString was);
    int delete_ehrung(int id, int person);
    int list_chor(int person, QStringList &keys, QStringList &von, QStringList &bis,
                  QStringList &namen);
    int insert_chor(int person, int von, int bis, QString name);
    int update_chor(int id, int von, int bis, QString name);
    int delete_chor(int id, int person);
    int list_vorstand(int person, QStringList &keys, QStringList &von, QStringList &bis,
                      QStringList &funktionen);
    int insert_vorstand(int person, int von, int bis, QString funktion);
    int update_vorstand(int id, int von, int bis, QString funktion);
    int delete_vorstand(int id, int person);

    // Phone numbers; the number is an 8-bit text. list_telefon appends key,
    // kind and number per row and returns the rows read. insert_telefon returns
    // the person, update_telefon and delete_telefon the key; -1 on failure,
    // also for a key (1 or more) that matches no row any more, and for a
    // number that the code page cannot hold (nothing is stored as "?").
    int list_telefon(int person, QStringList &keys, QStringList &arten, QStringList &nummern);
    int insert_telefon(int nummer_art, int person, QString nummer);
    int update_telefon(int id, int nummer_art, QString nummer);
    int delete_telefon(int id, int person);
    // Inside the card's save: the kind is still there, and stays until the
    // save ends (returned), or -1 after the box.
    int lock_nummer_art(int nummer_art);

    // Categories (voice-group names) and remarks. list_kategorie returns the
    // number of items the list holds afterwards (with keys: the voice-group
    // keys beside the names, in key order); insert_kategorie (8-bit name)
    // and delete_kategorie 0; all -1 on failure. replace_kategorie puts
    // exactly the voice groups of the given keys (decimal texts; one that is
    // no number is passed over) in place of the person's categories as one
    // transaction: 0, or -1 with the old categories kept, also when a key
    // names no voice group any more (its box names the group by namen).
    int list_kategorie(int person, QStringList &kategorien);
    int list_kategorie(int person, QStringList &kategorien, QStringList &keys);
    int insert_kategorie(int person, QString kategorie);
    int delete_kategorie(int person);
    int replace_kategorie(int person, const QStringList &stimmen, const QStringList &namen);
    // One item: the whole remark, lines joined by CR LF. Failure: the list as
    // far as filled, as a rule empty.
    QStringList get_bemerkung(int person);
    // Stores the lines joined by CR LF as 8-bit text: the person given, or -1
    // after its box (also when the person is gone, or when the code page
    // cannot hold the text).
    int update_bemerkung(int person, const QStringList &zeilen);

    // One save of the index card as one transaction: every write between
    // start_aenderung and commit_aenderung joins it, and the first that fails
    // rolls all of it back (the later writes then fail too). For a stored
    // person (1 or more) the start succeeds only while the person still has
    // the row version the card loaded (get_version, read before the person's
    // data); it returns the version after the commit, 0 for a new person, or
    // -1 after a box that says what happened, with nothing started.
    // commit_aenderung: 0, or -1 after its box with nothing written.
    int get_version(int person);
    int start_aenderung(int person, int version);
    int commit_aenderung();
    void rollback_aenderung();

    // Member list, search, deletion. list_person appends key, name, first name
    // and voice group per assignment (rows read); search_person (8-bit text)
    // appends key, name and first name and returns the size of the key list;
    // delete_person returns the number given (detail rows go with it; a person
    // already gone is a failure); all -1 on failure. list_namen_stimme (8-bit
    // name): "key name first name" items of one voice group, one empty item
    // when it has none.
    int list_person(QStringList &keys, QStringList &namen, QStringList &vornamen,
                    QStringList &stimmen);
    int delete_person(int person);
    int search_person(QString suche, QStringList &keys, QStringList &namen, QStringList &vornamen);
    QStringList list_namen_stimme(QString stimme);
    // For each voice-group key (decimal text, as list_stimme gives them), in
    // its order, the "key name first name" items of that group's members, each
    // once, by name; one empty item for a group without members. Groups go by
    // key, so two groups whose names compare equal keep their own members.
    // 0, or -1 after the error box with every list empty.
    int list_namen_stimmen(const QStringList &stimmen, QList<QStringList> &namen);

    // Versions (8-bit texts; "" without the row, "?.?.?.?" on failure) and the
    // index rebuild (0 after its success box, -1 after its error box).
    QString get_ver_prog();
    QString get_ver_db();
    int rebuild_index();
    // Whether the database has the schema this program needs (db_stand.h):
    // 1 when it has, 0 when it is older (stand gets its ver_db text, "" without
    // the row), -1 after the error box.
    int check_db_stand(QString &stand);

    // Lists for the exports, defined in src/lists. The choice of the
    // selection dialog (Tdlg_auswahl) comes as key lists of voice groups
    // (stimmen) and number kinds (nummern) and the honorary flag (true:
    // honorary members are included); the statements are those of
    // lists/Statements.h (for get_export_data lists/Export_data.h). Each
    // appends one item per row to every column list and returns 0; an empty
    // result appends nothing. -1 after the error box, with the rows read so
    // far appended (the last one possibly incomplete).
    //
    // get_export_data: per member, voice group and number: voice-group name,
    // name, first name, street, house number, address addition, post code,
    // town, number-kind name, number, salutation, honorary "ja"/"nein";
    // ordered by voice-group key, name, first name.
    int get_export_data(const lists::KeyList &stimmen, const lists::KeyList &nummern,
                        bool mit_ehrenmitglieder, QStringList &stimme, QStringList &name,
                        QStringList &vorname, QStringList &str_name, QStringList &haus_nr,
                        QStringList &adr_zusatz, QStringList &plz, QStringList &ortname,
                        QStringList &nummer_art, QStringList &nummer, QStringList &anrede_name,
                        QStringList &ehrenmitglied);
    // Name, first name, birth date (dd.MM.yyyy), age; each member once, by
    // month and day; members without a birth date are left out.
    int list_geburtstage(const lists::KeyList &stimmen, bool mit_ehrenmitglieder,
                         QStringList &namen, QStringList &vornamen, QStringList &geburtsdaten,
                         QStringList &alter);
    // Name and first name of every honorary member, once per chosen voice
    // group he belongs to, by name.
    int list_ehrenmitglieder(const lists::KeyList &stimmen, QStringList &namen,
                             QStringList &vornamen);
    // Up to the year: name, first name, years in other clubs, years in this
    // club, their sum; each member once, in the server's order. Members
    // without an entry year or who joined after the year are left out.
    int list_jahresstatistik(const lists::KeyList &stimmen, bool mit_ehrenmitglieder, int jahr,
                             QStringList &namen, QStringList &vornamen, QStringList &vereine,
                             QStringList &mitglied, QStringList &summe);

    // Users, roles and rights. get_rolle: the user's right, "LESEN" without
    // one. update_rolle and delete_rolle find the user's rows by the name
    // upper-cased and trimmed, store the right so too and insert nothing;
    // 0, or -1 after their error box with nothing changed.
    QString get_rolle(QString user);
    int update_rolle(QString user, QString recht);
    int delete_rolle(QString user);

    // User administration on this member database's accounts, each
    // 'name'@'host' (host "%" where none is given); 8-bit texts. list_rolle
    // appends the three rights. list_user appends one entry per account of
    // this database to each list (one empty row when there is none) and
    // returns the rows, -1 on failure; hosts, when given, gets each account's
    // host. The "privilege" is the account's right on the server, "active" 1
    // or 0. get_user fills the out-values of one account; the password is
    // never read and stays as passed. Names and passwords the server would
    // not keep as typed are refused before anything is sent. create_user,
    // alter_user, drop_user and set_user_active each run one procedure of the
    // database that acts only on its own accounts and does all of the change
    // (account, right, descriptive row, row of rolle) or nothing;
    // alter_user leaves the password as it is when it is empty.
    // All return 0, or -1 after their error box.
    int list_rolle(QStringList &rollen);
    int list_user(QStringList &uid, QStringList &gid, QStringList &user_name,
                  QStringList &first_name, QStringList &middle_name, QStringList &last_name,
                  QStringList &system_user_name, QStringList &group_name,
                  QStringList &user_privilege, QStringList &user_active,
                  QStringList *hosts = nullptr);
    int get_user(QString name, int &uid, int &gid, char &active, QString &system_user_name,
                 QString &group_name, QString &password, QString &first_name, QString &middle_name,
                 QString &last_name, QString &description, QString host = QStringLiteral("%"));
    int create_user(QString name, QString password, QString rolle, QString system_user_name,
                    QString group_name, int uid, int gid, QString description, QString first_name,
                    QString middle_name, QString last_name, QString host = QStringLiteral("%"));
    int alter_user(QString name, QString password, QString rolle, QString system_user_name,
                   QString group_name, int uid, int gid, QString description, QString first_name,
                   QString middle_name, QString last_name, QString host = QStringLiteral("%"));
    int drop_user(QString name, QString host = QStringLiteral("%"));
    int set_user_active(QString name, bool active, QString host = QStringLiteral("%"));
    // Gives every account of this database on the server the right the
    // program reads for it from rolle (no row: LESEN), so the server allows
    // an account no more than the program does; all of them or, after a
    // failure, none. A row whose account holds rights in another database
    // too is named in a warning box. 0, or -1 after its error box. After a
    // failure the rows the rights editor wrote (when given) are put back
    // first, and the box says so.
    int sync_rollen(Recht_aenderungen *aenderungen = nullptr);

    // Report runs: print (pdf false) or write as PDF through dm_main's
    // pdf_main, each through the report's own dialogs. The index card reads
    // what is stored for the number, a card with empty fields for a number
    // that no member has. 0 once the output was started, also when its
    // dialog was cancelled; -1 after a failure, shown in its own box.
    int print_karteikarte(int pnummer, bool pdf);
    // The address list, voice group by voice group, with the members' numbers
    // of the chosen kinds: 0, or -1 after its error box.
    int print_adressliste(const lists::KeyList &stimmen, const lists::KeyList &nummern,
                          bool mit_ehrenmitglieder, bool pdf);
    // Address labels, printed only. Catches nothing: an error reaches the
    // caller (its statement is closed on the way); 0 whenever it returns.
    int print_etiketten(const lists::KeyList &stimmen, bool mit_ehrenmitglieder);
    // The birthday list and the year statistics up to a year; a failure ends
    // in their own error box.
    void print_geburtstage(bool mit_ehrenmitglieder, const lists::KeyList &stimmen, bool pdf);
    void print_jahresstatistik(bool mit_ehrenmitglieder, const lists::KeyList &stimmen, int jahr,
                               bool pdf);
};
