#include "card/Dlg_seitentabellen.h"

#include "data/Main_dm.h"

#include <iterator>

namespace {

using namespace Qt::Literals::StringLiterals;
using Lifetime = Tdlg_tabelle::Lifetime;

const QString kSchliessen = u"Schliessen|Fenster schliessen"_s;

// The side tables' help topic; the streets have their own, and one for their grid.
constexpr int help_context = 117;
constexpr int help_context_strasse = 102;
constexpr int grid_help_context_strasse = 10;

// In the order of Seitentabelle.
// clang-format off
const Tdlg_tabelle::Setup setups[] = {
//   form           caption                    help                  table                   grid           navigator      close          close hint                         size        lifetime           key rule grid help                  nav. on top hide key post  fit
    {"dlg_stimme",  u"Kategorie"_s,            help_context,         &Tdm_main::tab_stimme,  "dbg_stimme",  "dbn_stimme",  "btn_clos",    kSchliessen,                       {309, 400}, Lifetime::Form,    false,   0,                         false},
    {"dlg_nummer",  u"Nummer"_s,               help_context,         &Tdm_main::tab_nummer,  "dbg_nummer",  "dbn_nummer",  "btn_nummer",  kSchliessen,                       {309, 400}, Lifetime::Showing, false,   0,                         false},
    {"dlg_anrede",  u"Anrede"_s,               help_context,         &Tdm_main::tab_anrede,  "dbg_anrede",  "dbn_anrede",  "btn_close",   kSchliessen,                       {309, 388}, Lifetime::Form,    false,   0,                         true},
    {"dlg_strasse", u"Strassen"_s,             help_context_strasse, &Tdm_main::tab_strasse, "dbg_strasse", "dbn_strasse", "btn_strasse", kSchliessen,                       {292, 573}, Lifetime::Showing, true,    grid_help_context_strasse, false,      true,    true, true},
    {"dlg_ort",     u"Postleitzahl und Ort"_s, help_context,         &Tdm_main::tab_ort,     "dbg_ort",     "dbn_ort",     "btn_close",   u"Schliessen|Fensterschliessen"_s, {292, 573}, Lifetime::Showing, true,    0,                         false,      true,    true, true},
};
// clang-format on
static_assert(std::size(setups) == 5);

} // namespace

const Tdlg_tabelle::Setup &seitentabelle_setup(Seitentabelle art)
{
    return setups[static_cast<int>(art)];
}
