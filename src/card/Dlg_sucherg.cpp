#include "card/Dlg_sucherg.h"

#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QEvent>
#include <QHeaderView>

Tdlg_sucherg::Tdlg_sucherg(QWidget *owner) : QDialog(owner)
{
    setupUi(this);

    setFixedSize(size());
    kit::ui::setHelpContext(this, help_context);
    kit::ui::setHelpContext(stg_delete, grid_help_context);
    hct_delete->addSection(QStringLiteral("ID"), 50, 100);
    hct_delete->addSection(QStringLiteral("Name"), 150, 500);
    hct_delete->addSection(QStringLiteral("Vorname"), 150, 500);
    stg_delete->setColumnCount(3);
    stg_delete->setRowCount(4);
    stg_delete->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stg_delete->setSelectionBehavior(QAbstractItemView::SelectRows);
    stg_delete->setSelectionMode(QAbstractItemView::ExtendedSelection);
    stg_delete->setTabKeyNavigation(false);
    stg_delete->setShowGrid(true);
    stg_delete->verticalHeader()->setDefaultSectionSize(20);
    stg_delete->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    stg_delete->viewport()->installEventFilter(this);
    kit::ui::setHint(btn_ja, QStringLiteral("OK|Daten speichern"));
    kit::ui::setHint(btn_nein, QStringLiteral("Abbrechen|Daten verwerfen"));
    kit::ui::setHint(btn_hilfe, QStringLiteral("Hilfe|Hilfe aufrufen"));
    connect(btn_ja, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_nein, &QPushButton::clicked, this, &QDialog::reject);
    kit::ui::connectHelpButton(btn_hilfe);
    connect(hct_delete, &QHeaderView::sectionResized, this, [this] { hct_deleteSectionResize(); });
    FormCreate();
}

void Tdlg_sucherg::FormCreate()
{
    hct_deleteSectionResize();
}

void Tdlg_sucherg::hct_deleteSectionResize()
{
    for (int k = 0; k < stg_delete->columnCount() && k < hct_delete->count(); ++k)
        stg_delete->setColumnWidth(k, hct_delete->sectionWidth(k) - (k < 2 ? 2 : 1));
}

bool Tdlg_sucherg::eventFilter(QObject *watched, QEvent *event)
{
    // A double click anywhere in the grid answers OK for the current row.
    if (watched == stg_delete->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        stg_deleteDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tdlg_sucherg::stg_deleteDblClick()
{
    accept();
}
