/*
 * Checks Tdb_zugriff's operations that link a person to voice groups through the ordnung table:
 * listing, adding by name, deleting and replacing a whole set. It also checks the operations that
 * store and read a person's remark. Three groups are created once in initTestCase and their keys
 * kept in fields for all tests. Each test then makes its own person, calls the operation and reads
 * ordnung or person back with SQL through the fixture. Failures are provoked with a deleted
 * person, a trigger, the Broken guard, a LESEN session or text outside the code page, and writes
 * are then expected to return -1 with their message sentence.
 */
#include "DataFixture.h"

#include <QtTest>

class KategorieTest : public QObject
{
    Q_OBJECT

    DataFixture f{QStringLiteral("hv_kategorie")};
    // Keys of the groups made in initTestCase; they stay valid for every test because the database
    // is created only once.
    int sopran = 0, alt = 0, foerderer = 0;

    // Names of p's groups ordered by group key rather than by order of assignment, which is why
    // Sopran lists before Förderer in insertAndDelete although it was assigned second.
    QStringList stored(int p)
    {
        return f.column(QStringLiteral("select b.ART_STIMME from ordnung a join stimme b"
                                       " on b.STIMME_PK = a.STIMME_FK where a.PERSON_FK = %1"
                                       " order by b.STIMME_PK")
                            .arg(p));
    }

