#include "MemberDbFixture.h"

#include <QtTest>

// update_rolle and delete_rolle on table rolle of the real server, logged in
// with the right that may change it.
class RolleWritesTest : public QObject
{
    Q_OBJECT

    MemberDbFixture f{QStringLiteral("hv_rolle_writes")};
    Tdb_zugriff db;

    QString recht(const QString &name) const
    {
        return f.value(
            QStringLiteral("select coalesce(recht, '<null>') from rolle where name = '%1'")
                .arg(name));
    }

    int rows() const { return f.value("select count(*) from rolle").toInt(); }

private slots:
    void initTestCase() { f.create(); }

    void init()
    {
        f.start(QStringLiteral("ERWEITERT"));
        f.exec("delete from rolle where name in ('CHORLEITER', 'JÖRG')");
        f.exec("insert into rolle (name, recht) values ('CHORLEITER', 'LESEN'), ('JÖRG', 'LESEN')");
    }

    void cleanup()
    {
        dm_main->scr_set_rolle.setSql({});
        f.stop();
    }

    void update_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("stored");
        QTest::newRow("as stored") << "CHORLEITER"
                                   << "SCHREIBEN"
                                   << "CHORLEITER"
                                   << "SCHREIBEN";
        QTest::newRow("name in small letters with blanks") << "  chorleiter\t"
                                                           << "ERWEITERT"
                                                           << "CHORLEITER"
                                                           << "ERWEITERT";
        QTest::newRow("right in small letters with blanks") << "CHORLEITER"
                                                            << " schreiben "
                                                            << "CHORLEITER"
                                                            << "SCHREIBEN";
        QTest::newRow("right of blanks only: empty") << "CHORLEITER"
                                                     << "   "
                                                     << "CHORLEITER"
                                                     << "";
        QTest::newRow("any other text, in capitals") << "CHORLEITER"
                                                     << "rdb$admin"
                                                     << "CHORLEITER"
                                                     << "RDB$ADMIN";
        QTest::newRow("umlaut upper-cased") << "jörg"
                                            << "schreiben"
                                            << "JÖRG"
                                            << "SCHREIBEN";
    }

    void update()
    {
        QFETCH(QString, user);
        QFETCH(QString, right);
        QFETCH(QString, row);
        QFETCH(QString, stored);
        const int before = rows();
        QCOMPARE(db.update_rolle(user, right), 0);
        QCOMPARE(recht(row), stored);
        QCOMPARE(rows(), before);
        QVERIFY(f.boxes->messages.isEmpty());
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void storedEmptyRightReadsAsReader()
    {
        QCOMPARE(db.update_rolle("chorleiter", "  "), 0);
        QCOMPARE(db.get_rolle("chorleiter"), QStringLiteral("LESEN"));
    }

    void userWithoutRowIsLeftAlone_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("no row") << "niemand";
        QTest::newRow("quote in name") << "x' or '1'='1";
        QTest::newRow("version row by another case") << "VER_PROG_";
    }

    void userWithoutRowIsLeftAlone()
    {
        QFETCH(QString, user);
        const QStringList before =
            f.column("select concat(name, '=', recht) from rolle order by name");
        QCOMPARE(db.update_rolle(user, "ERWEITERT"), 0);
        QCOMPARE(db.delete_rolle(user), 0);
        QCOMPARE(f.column("select concat(name, '=', recht) from rolle order by name"), before);
        QVERIFY(f.boxes->messages.isEmpty());
    }

    void deleteRemovesTheRow()
    {
        const int before = rows();
        QCOMPARE(db.delete_rolle(" Chorleiter "), 0);
        QCOMPARE(recht("CHORLEITER"), QStringLiteral("<no row>"));
        QCOMPARE(rows(), before - 1);
        QCOMPARE(recht("JÖRG"), QStringLiteral("LESEN"));
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void failedScriptTakesTheDeleteBack()
    {
        dm_main->scr_set_rolle.setSql({"select * from gibt_es_nicht"});
        QCOMPARE(db.delete_rolle("CHORLEITER"), -1);
        QCOMPARE(recht("CHORLEITER"), QStringLiteral("LESEN"));
        QCOMPARE(f.boxes->messages.size(), 1);
        const kit::ui::Message &m = f.boxes->messages.first();
        QCOMPARE(m.type, kit::ui::MsgType::Error);
        QVERIFY2(m.text.contains("gibt_es_nicht"), qPrintable(m.text));
        QVERIFY(m.text.endsWith(" Die Rolle kann dem Benutzer nicht entfernt werden"));
        QVERIFY(!dm_main->my_mtg.inTransaction());
        QVERIFY(!dm_main->qry_del_rolle.active());
    }

    void failuresShowTheirSentence()
    {
        f.exec("RENAME TABLE rolle TO rolle_weg");
        const int up = db.update_rolle("CHORLEITER", "SCHREIBEN");
        const int del = db.delete_rolle("CHORLEITER");
        f.exec("RENAME TABLE rolle_weg TO rolle");
        QCOMPARE(up, -1);
        QCOMPARE(del, -1);
        QCOMPARE(f.boxes->messages.size(), 2);
        QVERIFY(f.boxes->messages.at(0).text.endsWith(" Die Rolle kann nicht geändert werden"));
        QVERIFY(f.boxes->messages.at(1).text.endsWith(
            " Die Rolle kann dem Benutzer nicht entfernt werden"));
        QCOMPARE(recht("CHORLEITER"), QStringLiteral("LESEN"));
    }
};

QTEST_MAIN(RolleWritesTest)
#include "tst_role_writes.moc"
