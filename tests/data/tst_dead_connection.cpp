#include "DataFixture.h"

#include "kit/core/Exception.h"
#include "kit/core/Step.h"

#include <functional>

using Write = std::function<int(Tdb_zugriff &, int)>;
Q_DECLARE_METATYPE(Write)

// Writes on a connection the server has dropped. Found dead at the start of
// a write, the connection is opened again with the login it holds, and the
// write goes on. Where that fails, or the connection drops inside the
// transaction, the operation shows its own box and returns its failure value;
// no exception leaves it.
class DeadConnectionTest : public QObject
{
    Q_OBJECT

    DataFixture f{QStringLiteral("hv_data_dead")};
    int p = 0;

    // Dropped, and the server it holds cannot be reached: it stays closed.
    static void dropForGood()
    {
        testdb::killConnection(dm_main->my_mtg);
        dm_main->my_mtg.setServer(QStringLiteral("127.0.0.1:1"));
    }

private slots:
    void initTestCase()
    {
        f.create();
        // The voice group that replace_kategorie assigns by its key.
        f.exec(QStringLiteral("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Alt')"));
    }

    void init()
    {
        f.start();
        p = f.person(QStringLiteral("Tot"));
        f.boxes->clear();
    }

    void cleanup()
    {
        f.stop();
        kit::endStep();
    }

    void writes_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("insert_telefon")
            << Write([](Tdb_zugriff &db, int p) { return db.insert_telefon(1, p, "1"); })
            << ". Die Nummer kann nicht abgelegt werden.";
        QTest::newRow("update_person") << Write([](Tdb_zugriff &db, int p) {
            return db.update_person(p, "a", "b", 0, 0, "", "", false, QDate(), false, 0, "", 0);
        }) << ". Personendaten können nicht korrigiert werden.";
        QTest::newRow("insert_person") << Write([](Tdb_zugriff &db, int) {
            return db.insert_person(0, 0, "a", "b", false, QDate(), 0, false, 0, "", "", "");
        }) << ". Personendaten können nicht eingetragen werden.";
        QTest::newRow("insert_ehrung")
            << Write([](Tdb_zugriff &db, int p) { return db.insert_ehrung(p, 2000, "a", "b"); })
            << ". Datensatz der Ehrung kann nicht in die Datenbank geschrieben werden.";
        QTest::newRow("replace_kategorie")
            << Write([](Tdb_zugriff &db, int p) { return db.replace_kategorie(p, {"1"}, {"Alt"}); })
            << " Der Person können keine Kategorien zugewisen werden.";
        QTest::newRow("update_bemerkung")
            << Write([](Tdb_zugriff &db, int p) { return db.update_bemerkung(p, {"x"}); })
            << " Bemerkungen können nicht gespeichert werden";
        QTest::newRow("delete_person")
            << Write([](Tdb_zugriff &db, int p) { return db.delete_person(p); })
            << " Mitglied konnte nicht aus der Datenbank entfernt werden";
    }

    void writeAfterADroppedConnection_data() { writes_data(); }
    void writeAfterADroppedConnection()
    {
        QFETCH(Write, write);
        testdb::killConnection(dm_main->my_mtg);
        const int result = write(f.db, p);
        QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
        QVERIFY(result >= 0);
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    void writeOnAConnectionThatCannotBeRestored_data() { writes_data(); }
    void writeOnAConnectionThatCannotBeRestored()
    {
        QFETCH(Write, write);
        QFETCH(QString, sentence);
        dropForGood();
        int result = 0;
        try {
            result = write(f.db, p);
        } catch (const kit::Exception &e) {
            QFAIL(qPrintable(QStringLiteral("exception left the operation: ") + e.message()));
        }
        QCOMPARE(result, -1);
        const QString box = f.failedBox(sentence);
        QVERIFY(box.startsWith(QStringLiteral(
            "Die Verbindung zur Datenbank ist unterbrochen. Sie kann nicht wiederhergestellt "
            "werden: ")));
        QVERIFY(!dm_main->my_mtg.inTransaction());
        // The rest of the command fails for the same reason and says nothing more.
        QCOMPARE(write(f.db, p), -1);
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(f.value(QStringLiteral("select NAME from person where PERSON_PK = %1").arg(p)),
                 QStringLiteral("Tot"));
    }

    // Reads alike: the first after the drop reads on the new connection.
    void readAfterADroppedConnection()
    {
        testdb::killConnection(dm_main->my_mtg);
        QCOMPARE(f.db.get_version(p), 0);
        QVERIFY(f.boxes->messages.isEmpty());
    }

    // A save cut off after its start writes nothing and says so once more at
    // its commit: inside its transaction the connection is not opened again.
    void workOnADroppedConnection()
    {
        const int v = f.db.get_version(p);
        QCOMPARE(f.db.start_aenderung(p, v), v + 1);
        testdb::killConnection(dm_main->my_mtg);
        QCOMPARE(f.db.insert_telefon(1, p, "1"), -1);
        QVERIFY(f.failedWith(". Die Nummer kann nicht abgelegt werden. Es wurde nichts "
                             "gespeichert, Ihre Eingaben bleiben auf der Karteikarte."));
        // Later writes of the same save do not run on their own.
        QCOMPARE(f.db.insert_ehrung(p, 2000, "a", "b"), -1);
        f.boxes->clear();
        QCOMPARE(f.db.commit_aenderung(), -1);
        QVERIFY(f.failedWith(". Es wurde nichts gespeichert."));
        QCOMPARE(f.value(QStringLiteral("select VERSION from person where PERSON_PK = %1").arg(p)),
                 QString::number(v));
        QCOMPARE(f.value(QStringLiteral("select count(*) from ehrung where PERSON_FK = %1").arg(p)),
                 QStringLiteral("0"));
    }
};

QTEST_MAIN(DeadConnectionTest)
#include "tst_dead_connection.moc"
