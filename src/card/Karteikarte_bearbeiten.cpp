/*
 * Handles the card's editing side. Phone rows are built as widget pairs inside a scrolling panel,
 * and plus and minus act on phone rows or on the shown tab's grid. Lookup combos keep their
 * foreign keys in step, categories are assigned through a dialog, and print, PDF and help are run
 * from here. Typing marks the card changed through user_edit, only for writers, while plus, minus
 * and the category dialog set geaendert directly. Phone widgets carry their keys in the Tag
 * property for the save to read.
 */
#include "card/F_karteikarte.h"

#include "card/Karteikarte_intern.h"
#include "card/Kat_zuordnen_dlg.h"
#include "data/Db_zugriff.h"
#include "kit/core/Exception.h"
#include "kit/text/Numbers.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using karteikarte::setTag;
using karteikarte::tagOf;
using kit::text::strToIntDef;
using kit::ui::Dialogs;
using enum karteikarte::Tab;

namespace {

// Pixel layout of a phone row: the combo takes kKindWidth, and the edit follows at x = kKindWidth.
// kKindLeft is the scroll area's left edge on the tab.
constexpr int kRowHeight = 22;
constexpr int kKindLeft = 15;
constexpr int kKindWidth = 150;
constexpr int kNumberWidth = 230;

} // namespace

// ---------------------------------------------------------------- phone rows

void Tf_child_form::add_phone_row(int nummer_fk, int telefon_pk, const QString &nummer)
{
    // Both widgets are children of pnl_telefon, so the panel owns them; cob_nummer and edt_nummer
    // only index them by row.
    auto *combo = new QComboBox(pnl_telefon);
    combo->setObjectName(QStringLiteral("cob_nummer_%1").arg(cob_nummer.size()));
    combo->addItems(lst_nummer);
    // A kind key missing from lst_nummer_pk, such as 0 for a new row, gives index -1 and no
    // selection; the Tag still keeps nummer_fk. This runs before the connect below, so loading
    // fires no change handler.
    combo->setCurrentIndex(int(lst_nummer_pk.indexOf(QString::number(nummer_fk))));
    setTag(combo, nummer_fk);
    combo->setEnabled(darf_schreiben());
    // The handler first copies the chosen kind's key into the Tag, then marks the card changed.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int) {
        cob_nummerChange(combo);
        user_edit();
    });

    auto *edit = new QLineEdit(pnl_telefon);
    edit->setObjectName(QStringLiteral("edt_nummer_%1").arg(edt_nummer.size()));
    setTag(edit, telefon_pk);
    edit->setMaxLength(karteikarte::kNummerLaenge);
    edit->setText(nummer);
    edit->setReadOnly(!darf_schreiben());
    // textEdited fires only for typing, not for setText, so loading rows leaves geaendert
    // untouched.
    connect(edit, &QLineEdit::textEdited, this, [this] { user_edit(); });

    cob_nummer.append(combo);
    edt_nummer.append(edit);
    anz_telefon = int(cob_nummer.size());
    place_phone_rows();
    combo->show();
    edit->show();
}

void Tf_child_form::remove_phone_row(int i)
{
    // takeAt drops the row from the list and delete destroys its widget. Placing again moves the
    // rows below up one slot.
    delete cob_nummer.takeAt(i);
    delete edt_nummer.takeAt(i);
    anz_telefon = int(cob_nummer.size());
    place_phone_rows();
}

void Tf_child_form::clear_phone_rows()
{
    qDeleteAll(cob_nummer);
    qDeleteAll(edt_nummer);
    cob_nummer.clear();
    edt_nummer.clear();
    anz_telefon = 0;
    // place_phone_rows dereferences pnl_telefon, so it only runs once the panel exists.
    if (pnl_telefon)
        place_phone_rows();
}

void Tf_child_form::place_phone_rows()
{
    for (int i = 0; i < cob_nummer.size(); ++i) {
        // Example: row 2's combo stands at (0, 44), 150 wide; its edit at (150, 44), 230 wide and
        // 21 high.
        cob_nummer[i]->setGeometry(0, kRowHeight * i, kKindWidth, kRowHeight);
        edt_nummer[i]->setGeometry(kKindWidth, kRowHeight * i, kNumberWidth, kRowHeight - 1);
    }
    // The panel grows by one row height per row, so 3 rows make it 66 high. The scroll area
    // scrolls once that exceeds its own height.
    pnl_telefon->resize(kKindWidth + kNumberWidth, kRowHeight * int(cob_nummer.size()));
    place_phone_area();
}

