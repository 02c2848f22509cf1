/*
 * Shared base for member-list dialogs. After setupUi, a subclass calls set_up_grid with its grid,
 * header and column titles. That call makes the grid read-only with whole-row selection and sizes
 * its columns to the header sections. It keeps them in step on every section resize. A viewport
 * event filter then ends the dialog with the given result on any double click in the grid.
 */
#include "card/Mitglied_grid_dlg.h"

#include "kit/ui/Help.h"

#include <QEvent>
#include <QHeaderView>

Tmitglied_grid_dlg::Tmitglied_grid_dlg(QWidget *owner) : QDialog(owner) {}

void Tmitglied_grid_dlg::set_up_grid(kit::ui::StringGrid *grid, kit::ui::HeaderControl *header,
                                     const QStringList &sections, int help_context,
                                     int dbl_click_result)
{
    m_grid = grid;
    m_header = header;
    m_dbl_click_result = dbl_click_result;
    // Fixes the dialog at the size it has at this point, after setupUi.
    setFixedSize(size());
    kit::ui::setHelpContext(this, help_context);
    kit::ui::setHelpContext(m_grid, grid_help_context);
    for (int k = 0; k < sections.size(); ++k) {
        if (k == 0)
            m_header->addSection(sections[k], 50, 100);
        else
            m_header->addSection(sections[k], 150, 500);
    }
    m_grid->setColumnCount(int(sections.size()));
    m_grid->setRowCount(4);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setTabKeyNavigation(false);
    m_grid->setShowGrid(true);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Mouse events reach the viewport, not the grid, so the filter must sit on the viewport to see
    // a double click.
    m_grid->viewport()->installEventFilter(this);
    connect(m_header, &QHeaderView::sectionResized, this, [this] { hct_deleteSectionResize(); });
    FormCreate();
}

void Tmitglied_grid_dlg::FormCreate()
{
    hct_deleteSectionResize();
}

void Tmitglied_grid_dlg::hct_deleteSectionResize()
{
    // Stops at the smaller of the two counts. With header widths 50, 150 and 150, the columns
    // become 48, 148 and 149.
    for (int k = 0; k < m_grid->columnCount() && k < m_header->count(); ++k)
        m_grid->setColumnWidth(k, m_header->sectionWidth(k) - (k < 2 ? 2 : 1));
}

bool Tmitglied_grid_dlg::eventFilter(QObject *watched, QEvent *event)
{
    // A double click anywhere in the grid chooses the current row, also below
    // the last one.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        stg_deleteDblClick();
        // Returning true consumes the double click, so the grid's own handling of it does not run.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tmitglied_grid_dlg::stg_deleteDblClick()
{
    done(m_dbl_click_result);
}
