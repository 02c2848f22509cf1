#include "security/Frm_recht.h"

#include "data/Main_dm.h"

#include <QWidget>

namespace {

Tdlg_tabelle::Setup setup()
{
    Tdlg_tabelle::Setup s{"frm_recht",
                          QStringLiteral("Rechte bearbeiten"),
                          Tfrm_recht::help_context,
                          &Tdm_main::tab_recht,
                          "dbg_recht",
                          "dbn_recht",
                          "btn_recht",
                          QStringLiteral("Schliessen|Fenster Schliessen"),
                          QSize(393, 435),
                          Tdlg_tabelle::Lifetime::Form};
    s.navigator_on_top = true;
    // The key is the user name, which the editor shows and types.
    s.hide_key = false;
    // A row still being typed when the form closes is lost, as the help says:
    // only posted rows reach rolle and, through them, the server.
    s.post_on_close = false;
    return s;
}

} // namespace

Tfrm_recht::Tfrm_recht(QWidget *owner)
    : Tdlg_tabelle(owner, setup()), dbn_recht(m_navigator), dbg_recht(m_grid), btn_recht(m_close),
      btn_hilfe(m_help)
{
    // Unlike the side-table editors, this one may be resized.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(393, 435);
    connect(&table(), &kit::db::Table::written, this,
            [this](const QSqlRecord &vorher, const QSqlRecord &nachher) {
                aenderungen.geschrieben(vorher, nachher);
            });
}
