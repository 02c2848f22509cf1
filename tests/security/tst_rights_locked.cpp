#include "Grids.h"
#include "MemberDbFixture.h"
#include "security/Frm_recht.h"

#include <QtTest>

using namespace kit::ui;

// The rights editor, closed as the main window closes it (connection opened
// again, then the server's rights set from the rows), while a technician
// holds a grant on the whole database, so the server's account work
// refuses. Afterwards every account may do on the server what its row in
// rolle says, tried with the raw client as that account. Accounts begin with
// "hvq" and are dropped before and after.
static const QString kDb = QStringLiteral("hv_recht_gesperrt");
static const QString kPw = QStringLiteral("Gesperrt-2026");

namespace {

const QString kGesperrt =
    QStringLiteral("Die Benutzerverwaltung von hv_recht_gesperrt ist gesperrt: hvq_technik@% "
                   "darf dort Tabellen, Sichten oder Prozeduren anlegen oder ersetzen.");
const QString kRechte = QStringLiteral(" Die Rechte konnten auf dem Server nicht gesetzt werden.");
const QString kZurueck =
    QStringLiteral(" Ihre Änderungen in „Rechte bearbeiten“ wurden deshalb zurückgesetzt; tragen "
                   "Sie sie erneut ein, wenn der Server die Rechte wieder setzen kann.");

// The row of the name in the grid; fails the test when there is none.
int rowOf(Tfrm_recht &d, const QString &name)
{
    const int row = gridColumn(d.dbg_recht, 0).indexOf(name);
    if (row < 0)
        qFatal("no row %s in the rights editor", qPrintable(name));
    return row;
}

// Types the value into a cell of the named row and posts the row.
void setCell(Tfrm_recht &d, const QString &name, int column, const QString &value)
{
    typeIntoCell(d.dbg_recht, rowOf(d, name), column, value);
    d.dbn_recht->btnClick(DbNavigator::Post);
}

} // namespace

class RightsLockedTest : public QObject
{
    Q_OBJECT

    MemberDbFixture f{kDb};
    Tdb_zugriff db;

    QString row(const QString &name) const
    {
        return f.value(QStringLiteral("select ifnull(recht, '<null>') from rolle where name = '%1'")
                           .arg(name));
    }

    // What the account may do agrees with its row: the right the program
    // reads, the one the server gives, and an update as that account.
    void agrees(const QString &konto, const QString &recht)
    {
        QCOMPARE(konto + '=' + db.get_rolle(konto), konto + '=' + recht);
        QCOMPARE(konto + '=' + testdb::adminValue(kDb, "select konto_recht_ist(?, '%')", {konto}),
                 konto + '=' + recht);
        QCOMPARE(testdb::writesMembers(kDb, konto, kPw), recht != QStringLiteral("LESEN"));
    }

    // As the main window does after the editor: the connection opened
    // again, then the server's rights set from the rows.
    int closeAndSync(Tfrm_recht &d)
    {
        d.btn_recht->click();
        db.close_connection();
        db.open_connection();
        return db.sync_rollen(&d.aenderungen);
    }

    static void technician(bool grant)
    {
        testdb::adminExec(kDb, "drop user if exists 'hvq_technik'@'%'");
        if (grant)
            testdb::adminExec(kDb, "create user 'hvq_technik'@'%' identified by 'Technik-2026'; "
                                   "grant all privileges on `hv_recht_gesperrt`.* to "
                                   "'hvq_technik'@'%'");
    }

private slots:
    void initTestCase()
    {
        f.create();
        testdb::dropAccounts(kDb, QStringLiteral("hvq%"));
        testdb::makeClubAccount(kDb, "hvq_hoch", kPw, "LESEN");
        testdb::makeClubAccount(kDb, "hvq_runter", kPw, "SCHREIBEN");
        testdb::makeClubAccount(kDb, "hvq_weg", kPw, "SCHREIBEN");
    }

    void cleanupTestCase() { testdb::dropAccounts(kDb, QStringLiteral("hvq%")); }

    // Every account with the right it was made with, the server in step.
    void init()
    {
        technician(false);
        f.exec("delete from rolle where name like 'HVQ%'; "
               "insert into rolle (name, recht) values ('HVQ_HOCH', 'LESEN'), "
               "('HVQ_RUNTER', 'SCHREIBEN'), ('HVQ_WEG', 'SCHREIBEN'); "
               "call konto_abgleich()");
        f.start(QStringLiteral("ERWEITERT"));
    }

    void cleanup()
    {
        f.stop();
        technician(false);
    }