void Tf_child_form::place_phone_area()
{
    // Row i stands at lab_tel.Top + 22 + 22 * i of the tab while the area is
    // not scrolled.
    const int top = lab_tel->y() + kRowHeight;
    // The area fills the tab below the label, leaving 4 px at the bottom, but is never lower than
    // one row.
    const int height = qMax(kRowHeight, tab_adresse->height() - top - 4);
    // The scroll bar's width is added so that it never covers the number edits.
    const int width =
        kKindWidth + kNumberWidth + scb_telefon->verticalScrollBar()->sizeHint().width();
    scb_telefon->setGeometry(kKindLeft, top, width, height);
}

// ------------------------------------------------------------------- editing

void Tf_child_form::commit_grid_edits()
{
    for (kit::ui::StringGrid *g : {sgr_ehre, sgr_chor, sgr_vorstand})
        g->commitEdit();
}

void Tf_child_form::user_edit()
{
    // Read-only users never set the flag, so nothing they touch counts as an unsaved change.
    if (darf_schreiben())
        geaendert = true;
}

void Tf_child_form::act_abbrechenExecute()
{
    // Only the flag is cleared; the fields keep what was typed.
    geaendert = false;
}

void Tf_child_form::act_plusExecute()
{
    const int tab = Page_Child->currentIndex();
    if (tab == Adresse) {
        // The limit only stops adding, so a card loaded with more rows refuses plus until rows are
        // removed.
        if (anz_telefon >= max_telefon) {
            Dialogs::messageDlg(QStringLiteral("Es können höchstens %1 Nummern eingetragen werden.")
                                    .arg(max_telefon),
                                kit::ui::MsgType::Information, kit::ui::mbOK);
            return;
        }
        // Key 0 marks the row as not stored yet; kind 0 leaves the combo empty.
        add_phone_row(0, 0, QString());
        cob_nummer.last()->setFocus();
        scb_telefon->ensureWidgetVisible(edt_nummer.last(), 0, 0);
        geaendert = true;
    } else if (kit::ui::StringGrid *grid = grid_tab(tab).grid) {
        grid->commitEdit();
        // commitEdit first, so that the cell being edited keeps its text; the new row is appended
        // empty.
        grid->setRows(grid->rowCount() + 1);
        geaendert = true;
    }
}

void Tf_child_form::act_minusExecute()
{
    const int tab = Page_Child->currentIndex();
    if (tab == Adresse) {
        // Only the row whose combo or edit holds the focus is removed. When none does, minus does
        // nothing.
        for (int i = 0; i < cob_nummer.size(); ++i) {
            if (!cob_nummer[i]->hasFocus() && !edt_nummer[i]->hasFocus())
                continue;
            // The edit's Tag holds telefon_pk, and above 0 means the row is stored.
            const int key = tagOf(edt_nummer[i]);
            // A stored row goes at once, over the version the card loaded; when
            // that fails the row stays and its box says why.
            if (key > 0 &&
                !write_all([&] { return db_zugriff->delete_telefon(key, pnummer) >= 0; }))
                return;
            // Only this row goes; what the user typed in the others stays.
            remove_phone_row(i);
            geaendert = true;
            return;
        }
        return;
    }
    kit::ui::StringGrid *grid = grid_tab(tab).grid;
    if (!grid)
        return;
    // A cell still being edited moves with its row.
    grid->commitEdit();
    // Rows below r move up one, overwriting r. Example: 4 rows, r = 1: row 2 goes to 1, row 3 to
    // 2, then the count drops to 3.
    const int r = grid->row();
    for (int row = r + 1; row < grid->rowCount(); ++row) {
        for (int col = 0; col < grid->columnCount(); ++col)
            grid->setCell(col, row - 1, grid->cell(col, row));
    }
    // A grid keeps at least one row: its last row is emptied instead of removed, and the grid's
    // tag, which load_grid sets to the loaded key count, drops to 0.
    if (grid->rowCount() >= 2) {
        grid->setRows(grid->rowCount() - 1);
    } else {
        grid->clearRow(0);
        grid->setTag(0);
    }
    geaendert = true;
}

void Tf_child_form::cob_nummerChange(QComboBox *combo)
{
    // value gives an empty string for index -1, which becomes key 0.
    setTag(combo, strToIntDef(lst_nummer_pk.value(combo->currentIndex()), 0));
}

