#include "MemberDbFixture.h"
#include "data/Db_zugriff.h"
#include "lists/Export_data.h"
#include "lists/KeyList.h"
#include "lists/Statements.h"
#include "lists/Text_export.h"
#include "lists/Xml_export.h"

#include <QSqlRecord>
#include <QXmlStreamReader>
#include <QtTest>

using lists::Export_data;
using lists::KeyList;

// What databases of older shapes hold, in every list, export and the member
// tree, each compared with a query of its own: a name with a TAB and a CR LF
// (written by a raw client or pasted), honorary flags that are null (the older
// column allows it; the card shows "nein"), two groups whose names compare
// equal, two groups of one name, and assignments stored twice.
//
// Abel: TAB and CR LF in name and first name, Männerchor.
// Berg: honorary flag null, in Männerchor and mannerchor.
// Cramer: honorary, twice in the first "Chor A".
// Dorn: twice in the first "Chor A".
// Eck: honorary flag null, in the second "Chor A".
class TestAlteDaten : public QObject
{
    Q_OBJECT

    MemberDbFixture fx{QStringLiteral("hv_alte_daten")};
    Tdb_zugriff db;

    const QString kGruppen = QStringLiteral("(1, 2, 3, 4)");
    const KeyList kAlle{1, 2, 3, 4};

