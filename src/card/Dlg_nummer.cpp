/*
 * Builds the phone-number-kind editor over tab_nummer from the shared frame. Its Showing lifetime
 * opens the table on each non-spontaneous show and closes it again in done().
 */
#include "card/Dlg_nummer.h"

#include "data/Main_dm.h"

namespace {

Tdlg_tabelle::Setup setup()
{
    Tdlg_tabelle::Setup s{"dlg_nummer",
                          QStringLiteral("Nummer"),
                          Tdlg_nummer::help_context,
                          &dm_main->tab_nummer,
                          "dbg_nummer",
                          "dbn_nummer",
                          "btn_nummer",
                          QStringLiteral("Schliessen|Fenster schliessen"),
                          QSize(309, 400),
                          Tdlg_tabelle::Lifetime::Showing};
    return s;
}

} // namespace

// These run after the base constructor, so m_grid and the other frame widgets already exist to be
// copied.
Tdlg_nummer::Tdlg_nummer(QWidget *owner)
    : Tdlg_tabelle(owner, setup()), dbg_nummer(m_grid), dbn_nummer(m_navigator),
      btn_nummer(m_close), btn_hilfe(m_help)
{
}
