/*
 * Tests editing on a member card that CardFixture builds in a database of its own. It checks which
 * user edits set the card's geaendert flag under each access right, the save questions on closing
 * and on changing tabs, adding and removing phone and grid rows, the category dialog, and the
 * print, PDF and help commands. initTestCase creates the database and one shared member, while
 * init and cleanup give each test function a new MDI area and an empty box recorder. Dialogs and
 * message boxes are answered through the fixture's recorder, with handlers or answers queued
 * before the action that opens them. Tests that read stored rows after a save or a deletion use a
 * member of their own from newMember.
 */
#include "CardFixture.h"
#include "card/Kat_zuordnen_dlg.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

// Editing on the card: what marks it changed, the two save questions, adding
// and removing rows, the category dialog, and the print and help commands.
class BearbeitenTest : public QObject
{
    Q_OBJECT

    CardFixture fx{QStringLiteral("hv_card_edit")};
    // Key of the member made in initTestCase, which most tests load read-only or change only on
    // screen.
    int member = 0;

    // Exact text of the question on closing a changed card; tests compare the recorded box texts
    // against it.
    const QString kCloseQuestion =
        QStringLiteral("Es wurden noch Daten gefunden welche noch nicht gespeichert wurden! "
                       "Sollen sie gespeichert werden?");
    // Exact text of the question asked when the shown tab is left with unsaved changes.
    const QString kTabQuestion = QStringLiteral(
        "Es wurden noch nicht alle Daten gespeichert! Soll jetzt gespeichert werden?");

    // Adds a person with three honours (WAS A, B and C for 1980, 1990 and 2000), one choir row,
    // one board row, three phones with number kinds 1, 2 and 3, and categories 4 and 2, then
    // returns the new key. The ordnung insert has no column list, so its values follow the table's
    // column order, person key first as in full_member.
    int newMember()
    {
        const int p = fx.insert(QStringLiteral(
            "insert into person (NAME, VORNAME, GEBURTSDATUM) values ('Edit', 'Eva', "
            "'1970-05-05')"));
        fx.exec(QStringLiteral(
                    "insert into ehrung (PERSON_FK, JAHR, WARUM, WAS) values (%1, 1980, 'a', 'A'), "
                    "(%1, 1990, 'b', 'B'), (%1, 2000, 'c', 'C');"
                    "insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values "
                    "(%1, 1980, 1981, 'A');"
                    "insert into vorstand (PERSON_FK, VORSTAND_VON, VORSTAND_BIS, FUNKTION) values "
                    "(%1, 1980, 1981, 'A');"
                    "insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (%1, 1, '111'), "
                    "(%1, 2, '222'), (%1, 3, '333');"
                    "insert into ordnung values (%1, 4), (%1, 2);")
                    .arg(p));
        return p;
    }

