/*
 * Implements the side-table editor frame. The constructor builds the navigator, the grid and two
 * buttons in code, binds the navigator and grid to one table of dm_main, and for a Form lifetime
 * opens the table at once. A Showing lifetime instead opens it in showEvent and closes it in
 * done(). Opening the table and the key rule both run inside guarded, so an exception becomes an
 * error box.
 */
#include "card/Dlg_tabelle.h"

#include "data/Main_dm.h"
#include "kit/ui/DbGrid.h"
#include "kit/ui/DbNavigator.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The table is found through a member pointer into dm_main: &Tdm_main::tab_ort makes m_table point
// at dm_main->tab_ort, so dm_main must exist before any editor is built.
Tdlg_tabelle::Tdlg_tabelle(QWidget *owner, const Setup &setup)
    : QDialog(owner), m_table(&(dm_main->*setup.table)), m_lifetime(setup.lifetime),
      m_hide_key(setup.hide_key), m_post_on_close(setup.post_on_close),
      m_fit_columns(setup.fit_columns)
{
    setObjectName(QString::fromLatin1(setup.form_name));
    setWindowTitle(setup.caption);
    // No buttons in the title bar; the close button closes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    kit::ui::setHelpContext(this, setup.help_context);

    m_navigator = new kit::ui::DbNavigator(this);
    m_navigator->setObjectName(QString::fromLatin1(setup.navigator_name));
    m_grid = new kit::ui::DbGrid(this);
    m_grid->setObjectName(QString::fromLatin1(setup.grid_name));
    if (setup.grid_help_context != 0) {
        kit::ui::setHelpContext(m_navigator, setup.grid_help_context);
        kit::ui::setHelpContext(m_grid, setup.grid_help_context);
    }
    m_close = new QPushButton(QStringLiteral("&Schliessen "), this);
    m_close->setObjectName(QString::fromLatin1(setup.close_name));
    kit::ui::setHint(m_close, setup.close_hint);
    m_help = new QPushButton(QStringLiteral("&Hilfe "), this);
    m_help->setObjectName(QStringLiteral("btn_hilfe"));
    kit::ui::setHint(m_help, QStringLiteral("Hilfe|Hilfe aufrufen"));

    auto *layout = new QVBoxLayout(this);
    auto *data = new QVBoxLayout;
    // With the navigator on top, the outer margins are 0 except 8 at the bottom, and the button
    // row takes 8 on the left and right instead.
    if (setup.navigator_on_top) {
        layout->setContentsMargins(0, 0, 0, 8);
        data->setSpacing(0);
    } else {
        layout->setContentsMargins(8, 8, 8, 8);
        data->setSpacing(4);
    }
    data->addWidget(m_navigator);
    data->addWidget(m_grid, 1);
    layout->addLayout(data, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(setup.navigator_on_top ? 8 : 0, 0, setup.navigator_on_top ? 8 : 0,
                                0);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);
    setFixedSize(setup.client_size);

    m_navigator->setTable(m_table);
    m_grid->setTable(m_table);
    // reject() goes through the done() override, so closing posts or drops a pending row first.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    kit::ui::connectHelpButton(m_help);
    if (setup.key_rule)
        connect(m_grid, &kit::ui::DbGrid::colEnter, this,
                kit::ui::guarded([this] { key_rule_ColEnter(); }));

    // As in the show handler: a failure is reported and the form is made.
    if (m_lifetime == Lifetime::Form)
        kit::ui::guarded([this] { open_table(); })();
}

Tdlg_tabelle::~Tdlg_tabelle()
{
    // A Showing editor closed its table in done(); a Form editor, or one destroyed while shown,
    // still has it open.
    if (m_table->active())
        close_table();
    // The table lives on in the data module.
    m_grid->setTable(nullptr);
    m_navigator->setTable(nullptr);
}

void Tdlg_tabelle::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Nothing may leave an event handler: a table that cannot be opened goes
    // to the error box, and the editor stays open.
    if (m_lifetime == Lifetime::Showing && !event->spontaneous())
        kit::ui::guarded([this] { open_table(); })();
}

void Tdlg_tabelle::done(int result)
{
    // Posting comes before closing. When the post is refused, returning here skips both
    // close_table and QDialog::done, so the row and the editor stay as typed.
    if (!m_post_on_close)
        discard_pending();
    else if (!post_pending())
        return;
    if (m_lifetime == Lifetime::Showing)
        close_table();
    QDialog::done(result);
}

void Tdlg_tabelle::open_table()
{
    m_table->open();
    if (m_hide_key)
        m_grid->setColumnVisible(0, false);
    if (m_fit_columns) {
        m_grid->resizeColumnsToContents();
        m_grid->horizontalHeader()->setStretchLastSection(true);
    }
}

void Tdlg_tabelle::close_table()
{
    // Here a refused post is only reported, and the table closes anyway. After done() has posted,
    // post_pending finds nothing editing and returns true at once.
    if (m_post_on_close)
        post_pending();
    else
        discard_pending();
    m_table->close();
}

void Tdlg_tabelle::discard_pending()
{
    if (m_table->active())
        m_table->cancel();
}

bool Tdlg_tabelle::post_pending()
{
    // commitEdit runs first, so a value still in the cell editor is part of the row before
    // editing() is asked.
    m_grid->commitEdit();
    if (!m_table->active() || !m_table->editing())
        return true;
    try {
        m_table->post();
        return true;
    } catch (...) {
        kit::ui::reportException(std::current_exception());
        return false;
    }
}

void Tdlg_tabelle::key_rule_ColEnter()
{
    // toString() of a null or empty key is empty. A new row with no key gets 0, while a key of 5
    // reads "5" and stays as it is.
    if (m_table->fieldValue(0).toString().isEmpty())
        m_table->setFieldValue(0, 0);
}
