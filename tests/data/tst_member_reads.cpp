#include "DataFixture.h"
#include "data/Main_dm.h"
#include "data/Operation.h"

#include <QtTest>

// The member list and the member tree read person in the order of its name
// index and the tree reads every group at once. Both must give the rows of the
// plain statements below (a join sorted by name) in their order. Rows equal in
// name and first name have no order there, so a run of them may come in any
// order, as long as it holds the same rows; the faster reads put such a run in
// person-number order.
namespace {

// A member once per group he is assigned to, however often.
const char *const kPlainList = "select a.person_pk, a.name, a.vorname, c.art_stimme, "
                               " dense_rank() over (order by a.name, a.vorname) as lage "
                               "from person a "
                               " inner join stimme c on exists (select 1 from ordnung b "
                               "  where b.person_fk = a.person_pk and b.stimme_fk = c.stimme_pk) "
                               "order by a.name, a.vorname";

// The members of the group with the key, each once.
const char *const kPlainKeyGroup =
    "select c.person_pk, concat(c.person_pk, ' ', c.name, ' ', c.vorname) as namen, "
    " dense_rank() over (order by c.name, c.vorname) as lage "
    "from person c "
    "where exists (select 1 from ordnung a where a.person_fk = c.person_pk and a.stimme_fk = ?) "
    "order by c.name, c.vorname";

const char *const kPlainGroup =
    "select b.art_stimme, concat(a.person_fk, ' ',c.name, ' ',c.vorname) as namen, "
    " dense_rank() over (order by c.name, c.vorname) as lage "
    "from ordnung a "
    " inner join stimme b on b.stimme_pk = a.stimme_fk "
    " inner join person c on c.person_pk = a.person_fk "
    "where b.art_stimme = ? "
    "order by c.name, c.vorname";

struct Plain
{
    QStringList rows;
    QList<int> lage; // rows with the same number tie in the sort
};

Plain plain(const QString &database, const char *sql, const QVariantList &values, int columns)
{
    QSqlQuery q(testdb::adminConnection(database));
    q.prepare(QString::fromLatin1(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    Plain p;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << q.value(c).toString();
        p.rows << row.join(QLatin1Char('|'));
        p.lage << q.value(columns).toInt();
    }
    return p;
}

// The same rows in the same order, each run of ties holding the same rows.
bool sameUpToTies(const QStringList &got, const Plain &want)
{
    if (got.size() != want.rows.size()) {
        qWarning("%d rows, expected %d", int(got.size()), int(want.rows.size()));
        return false;
    }
    for (qsizetype start = 0; start < got.size();) {
        qsizetype end = start + 1;
        while (end < got.size() && want.lage.at(end) == want.lage.at(start))
            ++end;
        QStringList a = got.mid(start, end - start), b = want.rows.mid(start, end - start);
        a.sort();
        b.sort();
        if (a != b) {
            qWarning("rows %d to %d: %s, expected %s", int(start), int(end - 1),
                     qPrintable(got.mid(start, end - start).join(", ")),
                     qPrintable(want.rows.mid(start, end - start).join(", ")));
            return false;
        }
        start = end;
    }
    return true;
}

} // namespace

class MemberReadsTest : public QObject
{
    Q_OBJECT

    DataFixture f{QStringLiteral("hv_member_reads")};
    QList<int> schmidt;

