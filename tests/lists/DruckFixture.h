#pragma once

// A small choir for the report runs: three voice groups, two number kinds,
// four members with what the lists tell apart (two numbers, two voice groups,
// an honorary member, an address addition, no birth date, no number).

#include "MemberDbFixture.h"

#include <QList>
#include <QStringList>

#include <algorithm>

struct DruckFixture : MemberDbFixture
{
    using MemberDbFixture::MemberDbFixture;

    int abel = 0;   // Sopran; numbers Privat and Handy; born 1 March 1950
    int berg = 0;   // Sopran and Alt; honorary member; born 15 January 1960
    int cramer = 0; // Alt; address addition; no number; the date 0 as birth date
    int dorn = 0;   // Tenor; no birth date

    void fill()
    {
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt'), "
             "(3, 'Tenor')");
        exec("insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Privat'), (2, 'Handy')");
        exec("insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Lindenweg')");
        exec("insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 64711, 'Erbach')");
        exec("insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Frau')");
        abel = insert("insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, ANREDE_FK, HAUS_NR, "
                      "ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR, GEWORBEN, BEMERKUNG) values "
                      "('Abel', 'Anna', 1, 1, 1, '3', '', '1950-03-01', 1990, 'Otto', "
                      "'Singt gern.\\r\\nZweite Zeile')");
        berg = insert("insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, HAUS_NR, ADR_ZUSATZ, "
                      "GEBURTSDATUM, EINTRITSJAHR, EHRENMITGLIED) values "
                      "('Berg', 'Bernd', 1, 1, '5', '', '1960-01-15', 1980, 1)");
        cramer = insert("insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, HAUS_NR, "
                        "ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR) values "
                        "('Cramer', 'Clara', 1, 1, '7', 'Postfach 7', '1899-12-30', 2000)");
        dorn = insert("insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, HAUS_NR, ADR_ZUSATZ) "
                      "values ('Dorn', 'Dieter', 1, 1, '9', '')");
        exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 1), (%2, 1), "
                            "(%2, 2), (%3, 2), (%4, 3)")
                 .arg(abel)
                 .arg(berg)
                 .arg(cramer)
                 .arg(dorn));
        exec(QStringLiteral("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                            "(%1, 1, '06062 111'), (%1, 2, '0171 111'), (%2, 1, '06062 222'), "
                            "(%3, 1, '06062 444')")
                 .arg(abel)
                 .arg(berg)
                 .arg(dorn));
        exec(QStringLiteral("insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values "
                            "(%1, 1980, 1989, 'Liederkranz')")
                 .arg(abel));
        exec(QStringLiteral("insert into ehrung (PERSON_FK, JAHR, WARUM, WAS) values "
                            "(%1, 2010, '20 Jahre', 'Nadel')")
                 .arg(abel));
        exec(QStringLiteral("insert into vorstand (PERSON_FK, VORSTAND_VON, VORSTAND_BIS, "
                            "FUNKTION) values (%1, 2001, 2005, 'Kassiererin')")
                 .arg(abel));
    }
};

// A list's lines cut at its group headings, each group's lines after its
// heading sorted: what it holds, group by group in their order, without the
// server's order of the lines of one group.
inline QList<QStringList> blocks(const QStringList &lines, const QStringList &headings)
{
    QList<QStringList> out;
    for (const QString &line : lines) {
        if (out.isEmpty() || headings.contains(line))
            out.append(QStringList());
        out.last().append(line);
    }
    for (QStringList &block : out)
        std::sort(block.begin() + 1, block.end());
    return out;
}
