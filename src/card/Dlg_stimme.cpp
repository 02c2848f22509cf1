/*
 * Builds the voice-group editor over tab_stimme from the shared frame. Its Form lifetime opens the
 * table in the frame's constructor and leaves it open across hides and shows until the frame's
 * destructor closes it.
 */
#include "card/Dlg_stimme.h"

#include "data/Main_dm.h"

namespace {

Tdlg_tabelle::Setup setup()
{
    Tdlg_tabelle::Setup s{"dlg_stimme",
                          QStringLiteral("Kategorie"),
                          Tdlg_stimme::help_context,
                          &dm_main->tab_stimme,
                          "dbg_stimme",
                          "dbn_stimme",
                          "btn_clos",
                          QStringLiteral("Schliessen|Fenster schliessen"),
                          QSize(309, 400),
                          Tdlg_tabelle::Lifetime::Form};
    return s;
}

} // namespace

Tdlg_stimme::Tdlg_stimme(QWidget *owner)
    : Tdlg_tabelle(owner, setup()), dbg_stimme(m_grid), dbn_stimme(m_navigator), btn_clos(m_close),
      btn_hilfe(m_help)
{
}
