#include "DialogRecorder.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QtTest>

static const QString kDb = QStringLiteral("hv_rolle");

class RolleTest : public QObject
{
    Q_OBJECT

    Tdm_main dm;
    Tdb_zugriff db;

private slots:
    void initTestCase()
    {
        dm_main = &dm;
        testdb::createMemberDb(kDb);
        testdb::adminExec(
            kDb, QStringLiteral("INSERT INTO rolle (name, recht) VALUES "
                                "('LEER', ''), ('BLANK', ' SCHREIBEN '), ('KLEIN', 'schreiben'), "
                                "('JÖRG', 'ERWEITERT'), ('NULLRECHT', NULL), "
                                "('LEERZEICHEN', '   '), ('STEUER', '\\tSCHREIBEN\\r\\n'), "
                                "('FREMD', 'Łeser')"));
        QCOMPARE(db.login(testdb::adminUser(), testdb::adminPassword(), QString(), kDb,
                          testdb::serverText()),
                 0);
    }

    void rights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("right");
        QTest::newRow("reader") << testdb::userFor("LESEN") << "LESEN";
        QTest::newRow("writer") << testdb::userFor("SCHREIBEN") << "SCHREIBEN";
        QTest::newRow("extended") << testdb::userFor("ERWEITERT") << "ERWEITERT";
        QTest::newRow("name in other case")
            << testdb::userFor("SCHREIBEN").toUpper() << "SCHREIBEN";
        QTest::newRow("no row") << "niemand"
                                << "LESEN";
        QTest::newRow("empty right") << "leer"
                                     << "LESEN";
        QTest::newRow("null right") << "nullrecht"
                                    << "LESEN";
        QTest::newRow("blanks trimmed") << "blank"
                                        << "SCHREIBEN";
        QTest::newRow("case kept") << "klein"
                                   << "schreiben";
        QTest::newRow("umlaut upper-cased") << "jörg"
                                            << "ERWEITERT";
        QTest::newRow("name not trimmed") << " klein"
                                          << "LESEN";
        QTest::newRow("blanks only: empty, not LESEN") << "leerzeichen"
                                                       << "";
        QTest::newRow("control codes trimmed") << "steuer"
                                               << "SCHREIBEN";
        QTest::newRow("right outside the code page") << "fremd"
                                                     << "?eser";
        QTest::newRow("quote in name") << "x' or '1'='1"
                                       << "LESEN";
    }

    void rights()
    {
        QFETCH(QString, user);
        QFETCH(QString, right);
        DialogRecorder boxes;
        QCOMPARE(db.get_rolle(user), right);
        QVERIFY(boxes.messages.isEmpty());
        QVERIFY(!dm_main->my_mtg.inTransaction());
        QVERIFY(!dm_main->qry_get_rolle.active());
    }

    void failedReadGivesReader()
    {
        testdb::adminExec(kDb, QStringLiteral("RENAME TABLE rolle TO rolle_weg"));
        DialogRecorder boxes;
        bool cleanAtBox = false;
        kit::ui::Dialogs::setMessageHandler([&](const kit::ui::Message &m) {
            boxes.messages.append(m);
            cleanAtBox = !dm_main->my_mtg.inTransaction() && !dm_main->qry_get_rolle.active();
            return int(kit::ui::mrOk);
        });
        const QString right = db.get_rolle(testdb::userFor("ERWEITERT"));
        testdb::adminExec(kDb, QStringLiteral("RENAME TABLE rolle_weg TO rolle"));
        QCOMPARE(right, QStringLiteral("LESEN"));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().type, kit::ui::MsgType::Error);
        QVERIFY(boxes.messages.first().text.endsWith(
            " Die Rolle zum Benutzer kann nicht gefunden werden"));
        QVERIFY(cleanAtBox);
    }

    void closedConnectionGivesReader()
    {
        db.close_connection();
        DialogRecorder boxes;
        QCOMPARE(db.get_rolle(testdb::userFor("ERWEITERT")), QStringLiteral("LESEN"));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(db.open_connection(), 0);
    }
};

QTEST_MAIN(RolleTest)
#include "tst_rolle.moc"
