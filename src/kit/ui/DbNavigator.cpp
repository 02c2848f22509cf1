/*
 * Builds one tool button per Button value, taking texts from kButtons in enum order. A click calls
 * btnClick, which runs act for that button under guarded and then recomputes every button's
 * enabled state. The table's changed signal also recomputes them, so the buttons follow moves made
 * elsewhere.
 */
#include "kit/ui/DbNavigator.h"

#include "kit/db/Table.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Guarded.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace kit::ui {

namespace {

struct ButtonText
{
    const char *name;
    const char *glyph;
    const char *hint;
};

// The entries must stay in the order of the Button enum, because both are indexed by the same
// number.
const ButtonText kButtons[DbNavigator::ButtonCount] = {
    {"nbFirst", "|◀", "Erster Datensatz"},     {"nbPrior", "◀", "Vorheriger Datensatz"},
    {"nbNext", "▶", "Nächster Datensatz"},     {"nbLast", "▶|", "Letzter Datensatz"},
    {"nbInsert", "+", "Datensatz einfügen"},   {"nbDelete", "−", "Datensatz löschen"},
    {"nbEdit", "▲", "Datensatz bearbeiten"},   {"nbPost", "✓", "Änderungen speichern"},
    {"nbCancel", "✕", "Änderungen verwerfen"}, {"nbRefresh", "↻", "Daten aktualisieren"},
};

} // namespace

DbNavigator::DbNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kButtons[i].name));
        b->setText(QString::fromUtf8(kButtons[i].glyph));
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        b->setStatusTip(QString::fromUtf8(kButtons[i].hint));
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // With NoFocus a click leaves keyboard focus where it was, for example in a grid.
        b->setFocusPolicy(Qt::NoFocus);
        // i is captured by value, so each button calls btnClick with its own index.
        connect(b, &QToolButton::clicked, this, [this, i] { btnClick(Button(i)); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    updateButtons();
}

DbNavigator::~DbNavigator() = default;

void DbNavigator::setTable(kit::db::Table *table)
{
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (m_table)
        connect(m_table, &kit::db::Table::changed, this, [this] { updateButtons(); });
    updateButtons();
}

void DbNavigator::btnClick(Button which)
{
    // A disabled button does nothing, even when btnClick is called from code.
    if (!m_buttons[which]->isEnabled())
        return;
    guarded([this, which] { act(which); })();
    updateButtons();
}

void DbNavigator::act(Button which)
{
    // This dereferences m_table without a check. Every enabled state requires an active table
    // (Post and Cancel require editing, which implies active), so an enabled button implies a
    // table as of the last update.
    kit::db::Table &t = *m_table;
    switch (which) {
    case First:
        t.first();
        break;
    case Prior:
        t.prior();
        break;
    case Next:
        t.next();
        break;
    case Last:
        t.last();
        break;
    case Insert:
        t.insert();
        break;
    case Delete:
        // With m_confirmDelete false, the row is deleted without a question.
        if (!m_confirmDelete || Dialogs::messageDlg(QStringLiteral("Datensatz löschen?"),
                                                    MsgType::Confirmation, mbYes | mbNo) == mrYes)
            t.remove();
        break;
    case Edit:
        t.edit();
        break;
    case Post:
        t.post();
        break;
    case Cancel:
        t.cancel();
        break;
    case Refresh:
        t.refresh();
        break;
    }
}

void DbNavigator::updateButtons()
{
    const bool active = m_table && m_table->active();
    const bool editing = active && m_table->editing();
    // An inactive or missing table counts as empty.
    const bool empty = !active || m_table->isEmpty();
    // First and Prior are disabled at the start, Next and Last at the end.
    m_buttons[First]->setEnabled(active && !m_table->bof());
    m_buttons[Prior]->setEnabled(active && !m_table->bof());
    m_buttons[Next]->setEnabled(active && !m_table->eof());
    m_buttons[Last]->setEnabled(active && !m_table->eof());
    m_buttons[Insert]->setEnabled(active);
    m_buttons[Delete]->setEnabled(active && !empty);
    // Edit is unavailable while a row is already being edited; Post and Cancel are available only
    // then.
    m_buttons[Edit]->setEnabled(active && !editing);
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[Refresh]->setEnabled(active);
}

} // namespace kit::ui
