/*
 * Tests the rights editor Tfrm_recht against table rolle on a real server, as an account holding
 * ERWEITERT. The fixture f supplies the database, runs statements as an administrator and records
 * every message box in f.boxes, which also feeds queued answers to questions. Before each test,
 * init leaves rolle holding only the two version rows plus ALT (SCHREIBEN) and BASS (LESEN). Each
 * test opens its own form, works the grid through the navigator's buttons, and checks rolle
 * directly through the fixture, not through the form.
 */
#include "Grids.h"
#include "MemberDbFixture.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"
#include "security/Frm_recht.h"

#include <QHeaderView>
#include <QtTest>

using namespace kit::ui;
using State = kit::db::Table::State;

// The rights editor over table rolle on the real server, as a user with the
// right ERWEITERT.
class FrmRechtTest : public QObject
{
    Q_OBJECT

    MemberDbFixture f{QStringLiteral("hv_frm_recht")};

    QString stored(const QString &name) const
    {
        // The brackets make surrounding spaces visible, so " schreiben " reads back as "[
        // schreiben ]"; a name with no row gives "<no row>", as the tests compare.
        return f.value(QStringLiteral("select concat('[', recht, ']') from rolle where name = '%1'")
                           .arg(name));
    }

private slots:
    void initTestCase() { f.create(); }

    void init()
    {
        f.start(QStringLiteral("ERWEITERT"));
        // The version rows ver_db and ver_prog are kept, so tests can check that the form hides
        // them and that they survive edits.
        f.exec("delete from rolle where name not in ('ver_db', 'ver_prog')");
        f.exec("insert into rolle (name, recht) values ('ALT', 'SCHREIBEN'), ('BASS', 'LESEN')");
    }

    void cleanup() { f.stop(); }

