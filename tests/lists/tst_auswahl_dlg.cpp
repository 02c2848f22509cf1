/*
 * Tests the selection dialog Tdlg_auswahl against a fixture database whose voice-group and
 * number-kind tables every test refills through tables(), usually with rows made by named(). Each
 * test fills the tables, builds the dialog and then checks the check boxes it created, their tags
 * and geometry, and the dialog's growth and button position. It also checks the key lists and
 * honorary flag the dialog produces once it is closed by OK or by the close box. The fixture is
 * created once and is started before and stopped after every test. Its recorder fx.boxes collects
 * message boxes and answers modal dialogs in queue order.
 */
#include "MemberDbFixture.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "lists/Auswahl_dlg.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace kit::ui;

// The selection dialog on voice groups and number kinds of a database of its
// own: boxes, growth, key lists and flag, the boxes it makes after a failed
// lookup.
class TestAuswahlDlg : public QObject
{
    Q_OBJECT

    MemberDbFixture fx{QStringLiteral("hv_auswahl_dlg")};

    // Voice groups and number kinds as (key, name) pairs, made anew.
    void tables(const QList<QPair<int, QString>> &stimmen,
                const QList<QPair<int, QString>> &nummern)
    {
        // Both tables are emptied before inserting, so a test sees only the rows it passes and
        // none from an earlier test.
        fx.exec(QStringLiteral("delete from stimme; delete from nummer"));
        for (const auto &[key, name] : stimmen)
            fx.exec(QStringLiteral("insert into stimme (STIMME_PK, ART_STIMME) values (%1, '%2')")
                        .arg(key)
                        .arg(name));
        for (const auto &[key, name] : nummern)
            fx.exec(QStringLiteral("insert into nummer (NUMMER_PK, ART_NUMMER) values (%1, '%2')")
                        .arg(key)
                        .arg(name));
    }

    // Makes count consecutive keys from firstKey, each named prefix plus its 1-based position;
    // named("S", 3, 3) gives (3, "S1"), (4, "S2"), (5, "S3").
    static QList<QPair<int, QString>> named(const QString &prefix, int count, int firstKey = 1)
    {
        QList<QPair<int, QString>> out;
        for (int i = 0; i < count; ++i)
            out.append({firstKey + i, prefix + QString::number(i + 1)});
        return out;
    }

    // A box lies wholly inside the visible part of the dialog, clear of the button.
    static bool shownWhole(const Tdlg_auswahl &d, const QCheckBox *box)
    {
        // Both rectangles are mapped into dialog coordinates so the box can be tested against the
        // scroll area's viewport.
        const QRect r(box->mapTo(&d, QPoint(0, 0)), box->size());
        const QRect view(d.scb_auswahl()->viewport()->mapTo(&d, QPoint(0, 0)),
                         d.scb_auswahl()->viewport()->size());
        // The box's bottom must lie above the OK button's top edge, so a row the button overlaps
        // counts as hidden; a box narrower than its size hint also fails, which catches a clipped
        // caption.
        return view.contains(r) && r.bottom() < d.btn_ok->y() &&
               box->width() >= box->sizeHint().width();
    }

private slots:
    // The database is created once; init and cleanup start and stop the fixture around every test
    // function.
    void initTestCase() { fx.create(); }
    void init() { fx.start(QStringLiteral("LESEN")); }
    void cleanup() { fx.stop(); }

    void form();
    void boxesAndGrowth_data();
    void boxesAndGrowth();
    void keyLists_data();
    void keyLists();
    void disableNummer();
    void closeBoxBuildsResults();
    void failedLookups();
    void twelveVoiceGroupsSevenNumberKinds();
    void manyRowsScroll();
};

