#pragma once

#include "ui_Dlg_delete.h"

#include <QDialog>

// The members to choose from for deleting: number, name, first name and voice
// group per row, a member in two groups on two rows. Yes (or a double click)
// chooses the current row.
class Tdlg_delete : public QDialog, public Ui::Tdlg_delete
{
    Q_OBJECT

public:
    static constexpr int help_context = 122;
    static constexpr int grid_help_context = 18;

    explicit Tdlg_delete(QWidget *owner = nullptr);

    // Grid column k follows header section k: 2 pixels narrower for the first
    // two, 1 for the others. Run at creation and after every section resize.
    void hct_deleteSectionResize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void stg_deleteDblClick();
};
