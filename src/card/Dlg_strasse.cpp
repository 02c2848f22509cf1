/*
 * Builds the street editor over tab_strasse, opened for each showing, with the key rule that gives
 * an empty key 0 when a column is entered.
 */
#include "card/Dlg_strasse.h"

#include "data/Main_dm.h"

namespace {

Tdlg_tabelle::Setup setup()
{
    Tdlg_tabelle::Setup s{"dlg_strasse",
                          QStringLiteral("Strassen"),
                          Tdlg_strasse::help_context,
                          &dm_main->tab_strasse,
                          "dbg_strasse",
                          "dbn_strasse",
                          "btn_strasse",
                          QStringLiteral("Schliessen|Fenster schliessen"),
                          QSize(292, 573),
                          Tdlg_tabelle::Lifetime::Showing};
    // Only the grid and the navigator get context 10; the dialog keeps help_context 102.
    s.grid_help_context = 10;
    s.key_rule = true;
    return s;
}

} // namespace

Tdlg_strasse::Tdlg_strasse(QWidget *owner)
    : Tdlg_tabelle(owner, setup()), dbg_strasse(m_grid), dbn_strasse(m_navigator),
      btn_strasse(m_close), btn_hilfe(m_help)
{
}