    // The rows of a query through the administrator's connection, columns
    // joined by "|".
    QStringList rows(const QString &sql) const
    {
        QSqlQuery q(testdb::adminConnection(fx.database()));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    // The condition of a member counted in a list with or without honorary
    // members, written apart from the program's.
    static QString ehre(bool mit)
    {
        return mit ? QStringLiteral("true")
                   : QStringLiteral("(p.EHRENMITGLIED is null or p.EHRENMITGLIED = 0)");
    }

    // Member p in group s, however often assigned.
    static QString in(const QString &p, const QString &s)
    {
        return QStringLiteral("exists (select 1 from ordnung o where o.PERSON_FK = %1 and "
                              "o.STIMME_FK = %2)")
            .arg(p, s);
    }

    static void mitOhne()
    {
        QTest::addColumn<bool>("mit");
        QTest::newRow("with honorary") << true;
        QTest::newRow("without honorary") << false;
    }

private slots:
    void initTestCase()
    {
        fx.create();
        fx.exec(QStringLiteral(
            "alter table person modify EHRENMITGLIED tinyint(1) null;"
            "insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Männerchor'), "
            "(2, 'mannerchor'), (3, 'Chor A'), (4, 'Chor A');"
            "insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Weg');"
            "insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 64711, 'Erbach');"
            "insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Herr');"
            "insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Telefon');"
            "insert into person (PERSON_PK, NAME, VORNAME, STRASSE_FK, ORT_FK, ANREDE_FK, HAUS_NR, "
            "ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR, EHRENMITGLIED) values "
            "(20, 'Ab\\tel', 'Anna\\r\\nFake\\tZeile\\t\\t\\t\\t\\t\\t\\t\\t', 1, 1, 1, '1', '', "
            "'1970-02-01', 2000, 0),"
            "(21, 'Berg', 'Bernd', 1, 1, 1, '2', '', '1960-03-01', 1990, null),"
            "(22, 'Cramer', 'Clara', 1, 1, 1, '3', '', '1950-04-01', 1980, 1),"
            "(23, 'Dorn', 'Dieter', 1, 1, 1, '4', '', '1965-05-01', 1995, 0),"
            "(24, 'Eck', 'Emil', 1, 1, 1, '5', '', '1975-06-01', 2005, null);"
            "insert into ordnung (PERSON_FK, STIMME_FK) values (20, 1), (21, 1), (21, 2), "
            "(22, 3), (22, 3), (23, 3), (23, 3), (24, 4);"
            "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (23, 1, '0711');"));
        // The fixture is what the lists are to meet.
        QCOMPARE(rows("select count(*) from person where EHRENMITGLIED is null"), QStringList{"2"});
        QCOMPARE(rows("select count(*) from stimme a join stimme b on a.ART_STIMME = "
                      "b.ART_STIMME and a.STIMME_PK < b.STIMME_PK"),
                 QStringList{"2"});
    }
    void init() { fx.start(QStringLiteral("LESEN")); }
    void cleanup()
    {
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        fx.stop();
    }

    void exportData_data() { mitOhne(); }

    // Each member once per group, by group key, with the honorary flag as the
    // card shows it.
    void exportData()
    {
        QFETCH(bool, mit);
        Export_data e;
        QCOMPARE(e.read(db, kAlle, KeyList{1}, mit), 0);
        QStringList got;
        for (qsizetype i = 0; i < e.count(); ++i)
            got << QStringList{e.stimme[i], e.name[i], e.vorname[i], e.nummer[i],
                               e.ehrenmitglied[i]}
                       .join('|');
        const QStringList want =
            rows(QStringLiteral("select s.ART_STIMME, p.NAME, p.VORNAME, ifnull(t.NUMMER, ''), "
                                " if(p.EHRENMITGLIED, 'ja', 'nein') from stimme s join person p "
                                " left join telefon t on t.PERSON_FK = p.PERSON_PK "
                                "where s.STIMME_PK in %1 and %2 and %3 "
                                "order by s.STIMME_PK, p.NAME, p.VORNAME, p.PERSON_PK")
                     .arg(kGruppen, in("p.PERSON_PK", "s.STIMME_PK"), ehre(mit)));
        QCOMPARE(got, want);
        QCOMPARE(got.size(), mit ? 6 : 5);
    }

    // The address printout's member lines.
    void adresslisteStatement_data() { mitOhne(); }

    void adresslisteStatement()
    {
        QFETCH(bool, mit);
        // Group key, person, the printed honorary mark.
        QStringList got =
            rows(lists::sql_adressliste_mitglieder(kAlle, KeyList{1}, mit).join('\n'));
        for (QString &r : got) {
            const QStringList c = r.split(QLatin1Char('|'));
            r = QStringList{c.at(11), c.at(12), c.at(10)}.join(QLatin1Char('|'));
        }
        const QStringList want =
            rows(QStringLiteral("select s.STIMME_PK, p.PERSON_PK, if(p.EHRENMITGLIED, 'Ja', '') "
                                "from stimme s join person p where s.STIMME_PK in %1 and %2 and %3 "
                                "order by s.STIMME_PK, p.NAME, p.VORNAME, p.PERSON_PK")
                     .arg(kGruppen, in("p.PERSON_PK", "s.STIMME_PK"), ehre(mit)));
        QCOMPARE(got, want);
    }

    // The text export: a group line and the header per group, then exactly
    // one line of ten fields per member; a control character goes out as a
    // blank.
    void textExport()
    {
        Export_data e;
        QCOMPARE(e.read(db, kAlle, KeyList{1}, true), 0);
        const QByteArray file = lists::adressen_file(e);
        QVERIFY(file.endsWith("\r\n"));
        const QList<QByteArray> lines = file.chopped(1).split('\n');
        QStringList groups;
        int members = 0;
        for (const QByteArray &l : lines) {
            QVERIFY2(l.endsWith('\r') && l.count('\r') == 1, l.constData());
            const QByteArray line = l.chopped(1);
            const qsizetype tabs = line.count('\t');
            if (tabs == 0) {
                groups << QString::fromLatin1(line);
                continue;
            }
            QCOMPARE(tabs, 9);
            if (line.startsWith("Anrede\t"))
                continue;
            ++members;
            QVERIFY2(!line.contains("\tFake"), line.constData());
        }
        QCOMPARE(members, e.count());
        QCOMPARE(groups.join("/"), QStringLiteral("M\u00e4nnerchor/mannerchor/Chor A"));
        QVERIFY(
            file.contains("\r\nHerr\tAb el\tAnna  Fake Zeile" + QByteArray(8, ' ') + "\tWeg 1\t"));
    }

    // The XML export stays well-formed: one Person per row, none lost.
    void xmlExport()
    {
        Export_data e;
        QCOMPARE(e.read(db, kAlle, KeyList{1}, true), 0);
        QXmlStreamReader xml(lists::xml_document(e));
        QStringList namen;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QStringLiteral("name"))
                namen << xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(namen.size(), e.count());
        QCOMPARE(namen.first(), QStringLiteral("Ab\tel"));
    }

    void geburtstage_data() { mitOhne(); }

