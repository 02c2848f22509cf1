// Member commands of the main window: new card, open, search, delete.
#include "app/F_main.h"

#include "card/Dlg_delete.h"
#include "card/Dlg_name.h"
#include "card/Dlg_suche.h"
#include "card/Dlg_sucherg.h"
#include "card/F_karteikarte.h"
#include "data/Db_zugriff.h"
#include "kit/core/Exception.h"
#include "kit/core/Sentences.h"
#include "kit/text/Numbers.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace kit::ui;

namespace {

// Column c of the grid from a column list; rows the list does not reach
// stay empty.
void fill_column(StringGrid *grid, int c, const QStringList &values)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setCell(c, r, values.value(r));
}

} // namespace

void TMain_Form::act_neuExecute()
{
    try {
        auto *card = new Tf_child_form(mdi_area, recht);
        card->setWindowTitle(QStringLiteral("Leere Karteikarte ") + QString::number(card_counter));
        card->Tag = card_counter;
        setHelpContext(card, 121);
        ++card_counter;
    } catch (const kit::Exception &e) {
        Dialogs::messageDlg(
            kit::joinSentences(e.message(),
                               QStringLiteral(" Es konnte kein neue Karteikarte angelegt werden.")),
            MsgType::Error, mbOK);
    }
}

void TMain_Form::act_oeffnenExecute()
{
    Tdlg_name dlg(this);
    // A failed read has said why; an empty tree would offer nothing to open.
    if (!dlg.gelesen || Dialogs::showModal(dlg) != mrOk)
        return;
    // The number comes with the node, never from its text.
    const QTreeWidgetItem *node = dlg.trev_name->currentItem();
    const int pnummer = Tdlg_name::pnummer_of(node);
    if (pnummer > 0)
        open_karteikarte(pnummer, Tdlg_name::caption_of(node));
}

void TMain_Form::act_openExecute()
{
    act_oeffnenExecute();
}

void TMain_Form::act_suchenExecute()
{
    Tdlg_suche suche(this);
    if (Dialogs::showModal(suche) != mrOk)
        return;
    const QString text = suche.led_suchname->text();
    Tdlg_sucherg erg(this);
    QStringList keys, namen, vornamen;
    if (!db_zugriff)
        return;
    const int n = db_zugriff->search_person(text, keys, namen, vornamen);
    // A failed read has said why; an empty list would offer nothing.
    if (n < 0)
        return;
    StringGrid *grid = erg.stg_delete;
    grid->setRows(n);
    fill_column(grid, 0, keys);
    fill_column(grid, 1, namen);
    fill_column(grid, 2, vornamen);
    if (Dialogs::showModal(erg) != mrOk)
        return;
    const int pnummer = kit::text::strToIntDef(grid->cell(0, grid->row()), 0);
    if (pnummer > 0)
        open_karteikarte(pnummer, db_zugriff->get_person_name(pnummer));
}

void TMain_Form::act_searchExecute()
{
    act_suchenExecute();
}

void TMain_Form::act_loeschenExecute()
{
    QStringList keys, namen, vornamen, stimmen;
    Tdlg_delete dlg(this);
    int n = 0;
    if (db_zugriff)
        n = db_zugriff->list_person(keys, namen, vornamen, stimmen);
    if (n < 0)
        return;
    StringGrid *grid = dlg.stg_delete;
    grid->setRows(n);
    fill_column(grid, 0, keys);
    fill_column(grid, 1, namen);
    fill_column(grid, 2, vornamen);
    fill_column(grid, 3, stimmen);
    if (Dialogs::showModal(dlg) != mrYes)
        return;
    const int row = grid->row();
    const QString name = grid->cell(1, row) + QLatin1Char(' ') + grid->cell(2, row);
    if (Dialogs::messageDlg(QStringLiteral("Soll das Mitglied '") + name +
                                QStringLiteral("' wirklich gelöscht werden?"),
                            MsgType::Confirmation, mbYes | mbNo, 18) != mrYes)
        return;
    const int pnummer = kit::text::strToIntDef(grid->cell(0, row), 0);
    // An empty row names no member: nothing to delete.
    if (!db_zugriff || pnummer < 1)
        return;
    if (db_zugriff->delete_person(pnummer) < 0)
        return;
    // An open card of the member would save into a member that is gone.
    for (QMdiSubWindow *window : mdi_area->subWindowList()) {
        auto *card = qobject_cast<Tf_child_form *>(window->widget());
        if (card && card->pnummer == pnummer) {
            card->geaendert = false;
            window->close();
        }
    }
}

void TMain_Form::open_karteikarte(int pnummer, const QString &caption)
{
    auto *card = new Tf_child_form(mdi_area, recht);
    card->Tag = card_counter;
    card->pnummer = pnummer;
    card->setWindowTitle(caption);
    ++card_counter;
    card->load_person(pnummer);
}

bool TMain_Form::close_cards()
{
    // Each card runs its own closing and may refuse it.
    mdi_area->closeAllSubWindows();
    for (const QMdiSubWindow *window : mdi_area->subWindowList()) {
        if (window->isVisible())
            return false;
    }
    return true;
}
