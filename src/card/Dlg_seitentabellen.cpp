#include "card/Dlg_seitentabellen.h"

#include "data/Main_dm.h"

namespace {

using Lifetime = Tdlg_tabelle::Lifetime;

struct Eintrag
{
    Seitentabelle art;
    const char *form;
    const char *caption;
    int help_context;
    kit::db::Table Tdm_main::*table;
    const char *grid;
    const char *navigator;
    const char *close;
    const char *close_hint;
    QSize client_size;
    Lifetime lifetime;
    bool key_rule;
    int grid_help_context;
    bool navigator_on_top;
};

const char *const kSchliessen = "Schliessen|Fenster schliessen";

// The side tables' help topic; the streets have their own, and one for their grid.
constexpr int help_context = 117;
constexpr int help_context_strasse = 102;
constexpr int grid_help_context_strasse = 10;

// clang-format off
const Eintrag eintraege[] = {
//   art                     form           caption                 help                  table                   grid           navigator      close          close hint                      size        lifetime           key rule grid help                  nav. on top
    {Seitentabelle::stimme,  "dlg_stimme",  "Kategorie",            help_context,         &Tdm_main::tab_stimme,  "dbg_stimme",  "dbn_stimme",  "btn_clos",    kSchliessen,                    {309, 400}, Lifetime::Form,    false,   0,                         false},
    {Seitentabelle::nummer,  "dlg_nummer",  "Nummer",               help_context,         &Tdm_main::tab_nummer,  "dbg_nummer",  "dbn_nummer",  "btn_nummer",  kSchliessen,                    {309, 400}, Lifetime::Showing, false,   0,                         false},
    {Seitentabelle::anrede,  "dlg_anrede",  "Anrede",               help_context,         &Tdm_main::tab_anrede,  "dbg_anrede",  "dbn_anrede",  "btn_close",   kSchliessen,                    {309, 388}, Lifetime::Form,    false,   0,                         true},
    {Seitentabelle::strasse, "dlg_strasse", "Strassen",             help_context_strasse, &Tdm_main::tab_strasse, "dbg_strasse", "dbn_strasse", "btn_strasse", kSchliessen,                    {292, 573}, Lifetime::Showing, true,    grid_help_context_strasse, false},
    {Seitentabelle::ort,     "dlg_ort",     "Postleitzahl und Ort", help_context,         &Tdm_main::tab_ort,     "dbg_ort",     "dbn_ort",     "btn_close",   "Schliessen|Fensterschliessen", {292, 573}, Lifetime::Showing, true,    0,                         false},
};
// clang-format on

} // namespace

Tdlg_tabelle::Setup seitentabelle_setup(Seitentabelle art)
{
    for (const Eintrag &e : eintraege) {
        if (e.art != art)
            continue;
        return {.form_name = e.form,
                .caption = QString::fromUtf8(e.caption),
                .help_context = e.help_context,
                .table = &(dm_main->*e.table),
                .grid_name = e.grid,
                .navigator_name = e.navigator,
                .close_name = e.close,
                .close_hint = QString::fromUtf8(e.close_hint),
                .client_size = e.client_size,
                .lifetime = e.lifetime,
                .key_rule = e.key_rule,
                .grid_help_context = e.grid_help_context,
                .navigator_on_top = e.navigator_on_top};
    }
    Q_UNREACHABLE();
}
