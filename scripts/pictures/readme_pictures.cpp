/*
 * A Qt test that runs no checks on the program's behaviour. Each slot creates a fixture database,
 * starts the program on it, shows one window in a fixed state and grabs it through save. The
 * dialogs live in inner scopes, so each is gone before the fixture's stop. initTestCase ends the
 * run first when no folder is named.
 */
#include "CardFixture.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "data/Db_zugriff.h"
#include "kit/ui/StringGrid.h"
#include "lists/Auswahl_dlg.h"
#include "security/User_dlg.h"

#include <QCheckBox>
#include <QtTest>

// Photographs windows for the README into the folder HARVELON_PICTURES names:
// the index card tab by tab, the selection dialog, the user list. Each on a
// database of its own on the private server; it checks nothing.

namespace {

// Empty when the variable is unset; initTestCase relies on that to refuse the run.
QString folder()
{
    return qEnvironmentVariable("HARVELON_PICTURES");
}

// The 50 ms wait lets pending paints land before the grab. A file that cannot be written stops the
// whole run rather than just this picture.
void save(QWidget *w, const QString &name)
{
    QTest::qWait(50);
    if (!w->grab().save(folder() + QLatin1Char('/') + name))
        qFatal("cannot write %s", qPrintable(name));
    qInfo("%s", qPrintable(name));
}

} // namespace

class ReadmePictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!folder().isEmpty(), "HARVELON_PICTURES names no folder"); }

    // Opens the card of a fully filled member. The area is fixed at 760×560 and the frame at
    // 720×520 at its origin, so every tab picture has the same size. Each tab becomes
    // card-tab-N.png, numbered from 0.
    void cardTabs()
    {
        CardFixture fx{QStringLiteral("hv_pictures_card")};
        fx.create();
        const int full = fx.full_member();
        fx.start();
        Tf_child_form *c = fx.card(full);
        c->setWindowTitle(QStringLiteral("Müller Jörg"));
        fx.area->resize(760, 560);
        fx.area->show();
        c->frame()->move(0, 0);
        c->frame()->resize(720, 520);
        // Grabbing before the window is exposed would give an unpainted picture.
        QVERIFY(QTest::qWaitForWindowExposed(fx.area.get()));
        for (int tab = 0; tab < c->Page_Child->count(); ++tab) {
            c->Page_Child->setCurrentIndex(tab);
            save(c->frame(), QStringLiteral("card-tab-%1.png").arg(tab));
        }
        fx.stop();
    }

    // Twelve voice groups and seven number kinds, two of each ticked.
    void selectionDialog()
    {
        MemberDbFixture fx{QStringLiteral("hv_pictures_auswahl")};
        fx.create();
        // Replaces the fixture's voice groups and number kinds, so the dialog shows twelve and
        // seven boxes.
        fx.exec(QStringLiteral(
            "delete from stimme; delete from nummer;"
            "insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran I'), "
            "(2, 'Sopran II'), (3, 'Mezzosopran'), (4, 'Alt I'), (5, 'Alt II'), (6, 'Tenor I'), "
            "(7, 'Tenor II'), (8, 'Bariton'), (9, 'Bass I'), (10, 'Bass II'), "
            "(11, 'Kinderchor'), (12, 'Förderer');"
            "insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Telefon privat'), "
            "(2, 'Telefon geschäftlich'), (3, 'Handy'), (4, 'Fax'), (5, 'E-Mail'), "
            "(6, 'E-Mail geschäftlich'), (7, 'Webseite')"));
        fx.start(QStringLiteral("LESEN"));
        {
            // The inner scope destroys the dialog before fx.stop runs.
            Tdlg_auswahl d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // The boxes are ticked only after exposure, so the picture shows the ticked state.
            d.chk_stimme[0]->setChecked(true);
            d.chk_stimme[3]->setChecked(true);
            d.chk_nummer[0]->setChecked(true);
            d.chk_nummer[2]->setChecked(true);
            save(&d, QStringLiteral("selection-dialog.png"));
        }
        fx.stop();
    }

    // Three accounts, one of them locked; the list shows only the database's own.
    void userList()
    {
        const QString db = QStringLiteral("hv_pictures_user");
        // The accounts of the user list; the server's accounts are shared.
        const QString accounts = QStringLiteral("hvl%");
        MemberDbFixture fx{db};
        fx.create();
        // The accounts matching the pattern are dropped before the slot creates them and again
        // after it stops, so a rerun begins without them.
        testdb::dropAccounts(db, accounts);
        fx.start(QStringLiteral("ERWEITERT"));
        {
            Tdb_zugriff z;
            // Each create_user must return 0, or the slot fails before taking any picture.
            QCOMPARE(z.create_user("hvl_kasse", "Kasse-1", "SCHREIBEN", "kasse", "Vorstand", 3, 2,
                                   "Kassiererin", "Renate", "", "Kühn"),
                     0);
            QCOMPARE(z.create_user("hvl_noten", "Noten-1", "LESEN", "", "Chor", 4, 1, "Notenwart",
                                   "Paul", "M.", "Seidel"),
                     0);
            QCOMPARE(z.create_user("hvl_vorsitz", "Vorsitz-1", "ERWEITERT", "vorsitz", "Vorstand",
                                   1, 2, "Vorsitzender", "Hans", "", "Adler"),
                     0);
            // Locks the second account, so the list shows one inactive entry.
            QCOMPARE(z.set_user_active("hvl_noten", false), 0);
            Tdlg_user d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // Selecting a cell gives the grid a visible current row in the picture.
            d.stg_user->setCurrentCell(0, 1);
            save(&d, QStringLiteral("user-list.png"));
        }
        fx.stop();
        testdb::dropAccounts(db, accounts);
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class sits in this
// .cpp.
QTEST_MAIN(ReadmePictures)
#include "readme_pictures.moc"
