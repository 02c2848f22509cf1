/*
 * Checks the SQL text that the lists module builds from the choices of the selection dialog. There
 * is one data-driven Qt test per statement builder. KeyList turns the ticked keys into a
 * parenthesised list, and each sql_* builder places that text into its statement. Each builder
 * returns a QStringList, which the tests join with '\n' and compare against the expected text, so
 * a different split into lines fails as well. The address list statement is checked by its
 * structure: its tail must be exactly the lines of the export rows.
 */
#include "lists/Export_data.h"
#include "lists/KeyList.h"
#include "lists/Statements.h"

#include <QtTest>
#include <climits>

using lists::KeyList;

// The key list and the list statements, text by text: what the server gets
// for a choice of the selection dialog.
class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void keyList_data();
    void keyList();
    void keyListOnlyListForm();

    void exportData_data();
    void exportData();
    void geburtstage_data();
    void geburtstage();
    void ehrenmitglieder_data();
    void ehrenmitglieder();
    void adressliste_data();
    void adressliste();
    void etiketten_data();
    void etiketten();
    void jahresstatistik_data();
    void jahresstatistik();
};

// The rows fix the rendering rules: keys keep the order in which they were appended and are never
// sorted. An empty list renders as "(1)", never as empty parentheses. Keys are printed as plain
// decimals, with INT_MIN keeping its minus sign: -2147483648.
void TestStatements::keyList_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing ticked") << QList<int>{} << "(1)";
    QTest::newRow("one") << QList<int>{7} << "(7)";
    QTest::newRow("key 12 alone") << QList<int>{12} << "(12)";
    QTest::newRow("several, box order kept") << QList<int>{1, 2, 4} << "(1, 2, 4)";
    QTest::newRow("not sorted by the list") << QList<int>{4, 1, 2} << "(4, 1, 2)";
    QTest::newRow("key 0 of a box without key") << QList<int>{0} << "(0)";
    QTest::newRow("large and negative keys")
        << QList<int>{INT_MAX, -5, INT_MIN} << "(2147483647, -5, -2147483648)";
}

// The list is built by append in row order. text() may fall back to "(1)" for an empty list, but
// isEmpty() and keys() must still report exactly what was appended, with no fallback key.
void TestStatements::keyList()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    KeyList k;
    for (int key : keys)
        k.append(key);
    QCOMPARE(k.text(), text);
    QCOMPARE(k.isEmpty(), keys.isEmpty());
    QCOMPARE(k.keys(), keys);
}

// Whatever integers go in, the text is a list of numbers and nothing else.
void TestStatements::keyListOnlyListForm()
{
    // Anchored at both ends: one or more optionally signed integers, separated by a comma and one
    // blank, inside parentheses. Any other character in the text fails the match.
    const QRegularExpression form(QStringLiteral("^\\((-?[0-9]+)(, -?[0-9]+)*\\)$"));
    // The brace-initialised lists cover the empty list, zero, both int extremes and repeated keys.
    // Repeats such as {1, 1, 1} must still give a well-formed list, "(1, 1, 1)".
    for (const KeyList &k :
         {KeyList{}, KeyList{0}, KeyList{INT_MIN, INT_MAX, 0, -1}, KeyList{1, 1, 1}})
        QVERIFY2(form.match(k.text()).hasMatch(), qPrintable(k.text()));
}

