/*
 * Builds the town and post code editor over tab_ort, and the table is opened for each showing.
 */
#include "card/Dlg_ort.h"

#include "data/Main_dm.h"
#include "kit/ui/Help.h"

namespace {

Tdlg_tabelle::Setup setup()
{
    Tdlg_tabelle::Setup s{"dlg_ort",
                          QStringLiteral("Postleitzahl und Ort"),
                          Tdlg_ort::help_context,
                          &dm_main->tab_ort,
                          "dbg_ort",
                          "dbn_ort",
                          "btn_close",
                          QStringLiteral("Schliessen|Fensterschliessen"),
                          QSize(292, 573),
                          Tdlg_tabelle::Lifetime::Showing};
    // Makes the frame connect the grid's colEnter to key_rule_ColEnter, which puts 0 into an empty
    // column 0 of the current row.
    s.key_rule = true;
    return s;
}

} // namespace

Tdlg_ort::Tdlg_ort(QWidget *owner)
    : Tdlg_tabelle(owner, setup()), dbg_ort(m_grid), dbn_ort(m_navigator), btn_close(m_close),
      btn_hilfe(m_help)
{
    // The help button carries the context itself.
    kit::ui::setHelpContext(btn_hilfe, help_context);
}
