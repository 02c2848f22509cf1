#pragma once

#include "lists/KeyList.h"
#include "ui_Auswahl_dlg.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QScrollArea;

// The choice before every list, print, PDF and export command: one check box
// per voice group (left column, then "mit Ehrenmitglieder") and per number
// kind (right column), made from the tables when the dialog is created,
// unticked but for the honorary box. Every close, OK or not, turns the boxes
// into stimme_liste, nummer_liste and mit_ehrenmitglieder; a command reads
// them after OK only. A dialog serves one command: the next makes a new one.
class Tdlg_auswahl : public QDialog, public Ui::Tdlg_auswahl
{
    Q_OBJECT

public:
    // The address export keeps this one; every other command passes its own.
    static constexpr int help_context = 105;
    // Box rows shown at once; more scroll.
    static constexpr int max_sichtbar = 30;

    explicit Tdlg_auswahl(QWidget *owner = nullptr, int helpContext = help_context);

    // For commands that do not filter by number kind: the number-kind boxes
    // stay visible but cannot be ticked, so nummer_liste comes out "(1)".
    void disable_nummer();

    // Shows the dialog modally, the number kinds switched off unless asked
    // for; true after OK.
    bool choose(bool mit_nummern);

    // The database key a box stands for (0 where the key was no number; 1
    // for the honorary box).
    static int tag_of(const QCheckBox *box);

    int anz_stimme = 0;
    int anz_nummer = 0;
    // Voice-group boxes 0 .. anz_stimme - 1, then the honorary box.
    QList<QCheckBox *> chk_stimme;
    QList<QCheckBox *> chk_nummer;

    lists::KeyList stimme_liste;
    lists::KeyList nummer_liste;
    bool mit_ehrenmitglieder = true;

    void done(int result) override;

    // The area that holds the boxes and scrolls when they do not all fit.
    QScrollArea *scb_auswahl() const { return m_scroll; }

private:
    void FormCreate();
    void FormClose();
    QCheckBox *makeBox(const QString &caption, int tag, int column, int row);
    void layoutRows();

    QScrollArea *m_scroll = nullptr;
    QWidget *pnl_auswahl = nullptr;
};