// The expected export statement is assembled from shared pieces. Only three things vary between
// rows: the IN list on the telephone join, the IN list of the where clause and the optional
// honorary filter.
void TestStatements::exportData_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<KeyList>("nummern");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<QString>("text");
    // This piece ends with the opening of the left join. Each row inserts its own on-condition
    // line between this and rest, so the number kinds restrict which numbers are joined rather
    // than which persons are listed.
    const QString select = QStringLiteral(
        "select b.ART_STIMME as stimme_fk, p.NAME as name, p.VORNAME as vorname,\n"
        " s.STR_NAME as str_name, p.HAUS_NR as haus_nr, p.ADR_ZUSATZ as adr_zusatz,\n"
        " o.PLZ as plz, o.ORTNAME as ortname, n.ART_NUMMER as nummer_fk,\n"
        " t.NUMMER as nummer, a.ANREDE_NAME as anrede_name,\n"
        " p.EHRENMITGLIED as ehrenmitglied, g.STIMME_FK as stimme_pk,\n"
        " p.PERSON_PK as person_pk\n"
        " from (select distinct PERSON_FK, STIMME_FK from ordnung) g\n"
        "  join stimme b on b.STIMME_PK = g.STIMME_FK\n"
        "  join person p on p.PERSON_PK = g.PERSON_FK\n"
        "  left join (telefon t join nummer n on n.NUMMER_PK = t.NUMMER_FK)\n");
    const QString rest = QStringLiteral("  left join strasse s on s.STRASSE_PK = p.STRASSE_FK\n"
                                        "  left join ort o on o.ORT_PK = p.ORT_FK\n"
                                        "  left join anrede a on a.ANREDE_PK = p.ANREDE_FK\n");
    // The piece starts with a blank and no line end, because it follows the last where line
    // directly after the '\n' that join adds.
    const QString order =
        QStringLiteral(" order by g.STIMME_FK, p.NAME, p.VORNAME, p.PERSON_PK, t.TELEFON_PK");
    QTest::newRow("nothing chosen, with honorary")
        << KeyList{} << KeyList{} << true
        << select + "   on t.PERSON_FK = p.PERSON_PK and t.NUMMER_FK in (1)\n" + rest +
               " where g.STIMME_FK in (1)\n" + order;
    // Without honorary members, one extra line follows the where clause. ifnull treats a NULL flag
    // as 0, so persons with no flag stay in the list.
    QTest::newRow("several, without honorary")
        << KeyList{1, 3, 4} << KeyList{2, 5} << false
        << select + "   on t.PERSON_FK = p.PERSON_PK and t.NUMMER_FK in (2, 5)\n" + rest +
               " where g.STIMME_FK in (1, 3, 4)\n"
               " and ifnull(p.EHRENMITGLIED, 0) <> 1\n" +
               order;
}

void TestStatements::exportData()
{
    QFETCH(KeyList, stimmen);
    QFETCH(KeyList, nummern);
    QFETCH(bool, mit);
    QFETCH(QString, text);
    QCOMPARE(lists::sql_export_data(stimmen, nummern, mit).join('\n'), text);
}

void TestStatements::geburtstage_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<QString>("text");
    // Empty stimmen again falls back to "(1)". With honorary members, no line sits between the
    // date filter and order by.
    QTest::newRow("with honorary")
        << KeyList{} << true
        << "select distinct NAME, VORNAME, GEBURTSDATUM, ALT, MONAT, TAG\n"
           "from v_geburtstagsliste\n"
           "where stimme_fk in (1)\n"
           "and geburtsdatum is not null\n"
           "order by monat, tag";
    // The honorary filter goes after the null-date filter and before order by.
    QTest::newRow("without honorary")
        << KeyList{2, 12} << false
        << "select distinct NAME, VORNAME, GEBURTSDATUM, ALT, MONAT, TAG\n"
           "from v_geburtstagsliste\n"
           "where stimme_fk in (2, 12)\n"
           "and geburtsdatum is not null\n"
           "and ifnull(ehrenmitglied, 0) <> 1\n"
           "order by monat, tag";
}

void TestStatements::geburtstage()
{
    QFETCH(KeyList, stimmen);
    QFETCH(bool, mit);
    QFETCH(QString, text);
    QCOMPARE(lists::sql_geburtstage(stimmen, mit).join('\n'), text);
}

void TestStatements::ehrenmitglieder_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<QString>("text");
    // ehrenmitglieder takes no flag, because its statement always selects only honorary members.
    // The lambda varies only the key list text placed after "in ".
    const auto text = [](const QString &list) {
        return QStringLiteral("select a.name, a.vorname\n"
                              "from person a\n"
                              "join (select distinct PERSON_FK, STIMME_FK from ordnung) b "
                              "on b.person_fk = a.person_pk\n"
                              "where a.ehrenmitglied = true\n"
                              "and b.STIMME_FK in ") +
               list + QStringLiteral("\norder by a.name, a.vorname");
    };
    QTest::newRow("nothing chosen") << KeyList{} << text("(1)");
    QTest::newRow("two") << KeyList{3, 6} << text("(3, 6)");
}