    // Reads the remark as hex so the test compares the stored bytes, not decoded text.
    QString remark(int p)
    {
        return f.value(
            QStringLiteral("select hex(BEMERKUNG) from person where PERSON_PK = %1").arg(p));
    }

private slots:
    void initTestCase()
    {
        f.create();
        sopran = f.stimme("Sopran");
        alt = f.stimme("Alt");
        foerderer = f.stimme("Förderer");
    }

    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void listKategorie_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("result");
        // result is the list's length afterwards, not the number of groups: two held items plus
        // one group give 3, and with no group a blank item is still appended.
        QTest::newRow("none: one blank item") << QStringList{} << 0 << 1;
        QTest::newRow("two") << QStringList{} << 2 << 2;
        QTest::newRow("counts what the list held") << QStringList{"a", "b"} << 1 << 3;
        QTest::newRow("blank item after held items") << QStringList{"a", "b"} << 0 << 3;
    }

    void listKategorie()
    {
        QFETCH(QStringList, before);
        QFETCH(int, groups);
        QFETCH(int, result);
        const int p = f.person("Kat", "Liste");
        // With groups 1 only Förderer is assigned; with 2, Alt as well.
        const QList<int> keys{foerderer, alt};
        for (int i = 0; i < groups; ++i)
            f.assign(p, keys.at(i));
        QStringList list = before;
        QCOMPARE(f.db.list_kategorie(p, list), result);
        QCOMPARE(list.mid(0, before.size()), before);
        QStringList read = list.mid(before.size());
        // Only the appended part is sorted before comparing, since its order is not checked.
        read.sort();
        QStringList expected;
        if (groups == 0)
            expected << QString();
        if (groups >= 1)
            expected << "Förderer";
        if (groups >= 2)
            expected << "Alt";
        expected.sort();
        QCOMPARE(read, expected);
        QVERIFY(f.quiet());
    }

    void insertAndDelete()
    {
        const int p = f.person("Kat", "Schreiben");
        // insert_kategorie finds the group by name and returns 0 on success.
        QCOMPARE(f.db.insert_kategorie(p, "Förderer"), 0);
        QCOMPARE(f.db.insert_kategorie(p, "Sopran"), 0);
        // A name no voice group has (the card's blank item) assigns nothing.
        QCOMPARE(f.db.insert_kategorie(p, ""), 0);
        QCOMPARE(stored(p), (QStringList{"Sopran", "Förderer"}));
        // Deleting returns 0 even when the person has no groups left.
        QCOMPARE(f.db.delete_kategorie(p), 0);
        QCOMPARE(stored(p), QStringList{});
        QCOMPARE(f.db.delete_kategorie(p), 0);
        QVERIFY(f.quiet());
    }

    void replaceKategorie_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("new set") << QStringList{"Alt", "Förderer"}
                                 << QStringList{"Alt", "Förderer"};
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("blank item of an empty list box") << QStringList{""} << QStringList{};
    }

    // The groups' keys as the card passes them.
    QStringList keysOf(const QStringList &names) const
    {
        QStringList keys;
        // Names other than the three groups, such as the blank item, pass through unchanged as
        // their own key.
        for (const QString &n : names)
            keys << (n == "Alt"        ? QString::number(alt)
                     : n == "Förderer" ? QString::number(foerderer)
                     : n == "Sopran"   ? QString::number(sopran)
                                       : n);
        return keys;
    }

    void replaceKategorie()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, result);
        const int p = f.person("Kat", "Ersetzen");
        f.assign(p, sopran);
        // The earlier Sopran is gone in every row: the new set replaces the old one, and an empty
        // or blank-only set leaves none.
        QCOMPARE(f.db.replace_kategorie(p, keysOf(names), names), 0);
        QCOMPARE(stored(p), result);
        QVERIFY(f.quiet());
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void replaceKategorieIsAllOrNothing()
    {
        const int p = f.person("Kat", "Ganz");
        f.assign(p, sopran);
        f.assign(p, alt);
        // Writes to ordnung fail from the second row on.
        f.exec(QStringLiteral(
            "delimiter //\n"
            "create trigger tr_nur_eine before insert on ordnung for each row"
            " if (select count(*) from ordnung where PERSON_FK = new.PERSON_FK) >= 1 then"
            "  signal sqlstate '45000' set message_text = 'nur eine Kategorie'; end if //\n"
            "delimiter ;"));
        // The trigger is dropped before any check, since a failing QCOMPARE returns from the test
        // and would leave it on ordnung for later tests.
        const int failed =
            f.db.replace_kategorie(p, keysOf({"Förderer", "Alt"}), {"Förderer", "Alt"});
        f.exec(QStringLiteral("drop trigger tr_nur_eine"));
        QCOMPARE(failed, -1);
        QVERIFY(f.failedWith(" Der Person können keine Kategorien zugewisen werden."));
        QVERIFY(!dm_main->my_mtg.inTransaction());
        // The person keeps Sopran and Alt, so none of the replace's writes remain after the
        // failure.
        QCOMPARE(stored(p), (QStringList{"Sopran", "Alt"}));
    }

    // A name the code page cannot hold is refused rather than looked up as "?".
    void insertKategorieOutsideTheCodePage()
    {
        // A group named "Sopran ?" gives a lossy conversion something to match, so -1 shows the
        // name is refused; the group is removed at the end because groups outlive each test.
        const int sopran2 = f.stimme("Sopran ?");
        const int p = f.person("Kat", "Fremd");
        QCOMPARE(f.db.insert_kategorie(p, "Sopran Ⅱ"), -1);
        QVERIFY(f.failedWith(" Der Person können keine Kategorien zugewisen werden."));
        QCOMPARE(stored(p), QStringList{});
        f.exec(QStringLiteral("delete from stimme where STIMME_PK = %1").arg(sopran2));
    }

    void categoryOfDeletedPersonFails()
    {
        const int p = f.person("Kat", "Weg");
        f.exec(QStringLiteral("delete from person where PERSON_PK = %1").arg(p));
        // Both the single insert and the replace refuse a deleted person with the same sentence.
        QCOMPARE(f.db.insert_kategorie(p, "Alt"), -1);
        QVERIFY(f.failedWith(" Der Person können keine Kategorien zugewisen werden."));
        QCOMPARE(f.db.replace_kategorie(p, keysOf({"Alt"}), {"Alt"}), -1);
        QVERIFY(f.failedWith(" Der Person können keine Kategorien zugewisen werden."));
    }

    void categoryFailures_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("list_kategorie")
            << "list_kategorie"
            << " Die Kategorien können nicht aus der Datenbank gelesen werden.";
        QTest::newRow("insert_kategorie")
            << "insert_kategorie"
            << " Der Person können keine Kategorien zugewisen werden.";
        QTest::newRow("delete_kategorie")
            << "delete_kategorie"
            << " Die Kategorien zur Person können nicht gelöscht werden.";
        QTest::newRow("replace_kategorie")
            << "replace_kategorie"
            << " Der Person können keine Kategorien zugewisen werden.";
    }

    void categoryFailures()
    {
        QFETCH(QString, op);
        QFETCH(QString, sentence);
        const int p = f.person("Kat", "Kaputt");
        f.assign(p, alt);
        {
            // The guard is scoped to this block, so ordnung is back for the final read of the Alt
            // assignment.
            auto broken = Broken::renamed(f, "ordnung");
            QStringList list{"vorher"};
            int r = 0;
            if (op == "list_kategorie")
                r = f.db.list_kategorie(p, list);
            else if (op == "insert_kategorie")
                r = f.db.insert_kategorie(p, "Sopran");
            else if (op == "delete_kategorie")
                r = f.db.delete_kategorie(p);
            else
                r = f.db.replace_kategorie(p, keysOf({"Sopran"}), {"Sopran"});
            QCOMPARE(r, -1);
            // Only list_kategorie receives the list, and a failing listing appends nothing to it.
            QCOMPARE(list, QStringList{"vorher"});
            QVERIFY(f.failedWith(sentence));
            QVERIFY(!dm_main->my_mtg.inTransaction());
        }
        QCOMPARE(stored(p), QStringList{"Alt"});
    }

    void readerMayNotReplace()
    {
        const int p = f.person("Kat", "Leser");
        f.assign(p, alt);
        f.stop();
        // In a LESEN session the replace fails and the earlier Alt assignment stays.
        f.start(QStringLiteral("LESEN"));
        QCOMPARE(f.db.replace_kategorie(p, keysOf({"Sopran"}), {"Sopran"}), -1);
        QVERIFY(f.failedWith(" Der Person können keine Kategorien zugewisen werden."));
        QCOMPARE(stored(p), QStringList{"Alt"});
    }

    // Remarks

    void remarkRoundTrip_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("read");
        // hex is spaced only for reading and its blanks are removed before comparing; read is what
        // get_bemerkung returns, all lines joined by CR LF into one item.
        QTest::newRow("two lines, CR LF between")
            << QStringList{"Erste Zeile", "Zweite"} << "4572737465205A65696C650D0A5A7765697465"
            << "Erste Zeile\r\nZweite";
        QTest::newRow("umlauts as Windows-1252 bytes")
            << QStringList{"Grüße", "Öl"} << "4772FC DF 650D0A D66C"
            << "Grüße\r\nÖl";
        // Blanks go only at the very end of the text read back; here the text ends in a line
        // break, so the blanks before it stay.
        QTest::newRow("trailing blanks go, a line break stays")
            << QStringList{"Ende  ", ""} << "456E646520200D0A"
            << "Ende  \r\n";
        QTest::newRow("trailing blanks of the last line go")
            << QStringList{"Ende   "} << "456E6465202020"
            << "Ende";
        QTest::newRow("empty") << QStringList{} << ""
                               << "";
    }

    void remarkRoundTrip()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, hex);
        QFETCH(QString, read);
        const int p = f.person("Bemerkung", "Test");
        f.db.update_bemerkung(p, lines);
        QVERIFY(f.quiet());
        // update_bemerkung's return is not checked here; the stored bytes and the read-back text
        // are.
        QCOMPARE(remark(p), QString(hex).remove(' '));
        QCOMPARE(f.db.get_bemerkung(p), QStringList{read});
        QVERIFY(f.quiet());
    }

    // A remark the code page cannot hold is refused whole, not stored with "?".
    void remarkOutsideTheCodePageIsRefused()
    {
        const int p = f.person("Bemerkung", "Fremd");
        // The whole remark is refused, and the message names the field and only the characters the
        // code page cannot hold, not the whole line.
        QCOMPARE(f.db.update_bemerkung(p, {"Łukasz😀", "zweite Zeile"}), -1);
        const QString box = f.failedBox(" Bemerkungen können nicht gespeichert werden");
        QVERIFY2(box.contains(QStringLiteral("„Bemerkungen“")) &&
                     box.contains(QStringLiteral("„Ł😀“")),
                 qPrintable(box));
        // Nothing was written, so the remark stays empty.
        QCOMPARE(remark(p), QString());
    }

    void remarkWithoutRow()
    {
        // A key with no person row and a person without a remark both read as one empty item,
        // without a message.
        QCOMPARE(f.db.get_bemerkung(999999), QStringList{QString()});
        const int p = f.person("Ohne", "Bemerkung");
        QCOMPARE(f.db.get_bemerkung(p), QStringList{QString()});
        QVERIFY(f.quiet());
    }

    void remarkOfDeletedPersonFails()
    {
        const int p = f.person("Bemerkung", "Weg");
        f.exec(QStringLiteral("delete from person where PERSON_PK = %1").arg(p));
        QCOMPARE(f.db.update_bemerkung(p, {"zu spät"}), -1);
        // A deleted person makes the write return -1, checked with goneWith.
        QVERIFY(f.goneWith(" Bemerkungen können nicht gespeichert werden"));
    }

    void remarkFailures()
    {
        const int p = f.person("Bemerkung", "Kaputt");
        // A successful remark write returns the person key.
        QCOMPARE(f.db.update_bemerkung(p, {"alt"}), p);
        {
            auto broken = Broken::renamed(f, "person");
            // While the guard is held, reading returns an empty list, not the single blank item
            // seen in remarkWithoutRow.
            QCOMPARE(f.db.get_bemerkung(p), QStringList{});
            QVERIFY(f.failedWith(" Bemerkungen können nicht ausgelesen werden"));
            QCOMPARE(f.db.update_bemerkung(p, {"neu"}), -1);
            QVERIFY(f.failedWith(" Bemerkungen können nicht gespeichert werden"));
        }
        // Once the guard is gone, "alt" is read back, so the failed write changed nothing.
        QCOMPARE(f.db.get_bemerkung(p), QStringList{"alt"});
    }
};

QTEST_MAIN(KategorieTest)
#include "tst_kategorie.moc"
