#include "lists/Statements.h"

namespace lists {

// The view leaves out birth dates that are null or the date 0.
QStringList sql_geburtstage(const KeyList &stimmen, bool mit_ehrenmitglieder)
{
    QStringList l{
        QStringLiteral("select distinct NAME, VORNAME, GEBURTSDATUM, ALT, MONAT, TAG"),
        QStringLiteral("from v_geburtstagsliste"),
        QStringLiteral("where stimme_fk in ") + stimmen.text(),
        QStringLiteral("and geburtsdatum is not null"),
    };
    if (!mit_ehrenmitglieder)
        l << QStringLiteral("and ehrenmitglied <> 1");
    l << QStringLiteral("order by monat, tag");
    return l;
}

QStringList sql_ehrenmitglieder(const KeyList &stimmen)
{
    return {
        QStringLiteral("select a.name, a.vorname"),
        QStringLiteral("from person a"),
        QStringLiteral("join ordnung b on b.person_fk = a.person_pk"),
        QStringLiteral("where a.ehrenmitglied = true"),
        QStringLiteral("and b.STIMME_FK in ") + stimmen.text(),
        QStringLiteral("order by a.name, a.vorname"),
    };
}

QStringList sql_adressliste_stimmen(const KeyList &stimmen)
{
    return {
        QStringLiteral("select stimme_pk, art_stimme from stimme"),
        QStringLiteral("where stimme_pk in ") + stimmen.text(),
    };
}

QStringList sql_adressliste_mitglieder(const KeyList &stimmen, const KeyList &nummern,
                                       bool mit_ehrenmitglieder)
{
    QStringList l{
        QStringLiteral("select art_stimme, name, vorname, str_name,"),
        QStringLiteral("haus_nr, adr_zusatz, ehrenmitglied, plz, ortname, nummer, format_ehre"),
        QStringLiteral("  from v_person_export"),
        QStringLiteral("   join stimme on stimme_pk = stimme_fk"),
        QStringLiteral("  where stimme_fk in ") + stimmen.text(),
        QStringLiteral("     and nummer_fk in ") + nummern.text(),
    };
    if (!mit_ehrenmitglieder)
        l << QStringLiteral("     and ehrenmitglied <> true");
    l << QStringLiteral(" order by name, vorname");
    return l;
}

QStringList sql_etiketten(const KeyList &stimmen, bool mit_ehrenmitglieder)
{
    QStringList l{
        QStringLiteral("select"),
        QStringLiteral("a.person_pk as person,"),
        QStringLiteral("a.name as name, a.vorname as vname,"),
        QStringLiteral("concat(a.str_name, ' ', a.haus_nr) as strasse,"),
        QStringLiteral("if(a.adr_zusatz = '', concat(a.plz, ' ', a.ortname), a.adr_zusatz) as "
                       "zusatz,"),
        QStringLiteral("if(a.adr_zusatz = '', null, concat(a.plz, ' ', a.ortname)) as ort"),
        QStringLiteral("from v_person a"),
        QStringLiteral(" inner join ordnung c on c.person_fk = a.person_pk"),
        QStringLiteral("where c.stimme_fk in ") + stimmen.text(),
    };
    if (!mit_ehrenmitglieder)
        l << QStringLiteral("and ehrenmitglied <> true");
    return l;
}

namespace {

// The conditions on a member's entry year that both halves of the year
// statistics share: an entry year is known (0 stands for none) and does not
// lie after the chosen year.
void appendEintritt(QStringList &l, const QString &jahr, bool mit_ehrenmitglieder)
{
    l << QStringLiteral("and b.eintritsjahr is not null")
      << QStringLiteral("and b.eintritsjahr <> 0")
      << QStringLiteral("and b.eintritsjahr <= ") + jahr;
    if (!mit_ehrenmitglieder)
        l << QStringLiteral("and b.ehrenmitglied != true");
}

} // namespace

QStringList sql_jahresstatistik(const KeyList &stimmen, bool mit_ehrenmitglieder, int jahr)
{
    const QString j = QString::number(jahr);
    const QString k = stimmen.text();
    QStringList l{
        QStringLiteral("select a.person_pk, a.name, a.vorname, a.kirchenchor,"),
        j + QStringLiteral(" - b.eintritsjahr mitglied,"),
        QStringLiteral("a.kirchenchor + ( ") + j,
        QStringLiteral(" - b.eintritsjahr) summe"),
        QStringLiteral("from v_jahr a, person b, ordnung c"),
        QStringLiteral("where b.person_pk = a.person_pk"),
        QStringLiteral("and c.person_fk = a.person_pk"),
        QStringLiteral("and c.stimme_fk in ") + k,
    };
    appendEintritt(l, j, mit_ehrenmitglieder);
    l << QStringLiteral("union")
      << QStringLiteral("select b.person_pk, b.name, b.vorname, b.eintritsjahr - b.eintritsjahr "
                        "kirchenchor,")
      << j + QStringLiteral("  - b.eintritsjahr mitglied,")
      << j + QStringLiteral(" - b.eintritsjahr summe") << QStringLiteral("from person b, ordnung c")
      << QStringLiteral("where c.person_fk = b.person_pk")
      << QStringLiteral("and c.stimme_fk in ") + k
      << QStringLiteral("and b.person_pk not in (select person_pk from v_jahr)");
    appendEintritt(l, j, mit_ehrenmitglieder);
    return l;
}

} // namespace lists
