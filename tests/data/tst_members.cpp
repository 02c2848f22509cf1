/*
 * Tests the member operations of f.db against a database that DataFixture creates once per run:
 * listing, searching, listing one voice group, deleting, reading the version texts and rebuilding
 * indexes. Before every test, init() refills the person and stimme tables with fill() and then
 * calls f.start(), and cleanup() calls f.stop(), so keys change from test to test and the field
 * keys are always taken fresh. A successful call is followed by QVERIFY(f.quiet()). Failures are
 * forced by holding an object from Broken::renamed on a table, or by starting with a lesser right,
 * and each one is checked for its return value and its box sentence.
 */
#include "DataFixture.h"

#include <QtTest>

class MembersTest : public QObject
{
    Q_OBJECT

    DataFixture f{QStringLiteral("hv_members")};
    // Keys of the persons from the latest fill(), used to build expected key lists and items.
    int mueller = 0, gross = 0, weiss = 0, ohneVorname = 0, berg = 0;

    // Two voice groups for one person, one without any, a NULL first name and
    // a name holding blanks.
    void fill()
    {
        // The rows are cleared first so that every test, including those that delete rows, sees
        // the same five persons.
        f.exec(QStringLiteral("delete from person; delete from stimme;"));
        const int sopran = f.stimme("Sopran");
        const int alt = f.stimme("Alt");
        const int tenor = f.stimme("Tenor");
        f.stimme("Bass");
        const int foerderer = f.stimme("Förderer");
        // Müller sits in two groups, Groß only in Förderer, Weiß in none, the person without a
        // first name in Tenor, and van der Berg in Sopran, which leaves Bass empty.
        mueller = f.person("Müller", "Jürgen");
        gross = f.person("Groß", "Käthe");
        weiss = f.person("Weiß", "Bärbel");
        ohneVorname = f.insert("insert into person (NAME) values ('Null')");
        berg = f.person("van der Berg", "Anna");
        f.assign(mueller, sopran);
        f.assign(mueller, alt);
        f.assign(gross, foerderer);
        f.assign(ohneVorname, tenor);
        f.assign(berg, sopran);
    }

    QString id(int p) const { return QString::number(p); }

private slots:
    void initTestCase() { f.create(); }
    void init()
    {
        // fill() runs here, not in initTestCase(), because several tests delete persons or
        // assignments.
        fill();
        f.start();
    }
    void cleanup() { f.stop(); }

    void listPerson()
    {
        QStringList keys{"k"}, namen{"n"}, vornamen{"v"}, stimmen{"s"};
        // The call appends to the held items: five rows after the held "k", one per assignment, so
        // Weiß is absent and Müller appears twice; the name order puts "Null" before "van der
        // Berg".
        QCOMPARE(f.db.list_person(keys, namen, vornamen, stimmen), 5);
        QVERIFY(f.quiet());
        QCOMPARE(keys.size(), 6);
        QCOMPARE(keys.first(), QStringLiteral("k"));
        QCOMPARE(namen.mid(1), (QStringList{"Groß", "Müller", "Müller", "Null", "van der Berg"}));
        QCOMPARE(vornamen.mid(1), (QStringList{"Käthe", "Jürgen", "Jürgen", "", "Anna"}));
        QCOMPARE(keys.mid(1),
                 (QStringList{id(gross), id(mueller), id(mueller), id(ohneVorname), id(berg)}));
        // Indices 2 and 3 are Müller's two rows, after the held item and Groß; their groups may
        // come in either order, hence the sort.
        QStringList muellerGroups = stimmen.mid(2, 2);
        muellerGroups.sort();
        QCOMPARE(muellerGroups, (QStringList{"Alt", "Sopran"}));
        QCOMPARE(stimmen.at(1), QStringLiteral("Förderer"));
        QCOMPARE(stimmen.at(4), QStringLiteral("Tenor"));
    }