    // Persons are made out of name order and assigned out of person order, so
    // neither the keys nor the order of the assignments give the name order.
    // Ties: three persons "Schmidt Anna", and "Müller Jürgen" beside "Muller
    // Jürgen", which the collation takes as equal. Groups: one without members,
    // "Alt" and "ALT " that compare equal, a group without a text, one whose
    // text the 8-bit code page cannot hold, an assignment to a group that is
    // gone, and one stored twice (as older versions did).
    void fill()
    {
        f.exec(QStringLiteral("delete from person; delete from stimme;"));
        const int sopran = f.stimme("Sopran");
        const int alt = f.stimme("Alt");
        const int tenor = f.stimme("Tenor");
        f.stimme("Bass");
        const int altGross = f.stimme("ALT ");
        const int ohneText = f.insert("insert into stimme (ART_STIMME) values (NULL)");
        const int noten = f.stimme(QStringLiteral("Chor \u266A"));
        const int foerderer = f.stimme("Förderer");

        const int zeller = f.person("Zeller", "Karl");
        schmidt = {f.person("Schmidt", "Anna"), f.person("Schmidt", "Anna")};
        const int mueller = f.person("Müller", "Jürgen");
        const int muller = f.person("Muller", "Jürgen");
        const int ohneVorname = f.insert("insert into person (NAME) values ('Abel')");
        const int ohneName = f.insert("insert into person (VORNAME) values ('Xaver')");
        schmidt << f.person("Schmidt", "Anna");
        const int berg = f.person("van der Berg", "Anna");

        f.assign(berg, sopran);
        f.assign(schmidt.at(2), alt);
        f.assign(schmidt.at(2), sopran); // in two groups
        f.assign(schmidt.at(0), sopran);
        f.assign(schmidt.at(0), sopran);
        f.assign(zeller, tenor);
        f.assign(muller, sopran);
        f.assign(schmidt.at(1), altGross);
        f.assign(mueller, sopran);
        f.assign(mueller, foerderer);
        f.assign(ohneVorname, alt);
        f.assign(ohneName, tenor);
        f.assign(zeller, ohneText);
        f.assign(berg, noten);
        f.assign(zeller, 999); // its group is gone
    }

    // A group's items from the rows of a plain statement (first column left
    // out); a group without members gives one empty item.
    static Plain items(Plain want)
    {
        for (QString &row : want.rows)
            row = row.section(QLatin1Char('|'), 1);
        if (want.rows.isEmpty()) {
            want.rows = QStringList{QString()};
            want.lage = {0};
        }
        return want;
    }

    // The tree's items of the group with the key.
    Plain plainKeyGroup(const QString &key) const
    {
        return items(plain(f.database(), kPlainKeyGroup, {key}, 2));
    }

    // One group's items by its name.
    Plain plainGroup(const QString &stimme) const
    {
        // The operation sends the text through the 8-bit code page.
        return items(plain(f.database(), kPlainGroup, {data::ansi(stimme)}, 2));
    }

private slots:
    void initTestCase()
    {
        f.create();
        fill();
    }
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void listPersonGivesThePlainRows()
    {
        QStringList keys, namen, vornamen, stimmen;
        const int n = f.db.list_person(keys, namen, vornamen, stimmen);
        QVERIFY(f.quiet());
        QStringList rows;
        for (int i = 0; i < n; ++i)
            rows << QStringList{keys.at(i), namen.at(i), vornamen.at(i), stimmen.at(i)}.join('|');
        QCOMPARE(n, 13);
        QVERIFY(sameUpToTies(rows, plain(f.database(), kPlainList, {}, 4)));
        // Ties by person number, one person's groups by their keys.
        const QString s0 = QString::number(schmidt.at(0)), s1 = QString::number(schmidt.at(1)),
                      s2 = QString::number(schmidt.at(2));
        const qsizetype first = keys.indexOf(s0);
        QCOMPARE(keys.mid(first, 4), (QStringList{s0, s1, s2, s2}));
        QCOMPARE(stimmen.mid(first, 4), (QStringList{"Sopran", "ALT ", "Sopran", "Alt"}));
    }

    // The operation of one group's name still gives what its statement gives.
    void groupByNameGivesThePlainRows()
    {
        const QStringList stimmen = f.db.list_stimme();
        for (const QString &t : stimmen)
            QVERIFY2(sameUpToTies(f.db.list_namen_stimme(t), plainGroup(t)), qPrintable(t));
        QVERIFY(f.quiet());
    }