void TestStatements::ehrenmitglieder()
{
    QFETCH(KeyList, stimmen);
    QFETCH(QString, text);
    QCOMPARE(lists::sql_ehrenmitglieder(stimmen).join('\n'), text);
}

// Only the voice-group statement has a literal expected text. The member statement is checked in
// adressliste against the export rows, and the nummern and mit columns feed only that check.
void TestStatements::adressliste_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<KeyList>("nummern");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<QString>("stimmenText");
    QTest::newRow("nothing chosen, with honorary")
        << KeyList{} << KeyList{} << true
        << "select stimme_pk, art_stimme from stimme\nwhere stimme_pk in (1)\norder by stimme_pk";
    QTest::newRow("several, without honorary")
        << KeyList{1, 2, 4} << KeyList{3} << false
        << "select stimme_pk, art_stimme from stimme\nwhere stimme_pk in (1, 2, 4)\n"
           "order by stimme_pk";
}

// The printed list holds the export's rows (numbers of the chosen kinds, and
// once per group with an empty number for members without one; groups by
// key): after its own select list, its statement is the export's.
void TestStatements::adressliste()
{
    QFETCH(KeyList, stimmen);
    QFETCH(KeyList, nummern);
    QFETCH(bool, mit);
    QFETCH(QString, stimmenText);
    // The member statement must have more lines than the export rows and end with exactly those
    // lines. Its own select list goes in front and must alias a column as stimme_pk.
    QCOMPARE(lists::sql_adressliste_stimmen(stimmen).join('\n'), stimmenText);
    const QStringList mitglieder = lists::sql_adressliste_mitglieder(stimmen, nummern, mit);
    const QStringList rows = lists::sql_export_rows(stimmen, nummern, mit);
    QVERIFY(mitglieder.size() > rows.size());
    QCOMPARE(mitglieder.mid(mitglieder.size() - rows.size()), rows);
    QVERIFY(mitglieder.join(' ').contains(" as stimme_pk"));
}

void TestStatements::etiketten_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<QString>("text");
    // The address block depends on adr_zusatz. If it is empty, "zusatz" holds "plz ortname" and
    // "ort" is null. Otherwise "zusatz" holds the extra line and "ort" holds "plz ortname".
    const QString head = QStringLiteral(
        "select\n"
        "a.person_pk as person,\n"
        "a.name as name, a.vorname as vname,\n"
        "concat(a.str_name, ' ', a.haus_nr) as strasse,\n"
        "if(a.adr_zusatz = '', concat(a.plz, ' ', a.ortname), a.adr_zusatz) as zusatz,\n"
        "if(a.adr_zusatz = '', null, concat(a.plz, ' ', a.ortname)) as ort\n"
        "from v_person a\n"
        " inner join (select distinct PERSON_FK, STIMME_FK from ordnung) c on c.person_fk = "
        "a.person_pk\n");
    QTest::newRow("with honorary") << KeyList{} << true << head + "where c.stimme_fk in (1)";
    QTest::newRow("without honorary")
        << KeyList{5, 6} << false
        << head + "where c.stimme_fk in (5, 6)\nand ifnull(a.ehrenmitglied, 0) <> 1";
}

void TestStatements::etiketten()
{
    QFETCH(KeyList, stimmen);
    QFETCH(bool, mit);
    QFETCH(QString, text);
    QCOMPARE(lists::sql_etiketten(stimmen, mit).join('\n'), text);
}

