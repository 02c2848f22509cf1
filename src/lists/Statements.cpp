#include "lists/Statements.h"

#include "lists/Export_data.h"

namespace lists {

// Older versions could store an assignment twice; every list takes each
// member once per voice group.
const QString ordnung_einmal =
    QStringLiteral("(select distinct PERSON_FK, STIMME_FK from ordnung)");

// Older databases allow a null honorary flag; the card shows it as "no", and
// so every list without honorary members keeps such a member.
QString ohne_ehrenmitglieder(const QString &spalte)
{
    return QStringLiteral("and ifnull(") + spalte + QStringLiteral(", 0) <> 1");
}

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
        l << ohne_ehrenmitglieder(QStringLiteral("ehrenmitglied"));
    l << QStringLiteral("order by monat, tag");
    return l;
}

QStringList sql_ehrenmitglieder(const KeyList &stimmen)
{
    return {
        QStringLiteral("select a.name, a.vorname"),
        QStringLiteral("from person a"),
        QStringLiteral("join ") + ordnung_einmal +
            QStringLiteral(" b on b.person_fk = a.person_pk"),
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
        QStringLiteral("order by stimme_pk"),
    };
}

// The rows of the address export (sql_export_rows), with the columns the
// template prints; the lines reach their voice group by its key, so two
// groups of one name keep their own members.
QStringList sql_adressliste_mitglieder(const KeyList &stimmen, const KeyList &nummern,
                                       bool mit_ehrenmitglieder)
{
    return QStringList{
               QStringLiteral("select b.ART_STIMME as art_stimme, p.NAME as name, "
                              "p.VORNAME as vorname, s.STR_NAME as str_name,"),
               QStringLiteral(" p.HAUS_NR as haus_nr, p.ADR_ZUSATZ as adr_zusatz, "
                              "p.EHRENMITGLIED as ehrenmitglied, o.PLZ as plz,"),
               QStringLiteral(" o.ORTNAME as ortname, t.NUMMER as nummer,"),
               QStringLiteral(" case when p.EHRENMITGLIED <> 0 then 'Ja' else '' end as "
                              "format_ehre,"),
               QStringLiteral(" g.STIMME_FK as stimme_pk, p.PERSON_PK as person_pk"),
           } +
           sql_export_rows(stimmen, nummern, mit_ehrenmitglieder);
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
        QStringLiteral(" inner join ") + ordnung_einmal +
            QStringLiteral(" c on c.person_fk = a.person_pk"),
        QStringLiteral("where c.stimme_fk in ") + stimmen.text(),
    };
    if (!mit_ehrenmitglieder)
        l << ohne_ehrenmitglieder(QStringLiteral("a.ehrenmitglied"));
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
        l << ohne_ehrenmitglieder(QStringLiteral("b.ehrenmitglied"));
}

// Years in other choirs up to the year: each choir row with both years, the
// later not before the earlier, counts from its start to its end or to the
// year, whichever comes first; a row that starts after the year counts not.
QString chorJahre(const QString &jahr)
{
    return QStringLiteral("(select c.PERSON_FK person_pk, cast(sum(least(c.CHOR_BIS, ") + jahr +
           QStringLiteral(") - c.CHOR_VON) as signed) kirchenchor from chor c where c.CHOR_VON "
                          "is not null and c.CHOR_BIS is not null and c.CHOR_BIS >= c.CHOR_VON "
                          "and c.CHOR_VON <= ") +
           jahr + QStringLiteral(" group by c.PERSON_FK)");
}

} // namespace

QStringList sql_jahresstatistik(const KeyList &stimmen, bool mit_ehrenmitglieder, int jahr)
{
    const QString j = QString::number(jahr);
    const QString k = stimmen.text();
    QStringList l{
        QStringLiteral("select b.person_pk, b.name, b.vorname, a.kirchenchor,"),
        j + QStringLiteral(" - b.eintritsjahr mitglied,"),
        QStringLiteral("a.kirchenchor + ( ") + j,
        QStringLiteral(" - b.eintritsjahr) summe"),
        QStringLiteral("from ") + chorJahre(j) + QStringLiteral(" a, person b, ordnung c"),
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
      << QStringLiteral("and b.person_pk not in (select v.person_pk from ") + chorJahre(j) +
             QStringLiteral(" v)");
    appendEintritt(l, j, mit_ehrenmitglieder);
    return l;
}

} // namespace lists
