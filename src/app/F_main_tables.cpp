// Side-table commands of the main window: the grid editors of voice groups,
// number kinds, salutations, streets and towns.
#include "app/F_main.h"

#include "card/Dlg_seitentabellen.h"
#include "data/Db_zugriff.h"

namespace {

// The editor is freed last, after the reconnect.
template <typename Editor> void run_editor(TMain_Form *form)
{
    auto editor = std::make_unique<Editor>(form);
    form->run_table_editor(*editor);
}

} // namespace

void TMain_Form::run_table_editor(QDialog &editor)
{
    kit::ui::Dialogs::showModal(editor);
    if (db_zugriff) {
        db_zugriff->close_connection();
        db_zugriff->open_connection();
    }
}

void TMain_Form::act_stimmeExecute()
{
    run_editor<Tdlg_stimme>(this);
}

void TMain_Form::act_nummerExecute()
{
    run_editor<Tdlg_nummer>(this);
}

void TMain_Form::act_anredeExecute()
{
    run_editor<Tdlg_anrede>(this);
}

void TMain_Form::act_strasseExecute()
{
    run_editor<Tdlg_strasse>(this);
}

void TMain_Form::atc_ortExecute()
{
    run_editor<Tdlg_ort>(this);
}
