// The report runs of the lists: each writes its statements anew from the
// choice, reads the rows into report datasets, and prints or writes the PDF.
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/report/QueryDataset.h"
#include "lists/Berichtslauf.h"
#include "lists/Statements.h"
#include "lists/Vorlagen.h"

using kit::report::datasetOf;

int Tdb_zugriff::print_adressliste(const lists::KeyList &stimmen, const lists::KeyList &nummern,
                                   bool mit_ehrenmitglieder, bool pdf)
{
    Tdm_main &dm = *dm_main;
    try {
        const lists::Schliesser schliesser{&dm.qry_MitgliederListe, &dm.qry_ListStimme};
        dm.qry_ListStimme.setSql(lists::sql_adressliste_stimmen(stimmen));
        dm.qry_ListStimme.open();
        dm.qry_MitgliederListe.setSql(
            lists::sql_adressliste_mitglieder(stimmen, nummern, mit_ehrenmitglieder));
        dm.qry_MitgliederListe.open();
        // The member lines reach their voice group by stimme_pk in the layout.
        kit::report::Datasets data;
        data.add(datasetOf(dm.qry_ListStimme, fdb_stimme));
        data.add(datasetOf(dm.qry_MitgliederListe, fdb_mitglied));
        lists::ausgeben(frp_mitglieder(), QStringLiteral("Adressliste"), data, pdf);
        return 0;
    } catch (const kit::Exception &e) {
        data::showFailure(e,
                          QStringLiteral(" Die Liste der Devudoviri kann nicht gedruckt werden"));
        return -1;
    }
}

int Tdb_zugriff::print_etiketten(const lists::KeyList &stimmen, bool mit_ehrenmitglieder)
{
    kit::db::Query &q = dm_main->qry_etiketten;
    // No handler of its own: the error goes on to the caller, the statement
    // is closed so the next run reads afresh.
    const lists::Schliesser schliesser{&q};
    q.setSql(lists::sql_etiketten(stimmen, mit_ehrenmitglieder));
    q.open();
    lists::ausgeben(frp_etiketten(), QStringLiteral("Etikette"), {datasetOf(q, fdb_etiketten)},
                    false);
    return 0;
}

void Tdb_zugriff::print_geburtstage(bool mit_ehrenmitglieder, const lists::KeyList &stimmen,
                                    bool pdf)
{
    kit::db::Query &q = dm_main->qry_geb_liste;
    try {
        q.setSql(lists::sql_geburtstage(stimmen, mit_ehrenmitglieder));
        q.open();
        lists::ausgeben(frp_geburtstag(), QStringLiteral("Geburtstag"),
                        {datasetOf(q, fdb_geburtstag)}, pdf);
        q.close();
    } catch (const kit::Exception &e) {
        data::failRead(q, e, QStringLiteral(" Geburtstagsliste kann nicht gedruckt werden."));
    }
}

void Tdb_zugriff::print_jahresstatistik(bool mit_ehrenmitglieder, const lists::KeyList &stimmen,
                                        int jahr, bool pdf)
{
    kit::db::Query &q = dm_main->qry_jahresstatistik;
    try {
        q.setSql(lists::sql_jahresstatistik(stimmen, mit_ehrenmitglieder, jahr));
        q.open();
        lists::ausgeben(frp_statistik(), QStringLiteral("JaresStatistik"),
                        {datasetOf(q, fdb_statistik)}, pdf);
        q.close();
    } catch (const kit::Exception &e) {
        data::failRead(q, e, QStringLiteral(" Jahresstatistik kann nicht gedruckt werden."));
    }
}