    void listPersonWithoutAssignments()
    {
        f.exec(QStringLiteral("delete from ordnung"));
        QStringList keys, namen, vornamen, stimmen;
        // With no assignment at all, the call returns 1 and every list holds a single empty item.
        QCOMPARE(f.db.list_person(keys, namen, vornamen, stimmen), 1);
        for (const QStringList &l : {keys, namen, vornamen, stimmen})
            QCOMPARE(l, QStringList{QString()});
        QVERIFY(f.quiet());
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // The rows show matching without regard to case against name and first name written
        // together, or the first name alone. Each person comes at most once, also Weiß without a
        // group, while Null, with no first name, is never among the hits. A miss gives one blank
        // row.
        QTest::newRow("lower case with umlaut") << "müller" << QStringList{"Müller"};
        QTest::newRow("name and first name written together")
            << "MÜLLERJÜR" << QStringList{"Müller"};
        QTest::newRow("a blank between them finds nothing") << "Müller Jürgen" << QStringList{""};
        QTest::newRow("sharp s") << "groß" << QStringList{"Groß"};
        QTest::newRow("sharp s in capitals' company") << "WEIß" << QStringList{"Weiß"};
        QTest::newRow("first name only") << "bärbel" << QStringList{"Weiß"};
        QTest::newRow("no voice group still found") << "weiß" << QStringList{"Weiß"};
        QTest::newRow("blank inside a name") << "der b" << QStringList{"van der Berg"};
        QTest::newRow("not found: one blank row") << "Xaver" << QStringList{""};
        QTest::newRow("empty finds all with both names")
            << "" << QStringList{"Groß", "Müller", "van der Berg", "Weiß"};
        QTest::newRow("percent acts as wildcard")
            << "%" << QStringList{"Groß", "Müller", "van der Berg", "Weiß"};
        QTest::newRow("underscore is any one character") << "g_o" << QStringList{"Groß"};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QStringList keys, namen, vornamen;
        // The return value counts the rows, so a miss returns 1 for its blank row.
        QCOMPARE(f.db.search_person(text, keys, namen, vornamen), names.size());
        QCOMPARE(namen, names);
        QCOMPARE(keys.size(), names.size());
        QCOMPARE(vornamen.size(), names.size());
        QVERIFY(f.quiet());
    }

    void searchKeysAndHeldItems()
    {
        QStringList keys{"a", "b"}, namen{"a", "b"}, vornamen{"a", "b"};
        // Two held items plus the one person found gives 3, with the new key appended last.
        QCOMPARE(f.db.search_person("jürgen", keys, namen, vornamen), 3);
        QCOMPARE(keys, (QStringList{"a", "b", id(mueller)}));
        QCOMPARE(vornamen.last(), QStringLiteral("Jürgen"));
    }

