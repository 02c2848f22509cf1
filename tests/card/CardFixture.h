#pragma once

#include "Grids.h"
#include "MemberDbFixture.h"
#include "ProgramSettings.h"
#include "card/F_karteikarte.h"
#include "kit/ui/Registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A member database of its own with a few lookups, the data module logged in
// as a writer, the settings key in a folder of its own, and cards opened in an
// MDI area as the main window opens them.
class CardFixture : public MemberDbFixture
{
public:
    using MemberDbFixture::MemberDbFixture;

    // The voice groups of create(), key 1 first.
    static inline const QStringList kStimmen{QStringLiteral("Sopran"), QStringLiteral("Alt"),
                                             QStringLiteral("Tenor"), QStringLiteral("Bass")};

    // Once per test program. Streets and towns are listed by name, so their
    // key lists are not in key order.
    void create()
    {
        if (!testdb::useProgramSettings(m_settings))
            qFatal("no settings folder");
        MemberDbFixture::create();
        exec(QStringLiteral(
            "insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), (2, 'Alt'), "
            "(3, 'Tenor'), (4, 'Bass');"
            "insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Hauptstraße'), "
            "(2, 'Am Mühlbach'), (3, 'Bergweg');"
            "insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 64720, 'Michelstadt'), "
            "(2, 64711, 'Erbach'), (3, 64732, 'Bad König');"
            "insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Telefon'), (2, 'Handy'), "
            "(3, 'E-Mail');"
            "insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Herr'), (2, 'Frau');"));
    }

    QString settingsFile() const { return kit::ui::Registry().fileName(); }

    // A member with every field, three rows per grid, two phones and two
    // categories; returns its key.
    int full_member() const
    {
        const int p = insert(QStringLiteral(
            "insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, ANREDE_FK, HAUS_NR, "
            "ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR, EHRENMITGLIED, GEWORBEN, BEMERKUNG) values "
            "('Müller', 'Jörg', 1, 2, 1, '12a', 'Hinterhaus', '1961-04-23', 1984, 1, "
            "'Käthe Groß', 'Erste Zeile\r\nÄnderung: Bass – Tenor, 5 €\r\n\r\nLetzte Zeile ß')"));
        exec(QStringLiteral(
                 "insert into ehrung (PERSON_FK, JAHR, WARUM, WAS) values "
                 "(%1, 1990, '10 Jahre', 'Nadel'), (%1, 1985, 'Gründung', 'Urkunde'), "
                 "(%1, 2001, '25 Jahre', 'Gold');"
                 "insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values "
                 "(%1, 1970, 1975, 'Kirchenchor'), (%1, 1975, 1980, 'MGV Erbach'), "
                 "(%1, 1980, 0, 'Liederkranz');"
                 "insert into vorstand (PERSON_FK, VORSTAND_VON, VORSTAND_BIS, FUNKTION) "
                 "values (%1, 1990, 1994, 'Kassierer'), (%1, 1994, 2000, 'Schriftführer'), "
                 "(%1, 2000, 2010, 'Vorsitzender');"
                 "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                 "(%1, 2, '0170 1234567'), (%1, 1, '06061 4711');"
                 "insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 4), (%1, 2);")
                 .arg(p));
        return p;
    }

    // Before every test function: logged in as a writer, no box recorded yet.
    void start()
    {
        MemberDbFixture::start();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        boxes->clear();
    }

    void stop()
    {
        area.reset();
        MemberDbFixture::stop();
    }

    // A card as the main window makes it; for p above 0 loaded with that member.
    Tf_child_form *card(int p = 0, const QString &right = QStringLiteral("SCHREIBEN"))
    {
        auto *c = new Tf_child_form(area.get(), right);
        if (p > 0) {
            c->setWindowTitle(QStringLiteral("Karte"));
            c->Tag = 1;
            c->pnummer = p;
            c->load_person(p);
        }
        return c;
    }

    // Rows of a detail table of one person as "a|b|c" texts, in key order.
    QStringList rows(const QString &table, const QString &columns, int p) const
    {
        QSqlQuery q(testdb::adminConnection(database()));
        if (!q.exec(QStringLiteral("select %1 from %2 where PERSON_FK = %3 order by 1")
                        .arg(columns, table)
                        .arg(p)))
            qFatal("rows: %s", qPrintable(q.lastError().text()));
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells.append(q.value(i).toString());
            out.append(cells.join('|'));
        }
        return out;
    }

    std::unique_ptr<QMdiArea> area;

private:
    QTemporaryDir m_settings;
};

inline int tagOf(const QObject *o)
{
    return o->property("Tag").toInt();
}

// Phone rows as "kind key:kind text:number key:number".
inline QStringList phoneRows(const Tf_child_form *c)
{
    QStringList out;
    for (int i = 0; i < c->cob_nummer.size(); ++i)
        out.append(QStringLiteral("%1:%2:%3:%4")
                       .arg(tagOf(c->cob_nummer[i]))
                       .arg(c->cob_nummer[i]->currentText())
                       .arg(tagOf(c->edt_nummer[i]))
                       .arg(c->edt_nummer[i]->text()));
    return out;
}