    // A right raised, one lowered, a row made and one deleted: with the
    // account work locked every row goes back and the box says so; without
    // it the server gives what the rows say, as always.
    void raiseAndLower_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("technician's grant") << true;
        QTest::newRow("no technician") << false;
    }

    void raiseAndLower()
    {
        QFETCH(bool, locked);
        technician(locked);
        {
            Tfrm_recht d;
            d.show();
            setCell(d, "HVQ_HOCH", 1, "SCHREIBEN");
            setCell(d, "HVQ_RUNTER", 1, "LESEN");
            d.dbn_recht->btnClick(DbNavigator::Insert);
            typeIntoCell(d.dbg_recht, d.table().currentRow(), 0, QStringLiteral("HVQ_NEU"));
            typeIntoCell(d.dbg_recht, d.table().currentRow(), 1, QStringLiteral("ERWEITERT"));
            d.dbn_recht->btnClick(DbNavigator::Post);
            d.table().moveTo(rowOf(d, "HVQ_WEG"));
            f.boxes->answers.enqueue(mrYes);
            d.dbn_recht->btnClick(DbNavigator::Delete);
            QCOMPARE(f.boxes->texts(), QStringList{"Datensatz löschen?"});
            f.boxes->clear();
            // Written as typed while the editor is open.
            QCOMPARE(row("HVQ_HOCH"), QStringLiteral("SCHREIBEN"));
            QCOMPARE(row("HVQ_WEG"), QStringLiteral("<no row>"));

            QCOMPARE(closeAndSync(d), locked ? -1 : 0);
        }
        if (locked) {
            QCOMPARE(row("HVQ_HOCH"), QStringLiteral("LESEN"));
            QCOMPARE(row("HVQ_RUNTER"), QStringLiteral("SCHREIBEN"));
            QCOMPARE(row("HVQ_WEG"), QStringLiteral("SCHREIBEN"));
            QCOMPARE(row("HVQ_NEU"), QStringLiteral("<no row>"));
            agrees("hvq_hoch", "LESEN");
            agrees("hvq_runter", "SCHREIBEN");
            agrees("hvq_weg", "SCHREIBEN");
            const QString box = f.failedBox(kRechte + kZurueck);
            QVERIFY2(box.startsWith(kGesperrt), qPrintable(box));
        } else {
            QVERIFY2(f.boxes->messages.isEmpty(), qPrintable(f.boxes->texts().join('|')));
            QCOMPARE(row("HVQ_NEU"), QStringLiteral("ERWEITERT"));
            agrees("hvq_hoch", "SCHREIBEN");
            agrees("hvq_runter", "LESEN");
            agrees("hvq_weg", "LESEN");
        }
        QVERIFY(!dm_main->my_mtg.inTransaction());
    }

    // Another user saves a row after the editor wrote it: his row stays as he
    // saved it, and the box names it; the editor's other rows go back. A
    // row renamed in the editor comes back under its old name.
    void anotherUsersLaterChangeStays()
    {
        technician(true);
        {
            Tfrm_recht d;
            d.show();
            setCell(d, "HVQ_HOCH", 1, "SCHREIBEN");
            setCell(d, "HVQ_HOCH", 1, "ERWEITERT");
            setCell(d, "HVQ_RUNTER", 1, "LESEN");
            setCell(d, "HVQ_WEG", 0, "HVQ_ANDERS");
            // Equal to what the editor wrote in the column's collation, but
            // not byte for byte.
            f.exec("update rolle set recht = 'LESEN ' where name = 'HVQ_RUNTER'");
            QCOMPARE(closeAndSync(d), -1);
        }
        QCOMPARE(row("HVQ_HOCH"), QStringLiteral("LESEN"));
        QCOMPARE(row("HVQ_RUNTER"), QStringLiteral("LESEN "));
        QCOMPARE(row("HVQ_WEG"), QStringLiteral("SCHREIBEN"));
        QCOMPARE(row("HVQ_ANDERS"), QStringLiteral("<no row>"));
        agrees("hvq_hoch", "LESEN");
        agrees("hvq_weg", "SCHREIBEN");
        const QString box = f.failedBox(
            kRechte + kZurueck +
            " Nicht zurückgesetzt wurde, was inzwischen ein anderer Benutzer geändert hat: "
            "\"HVQ_RUNTER\".");
        QVERIFY2(box.startsWith(kGesperrt), qPrintable(box));
    }

    // Nothing written: the box is the refusal alone.
    void nothingWrittenNothingPutBack()
    {
        technician(true);
        {
            Tfrm_recht d;
            d.show();
            typeIntoCell(d.dbg_recht, rowOf(d, "HVQ_HOCH"), 1, QStringLiteral("SCHREIBEN"));
            d.dbn_recht->btnClick(DbNavigator::Cancel);
            QCOMPARE(closeAndSync(d), -1);
        }
        const QString box = f.failedBox(kRechte);
        QVERIFY2(box.startsWith(kGesperrt), qPrintable(box));
        agrees("hvq_hoch", "LESEN");
    }
};

QTEST_MAIN(RightsLockedTest)
#include "tst_rights_locked.moc"