    void searchPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        // The bound pattern is the text in capitals wrapped in %. ß and µ stay as they are, and a
        // character the 8-bit code page cannot hold becomes '?'. Blanks are kept and % and _ are
        // not escaped, so " a_b%" becomes "% A_B%%".
        QTest::newRow("umlauts") << "äöü"
                                 << "%ÄÖÜ%";
        QTest::newRow("sharp s stays") << "straße"
                                       << "%STRAßE%";
        QTest::newRow("micro sign stays") << "µ"
                                          << "%µ%";
        QTest::newRow("y with diaeresis has a capital in the code page") << "ÿé"
                                                                         << "%ŸÉ%";
        QTest::newRow("not trimmed, nothing escaped") << " a_b%"
                                                      << "% A_B%%";
        QTest::newRow("outside the code page") << "łk"
                                               << "%?K%";
    }

    // The pattern as the statement receives it.
    void searchPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QStringList keys, namen, vornamen;
        f.db.search_person(text, keys, namen, vornamen);
        // The parameter is read from qry_person_suche after the call, so the check relies on the
        // query keeping the value it was bound with.
        QCOMPARE(dm_main->qry_person_suche.paramByName("suche").value().toString(), pattern);
        QVERIFY(f.quiet());
    }

    void namenStimme_data()
    {
        QTest::addColumn<QString>("stimme");
        QTest::addColumn<QStringList>("items");
        // Items are "key name first name"; the leading letters M, B and G stand for keys filled in
        // by namenStimme, and Müller comes before van der Berg by name.
        QTest::newRow("ordered by name")
            << "Sopran" << QStringList{"M Müller Jürgen", "B van der Berg Anna"};
        QTest::newRow("umlaut in the group's name") << "Förderer" << QStringList{"G Groß Käthe"};
        // Tenor's only member has a NULL first name, and the item comes out empty; an empty or
        // unknown group also gives one empty item.
        QTest::newRow("NULL first name: empty item") << "Tenor" << QStringList{""};
        QTest::newRow("group without members") << "Bass" << QStringList{""};
        QTest::newRow("no such group") << "Kontrabass" << QStringList{""};
    }

    void namenStimme()
    {
        QFETCH(QString, stimme);
        QFETCH(QStringList, items);
        for (QString &item : items) {
            // Anchored at the start, so only the placeholder letter is replaced and never a letter
            // inside a name.
            item.replace(QRegularExpression("^M "), id(mueller) + " ");
            item.replace(QRegularExpression("^B "), id(berg) + " ");
            item.replace(QRegularExpression("^G "), id(gross) + " ");
        }
        QCOMPARE(f.db.list_namen_stimme(stimme), items);
        QVERIFY(f.quiet());
    }

    void deletePerson()
    {
        // Rows in four further tables point at Müller, so the delete must clear them as well as
        // the assignments in ordnung.
        f.exec(
            QStringLiteral("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (%1, 1, '1');"
                           "insert into ehrung (PERSON_FK, JAHR) values (%1, 2000);"
                           "insert into chor (PERSON_FK, CHOR_VON) values (%1, 1990);"
                           "insert into vorstand (PERSON_FK, VORSTAND_VON) values (%1, 1995);")
                .arg(mueller));
        // On success delete_person returns the key it deleted.
        QCOMPARE(f.db.delete_person(mueller), mueller);
        QVERIFY(f.quiet());
        QVERIFY(!dm_main->my_mtg.inTransaction());
        for (const char *table : {"person", "telefon", "ehrung", "chor", "vorstand", "ordnung"}) {
            const QString key = QString::fromLatin1(table) == "person" ? "PERSON_PK" : "PERSON_FK";
            QCOMPARE(f.value(QStringLiteral("select count(*) from %1 where %2 = %3")
                                 .arg(table, key)
                                 .arg(mueller)),
                     QStringLiteral("0"));
        }
        QStringList keys, namen, vornamen, stimmen;
        // Of five rows, Müller's two are gone, leaving Groß, Null and van der Berg.
        QCOMPARE(f.db.list_person(keys, namen, vornamen, stimmen), 3);
        QVERIFY(!keys.contains(id(mueller)));
        keys.clear();
        // keys is cleared first because search_person appends; a miss gives the one blank key.
        QCOMPARE(f.db.search_person("müller", keys, namen, vornamen), 1);
        QCOMPARE(keys, QStringList{""});
        QCOMPARE(f.db.list_namen_stimme("Sopran").size(), 1);
        QVERIFY(f.quiet());
    }

    void deleteOfNoStoredPerson()
    {
        // The delete dialog's blank row gives the number 0.
        QCOMPARE(f.db.delete_person(0), 0);
        // The call returns 0 without a box, and all five persons remain.
        QVERIFY(f.quiet());
        QCOMPARE(f.value("select count(*) from person"), QStringLiteral("5"));
    }

    void deleteOfVanishedPersonFails()
    {
        // The row is removed behind the operation's back, so deleting it returns -1 and reports
        // its sentence.
        f.exec(QStringLiteral("delete from person where PERSON_PK = %1").arg(weiss));
        QCOMPARE(f.db.delete_person(weiss), -1);
        QVERIFY(f.goneWith(" Mitglied konnte nicht aus der Datenbank entfernt werden"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sentence");
        // Each row names the operation, the table renamed to break it and the ending of the
        // expected box text.
        QTest::newRow("list_person") << "list_person"
                                     << "ordnung"
                                     << " Die Mitgliederliste konnte nicht erstellt werden";
        QTest::newRow("search_person")
            << "search_person"
            << "person"
            << " Die gesuchten Daten konnten nicht aus der Datenbank gelesen werden.";
        QTest::newRow("list_namen_stimme")
            << "list_namen_stimme"
            << "stimme"
            << " Die Namen können nicht aus der Datenbank gelesen werden";
        QTest::newRow("delete_person")
            << "delete_person"
            << "person"
            << " Mitglied konnte nicht aus der Datenbank entfernt werden";
    }

    void failures()
    {
        QFETCH(QString, op);
        QFETCH(QString, table);
        QFETCH(QString, sentence);
        // The object is held until the function ends, so the table stays renamed for the whole
        // call.
        auto broken = Broken::renamed(f, table);
        // a holds an item so that a failing operation can be seen to leave held items alone.
        QStringList a{"vorher"}, b, c, d;
        if (op == "list_person")
            QCOMPARE(f.db.list_person(a, b, c, d), -1);
        else if (op == "search_person")
            QCOMPARE(f.db.search_person("x", a, b, c), -1);
        else if (op == "list_namen_stimme")
            QCOMPARE(f.db.list_namen_stimme("Sopran"), QStringList{});
        else
            QCOMPARE(f.db.delete_person(gross), -1);
        QCOMPARE(a, QStringList{"vorher"});
        QVERIFY(f.failedWith(sentence));
        // Also after a failed delete, no transaction may be left open on the connection.
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void readerCannotDelete()
    {
        f.stop();
        // Under the right LESEN the delete fails and the person row stays, as the count below
        // shows.
        f.start(QStringLiteral("LESEN"));
        QCOMPARE(f.db.delete_person(gross), -1);
        QVERIFY(f.failedWith(" Mitglied konnte nicht aus der Datenbank entfernt werden"));
        QCOMPARE(
            f.value(QStringLiteral("select count(*) from person where PERSON_PK = %1").arg(gross)),
            QStringLiteral("1"));
    }

    // Versions

    void versions_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("prog");
        QTest::addColumn<QString>("db");
        // The version texts come from the rolle rows ver_prog and ver_db. Blanks are kept, a
        // missing row or NULL gives an empty text without a box, and a character outside the code
        // page becomes '?'.
        QTest::newRow("as stored") << ""
                                   << "2.4.1.0"
                                   << "1.7.0.0";
        QTest::newRow("blanks kept")
            << "update rolle set recht = ' 2.5 beta ' where name = 'ver_prog'"
            << " 2.5 beta "
            << "1.7.0.0";
        QTest::newRow("row missing: empty text, no box")
            << "delete from rolle where name = 'ver_db'"
            << "2.4.1.0"
            << "";
        QTest::newRow("NULL: empty text") << "update rolle set recht = NULL where name = 'ver_prog'"
                                          << ""
                                          << "1.7.0.0";
        QTest::newRow("outside the code page")
            << "update rolle set recht = 'Ωmega' where name = 'ver_db'"
            << "2.4.1.0"
            << "?mega";
    }

    void versions()
    {
        QFETCH(QString, change);
        QFETCH(QString, prog);
        QFETCH(QString, db);
        // Both rows are restored before every data row, because the previous row's change may have
        // altered or deleted them.
        f.exec("delete from rolle where name like 'ver%';"
               "insert into rolle values ('ver_prog', '2.4.1.0'), ('ver_db', '1.7.0.0');");
        if (!change.isEmpty())
            f.exec(change);
        QCOMPARE(f.db.get_ver_prog(), prog);
        QCOMPARE(f.db.get_ver_db(), db);
        QVERIFY(f.quiet());
    }

    void versionsFail()
    {
        auto broken = Broken::renamed(f, "rolle");
        // Each read returns "?.?.?.?" on failure and shows its own box.
        QCOMPARE(f.db.get_ver_prog(), QStringLiteral("?.?.?.?"));
        QVERIFY(f.failedWith(" Programmversion kann nicht ermittelt werden"));
        QCOMPARE(f.db.get_ver_db(), QStringLiteral("?.?.?.?"));
        QVERIFY(f.failedWith(" Datenbankversion kann nicht ermittelt werden"));
    }

    // Index rebuild

    void rebuildIndex()
    {
        // Only ERWEITERT reaches the command, and the server lets no one else rebuild.
        f.stop();
        // The test restarts with the right ERWEITERT before calling the command.
        f.start(QStringLiteral("ERWEITERT"));
        // The ordered key list, taken before and after, shows that the rebuild keeps every person
        // row.
        const QString before =
            f.value("select group_concat(PERSON_PK order by PERSON_PK) from person");
        QCOMPARE(f.db.rebuild_index(), 0);
        // Success shows exactly one information box with OK and help context 0; it is cleared so
        // that the later f.quiet() holds.
        QCOMPARE(f.boxes->messages.size(), 1);
        const kit::ui::Message m = f.boxes->messages.first();
        QCOMPARE(m.text, QStringLiteral("Index wurden erfolgreich neu erstellt"));
        QCOMPARE(m.type, kit::ui::MsgType::Information);
        QCOMPARE(m.buttons, int(kit::ui::mbOK));
        QCOMPARE(m.helpContext, 0);
        f.boxes->clear();
        QCOMPARE(f.value("select group_concat(PERSON_PK order by PERSON_PK) from person"), before);
        QStringList keys, namen, vornamen, stimmen;
        QCOMPARE(f.db.list_person(keys, namen, vornamen, stimmen), 5);
        QVERIFY(f.quiet());
    }

    void rebuildIndexFails_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("missing");
        // A missing telefon table makes the rebuild fail under SCHREIBEN, and the reader fails
        // with no table broken.
        QTest::newRow("member table missing") << "SCHREIBEN"
                                              << "telefon";
        QTest::newRow("reader") << "LESEN"
                                << "";
    }

    void rebuildIndexFails()
    {
        QFETCH(QString, right);
        QFETCH(QString, missing);
        f.stop();
        f.start(right);
        // The pointer stays empty when no table is named, so nothing is renamed for the reader
        // row.
        std::unique_ptr<Broken> broken;
        if (!missing.isEmpty())
            broken = Broken::renamed(f, missing);
        QCOMPARE(f.db.rebuild_index(), -1);
        QVERIFY(f.failedWith(" Die Indizes können nicht neu erstellt werden"));
    }
};

QTEST_MAIN(MembersTest)
#include "tst_members.moc"