    void geburtstage()
    {
        QFETCH(bool, mit);
        QStringList namen, vornamen, daten, alter;
        QCOMPARE(db.list_geburtstage(kAlle, mit, namen, vornamen, daten, alter), 0);
        const QStringList want =
            rows(QStringLiteral("select p.NAME from person p where p.GEBURTSDATUM is not null "
                                "and exists (select 1 from ordnung o where o.PERSON_FK = "
                                "p.PERSON_PK and o.STIMME_FK in %1) and %2 "
                                "order by month(p.GEBURTSDATUM), day(p.GEBURTSDATUM)")
                     .arg(kGruppen, ehre(mit)));
        QCOMPARE(namen, want);
    }

    // Once per chosen group the honorary member belongs to.
    void ehrenmitglieder()
    {
        QStringList namen, vornamen;
        QCOMPARE(db.list_ehrenmitglieder(kAlle, namen, vornamen), 0);
        QCOMPARE(namen, rows(QStringLiteral("select p.NAME from stimme s join person p "
                                            "where s.STIMME_PK in %1 and %2 and "
                                            "p.EHRENMITGLIED = 1 order by p.NAME")
                                 .arg(kGruppen, in("p.PERSON_PK", "s.STIMME_PK"))));
        QCOMPARE(namen, QStringList{"Cramer"});
    }

    void jahresstatistik_data() { mitOhne(); }

    // Each member once, whatever the order.
    void jahresstatistik()
    {
        QFETCH(bool, mit);
        QStringList namen, vornamen, vereine, mitglied, summe;
        QCOMPARE(
            db.list_jahresstatistik(kAlle, mit, 2020, namen, vornamen, vereine, mitglied, summe),
            0);
        namen.sort();
        QCOMPARE(namen,
                 rows(QStringLiteral("select p.NAME from person p where exists (select 1 from "
                                     "ordnung o where o.PERSON_FK = p.PERSON_PK and o.STIMME_FK "
                                     "in %1) and p.EINTRITSJAHR <= 2020 and %2 order by 1")
                          .arg(kGruppen, ehre(mit))));
    }

    // One label per member and chosen group.
    void etikettenStatement_data() { mitOhne(); }

    void etikettenStatement()
    {
        QFETCH(bool, mit);
        QStringList got = rows(lists::sql_etiketten(kAlle, mit).join('\n'));
        for (QString &r : got)
            r = r.section(QLatin1Char('|'), 0, 0);
        got.sort();
        QCOMPARE(got, rows(QStringLiteral("select p.PERSON_PK from stimme s join person p "
                                          "where s.STIMME_PK in %1 and %2 and %3 order by 1")
                               .arg(kGruppen, in("p.PERSON_PK", "s.STIMME_PK"), ehre(mit))));
    }

    // The member tree: each group by its key, each member once.
    void tree()
    {
        QStringList stimmen, keys;
        QCOMPARE(db.list_stimme(stimmen, keys), 4);
        QList<QStringList> baum;
        QCOMPARE(db.list_namen_stimmen(keys, baum), 0);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QStringList want =
                rows(QStringLiteral("select concat(p.PERSON_PK, ' ', p.NAME, ' ', p.VORNAME) "
                                    "from person p where %1 order by p.NAME, p.VORNAME")
                         .arg(in("p.PERSON_PK", keys.at(i))));
            QCOMPARE(baum.at(i), want);
        }
        QCOMPARE(baum.at(2), (QStringList{"22 Cramer Clara", "23 Dorn Dieter"}));
        QCOMPARE(baum.at(3), QStringList{"24 Eck Emil"});
    }

    // The delete dialog's list: a row per member and group.
    void memberList()
    {
        QStringList keys, namen, vornamen, stimmen;
        const int n = db.list_person(keys, namen, vornamen, stimmen);
        QStringList got;
        for (int i = 0; i < n; ++i)
            got << keys.at(i) + QLatin1Char('|') + stimmen.at(i);
        got.sort();
        QStringList want = rows(QStringLiteral("select concat(p.PERSON_PK, '|', s.ART_STIMME) "
                                               "from stimme s join person p where %1")
                                    .arg(in("p.PERSON_PK", "s.STIMME_PK")));
        want.sort();
        QCOMPARE(got, want);
    }
};

QTEST_MAIN(TestAlteDaten)
#include "tst_alte_daten.moc"