void TestStatements::jahresstatistik_data()
{
    QTest::addColumn<KeyList>("stimmen");
    QTest::addColumn<bool>("mit");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<QString>("text");

    // Builds the year statistics for key text k and year text j. The first select takes members
    // with usable choir rows; the union's second select takes those without any and sets
    // kirchenchor to eintritsjahr - eintritsjahr, which is 0 for any non-null year. The year is
    // inserted as plain text, so -123 yields "-123 - b.eintritsjahr".
    const auto text = [](const QString &k, const QString &j, bool mit) {
        const QString ehre =
            mit ? QString() : QStringLiteral("and ifnull(b.ehrenmitglied, 0) <> 1\n");
        const QString eintritt = QStringLiteral("and b.eintritsjahr is not null\n"
                                                "and b.eintritsjahr <> 0\n"
                                                "and b.eintritsjahr <= ") +
                                 j + QStringLiteral("\n") + ehre;
        // Other choirs' years cut off at the year.
        const QString chor =
            QStringLiteral("(select c.PERSON_FK person_pk, cast(sum(least(c.CHOR_BIS, %1) - "
                           "c.CHOR_VON) as signed) kirchenchor from chor c where c.CHOR_VON is "
                           "not null and c.CHOR_BIS is not null and c.CHOR_BIS >= c.CHOR_VON and "
                           "c.CHOR_VON <= %1 group by c.PERSON_FK)")
                .arg(j);
        QString t = QStringLiteral("select b.person_pk, b.name, b.vorname, a.kirchenchor,\n") + j +
                    QStringLiteral(" - b.eintritsjahr mitglied,\n"
                                   "a.kirchenchor + ( ") +
                    j + QStringLiteral("\n - b.eintritsjahr) summe\nfrom ") + chor +
                    QStringLiteral(" a, person b, ordnung c\n"
                                   "where b.person_pk = a.person_pk\n"
                                   "and c.person_fk = a.person_pk\n"
                                   "and c.stimme_fk in ") +
                    k + QStringLiteral("\n") + eintritt +
                    QStringLiteral("union\n"
                                   "select b.person_pk, b.name, b.vorname, b.eintritsjahr - "
                                   "b.eintritsjahr kirchenchor,\n") +
                    j + QStringLiteral("  - b.eintritsjahr mitglied,\n") + j +
                    QStringLiteral(" - b.eintritsjahr summe\n"
                                   "from person b, ordnung c\n"
                                   "where c.person_fk = b.person_pk\n"
                                   "and c.stimme_fk in ") +
                    k + QStringLiteral("\nand b.person_pk not in (select v.person_pk from ") +
                    chor + QStringLiteral(" v)\n") + eintritt;
        // Both eintritt and ehre end with '\n', but the builder's lines joined by '\n' have no
        // trailing line end, so the last one is dropped.
        t.chop(1);
        return t;
    };
    QTest::newRow("nothing chosen, with honorary")
        << KeyList{} << true << 2024 << text("(1)", "2024", true);
    QTest::newRow("without honorary")
        << KeyList{1, 4} << false << 2011 << text("(1, 4)", "2011", false);
    // The year is rendered as a plain decimal: 999 gives "999", 0 gives "0" and INT_MIN gives
    // "-2147483648". It is neither padded nor clamped.
    QTest::newRow("three-digit year from 0999")
        << KeyList{2} << true << 999 << text("(2)", "999", true);
    QTest::newRow("year 0") << KeyList{2} << true << 0 << text("(2)", "0", true);
    QTest::newRow("negative year") << KeyList{2} << false << -123 << text("(2)", "-123", false);
    QTest::newRow("smallest int") << KeyList{2} << true << INT_MIN
                                  << text("(2)", "-2147483648", true);
}

void TestStatements::jahresstatistik()
{
    QFETCH(KeyList, stimmen);
    QFETCH(bool, mit);
    QFETCH(int, jahr);
    QFETCH(QString, text);
    // Besides the text, exactly one returned line must consist of "union" alone, which separates
    // the two selects.
    const QStringList lines = lists::sql_jahresstatistik(stimmen, mit, jahr);
    QCOMPARE(lines.join('\n'), text);
    // Both halves carry the choice.
    QCOMPARE(lines.count(QStringLiteral("union")), 1);
}

// QTEST_APPLESS_MAIN runs the tests without constructing a Qt application object, which is enough
// here because only strings are built.
QTEST_APPLESS_MAIN(TestStatements)
#include "tst_statements.moc"