    // Shows the area with its card and makes it the active window, so that
    // the focus can stand in a control.
    void activate()
    {
        fx.area->show();
        fx.area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.area.get()));
    }

    // Clears the flag before switching, so the switch itself raises no save question; the test
    // then edits on the new tab.
    static void showTab(Tf_child_form *c, int tab)
    {
        c->geaendert = false;
        c->Page_Child->setCurrentIndex(tab);
    }

    // Where phone row i stands on its tab while the row area is not scrolled.
    static QPoint rowPosition(const Tf_child_form *c, int i)
    {
        // Sums the row area's position and the kind box's position within it; addPhoneRow and
        // removeFocusedPhoneRow compare this against the phone label plus 22 pixels per row.
        const auto *area = c->findChild<QScrollArea *>(QStringLiteral("scb_telefon"));
        return area->pos() + c->cob_nummer[i]->pos();
    }

    static QStringList kategorien(const Tf_child_form *c)
    {
        QStringList out;
        for (int i = 0; i < c->lbx_kategorie->count(); ++i)
            out.append(c->lbx_kategorie->item(i)->text());
        return out;
    }

    // Checks the boxes named in names and answers with result.
    static std::function<int(QDialog &)> tick(const QStringList &names, int result)
    {
        // The handler sets each box checked exactly when its text is in names, so boxes not named
        // end up unchecked, and returns result as the dialog's result. The reference dynamic_cast
        // throws std::bad_cast if another dialog is shown instead.
        return [names, result](QDialog &d) {
            auto &dlg = dynamic_cast<Tdlg_kat_zuordnen &>(d);
            for (QCheckBox *box : std::as_const(dlg.chk_kategorie))
                box->setChecked(names.contains(box->text()));
            return result;
        };
    }

    // One user edit of the given kind; the card shows the tab it belongs to.
    void edit(Tf_child_form *c, const QString &kind)
    {
        // Each kind mimics one user action through keys, the mouse, the clipboard or the category
        // dialog. Kinds on tabs other than the first switch Page_Child first, so the control sits
        // on the tab shown.
        if (kind == "type name") {
            QTest::keyClicks(c->edt_name, QStringLiteral("x"));
        } else if (kind == "paste first name") {
            // The clipboard is filled first so that Ctrl+V pastes a known text.
            QApplication::clipboard()->setText(QStringLiteral("Paste"));
            QTest::keyClick(c->edt_vorname, Qt::Key_V, Qt::ControlModifier);
        } else if (kind == "delete in address addition") {
            // setText alone is a program value, which marks nothing (see
            // programValuesMarkNothing); only the Delete key press counts as the user's edit.
            c->edt_zusatz->setText(QStringLiteral("abc"));
            c->edt_zusatz->setCursorPosition(0);
            QTest::keyClick(c->edt_zusatz, Qt::Key_Delete);
        } else if (kind == "street by keyboard") {
            QTest::keyClick(c->cob_strasse, Qt::Key_Down);
        } else if (kind == "phone number") {
            QTest::keyClicks(c->edt_nummer[1], QStringLiteral("9"));
        } else if (kind == "phone kind") {
            QTest::keyClick(c->cob_nummer[1], Qt::Key_Down);
        } else if (kind == "honorary by mouse") {
            c->Page_Child->setCurrentIndex(1);
            QTest::mouseClick(c->chb_ehren, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (kind == "honorary by keyboard") {
            c->Page_Child->setCurrentIndex(1);
            QTest::keyClick(c->chb_ehren, Qt::Key_Space);
        } else if (kind == "birth date box") {
            c->Page_Child->setCurrentIndex(1);
            QTest::mouseClick(c->dtp_geburt->checkBox(), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (kind == "birth date") {
            c->Page_Child->setCurrentIndex(1);
            QTest::keyClick(c->dtp_geburt->dateEdit(), Qt::Key_Up);
        } else if (kind == "entry year") {
            c->Page_Child->setCurrentIndex(1);
            QTest::keyClicks(c->edt_jahr, QStringLiteral("1"));
        } else if (kind == "grid cell") {
            c->Page_Child->setCurrentIndex(2);
            // The model takes data even when the grid is disabled, so the check stands in for a
            // user who cannot type into a disabled grid. For LESEN the cell stays as it was.
            if (c->sgr_ehre->isEnabled())
                c->sgr_ehre->model()->setData(c->sgr_ehre->model()->index(0, 2),
                                              QStringLiteral("Neu"));
        } else if (kind == "remarks") {
            c->Page_Child->setCurrentIndex(5);
            QTest::keyClicks(c->mem_bemerkung, QStringLiteral("x"));
        } else if (kind == "category dialog OK") {
            fx.boxes->dialogs.enqueue(tick({"Sopran"}, kit::ui::mrOk));
            c->spb_kategorie->click();
        } else if (kind == "category dialog OK, then activation") {
            fx.boxes->dialogs.enqueue(tick({"Sopran"}, kit::ui::mrOk));
            c->spb_kategorie->click();
            // Activation right after the dialog must not clear the flag the dialog set.
            c->FormActivate();
        } else if (kind == "category dialog cancelled") {
            fx.boxes->dialogs.enqueue(tick({"Sopran"}, kit::ui::mrCancel));
            c->spb_kategorie->click();
        } else {
            // An unknown kind fails the row instead of passing without an edit.
            QFAIL(qPrintable("unknown edit " + kind));
        }
    }

private slots:
    void initTestCase()
    {
        fx.create();
        member = newMember();
    }

    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // Fifteen kinds times three rights give 45 rows. For each, the flag is expected set for
    // SCHREIBEN and ERWEITERT and unset for LESEN. A 46th row checks that a cancelled category
    // dialog marks nothing for a writer.
    void changeFlag_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("changed");
        const QStringList kinds = {"type name",
                                   "paste first name",
                                   "delete in address addition",
                                   "street by keyboard",
                                   "phone number",
                                   "phone kind",
                                   "honorary by mouse",
                                   "honorary by keyboard",
                                   "birth date box",
                                   "birth date",
                                   "entry year",
                                   "grid cell",
                                   "remarks",
                                   "category dialog OK",
                                   "category dialog OK, then activation"};
        for (const QString &kind : kinds) {
            for (const QString &right : QStringList{"SCHREIBEN", "ERWEITERT", "LESEN"}) {
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(right))
                    << kind << right << (right != QLatin1String("LESEN"));
            }
        }
        QTest::newRow("category dialog cancelled") << "category dialog cancelled"
                                                   << "SCHREIBEN" << false;
    }

    // The card is activated first, so key and mouse events reach a focused control.
    void changeFlag()
    {
        QFETCH(QString, kind);
        QFETCH(QString, right);
        QFETCH(bool, changed);
        Tf_child_form *c = fx.card(member, right);
        activate();
        QVERIFY(!c->geaendert);
        edit(c, kind);
        QCOMPARE(c->geaendert, changed);
        // The question on leaving the tab must not hide what the edit did.
        QVERIFY(!fx.boxes->texts().contains(kTabQuestion));
    }

    // Program-set values (setText, reloading phones and honours) and activation leave the flag
    // unset. Activation of an unchanged card also returns from tab 3 to the first tab.
    void programValuesMarkNothing()
    {
        Tf_child_form *c = fx.card(member);
        c->edt_name->setText(QStringLiteral("x"));
        c->load_telefon(member);
        c->load_ehrung(member);
        c->Page_Child->setCurrentIndex(3);
        c->FormActivate();
        QVERIFY(!c->geaendert);
        QCOMPARE(c->Page_Child->currentIndex(), 0);
    }

    // A changed card keeps its tab on activation, here tab 2 with the edited honour cell.
    void activationKeepsTheTabOfUnsavedChanges()
    {
        Tf_child_form *c = fx.card(member);
        showTab(c, 2);
        c->sgr_ehre->model()->setData(c->sgr_ehre->model()->index(0, 2), QStringLiteral("Neu"));
        c->FormActivate();
        QVERIFY(c->geaendert);
        QCOMPARE(c->Page_Child->currentIndex(), 2);
    }

    // Yes stores the edited WAS of the third honour, so the rows read A, B, Neu. No keeps the
    // stored C.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Yes saves the tab shown") << int(kit::ui::mrYes) << "Neu";
        QTest::newRow("No discards") << int(kit::ui::mrNo) << "C";
    }

    // The honour on tab 2 is edited and the name on the first tab too, but only the shown tab is
    // saved on Yes, so NAME stays Edit in both rows.
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        const int p = newMember();
        QPointer<Tf_child_form> c = fx.card(p);
        showTab(c, 2);
        c->sgr_ehre->model()->setData(c->sgr_ehre->model()->index(2, 2), QStringLiteral("Neu"));
        c->edt_name->setText(QStringLiteral("nicht gespeichert")); // another tab
        fx.boxes->answers.enqueue(answer);
        // close() returns true once the question is answered, whichever the answer.
        QVERIFY(c->frame()->close());
        QCOMPARE(fx.boxes->texts(), QStringList({kCloseQuestion}));
        QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Confirmation);
        QCOMPARE(fx.boxes->messages[0].buttons, int(kit::ui::mbYes | kit::ui::mbNo));
        // QTRY_VERIFY keeps the event loop running until the card is gone and the QPointer reads
        // null.
        QTRY_VERIFY(c.isNull());
        QCOMPARE(fx.rows(QStringLiteral("ehrung"), QStringLiteral("WAS"), p),
                 QStringList({"A", "B", stored}));
        QCOMPARE(fx.value(QStringLiteral("select NAME from person where PERSON_PK = %1").arg(p)),
                 QStringLiteral("Edit"));
    }

    // A WARUM of 51 characters makes the save after Yes fail. The card then refuses to close and
    // stays changed, and a second box follows the question.
    void closeQuestionWithAFailingSaveKeepsTheCard()
    {
        const int p = newMember();
        QPointer<Tf_child_form> c = fx.card(p);
        showTab(c, 2);
        c->sgr_ehre->model()->setData(c->sgr_ehre->model()->index(0, 1), QString(51, u'x'));
        fx.boxes->answers.enqueue(kit::ui::mrYes);
        QVERIFY(!c->frame()->close());
        QVERIFY(!c.isNull());
        QVERIFY(c->geaendert);
        QCOMPARE(fx.boxes->messages.size(), 2);
        // No then lets it go.
        fx.boxes->answers.enqueue(kit::ui::mrNo);
        // Answering No to query_close lets the card go and clears the flag; the stored honours
        // keep their old WARUM values a, b, c.
        QVERIFY(c->query_close());
        QVERIFY(!c->geaendert);
        QCOMPARE(fx.rows(QStringLiteral("ehrung"), QStringLiteral("WARUM"), p),
                 QStringList({"a", "b", "c"}));
    }

    // A program-set name leaves the card unchanged, so both query_close and close pass without any
    // box.
    void unchangedCardClosesWithoutQuestion()
    {
        QPointer<Tf_child_form> c = fx.card(member);
        c->edt_name->setText(QStringLiteral("nur angezeigt"));
        QVERIFY(c->query_close());
        QVERIFY(c->frame()->close());
        QVERIFY(fx.boxes->messages.isEmpty());
    }

    // Yes stores the edited FUNKTION of the only board row; No keeps the stored A.
    void tabChangeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Yes") << int(kit::ui::mrYes) << "Neu";
        QTest::newRow("No") << int(kit::ui::mrNo) << "A";
    }

    // The board grid sits on tab 4. Changing to tab 3 asks once, with Yes and No buttons, and the
    // change happens whatever the answer. Either answer clears the flag.
    void tabChangeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        const int p = newMember();
        Tf_child_form *c = fx.card(p);
        showTab(c, 4);
        c->sgr_vorstand->model()->setData(c->sgr_vorstand->model()->index(0, 2),
                                          QStringLiteral("Neu"));
        fx.boxes->answers.enqueue(answer);
        c->Page_Child->setCurrentIndex(3);
        QCOMPARE(fx.boxes->texts(), QStringList({kTabQuestion}));
        QCOMPARE(fx.boxes->messages[0].buttons, int(kit::ui::mbYes | kit::ui::mbNo));
        QCOMPARE(c->Page_Child->currentIndex(), 3);
        QCOMPARE(fx.rows(QStringLiteral("vorstand"), QStringLiteral("FUNKTION"), p),
                 QStringList({stored}));
        QVERIFY(!c->geaendert);
        // The edit stays on the screen either way; the next change asks nothing.
        QCOMPARE(c->sgr_vorstand->cell(2, 0), QStringLiteral("Neu"));
        c->Page_Child->setCurrentIndex(0);
        // The flag was cleared by the first answer, so leaving tab 3 asks nothing; the count stays
        // at one.
        QCOMPARE(fx.boxes->messages.size(), 1);
    }

    // One entry per tab index, for act_plus and act_minus alike. For writers, rows can be added
    // and removed on tabs 0, 2, 3 and 4 but not on tabs 1 and 5; a reader gets none.
    void rowCommandsPerTab_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("SCHREIBEN")
            << "SCHREIBEN" << QList<bool>{true, false, true, true, true, false};
        QTest::newRow("ERWEITERT")
            << "ERWEITERT" << QList<bool>{true, false, true, true, true, false};
        QTest::newRow("LESEN") << "LESEN" << QList<bool>{false, false, false, false, false, false};
    }

    void rowCommandsPerTab()
    {
        QFETCH(QString, right);
        QFETCH(QList<bool>, enabled);
        Tf_child_form *c = fx.card(member, right);
        // The tabs are visited in a mixed order, so each check follows a different previous tab; a
        // failure names the tab.
        for (int tab : {1, 2, 5, 3, 0, 4}) {
            c->Page_Child->setCurrentIndex(tab);
            QVERIFY2(c->act_plus->isEnabled() == enabled[tab], qPrintable(QString::number(tab)));
            QCOMPARE(c->act_minus->isEnabled(), enabled[tab]);
        }
        // Coming back to the card shows the first tab with its commands.
        c->Page_Child->setCurrentIndex(5);
        c->FormActivate();
        QCOMPARE(c->Page_Child->currentIndex(), 0);
        QCOMPARE(c->act_plus->isEnabled(), enabled[0]);
    }

    // The loaded member has three phones, so a new row goes to index 3 at 22 + 3 × 22 = 88 pixels
    // below the phone label. It has no kind chosen and tag 0 on both controls (no stored key), and
    // its kind box lists the three number kinds. Filling up to max_telefon must end at 10 rows,
    // and a further add keeps 10 and shows one box.
    void addPhoneRow()
    {
        Tf_child_form *c = fx.card(member);
        QCOMPARE(c->anz_telefon, 3);
        c->act_plusExecute();
        QVERIFY(c->geaendert);
        QCOMPARE(c->anz_telefon, 4);
        QCOMPARE(rowPosition(c, 3), QPoint(15, c->lab_tel->y() + 22 + 66));
        QCOMPARE(c->cob_nummer[3]->currentIndex(), -1);
        QCOMPARE(tagOf(c->cob_nummer[3]), 0);
        QCOMPARE(tagOf(c->edt_nummer[3]), 0);
        QCOMPARE(c->edt_nummer[3]->text(), QString());
        QCOMPARE(c->cob_nummer[3]->count(), 3);
        for (int i = 4; i < Tf_child_form::max_telefon; ++i)
            c->act_plusExecute();
        QCOMPARE(c->anz_telefon, 10);
        c->act_plusExecute();
        QCOMPARE(c->anz_telefon, 10);
        QCOMPARE(fx.boxes->messages.size(), 1);
    }

    // Only the phone row holding the focus is removed. A stored row is deleted from the database
    // at once, so 222 goes while the unsaved edit of 111 stays unsaved. The rows below move up one
    // place, and the unsaved "neu" row ends at index 2, 44 pixels below the first row.
    void removeFocusedPhoneRow()
    {
        const int p = newMember();
        Tf_child_form *c = fx.card(p);
        activate();
        c->edt_nummer[0]->setText(QStringLiteral("111 geändert"));
        c->act_plusExecute();
        c->edt_nummer[3]->setText(QStringLiteral("neu"));
        c->edt_nummer[1]->setFocus();
        // activate() made the area active, so focus can arrive; QTRY_VERIFY waits for it.
        QTRY_VERIFY(c->edt_nummer[1]->hasFocus());
        c->act_minusExecute();
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER"), p),
                 QStringList({"111", "333"}));
        // The other rows keep what the user typed.
        QCOMPARE(c->anz_telefon, 3);
        QCOMPARE(c->edt_nummer[0]->text(), QStringLiteral("111 geändert"));
        QCOMPARE(c->edt_nummer[1]->text(), QStringLiteral("333"));
        QCOMPARE(c->edt_nummer[2]->text(), QStringLiteral("neu"));
        QCOMPARE(rowPosition(c, 2), QPoint(15, c->lab_tel->y() + 22 + 44));
        QVERIFY(c->geaendert);

        // An unsaved row goes without touching the database.
        c->cob_nummer[2]->setFocus();
        QTRY_VERIFY(c->cob_nummer[2]->hasFocus());
        c->act_minusExecute();
        QCOMPARE(c->anz_telefon, 2);
        QCOMPARE(fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER"), p).size(), 2);

        // With the focus elsewhere nothing goes.
        c->edt_name->setFocus();
        QTRY_VERIFY(c->edt_name->hasFocus());
        c->act_minusExecute();
        QCOMPARE(c->anz_telefon, 2);
        QCOMPARE(c->edt_nummer[0]->text(), QStringLiteral("111 geändert"));
        QVERIFY(fx.boxes->messages.isEmpty());
    }

    // current selects the honour to remove: 0, 1 or 2 in key order. after lists the grid rows
    // left. In every case the grid's tag stays 3, and the key list keeps its three keys.
    void removeGridRows_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("tag");
        QTest::newRow("first") << 0 << QStringList{"1990|b|B", "2000|c|C"} << 3;
        QTest::newRow("middle") << 1 << QStringList{"1980|a|A", "2000|c|C"} << 3;
        QTest::newRow("last") << 2 << QStringList{"1980|a|A", "1990|b|B"} << 3;
    }

    void removeGridRows()
    {
        QFETCH(int, current);
        QFETCH(QStringList, after);
        QFETCH(int, tag);
        Tf_child_form *c = fx.card(member);
        showTab(c, 2);
        c->sgr_ehre->setCurrentCell(current, 1);
        c->act_minusExecute();
        QCOMPARE(gridRows(c->sgr_ehre), after);
        QCOMPARE(c->sgr_ehre->tag(), tag);
        QCOMPARE(c->lst_ehrung_pk.size(), 3);
        QVERIFY(c->geaendert);
    }

    // The choir grid on tab 3 holds one row. Removing it leaves a single empty row with tag 0, and
    // adding afterwards gives rowCount 2 with tag 0 and the key list still holding one key.
    void removeTheLastGridRowAndAdd()
    {
        Tf_child_form *c = fx.card(member);
        showTab(c, 3);
        c->act_minusExecute();
        QCOMPARE(gridRows(c->sgr_chor), QStringList({"||"}));
        QCOMPARE(c->sgr_chor->tag(), 0);
        c->act_plusExecute();
        QCOMPARE(c->sgr_chor->rowCount(), 2);
        QCOMPARE(c->sgr_chor->tag(), 0);
        QCOMPARE(c->lst_chor_pk.size(), 1);
    }

    // The handler cannot use QCOMPARE, since it must return an int, so on any mismatch it answers
    // Cancel and checked stays false. The test then fails at QVERIFY. With four groups the boxes
    // stand at x 14 and y 8 + 20 × i, from 8 down to 68. Boxes 1 and 3 (Alt, Bass) start checked
    // from the stored keys 2 and 4. The dialog is 81 + 3 × 20 = 141 high with its buttons at y
    // 101.
    void categoryDialogWithFourGroups()
    {
        Tf_child_form *c = fx.card(member);
        QCOMPARE(kategorien(c).size(), 2);
        bool checked = false;
        fx.boxes->dialogs.enqueue([&checked](QDialog &d) {
            auto &dlg = dynamic_cast<Tdlg_kat_zuordnen &>(d);
            dlg.show();
            QCoreApplication::processEvents();
            if (dlg.objectName() != QLatin1String("dlg_kat_zuordnen") ||
                dlg.windowTitle() != QLatin1String("Kategorien zuordnen") || dlg.anz_kategorie != 4)
                return int(kit::ui::mrCancel);
            QStringList texts;
            for (int i = 0; i < 4; ++i) {
                QCheckBox *box = dlg.chk_kategorie[i];
                texts.append(box->text());
                if (box->mapTo(&dlg, QPoint(0, 0)) != QPoint(14, 8 + 20 * i) ||
                    box->isChecked() != (i == 1 || i == 3))
                    return int(kit::ui::mrCancel);
            }
            checked = texts == QStringList{"Sopran", "Alt", "Tenor", "Bass"} &&
                      dlg.height() == 81 + 60 && dlg.btn_ok->y() == 101 &&
                      dlg.btn_cancel->y() == 101 && dlg.btn_help->y() == 101;
            // Ticks Sopran and unticks Alt, so the card's list becomes key 1 and key 4.
            dlg.chk_kategorie[0]->setChecked(true);
            dlg.chk_kategorie[1]->setChecked(false);
            return int(kit::ui::mrOk);
        });
        c->spb_kategorie->click();
        QVERIFY(checked);
        // Order of the keys, whatever the order before.
        QCOMPARE(kategorien(c), QStringList({"Sopran", "Bass"}));
        QVERIFY(c->geaendert);
        // Nothing is written before the save.
        QCOMPARE(fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), member),
                 QStringList({"2", "4"}));
    }

    // Checks the dialog's help context, its button captions and hints in "short|long" form, and
    // the cancel and help button geometry for the four stored groups. 41 + 60 is the single-box
    // button height plus three further rows of 20.
    void categoryDialogTexts()
    {
        Tdlg_kat_zuordnen dlg;
        QCOMPARE(kit::ui::helpContextOf(&dlg), 102);
        QCOMPARE(dlg.btn_ok->text(), QStringLiteral("OK"));
        QCOMPARE(kit::ui::hintOf(dlg.btn_ok), QStringLiteral("OK|Speichern"));
        QCOMPARE(dlg.btn_cancel->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(kit::ui::hintOf(dlg.btn_cancel), QStringLiteral("Abbrechen|Daten verwerfen"));
        QCOMPARE(dlg.btn_help->text(), QStringLiteral("&Hilfe "));
        QCOMPARE(kit::ui::hintOf(dlg.btn_help), QStringLiteral("Hilfe|Hilfe aufrufen"));
        QCOMPARE(dlg.btn_cancel->geometry(), QRect(111, 41 + 60, 82, 25));
        QCOMPARE(dlg.btn_help->geometry(), QRect(208, 41 + 60, 82, 25));
        // No border icons: no close, minimise or maximise box.
        QVERIFY(!(dlg.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        // Escape closes it as Cancel does.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
    }

    // Without a voice group to read, as after a read that fails, the dialog
    // shows one box without a name, at its design size.
    void categoryDialogWithoutGroups_data()
    {
        // The first row replaces stimme with an empty table of the same structure, so the read
        // finds nothing. The second leaves no stimme table at all, so the read fails.
        QTest::addColumn<QString>("breakSql");
        QTest::addColumn<bool>("fails");
        QTest::newRow("no group stored")
            << "rename table stimme to stimme_weg; create table stimme like stimme_weg" << false;
        QTest::newRow("read fails") << "rename table stimme to stimme_weg" << true;
    }

    void categoryDialogWithoutGroups()
    {
        QFETCH(QString, breakSql);
        QFETCH(bool, fails);
        fx.exec(breakSql);
        // Restores the original table in its destructor, so it also runs when a QCOMPARE returns
        // early. "drop table if exists" covers the failing row, where no stimme table exists.
        struct Mend
        {
            CardFixture &fx;
            ~Mend()
            {
                fx.exec(QStringLiteral("drop table if exists stimme; "
                                       "rename table stimme_weg to stimme"));
            }
        } mend{fx};
        Tdlg_kat_zuordnen dlg;
        dlg.show();
        QCoreApplication::processEvents();
        QCOMPARE(dlg.anz_kategorie, 1);
        QCOMPARE(dlg.chk_kategorie.size(), 1);
        QCheckBox *box = dlg.chk_kategorie.first();
        QCOMPARE(box->text(), QString());
        QCOMPARE(tagOf(box), 0);
        QVERIFY(!box->isChecked());
        QCOMPARE(box->mapTo(&dlg, QPoint(0, 0)), QPoint(14, 8));
        QCOMPARE(dlg.height(), 81);
        QCOMPARE(dlg.btn_ok->y(), 41);
        // Only the failed read shows a box; an empty table shows none.
        if (fails) {
            QCOMPARE(fx.boxes->messages.size(), 1);
            QVERIFY(fx.boxes->texts().first().endsWith(
                QStringLiteral(". Die Stimmen können nicht ausgelesen werden.")));
        } else {
            QVERIFY(fx.boxes->messages.isEmpty());
        }
    }

    // Adds groups 5 to 40 through the sequence table, 36 rows, for 40 in all. The dialog's height
    // is capped at 81 + 20 × (max_sichtbar − 1) while the boxes keep their 20-pixel pitch, box 39
    // standing at y 8 + 780 = 788 inside the scrolled content. Bass (index 3) starts checked.
    void categoryDialogWithFortyGroups()
    {
        fx.exec(QStringLiteral(
            "insert into stimme (ART_STIMME) select concat('Gruppe ', seq) from seq_5_to_40"));
        Tf_child_form *c = fx.card(member);
        bool seen = false;
        fx.boxes->dialogs.enqueue([&seen](QDialog &d) {
            auto &dlg = dynamic_cast<Tdlg_kat_zuordnen &>(d);
            dlg.show();
            QCoreApplication::processEvents();
            auto *area = dlg.findChild<QScrollArea *>(QStringLiteral("scb_kategorie"));
            seen = dlg.anz_kategorie == 40 && dlg.chk_kategorie.size() == 40 &&
                   dlg.chk_kategorie[39]->text() == QLatin1String("Gruppe 40") &&
                   dlg.chk_kategorie[3]->isChecked() && area &&
                   dlg.height() <= 81 + 20 * (Tdlg_kat_zuordnen::max_sichtbar - 1) &&
                   dlg.btn_ok->geometry().bottom() < dlg.height() &&
                   dlg.chk_kategorie[39]->mapTo(&dlg, QPoint(0, 0)).y() == 8 + 20 * 39;
            // The boxes beyond the dialog's height are reached by scrolling.
            seen = seen && area->widget()->height() > area->height() &&
                   area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            dlg.chk_kategorie[39]->setChecked(true);
            return int(kit::ui::mrOk);
        });
        c->lbx_kategorieDblClick();
        // The extra groups are deleted before QVERIFY, so a failing check does not leave them for
        // later tests.
        fx.exec(QStringLiteral("delete from stimme where STIMME_PK > 4"));
        QVERIFY(seen);
        // The list follows key order: Alt (2), Bass (4), then the new group's higher key.
        QCOMPARE(kategorien(c), QStringList({"Alt", "Bass", "Gruppe 40"}));
    }

    // p 0 loads a new card with no member; −1 loads the shared member. The dialog opens wherever
    // the double click lands, and since tick unchecks every box not named, only Alt remains.
    void doubleClickOnTheCategoryList_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QPoint>("where");
        QTest::addColumn<QStringList>("after");
        // A new card's list is empty: the click lands on no line.
        QTest::newRow("new card, empty list") << 0 << QPoint(20, 60) << QStringList{"Alt"};
        QTest::newRow("on a line") << -1 << QPoint(20, 5) << QStringList{"Alt"};
        QTest::newRow("below the lines") << -1 << QPoint(20, 60) << QStringList{"Alt"};
    }

    void doubleClickOnTheCategoryList()
    {
        QFETCH(int, p);
        QFETCH(QPoint, where);
        QFETCH(QStringList, after);
        Tf_child_form *c = fx.card(p < 0 ? member : p);
        activate();
        fx.boxes->dialogs.enqueue(tick({"Alt"}, kit::ui::mrOk));
        QTest::mouseDClick(c->lbx_kategorie->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(fx.boxes->dialogNames, QStringList({"dlg_kat_zuordnen"}));
        QCOMPARE(kategorien(c), after);
        QVERIFY(c->geaendert);
    }

    // A reader gets no category dialog by double click, by the slot called directly or by the
    // button, and the list keeps its two entries.
    void aReaderOpensNoCategoryDialog()
    {
        Tf_child_form *c = fx.card(member, QStringLiteral("LESEN"));
        activate();
        QTest::mouseDClick(c->lbx_kategorie->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        c->lbx_kategorieDblClick();
        c->spb_kategorie->click();
        QVERIFY(fx.boxes->dialogNames.isEmpty());
        QCOMPARE(kategorien(c).size(), 2);
    }

    // Without an access object, printing and PDF report different texts through the application
    // error handler.
    void printWithoutAccessObject_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("text");
        QTest::newRow("print") << false << "Verbindung zur DB unterbrochen";
        QTest::newRow("PDF") << true << "Verbindung zur DB nicht möglich";
    }

    void printWithoutAccessObject()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, text);
        Tf_child_form *c = fx.card(member, QStringLiteral("LESEN"));
        c->db_zugriff.reset();
        QStringList reported;
        const auto old =
            kit::ui::setAppErrorHandler([&reported](const QString &m) { reported.append(m); });
        (pdf ? c->act_pdf : c->act_drucken)->trigger();
        // setAppErrorHandler returns the previous handler, which is put back before the compare so
        // that a failing compare does not leave the recorder installed.
        kit::ui::setAppErrorHandler(old);
        QCOMPARE(reported, QStringList({text}));
    }

    void failedReportRun_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("p");
        QTest::newRow("print, stored member") << false << 1;
        QTest::newRow("PDF, stored member") << true << 1;
        QTest::newRow("print, new card") << false << 0;
        QTest::newRow("PDF, new card") << true << 0;
    }

    // The report run tells of its failure (here: the server went away)
    // itself; the command then reports the number as invalid.
    void failedReportRun()
    {
        // p only chooses between the stored member (1) and a new card (0); both are expected to
        // end alike, with one error box from the report run and one reported invalid number.
        QFETCH(bool, pdf);
        QFETCH(int, p);
        Tf_child_form *c = fx.card(p ? member : 0, QStringLiteral("LESEN"));
        dm_main->my_mtg.close();
        QStringList reported;
        const auto old =
            kit::ui::setAppErrorHandler([&reported](const QString &m) { reported.append(m); });
        (pdf ? c->act_pdf : c->act_drucken)->trigger();
        kit::ui::setAppErrorHandler(old);
        QCOMPARE(fx.boxes->messages.size(), 1);
        QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Error);
        QVERIFY(fx.boxes->messages[0].text.endsWith(
            QStringLiteral("Karteikarte kann nicht gedruckt werden")));
        QCOMPARE(reported, QStringList({"Die Personen Nummer ist ungültig"}));
    }

    // Each of the six tabs asks for help context 104, the same context as the name field; the
    // previous help handler is put back before the compare.
    void helpOnEveryTab()
    {
        Tf_child_form *c = fx.card(member, QStringLiteral("LESEN"));
        QList<int> asked;
        const auto old = kit::ui::setHelpHandler([&asked](int context) { asked.append(context); });
        for (int tab = 0; tab < 6; ++tab) {
            c->Page_Child->setCurrentIndex(tab);
            c->act_hilfe->trigger();
        }
        kit::ui::setHelpHandler(old);
        QCOMPARE(asked, QList<int>(6, 104));
        QCOMPARE(kit::ui::helpContextOf(c->edt_name), 104);
    }
};

QTEST_MAIN(BearbeitenTest)
#include "tst_bearbeiten.moc"
