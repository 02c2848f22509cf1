#pragma once

#include "kit/ui/StringGrid.h"

#include <QDialog>
#include <QStringList>

// What the hit list and the delete list have in common: members in a grid
// under a header control, one row chosen by a button or by a double click
// anywhere in the grid. Each form keeps its own .ui, buttons and answers.
class Tmitglied_grid_dlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int grid_help_context = 18;

    // Grid column k follows header section k: 2 pixels narrower for the first
    // two, 1 for the others. Run at creation and after every section resize.
    void hct_deleteSectionResize();

protected:
    explicit Tmitglied_grid_dlg(QWidget *owner);

    // After setupUi. The first section is the narrow number column; a double
    // click in the grid ends the dialog with the given result.
    void set_up_grid(kit::ui::StringGrid *grid, kit::ui::HeaderControl *header,
                     const QStringList &sections, int help_context, int dbl_click_result);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void stg_deleteDblClick();

    kit::ui::StringGrid *m_grid = nullptr;
    kit::ui::HeaderControl *m_header = nullptr;
    int m_dbl_click_result = 0;
};