    void form()
    {
        Tfrm_recht d;
        QCOMPARE(d.objectName(), QStringLiteral("frm_recht"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Rechte bearbeiten"));
        QCOMPARE(d.size(), QSize(393, 435));
        QCOMPARE(helpContextOf(&d), 117);
        QCOMPARE(d.dbn_recht->objectName(), QStringLiteral("dbn_recht"));
        QCOMPARE(d.dbg_recht->objectName(), QStringLiteral("dbg_recht"));
        QCOMPARE(d.btn_recht->objectName(), QStringLiteral("btn_recht"));
        QCOMPARE(d.btn_recht->text(), QStringLiteral("&Schliessen "));
        QCOMPARE(hintOf(d.btn_recht), QStringLiteral("Schliessen|Fenster Schliessen"));
        QCOMPARE(d.btn_hilfe->text(), QStringLiteral("&Hilfe "));
        QCOMPARE(hintOf(d.btn_hilfe), QStringLiteral("Hilfe|Hilfe aufrufen"));
        QCOMPARE(helpContextOf(d.btn_hilfe), 117);
        // Without this button in the title bar, the form is closed through btn_recht, which the
        // close test relies on.
        QVERIFY(!d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // The border may be dragged.
        QVERIFY(d.maximumSize().width() > 393);
        // The navigator stands above the grid.
        d.show();
        // Only meaningful after show(), when the layout has given both widgets their geometry.
        QVERIFY(d.dbn_recht->geometry().bottom() <= d.dbg_recht->geometry().top());
        d.done(QDialog::Rejected);
    }

    void bothColumnsWithoutTheVersionRows()
    {
        Tfrm_recht d;
        QVERIFY(d.table().active());
        d.show();
        DbGrid *grid = d.dbg_recht;
        QVERIFY(!grid->isColumnHidden(0));
        QVERIFY(!grid->isColumnHidden(1));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString().toLower(),
                 QStringLiteral("name"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString().toLower(),
                 QStringLiteral("recht"));
        // The grid's order is not what is tested, so both lists are sorted before they are
        // compared.
        QStringList rows = gridColumn(grid, 0);
        QVERIFY(!rows.contains("ver_prog"));
        QVERIFY(!rows.contains("ver_db"));
        rows.sort();
        // Built from the server itself, so this check holds whatever rows init left besides the
        // version rows.
        QStringList expected =
            f.column("select name from rolle where name not in ('ver_db', 'ver_prog')");
        expected.sort();
        QCOMPARE(rows, expected);
        d.done(QDialog::Rejected);
        // Open for the form's life.
        QVERIFY(d.table().active());
    }

    void insertEditDeleteRoundTrip()
    {
        Tfrm_recht d;
        d.show();
        kit::db::Table &t = d.table();
        DbNavigator *nav = d.dbn_recht;
        DbGrid *grid = d.dbg_recht;

        // Stored exactly as typed.
        nav->btnClick(DbNavigator::Insert);
        typeIntoCell(grid, t.currentRow(), 0, QStringLiteral("tenor"));
        // The surrounding spaces are typed on purpose: the next check shows the form stores the
        // text untrimmed and in its case.
        typeIntoCell(grid, t.currentRow(), 1, QStringLiteral(" schreiben "));
        nav->btnClick(DbNavigator::Post);
        QCOMPARE(stored("tenor"), QStringLiteral("[ schreiben ]"));
        QVERIFY(f.boxes->messages.isEmpty());

        const int row = gridColumn(grid, 0).indexOf("tenor");
        QVERIFY(row >= 0);
        typeIntoCell(grid, row, 1, QStringLiteral("ERWEITERT"));
        nav->btnClick(DbNavigator::Post);
        QCOMPARE(stored("tenor"), QStringLiteral("[ERWEITERT]"));

        // The delete asks; No keeps the row, Yes removes it.
        t.moveTo(gridColumn(grid, 0).indexOf("tenor"));
        // Answers are used in order, one per confirmation box: No for the first delete, then Yes
        // for the second.
        f.boxes->answers.enqueue(mrNo);
        nav->btnClick(DbNavigator::Delete);
        QCOMPARE(stored("tenor"), QStringLiteral("[ERWEITERT]"));
        f.boxes->answers.enqueue(mrYes);
        nav->btnClick(DbNavigator::Delete);
        // Each of the two deletes asked exactly once, with the same question.
        QCOMPARE(f.boxes->texts(), (QStringList{"Datensatz löschen?", "Datensatz löschen?"}));
        QCOMPARE(stored("tenor"), QStringLiteral("<no row>"));
        // Deleting the current row left both version rows in place.
        QCOMPARE(f.value("select count(*) from rolle where name like 'ver_%'"),
                 QStringLiteral("2"));
        d.done(QDialog::Rejected);
    }

    void versionRowCannotBeOverwritten()
    {
        Tfrm_recht d;
        d.show();
        kit::db::Table &t = d.table();
        d.dbn_recht->btnClick(DbNavigator::Insert);
        typeIntoCell(d.dbg_recht, t.currentRow(), 0, QStringLiteral("ver_prog"));
        typeIntoCell(d.dbg_recht, t.currentRow(), 1, QStringLiteral("ERWEITERT"));
        // ver_prog already has a row, so the server turns this insert down as a second row for
        // that name.
        d.dbn_recht->btnClick(DbNavigator::Post);
        // The server refuses the second row of that name; the row stays typed.
        QCOMPARE(f.boxes->messages.size(), 1);
        QCOMPARE(f.boxes->messages.first().type, MsgType::Error);
        // The refused row stays in Insert state with what was typed, so Cancel is needed before
        // the form closes.
        QCOMPARE(t.state(), State::Insert);
        QCOMPARE(f.value("select recht from rolle where name = 'ver_prog'"),
                 QStringLiteral("2.4.1.0"));
        d.dbn_recht->btnClick(DbNavigator::Cancel);
        d.done(QDialog::Rejected);
        QVERIFY(!d.isVisible());
    }

    void anotherUsersSavedRightIsNotOverwritten()
    {
        Tfrm_recht d;
        d.show();
        kit::db::Table &t = d.table();
        const int row = gridColumn(d.dbg_recht, 0).indexOf("ALT");
        QVERIFY(row >= 0);
        // ALT is changed on the server after the grid has loaded it, so the edit below starts from
        // a value that is no longer current.
        f.exec("update rolle set recht = 'ERWEITERT' where name = 'ALT'");
        typeIntoCell(d.dbg_recht, row, 1, QStringLiteral("LESEN"));
        d.dbn_recht->btnClick(DbNavigator::Post);
        QCOMPARE(f.boxes->messages.size(), 1);
        QVERIFY2(f.boxes->messages.first().text.contains("anderen Benutzer"),
                 qPrintable(f.boxes->messages.first().text));
        // Still in Edit after the refusal, and the other account's ERWEITERT is kept, not replaced
        // by LESEN.
        QCOMPARE(t.state(), State::Edit);
        QCOMPARE(stored("ALT"), QStringLiteral("[ERWEITERT]"));
        d.dbn_recht->btnClick(DbNavigator::Cancel);
        d.done(QDialog::Rejected);
    }

    // Closing drops a row still being typed: nothing of it reaches rolle,
    // and so nothing reaches the server's rights.
    void rowBeingTypedIsDroppedOnClose_data()
    {
        QTest::addColumn<bool>("inserting");
        // The two cases are a new row not yet posted and an existing row with an edit not yet
        // posted.
        QTest::newRow("new row") << true;
        QTest::newRow("changed row") << false;
    }

    void rowBeingTypedIsDroppedOnClose()
    {
        QFETCH(bool, inserting);
        Tfrm_recht d;
        d.show();
        if (inserting) {
            d.dbn_recht->btnClick(DbNavigator::Insert);
            typeIntoCell(d.dbg_recht, d.table().currentRow(), 0, QStringLiteral("SOPRAN"));
            typeIntoCell(d.dbg_recht, d.table().currentRow(), 1, QStringLiteral("LESEN"));
        } else {
            const int row = gridColumn(d.dbg_recht, 0).indexOf(QStringLiteral("ALT"));
            QVERIFY(row >= 0);
            typeIntoCell(d.dbg_recht, row, 1, QStringLiteral("ERWEITERT"));
        }
        // Closing through the button neither asks nor posts; the empty message list and the
        // unchanged rows below show that nothing was written.
        d.btn_recht->click();
        QVERIFY(!d.isVisible());
        QVERIFY(f.boxes->messages.isEmpty());
        QCOMPARE(stored("SOPRAN"), QStringLiteral("<no row>"));
        QCOMPARE(stored("ALT"), QStringLiteral("[SCHREIBEN]"));
    }

    // A name that has a row already is refused in German, by the server, for
    // every client; the row stays as typed.
    void nameTwiceIsRefusedInGerman()
    {
        Tfrm_recht d;
        d.show();
        d.dbn_recht->btnClick(DbNavigator::Insert);
        typeIntoCell(d.dbg_recht, d.table().currentRow(), 0, QStringLiteral("ALT"));
        typeIntoCell(d.dbg_recht, d.table().currentRow(), 1, QStringLiteral("ERWEITERT"));
        d.dbn_recht->btnClick(DbNavigator::Post);
        QCOMPARE(f.boxes->messages.size(), 1);
        const QString box = f.boxes->messages.first().text;
        QVERIFY2(box.contains(QStringLiteral("Für \"ALT\" ist schon ein Recht eingetragen.")),
                 qPrintable(box));
        // Only the German sentence reaches the user, not the server's own duplicate-key text.
        QVERIFY2(!box.contains("Duplicate"), qPrintable(box));
        QCOMPARE(stored("ALT"), QStringLiteral("[SCHREIBEN]"));
        d.dbn_recht->btnClick(DbNavigator::Cancel);
        d.done(QDialog::Rejected);
    }

    void destroyingClosesTheTable()
    {
        kit::db::Table *t = nullptr;
        {
            Tfrm_recht d;
            t = &d.table();
            QVERIFY(t->active());
        }
        QVERIFY(!t->active());
    }

    void tableThatCannotOpenShowsTheFormEmpty()
    {
        // Renamed so the form cannot open its table; the name is restored afterwards so the
        // following tests' init finds rolle again.
        f.exec("RENAME TABLE rolle TO rolle_weg");
        {
            Tfrm_recht d;
            QVERIFY(!d.table().active());
            // The failure to open is reported in exactly one error box, and the form is still
            // built.
            QCOMPARE(f.boxes->messages.size(), 1);
            QCOMPARE(f.boxes->messages.first().type, MsgType::Error);
        }
        f.exec("RENAME TABLE rolle_weg TO rolle");
    }
};

QTEST_MAIN(FrmRechtTest)
#include "tst_frm_recht.moc"