    // The whole tree at once: each node holds its own group's members by key,
    // each once, also "Alt" and "ALT " whose names compare equal.
    void treeGivesThePlainRowsOfEachGroup()
    {
        QStringList stimmen, keys;
        QCOMPARE(f.db.list_stimme(stimmen, keys), 8);
        QList<QStringList> baum{{"alt"}};
        QCOMPARE(f.db.list_namen_stimmen(keys, baum), 0);
        QVERIFY(f.quiet());
        QCOMPARE(baum.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            QVERIFY2(sameUpToTies(baum.at(i), plainKeyGroup(keys.at(i))),
                     qPrintable(stimmen.at(i)));
        QCOMPARE(stimmen.at(1), QStringLiteral("Alt"));
        QCOMPARE(stimmen.at(4), QStringLiteral("ALT "));
        const QString s0 = QString::number(schmidt.at(0)), s1 = QString::number(schmidt.at(1)),
                      s2 = QString::number(schmidt.at(2));
        QCOMPARE(baum.at(1).size(), 2);
        QVERIFY(baum.at(1).contains(s2 + " Schmidt Anna"));
        QCOMPARE(baum.at(4), QStringList{s1 + " Schmidt Anna"});
        QCOMPARE(baum.at(3), QStringList{QString()});
        // Assigned twice, listed once.
        QCOMPARE(baum.at(0).count(s0 + " Schmidt Anna"), 1);
        QVERIFY(baum.at(0).indexOf(s0 + " Schmidt Anna") <
                baum.at(0).indexOf(s2 + " Schmidt Anna"));
    }

    void treeOfKeysThatNameNoGroup()
    {
        const QStringList keys{"0", "", "Sopran", "-1"};
        QList<QStringList> baum;
        QCOMPARE(f.db.list_namen_stimmen(keys, baum), 0);
        QVERIFY(f.quiet());
        QCOMPARE(baum, QList<QStringList>(keys.size(), QStringList{QString()}));
    }

    // Rows came before the server failed: the lists keep what they held.
    void listPersonFailsOnTheWay()
    {
        kit::db::Query &q = dm_main->qry_personen_liste;
        const QStringList own = q.sql();
        q.setSql(
            {"select a.person_pk, if(a.name < 'S', a.name, (select name from person)) as name,",
             " a.vorname", "from person a force index (ix_person_name)",
             "order by a.name, a.vorname"});
        QStringList keys{"1"}, namen{"Alt"}, vornamen{"Anna"}, stimmen{"Sopran"};
        const int n = f.db.list_person(keys, namen, vornamen, stimmen);
        q.setSql(own);
        QCOMPARE(n, -1);
        QCOMPARE(keys + namen + vornamen + stimmen, (QStringList{"1", "Alt", "Anna", "Sopran"}));
        const QStringList texts = f.boxes->texts();
        f.boxes->clear();
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.at(0).endsWith(" Die Mitgliederliste konnte nicht erstellt werden"));
        // The connection serves the next read.
        QCOMPARE(f.db.list_person(keys, namen, vornamen, stimmen), 13);
        QVERIFY(f.quiet());
    }

    // A failure shows one box and leaves every list empty.
    void treeFailure()
    {
        QStringList stimmen, keys;
        QVERIFY(f.db.list_stimme(stimmen, keys) > 0);
        QList<QStringList> baum;
        {
            auto broken = Broken::renamed(f, QStringLiteral("ordnung"));
            QCOMPARE(f.db.list_namen_stimmen(keys, baum), -1);
        }
        QCOMPARE(baum, QList<QStringList>(keys.size()));
        const QStringList texts = f.boxes->texts();
        f.boxes->clear();
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.at(0).endsWith(" Die Namen können nicht aus der Datenbank gelesen werden"));
        // The connection serves the next read.
        QCOMPARE(f.db.list_namen_stimmen(keys, baum), 0);
        QVERIFY(f.quiet());
    }
};

QTEST_MAIN(MemberReadsTest)
#include "tst_member_reads.moc"
