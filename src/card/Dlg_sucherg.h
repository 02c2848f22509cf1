#pragma once

#include "ui_Dlg_sucherg.h"

#include <QDialog>

// The search hits: number, name and first name per row. A double click or OK
// chooses the current row; the caller reads its column 0.
class Tdlg_sucherg : public QDialog, public Ui::Tdlg_sucherg
{
    Q_OBJECT

public:
    static constexpr int help_context = 104;
    static constexpr int grid_help_context = 18;

    explicit Tdlg_sucherg(QWidget *owner = nullptr);

    // Grid column k follows header section k: 2 pixels narrower for the first
    // two, 1 for the others. Run at creation and after every section resize.
    void hct_deleteSectionResize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void stg_deleteDblClick();
};
