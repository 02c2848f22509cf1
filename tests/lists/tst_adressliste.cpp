// The printed address list holds whom the address export holds: a member once
// per number of a chosen kind, a member without one once with the number
// empty, under each chosen voice group by key. Checked against a statement of
// its own and against the export, read back from the PDF.

#include "../kit/report/PdfDialogs.h"
#include "../kit/report/Poppler.h"
#include "DruckFixture.h"

#include "data/Db_zugriff.h"
#include "data/Main_dm.h"
#include "lists/Export_data.h"
#include "lists/KeyList.h"

#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using lists::KeyList;

namespace {

QString inList(const KeyList &keys)
{
    return keys.text();
}

} // namespace

class TestAdressliste : public QObject
{
    Q_OBJECT

    DruckFixture fx{QStringLiteral("hv_test_adressliste")};
    QTemporaryDir m_dir;
    Tdb_zugriff db;
    int engel = 0, fuchs = 0;

    // The list as it should be, from a statement of its own: one line per
    // member and number of a chosen kind, or one with no number, per group.
    QList<QStringList> expected(const KeyList &stimmen, const KeyList &nummern, bool ehren) const
    {
        QSqlQuery q(testdb::adminConnection(fx.database()));
        const QString sql =
            QStringLiteral("select s.STIMME_PK, s.ART_STIMME, concat_ws(' ', p.NAME, p.VORNAME, "
                           "st.STR_NAME, p.HAUS_NR, o.PLZ, o.ORTNAME, t.NUMMER, "
                           "if(p.EHRENMITGLIED <> 0, 'Ja', null)) "
                           "from stimme s join ordnung g on g.STIMME_FK = s.STIMME_PK "
                           "join person p on p.PERSON_PK = g.PERSON_FK "
                           "left join telefon t on t.PERSON_FK = p.PERSON_PK and t.NUMMER_FK in %2 "
                           "left join strasse st on st.STRASSE_PK = p.STRASSE_FK "
                           "left join ort o on o.ORT_PK = p.ORT_FK "
                           "where s.STIMME_PK in %1 %3 order by s.STIMME_PK")
                .arg(inList(stimmen), inList(nummern),
                     ehren ? QString() : QStringLiteral("and p.EHRENMITGLIED = 0"));
        if (!q.exec(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
        QStringList lines{QStringLiteral("Adressliste")};
        int group = -1;
        while (q.next()) {
            if (q.value(0).toInt() != group) {
                group = q.value(0).toInt();
                lines << q.value(1).toString();
            }
            lines << q.value(2).toString();
        }
        return blocks(lines, headings());
    }

    QStringList headings() const
    {
        return fx.column(QStringLiteral("select distinct ART_STIMME from stimme"));
    }

    QStringList printed(const KeyList &stimmen, const KeyList &nummern, bool ehren)
    {
        const QString file = m_dir.filePath(QStringLiteral("adressen.pdf"));
        QFile::remove(file);
        pdfdialogs::pdfTo(*fx.boxes, file);
        if (db.print_adressliste(stimmen, nummern, ehren, true) != 0)
            return {QStringLiteral("run failed")};
        QStringList lines = poppler::textLines(file);
        if (!lines.isEmpty())
            lines.removeFirst(); // today's date
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fx.create();
        fx.fill();
        // A second "Sopran" with a member of two numbers of one kind, and a
        // member without any number in two groups, one of them that one.
        fx.exec(QStringLiteral("insert into stimme (STIMME_PK, ART_STIMME) values (4, 'Sopran')"));
        engel = fx.insert(QStringLiteral("insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, "
                                         "HAUS_NR, ADR_ZUSATZ) values ('Engel', 'Emma', 1, 1, "
                                         "'11', '')"));
        fuchs = fx.insert(QStringLiteral("insert into person (NAME, VORNAME, STRASSE_FK, ORT_FK, "
                                         "HAUS_NR, ADR_ZUSATZ, EHRENMITGLIED) values ('Fuchs', "
                                         "'Fritz', 1, 1, '13', '', 1)"));
        fx.exec(QStringLiteral("insert into ordnung (PERSON_FK, STIMME_FK) values (%1, 4), "
                               "(%2, 2), (%2, 4);"
                               "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                               "(%1, 1, '06062 555'), (%1, 1, '06062 556')")
                    .arg(engel)
                    .arg(fuchs));
    }
    void init()
    {
        fx.start(QStringLiteral("LESEN"));
        dm_main->pdf_main.setOpener([](const QString &) {});
    }
    void cleanup() { fx.stop(); }

    void sameAsTheExport_data()
    {
        QTest::addColumn<KeyList>("stimmen");
        QTest::addColumn<KeyList>("nummern");
        QTest::addColumn<bool>("ehren");
        QTest::newRow("every group, both kinds") << KeyList{1, 2, 3, 4} << KeyList{1, 2} << true;
        QTest::newRow("every group, both kinds, no honorary")
            << KeyList{1, 2, 3, 4} << KeyList{1, 2} << false;
        QTest::newRow("both Soprans, mobile numbers only") << KeyList{1, 4} << KeyList{2} << true;
        QTest::newRow("a kind nobody has") << KeyList{2, 3, 4} << KeyList{7} << true;
        QTest::newRow("second Sopran alone") << KeyList{4} << KeyList{1} << true;
    }

    void sameAsTheExport()
    {
        QFETCH(KeyList, stimmen);
        QFETCH(KeyList, nummern);
        QFETCH(bool, ehren);
        const QStringList lines = printed(stimmen, nummern, ehren);
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(blocks(lines, headings()), expected(stimmen, nummern, ehren));

        // Every member the export lists stands in the PDF as often, under a
        // group of the same name.
        lists::Export_data e;
        QCOMPARE(e.read(db, stimmen, nummern, ehren), 0);
        QMap<QString, int> exported, inPdf;
        for (qsizetype i = 0; i < e.count(); ++i)
            ++exported[e.stimme[i] + '/' + e.name[i] + ' ' + e.vorname[i]];
        QString group;
        for (const QString &line : lines.mid(1)) {
            if (headings().contains(line))
                group = line;
            else
                ++inPdf[group + '/' + line.section(' ', 0, 1)];
        }
        QCOMPARE(inPdf, exported);
    }

    // The two groups named "Sopran" each list their own members, once.
    void twoGroupsOfOneNameDoNotMix()
    {
        const QStringList lines = printed(KeyList{1, 4}, KeyList{1, 2}, true);
        // A member's two numbers come in the server's order.
        QCOMPARE(blocks(lines, headings()),
                 blocks(QStringList{"Adressliste", "Sopran",
                                    "Abel Anna Lindenweg 3 64711 Erbach 06062 111",
                                    "Abel Anna Lindenweg 3 64711 Erbach 0171 111",
                                    "Berg Bernd Lindenweg 5 64711 Erbach 06062 222 Ja", "Sopran",
                                    "Engel Emma Lindenweg 11 64711 Erbach 06062 555",
                                    "Engel Emma Lindenweg 11 64711 Erbach 06062 556",
                                    "Fuchs Fritz Lindenweg 13 64711 Erbach Ja"},
                        headings()));
    }
};

QTEST_MAIN(TestAdressliste)
#include "tst_adressliste.moc"
