// The index card as a report: the member as stored, not the card's unsaved edits.
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "data/Operation.h"
#include "kit/report/QueryDataset.h"
#include "kit/text/DateValue.h"
#include "lists/Berichtslauf.h"
#include "lists/Vorlagen.h"

int Tdb_zugriff::print_karteikarte(int pnummer, bool pdf)
{
    Tdm_main &dm = *dm_main;
    // One list serves both opening and closing, so every query that is opened is also closed.
    const auto queries = {&dm.qry_person, &dm.qry_kategorie, &dm.qry_telefon_name, &dm.qry_chor,
                          &dm.qry_ehre,   &dm.qry_vorstand,  &dm.qry_bemerkung};
    try {
        // Made before anything is opened, so the queries are already closed when showFailure shows
        // its box.
        const lists::Schliesser schliesser(queries);
        // The seven queries name their parameter differently, but each receives the same member
        // number.
        dm.qry_person.paramByName(QStringLiteral("pnummer")).setAsInteger(pnummer);
        dm.qry_kategorie.paramByName(QStringLiteral("person")).setAsInteger(pnummer);
        dm.qry_telefon_name.paramByName(QStringLiteral("person")).setAsInteger(pnummer);
        dm.qry_chor.paramByName(QStringLiteral("nummer")).setAsInteger(pnummer);
        dm.qry_ehre.paramByName(QStringLiteral("nummer")).setAsInteger(pnummer);
        dm.qry_vorstand.paramByName(QStringLiteral("person")).setAsInteger(pnummer);
        dm.qry_bemerkung.paramByName(QStringLiteral("persid")).setAsInteger(pnummer);
        // Opened only after every parameter is set, in the order of the list.
        for (kit::db::Query *query : queries)
            query->open();

        kit::report::Datasets data;
        kit::report::Dataset person = kit::report::datasetOf(dm.qry_person, fdb_person);
        for (kit::report::Row &row : person.rows) {
            // The date 0 stands for "no birth date" and prints empty.
            const QVariant born = row.value(QStringLiteral("geburtsdatum"));
            // A null date is left as it is; only a non-null date 0 is replaced by a null value.
            if (!born.isNull() && kit::text::isDateZero(born.toDate()))
                row.set(QStringLiteral("geburtsdatum"), QVariant());
        }
        data.add(std::move(person));
        data.add(kit::report::datasetOf(dm.qry_kategorie, fdb_kategorie));
        data.add(kit::report::datasetOf(dm.qry_telefon_name, fdb_telefon));
        data.add(kit::report::datasetOf(dm.qry_chor, fdb_verein));
        data.add(kit::report::datasetOf(dm.qry_ehre, fdb_ehre));
        data.add(kit::report::datasetOf(dm.qry_vorstand, fdb_vorstand));
        kit::report::Dataset remark = kit::report::datasetOf(dm.qry_bemerkung, fdb_bemerkung);
        for (kit::report::Row &row : remark.rows) {
            // Stored with CR LF between lines; printed as the lines they are.
            QString text = row.value(QStringLiteral("bemerkung")).toString();
            // For example, "a\r\nb" becomes "a\nb". A lone CR is left as it is.
            row.set(QStringLiteral("bemerkung"),
                    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
        data.add(std::move(remark));

        lists::ausgeben(frp_person(), QStringLiteral("Person"), data, pdf);
        // This is also reached when the print or PDF dialog was cancelled.
        return 0;
    } catch (const kit::Exception &e) {
        data::showFailure(e, QStringLiteral("Karteikarte kann nicht gedruckt werden"));
        return -1;
    }
}
