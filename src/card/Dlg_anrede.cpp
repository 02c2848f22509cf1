/*
 * Builds the salutation editor from the shared table-editor frame: setup() describes tab_anrede
 * with a Form lifetime, and the constructor passes that Setup to Tdlg_tabelle.
 */
#include "card/Dlg_anrede.h"

#include "data/Main_dm.h"

namespace {

Tdlg_tabelle::Setup setup()
{
    Tdlg_tabelle::Setup s{"dlg_anrede",
                          QStringLiteral("Anrede"),
                          Tdlg_anrede::help_context,
                          &dm_main->tab_anrede,
                          "dbg_anrede",
                          "dbn_anrede",
                          "btn_close",
                          QStringLiteral("Schliessen|Fenster schliessen"),
                          QSize(309, 388),
                          Tdlg_tabelle::Lifetime::Form};
    // Puts the navigator flush above the grid, so the frame drops its side margins and pads only
    // the button row.
    s.navigator_on_top = true;
    return s;
}

} // namespace

Tdlg_anrede::Tdlg_anrede(QWidget *owner)
    : Tdlg_tabelle(owner, setup()), dbg_anrede(m_grid), dbn_anrede(m_navigator), btn_close(m_close),
      btn_hilfe(m_help)
{
}
