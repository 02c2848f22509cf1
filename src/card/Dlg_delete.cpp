#include "card/Dlg_delete.h"

#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QEvent>
#include <QHeaderView>

Tdlg_delete::Tdlg_delete(QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    // Help in the title bar, no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowContextHelpButtonHint);
    setFixedSize(size());
    kit::ui::setHelpContext(this, help_context);
    kit::ui::setHelpContext(stg_delete, grid_help_context);
    hct_delete->addSection(QStringLiteral("ID"), 50, 100);
    hct_delete->addSection(QStringLiteral("Name"), 150, 500);
    hct_delete->addSection(QStringLiteral("Vorname"), 150, 500);
    hct_delete->addSection(QStringLiteral("Kategorie"), 150, 500);
    stg_delete->setColumnCount(4);
    stg_delete->setRowCount(4);
    stg_delete->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stg_delete->setSelectionBehavior(QAbstractItemView::SelectRows);
    stg_delete->setSelectionMode(QAbstractItemView::ExtendedSelection);
    stg_delete->setTabKeyNavigation(false);
    stg_delete->setShowGrid(true);
    stg_delete->verticalHeader()->setDefaultSectionSize(20);
    stg_delete->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    stg_delete->viewport()->installEventFilter(this);
    connect(btn_ja, &QPushButton::clicked, this, [this] { done(kit::ui::mrYes); });
    connect(btn_nein, &QPushButton::clicked, this, [this] { done(kit::ui::mrNo); });
    kit::ui::connectHelpButton(btn_hilfe);
    connect(hct_delete, &QHeaderView::sectionResized, this, [this] { hct_deleteSectionResize(); });
    FormCreate();
}

void Tdlg_delete::FormCreate()
{
    hct_deleteSectionResize();
}

void Tdlg_delete::hct_deleteSectionResize()
{
    for (int k = 0; k < stg_delete->columnCount() && k < hct_delete->count(); ++k)
        stg_delete->setColumnWidth(k, hct_delete->sectionWidth(k) - (k < 2 ? 2 : 1));
}

bool Tdlg_delete::eventFilter(QObject *watched, QEvent *event)
{
    // A double click anywhere in the grid answers Yes for the current row.
    if (watched == stg_delete->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        stg_deleteDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tdlg_delete::stg_deleteDblClick()
{
    done(kit::ui::mrYes);
}
