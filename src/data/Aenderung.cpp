#include "data/Db_zugriff.h"

#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/ui/Dialogs.h"

// One save of the index card as one transaction. The writes of the save keep
// their own start and commit, which join this one; the first failing write
// rolls all of it back. The person's row version is raised first: that finds
// a save of another user since the card loaded, and its row lock keeps a
// second save of the same person waiting until this one has ended.

namespace {

const QString kAnderer = QStringLiteral(
    "Die Daten dieses Mitglieds wurden inzwischen von einem anderen Benutzer geändert. Es wurde "
    "nichts gespeichert, Ihre Eingaben bleiben auf der Karteikarte. Schließen Sie die Karteikarte "
    "und öffnen Sie das Mitglied neu, um die Daten des anderen Benutzers zu sehen.");
const QString kGeloescht =
    QStringLiteral("Das Mitglied wurde inzwischen von einem anderen Benutzer gelöscht. Es wurde "
                   "nichts gespeichert.");
const QString kNichtGespeichert = QStringLiteral(". Es wurde nichts gespeichert.");

} // namespace

int Tdb_zugriff::get_version(int person)
{
    kit::db::Query &q = dm_main->qry_person_version;
    try {
        q.paramByName(QStringLiteral("person")).setAsInteger(person);
        q.open();
        // No row reads as 0; a save then finds the person gone.
        const int version = q.eof() ? 0 : q.fieldByName(QStringLiteral("version")).asInteger();
        q.close();
        return version;
    } catch (const kit::Exception &e) {
        data::failRead(q, e,
                       QStringLiteral(". Der Stand der Personendaten kann nicht gelesen werden."));
        return -1;
    }
}

int Tdb_zugriff::start_aenderung(int person, int version)
{
    kit::db::Query &up = dm_main->qry_person_version_up;
    kit::db::Query &get = dm_main->qry_person_version;
    kit::db::Connection &c = dm_main->my_mtg;
    try {
        c.startWork();
        if (person < 1)
            return 0;
        up.paramByName(QStringLiteral("person")).setAsInteger(person);
        up.paramByName(QStringLiteral("version")).setAsInteger(version);
        up.execute();
        up.close();
        if (up.rowsAffected() >= 1)
            return version + 1;
        get.paramByName(QStringLiteral("person")).setAsInteger(person);
        get.open();
        const bool gone = get.eof();
        get.close();
        c.rollbackWork();
        kit::ui::Dialogs::messageDlg(gone ? kGeloescht : kAnderer, kit::ui::MsgType::Warning,
                                     kit::ui::mbOK);
        return -1;
    } catch (const kit::Exception &e) {
        c.rollbackWork();
        up.close();
        get.close();
        data::showFailure(e, kNichtGespeichert);
        return -1;
    }
}

int Tdb_zugriff::commit_aenderung()
{
    kit::db::Connection &c = dm_main->my_mtg;
    try {
        c.commitWork();
        return 0;
    } catch (const kit::Exception &e) {
        c.rollbackWork();
        data::showFailure(e, kNichtGespeichert);
        return -1;
    }
}

void Tdb_zugriff::rollback_aenderung()
{
    dm_main->my_mtg.rollbackWork();
}