void Tf_child_form::cob_strasseChange()
{
    strasse_fk = strToIntDef(lst_strasse_pk.value(cob_strasse->currentIndex()), 0);
    user_edit();
}

void Tf_child_form::cob_ortChange()
{
    const int pos = cob_ort->currentIndex();
    // The postcode follows the chosen place at the same list position.
    edt_plz->setText(lst_plz.value(pos));
    ort_fk = strToIntDef(lst_ort_pk.value(pos), 0);
    user_edit();
}

void Tf_child_form::cob_anredeChange()
{
    anrede_fk = strToIntDef(lst_anrede_pk.value(cob_anrede->currentIndex()), 0);
    user_edit();
}

// Wider than designed where this machine's font needs it, so that no date is
// cut off.
void Tf_child_form::btn_datum_kurzClick()
{
    dtp_geburt->setFormat(kit::ui::DatePicker::Format::Short);
    // At least the designed 97 px.
    dtp_geburt->resize(qMax(97, dtp_geburt->fittingWidth()), dtp_geburt->height());
}

void Tf_child_form::btn_datum_langClick()
{
    dtp_geburt->setFormat(kit::ui::DatePicker::Format::Long);
    dtp_geburt->resize(qMax(200, dtp_geburt->fittingWidth()), dtp_geburt->height());
}

void Tf_child_form::fit_columns(kit::ui::HeaderControl *header, kit::ui::StringGrid *grid)
{
    // Each of the three grid columns is made 2 px narrower than its header section.
    for (int j = 0; j < 3; ++j)
        grid->setColumnWidth(j, header->sectionWidth(j) - 2);
}

void Tf_child_form::hec_ehreSectionResize()
{
    fit_columns(hec_ehre, sgr_ehre);
}

void Tf_child_form::hec_chorSectionResize()
{
    fit_columns(hec_chor, sgr_chor);
}

void Tf_child_form::hec_vorstandSectionResize()
{
    fit_columns(hec_vorstand, sgr_vorstand);
}

void Tf_child_form::Page_ChildChange(int tab)
{
    // These tabs have no rows to add or remove. Elsewhere the commands are enabled only for
    // writers.
    if (tab == Zusatz || tab == Bemerkungen) {
        act_plus->setEnabled(false);
        act_minus->setEnabled(false);
    } else if (darf_schreiben()) {
        act_plus->setEnabled(true);
        act_minus->setEnabled(true);
    }
}

// ---------------------------------------------------------------- categories

void Tf_child_form::spb_kategorieClick()
{
    // The button opens the assignment for any right; the double click does so only for writers.
    kategorien_zuordnen();
}

void Tf_child_form::lbx_kategorieDblClick()
{
    if (darf_schreiben())
        kategorien_zuordnen();
}

void Tf_child_form::kategorien_zuordnen()
{
    Tdlg_kat_zuordnen dlg(this);
    // By key: of two groups of one name only the member's own is ticked.
    const QList<int> eigene = kategorie_keys();
    // Each box's Tag holds its group's key.
    for (QCheckBox *box : std::as_const(dlg.chk_kategorie)) {
        if (eigene.contains(tagOf(box)))
            box->setChecked(true);
    }
    // Cancel leaves the list as it was.
    if (Dialogs::showModal(dlg) != kit::ui::mrOk)
        return;
    // The list is rebuilt from the ticked boxes, in the dialog's order.
    lbx_kategorie->clear();
    for (QCheckBox *box : std::as_const(dlg.chk_kategorie)) {
        if (box->isChecked())
            add_kategorie(box->text(), tagOf(box));
    }
    geaendert = true;
}

// ------------------------------------------------------ print, PDF and help

void Tf_child_form::act_druckenExecute()
{
    if (!db_zugriff)
        throw kit::Exception(QStringLiteral("Verbindung zur DB unterbrochen"));
    // A negative result is reported as an invalid person number.
    if (db_zugriff->print_karteikarte(pnummer, false) < 0)
        throw kit::Exception(QStringLiteral("Die Personen Nummer ist ungültig"));
}

void Tf_child_form::act_pdfExecute()
{
    if (!db_zugriff)
        throw kit::Exception(QStringLiteral("Verbindung zur DB nicht möglich"));
    // true asks for the PDF instead of printing.
    if (db_zugriff->print_karteikarte(pnummer, true) < 0)
        throw kit::Exception(QStringLiteral("Die Personen Nummer ist ungültig"));
}

void Tf_child_form::act_hilfeExecute()
{
    kit::ui::requestHelp(help_context);
}