void TestAuswahlDlg::form()
{
    tables(named("S", 4), named("N", 3));
    Tdlg_auswahl d;
    QCOMPARE(d.objectName(), QStringLiteral("dlg_auswahl"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Kategorien und Nummernarten"));
    // The default help context is 105, and the second constructor argument overrides it, as the
    // dialog built below shows.
    QCOMPARE(helpContextOf(&d), 105);
    QCOMPARE(d.btn_ok->text(), QStringLiteral("OK"));
    // Before any OK or close, both key lists are empty and no message box has been shown.
    QVERIFY(d.stimme_liste.isEmpty());
    QVERIFY(d.nummer_liste.isEmpty());
    QVERIFY(fx.boxes->messages.isEmpty());

    // Each command gives its own help context.
    Tdlg_auswahl geb(nullptr, 112);
    QCOMPARE(helpContextOf(&geb), 112);
}

void TestAuswahlDlg::boxesAndGrowth_data()
{
    QTest::addColumn<int>("stimmen");
    QTest::addColumn<int>("nummern");
    QTest::addColumn<int>("grow");
    // grow is 16 pixels per row, taking voice groups plus the honorary box or number kinds,
    // whichever is more: 4 + 1 = 5 rows give 80, and 3 + 1 = 4 against 5 number kinds also gives
    // 80.
    QTest::newRow("4 voice groups, 3 number kinds") << 4 << 3 << 80;
    QTest::newRow("3 voice groups, 5 number kinds") << 3 << 5 << 80;
    // 12 voice groups plus the honorary box give 13 rows and 13 × 16 = 208; 13 + 1 rows give 224.
    QTest::newRow("13 rows") << 12 << 7 << 208;
    QTest::newRow("14 rows, 3 pixels under the last") << 13 << 2 << 224;
    // From 15 rows the button would cover the last row; it stays below it.
    QTest::newRow("15 rows") << 14 << 15 << 244;
}

void TestAuswahlDlg::boxesAndGrowth()
{
    QFETCH(int, stimmen);
    QFETCH(int, nummern);
    QFETCH(int, grow);
    // Keys start at 3 for voice groups and at 7 for number kinds, so the tag checks below tell
    // keys apart from positions.
    tables(named("S", stimmen, 3), named("N", nummern, 7));
    Tdlg_auswahl d;
    d.show();
    // Waiting for exposure makes the geometry and visibility checks run on a laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(&d));

    QCOMPARE(d.anz_stimme, stimmen);
    QCOMPARE(d.anz_nummer, nummern);
    // The voice-group column holds one box more than there are voice groups: the honorary box,
    // last in the list.
    QCOMPARE(d.chk_stimme.size(), stimmen + 1);
    QCOMPARE(d.chk_nummer.size(), nummern);
    for (int i = 0; i < stimmen; ++i) {
        const QCheckBox *b = d.chk_stimme[i];
        QCOMPARE(b->text(), QStringLiteral("S%1").arg(i + 1));
        QCOMPARE(Tdlg_auswahl::tag_of(b), 3 + i);
        // Rows start at y 16 with a pitch of 20 and are 17 high, so the third box (i = 2) sits at
        // y 56.
        QCOMPARE(b->geometry(), QRect(10, 16 + 20 * i, d.chk_stimme[0]->width(), 17));
        QVERIFY(!b->isChecked());
    }
    const QCheckBox *ehre = d.chk_stimme[stimmen];
    QCOMPARE(ehre->text(), QStringLiteral("mit Ehrenmitglieder"));
    // The honorary box carries tag 1 and starts checked.
    QCOMPARE(Tdlg_auswahl::tag_of(ehre), 1);
    QCOMPARE(ehre->y(), 16 + 20 * stimmen);
    QVERIFY(ehre->isChecked());
    for (int j = 0; j < nummern; ++j) {
        const QCheckBox *b = d.chk_nummer[j];
        QCOMPARE(b->text(), QStringLiteral("N%1").arg(j + 1));
        QCOMPARE(Tdlg_auswahl::tag_of(b), 7 + j);
        QCOMPARE(b->geometry(), QRect(d.chk_nummer[0]->x(), 16 + 20 * j, 120, 17));
        QVERIFY(!b->isChecked());
    }
    // Boxes are 120 wide, or as wide as the widest caption of their column
    // needs ("mit Ehrenmitglieder" may); the number kinds stand 20 further right.
    const int w0 = d.chk_stimme[0]->width();
    QVERIFY(w0 >= 120 && w0 >= ehre->sizeHint().width());
    // This is checked only when there is a number column; with w0 = 120 the column starts at
    // max(150, 150) = 150, and a wider voice column pushes it further right.
    if (nummern > 0)
        QCOMPARE(d.chk_nummer[0]->x(), qMax(150, 10 + w0 + 20));
    // With 4 voice groups and 3 number kinds the dialog is 110 + 80 = 190 high and the button sits
    // at y 152.
    QCOMPARE(d.height(), 110 + grow);
    QVERIFY(d.width() >= 292);
    // The 75-pixel button is centred, rounding up: at width 292 its x is (292 - 75 + 1) / 2 = 109.
    QCOMPARE(d.btn_ok->geometry(), QRect((d.width() - 75 + 1) / 2, 72 + grow, 75, 25));
    for (const QList<QCheckBox *> &col : {d.chk_stimme, d.chk_nummer})
        for (const QCheckBox *b : col)
            QVERIFY2(shownWhole(d, b), qPrintable(b->text()));
}

// Which boxes the user ticks (by position; -1 is the honorary box) and what
// the dialog makes of them.
void TestAuswahlDlg::keyLists_data()
{
    QTest::addColumn<QList<int>>("stimmenTicked");
    QTest::addColumn<QList<int>>("nummernTicked");
    QTest::addColumn<QString>("stimmeListe");
    QTest::addColumn<QString>("nummerListe");
    QTest::addColumn<bool>("mit");
    // Even with nothing ticked, both lists come out as "(1)".
    QTest::newRow("nothing ticked") << QList<int>{} << QList<int>{} << "(1)"
                                    << "(1)" << true;
    // Positions 3, 0 and 1 are keys 4, 1 and 2 of the table below; the list comes out sorted
    // whatever the click order.
    QTest::newRow("ticked 4, 1, 2 in that order")
        << QList<int>{3, 0, 1} << QList<int>{2, 0} << "(1, 2, 4)"
        << "(1, 3)" << true;
    // Position 4 holds key 12, so the list carries the key and not the position.
    QTest::newRow("key 12 alone") << QList<int>{4} << QList<int>{} << "(12)"
                                  << "(1)" << true;
    // Clicking the honorary box (-1) unticks it, since it starts checked, and mit_ehrenmitglieder
    // then reads false.
    QTest::newRow("honorary box off") << QList<int>{-1, 1} << QList<int>{1} << "(2)"
                                      << "(2)" << false;
    QTest::newRow("only the honorary box off") << QList<int>{-1} << QList<int>{} << "(1)"
                                               << "(1)" << false;
}

void TestAuswahlDlg::keyLists()
{
    QFETCH(QList<int>, stimmenTicked);
    QFETCH(QList<int>, nummernTicked);
    QFETCH(QString, stimmeListe);
    QFETCH(QString, nummerListe);
    QFETCH(bool, mit);
    tables({{1, "Sopran"}, {2, "Alt"}, {3, "Tenor"}, {4, "Bass"}, {12, "Gäste"}},
           {{1, "Telefon"}, {2, "Handy"}, {3, "E-Mail"}});

    Tdlg_auswahl d;
    d.show();
    for (int i : stimmenTicked)
        QTest::mouseClick(i < 0 ? d.chk_stimme[d.anz_stimme] : d.chk_stimme[i], Qt::LeftButton, {},
                          QPoint(8, 8));
    for (int j : nummernTicked)
        QTest::mouseClick(d.chk_nummer[j], Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(d.btn_ok, Qt::LeftButton);

    // OK hides the dialog with Accepted and fills both lists and the flag.
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.stimme_liste.text(), stimmeListe);
    QCOMPARE(d.nummer_liste.text(), nummerListe);
    QCOMPARE(d.mit_ehrenmitglieder, mit);
}

void TestAuswahlDlg::disableNummer()
{
    tables(named("S", 2), named("N", 3));
    Tdlg_auswahl d(nullptr, 108);
    // disable_nummer is called before show; the number boxes stay visible but disabled, so clicks
    // leave them unchecked while the voice-group boxes still respond.
    d.disable_nummer();
    d.show();
    for (QCheckBox *b : std::as_const(d.chk_nummer)) {
        QVERIFY(b->isVisible());
        QVERIFY(!b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!b->isChecked());
    }
    QVERIFY(d.chk_stimme[0]->isEnabled());
    QTest::mouseClick(d.chk_stimme[1], Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    QCOMPARE(d.stimme_liste.text(), QStringLiteral("(2)"));
    // With no number kind ticked, the number list is "(1)", as in the nothing-ticked row of
    // keyLists.
    QCOMPARE(d.nummer_liste.text(), QStringLiteral("(1)"));
    QCOMPARE(helpContextOf(&d), 108);
}

// The close box builds the results too, and gives Cancel.
void TestAuswahlDlg::closeBoxBuildsResults()
{
    tables(named("S", 3), named("N", 2));
    Tdlg_auswahl d;
    d.show();
    // The boxes are set directly rather than clicked, because only close() is under test here.
    d.chk_stimme[2]->setChecked(true);
    d.chk_stimme[d.anz_stimme]->setChecked(false);
    d.chk_nummer[1]->setChecked(true);
    QVERIFY(d.close());
    // close() leaves the result Rejected, yet both lists and the flag reflect the boxes: the third
    // voice group is key 3 and the second number kind is key 2.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(d.stimme_liste.text(), QStringLiteral("(3)"));
    QCOMPARE(d.nummer_liste.text(), QStringLiteral("(2)"));
    QVERIFY(!d.mit_ehrenmitglieder);

    // Through the modal seam: the command sees Cancel.
    fx.boxes->dialogs.enqueue([](QDialog &dlg) {
        dlg.close();
        return int(mrCancel);
    });
    Tdlg_auswahl e;
    QCOMPARE(Dialogs::showModal(e), int(mrCancel));
}

// Empty tables, or lookups that fail: each lookup gives one empty entry,
// which becomes a box without caption and with key 0.
void TestAuswahlDlg::failedLookups()
{
    for (bool broken : {false, true}) {
        // Both tables are emptied first; the broken pass also renames them away, so the lookups
        // find no table to read.
        tables({}, {});
        if (broken)
            fx.exec(QStringLiteral("rename table stimme to stimme_weg; "
                                   "rename table nummer to nummer_weg"));
        {
            Tdlg_auswahl d;
            if (broken) {
                // With the tables gone, four message boxes are recorded, and the first one is
                // about the voice groups.
                QCOMPARE(fx.boxes->messages.size(), 4);
                QVERIFY(fx.boxes->messages.first().text.endsWith(
                    QStringLiteral(". Die Stimmen können nicht ausgelesen werden.")));
            } else {
                QVERIFY(fx.boxes->messages.isEmpty());
            }
            // Clearing the recorder keeps this pass's messages out of the next pass's emptiness
            // check.
            fx.boxes->clear();
            // One empty entry per lookup means one voice group and one number kind, both with key
            // 0.
            QCOMPARE(d.anz_stimme, 1);
            QCOMPARE(d.anz_nummer, 1);
            QCOMPARE(d.chk_stimme[0]->text(), QString());
            QCOMPARE(Tdlg_auswahl::tag_of(d.chk_stimme[0]), 0);
            QCOMPARE(Tdlg_auswahl::tag_of(d.chk_nummer[0]), 0);
            // Two voice-group rows (the empty entry plus the honorary box) put the honorary box at
            // 16 + 20 = 36, the button at 72 + 32 = 104 and the height at 142.
            QCOMPARE(d.chk_stimme[1]->y(), 36);
            QCOMPARE(d.btn_ok->y(), 104);
            QCOMPARE(d.height(), 110 + 32);
            d.show();
            d.chk_stimme[0]->setChecked(true);
            QTest::mouseClick(d.btn_ok, Qt::LeftButton);
            // Ticking the captionless box puts key 0 in the list.
            QCOMPARE(d.stimme_liste.text(), QStringLiteral("(0)"));
        }
        // The dialog's block has ended before the tables are renamed back for the next pass and
        // for later tests.
        if (broken)
            fx.exec(QStringLiteral("rename table stimme_weg to stimme; "
                                   "rename table nummer_weg to nummer"));
    }
}

// Long captions widen their column instead of being cut.
void TestAuswahlDlg::twelveVoiceGroupsSevenNumberKinds()
{
    QList<QPair<int, QString>> stimmen = named("Stimme ", 12);
    // Long captions on the sixth voice group and the third number kind force both columns wider
    // than 120.
    stimmen[5].second = QStringLiteral("Mezzosopran II");
    QList<QPair<int, QString>> nummern = named("Nummer ", 7);
    nummern[2].second = QStringLiteral("E-Mail geschäftlich (Büro)");
    tables(stimmen, nummern);

    Tdlg_auswahl d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.anz_stimme, 12);
    QCOMPARE(d.anz_nummer, 7);
    // 13 rows still fit, so no vertical scroll bar appears.
    QVERIFY(!d.scb_auswahl()->verticalScrollBar()->isVisible());
    for (const QList<QCheckBox *> &col : {d.chk_stimme, d.chk_nummer})
        for (const QCheckBox *b : col)
            QVERIFY2(shownWhole(d, b), qPrintable(b->text()));
    QVERIFY(d.rect().contains(d.btn_ok->geometry()));
    // The columns do not overlap.
    QVERIFY(d.chk_stimme[5]->geometry().right() < d.chk_nummer[2]->x());
}

// More rows than fit: the boxes scroll, each can be brought into view and
// ticked, and the last ends up in the key list.
void TestAuswahlDlg::manyRowsScroll()
{
    // 45 voice groups plus the honorary box make 46 rows.
    tables(named("S", 45), named("N", 3));
    Tdlg_auswahl d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.anz_stimme, 45);
    // The dialog stays shorter than 110 + 16 × 46 = 846 pixels, so the rows must scroll.
    QVERIFY(d.height() < 110 + 16 * 46);
    QVERIFY(d.scb_auswahl()->verticalScrollBar()->isVisible());
    QCheckBox *last = d.chk_stimme[44];
    // ensureWidgetVisible scrolls the area so the box lies in the viewport before it is checked
    // and clicked.
    d.scb_auswahl()->ensureWidgetVisible(last);
    QVERIFY(shownWhole(d, last));
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(8, 8));
    QCheckBox *ehre = d.chk_stimme[45];
    d.scb_auswahl()->ensureWidgetVisible(ehre);
    QVERIFY(shownWhole(d, ehre));
    QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    // S45 has key 45 because named starts at 1, so the list holds only that key.
    QCOMPARE(d.stimme_liste.text(), QStringLiteral("(45)"));
}

QTEST_MAIN(TestAuswahlDlg)
#include "tst_auswahl_dlg.moc"
