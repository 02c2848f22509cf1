#pragma once

#include "ui_Kat_zuordnen_dlg.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QScrollArea;

// Assigns voice groups ("Kategorien") to a member: one check box per voice
// group stored when the dialog is made, in the order of their keys. The
// dialog writes nothing; its caller reads the boxes after OK.
class Tdlg_kat_zuordnen : public QDialog, public Ui::Tdlg_kat_zuordnen
{
    Q_OBJECT

public:
    explicit Tdlg_kat_zuordnen(QWidget *owner = nullptr);

    static constexpr int help_context = 102;
    // Rows shown at once; more voice groups scroll.
    static constexpr int max_sichtbar = 20;

    // Box i: the name of voice group i; its Tag property holds the group's key.
    QList<QCheckBox *> chk_kategorie;
    int anz_kategorie = 0;

private:
    void FormCreate();

    QScrollArea *scb_kategorie = nullptr;
};
