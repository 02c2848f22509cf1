#pragma once

#include "ui_Dlg_name.h"

#include <QDialog>
#include <memory>

class Tdb_zugriff;

// The member tree: one root per voice group, under it the group's members as
// "number name first name". Each member node keeps its person number as
// Qt::UserRole data, so a voice group whose name starts with a number never
// passes for a member.
class Tdlg_name : public QDialog, public Ui::Tdlg_name
{
    Q_OBJECT

public:
    static constexpr int help_context = 103;

    explicit Tdlg_name(QWidget *owner = nullptr);
    ~Tdlg_name() override;

    // Held while the tree is filled only.
    std::unique_ptr<Tdb_zugriff> db_zugriff;
    // The tree holds what is stored; false after a read failed and its box
    // was shown: the tree is empty and not worth showing.
    bool gelesen = false;

    // The person number of a member node; 0 for a voice group or no node.
    static int pnummer_of(const QTreeWidgetItem *node);
    // The node text after its first blank (the whole text without one).
    static QString caption_of(const QTreeWidgetItem *node);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void trev_nameDblClick();
    void trev_nameChange(QTreeWidgetItem *current);
};
