#pragma once

#include "ui_F_karteikarte.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;
class Tdb_zugriff;

namespace kit::ui {
class StringGrid;
}

// The index card: one member on six tabs. It reads and writes only through its
// own Tdb_zugriff and saves the tab that is shown. Widgets and members carry
// the names the rest of the program uses, and are public as on any form.
class Tf_child_form : public QMainWindow, public Ui::Tf_child_form
{
    Q_OBJECT

public:
    // parent: the main window's MDI area, in which the card then opens as a
    // sub-window of its own; or any other widget, or none. recht is the
    // logged-in user's right as the main window holds it; the card copies it.
    Tf_child_form(QWidget *parent, const QString &recht);
    ~Tf_child_form() override;

    // Help context of the card; the opener may give a new card another one.
    static constexpr int help_context = 104;
    // Phone rows the user may have on the card. Loading shows every stored
    // number, also beyond this, in the scrolling row area.
    static constexpr int max_telefon = 10;

    std::unique_ptr<Tdb_zugriff> db_zugriff;
    QStringList lst_strasse_pk;
    QStringList lst_ort_pk;
    QStringList lst_plz;
    QStringList lst_nummer_pk;
    QStringList lst_anrede_pk;
    // Kind names, parallel to lst_nummer_pk: the items of every kind combo.
    QStringList lst_nummer;
    // Phone row i: kind combo (Tag property: nummer_pk, 0 for none) and
    // number edit (Tag property: telefon_pk, below 1 when not stored).
    QList<QComboBox *> cob_nummer;
    QList<QLineEdit *> edt_nummer;
    int anz_telefon = 0;
    int strasse_fk = 0;
    int ort_fk = 0;
    int anrede_fk = 0;
    // The user changed something that is not saved yet.
    bool geaendert = false;
    QStringList lst_ehrung_pk;
    QStringList lst_chor_pk;
    QStringList lst_vorstand_pk;
    int pnummer = 0;
    // Row version of the person as loaded (or last saved by this card); a save
    // writes only over this version.
    int version = 0;
    QString recht;
    // Card number given by the main window.
    int Tag = 0;
    // The person read failed: the card is empty and must never be saved over
    // the stored member.
    bool laden_fehlgeschlagen = false;

    // The window the card lives in: its MDI sub-window, or the card itself.
    QWidget *frame() const;
    // The layout's client area.
    QSize sizeHint() const override { return {692, 452}; }

    int load_person(int p);
    void load_telefon(int p);
    // The member's voice groups into lbx_kategorie, each item with its
    // group's key (Qt::UserRole); the list stays when the read gives nothing.
    void load_kategorie(int p);
    // One line of lbx_kategorie: the group's name, shown, and its key, by
    // which the save ties the member to the group (0: none).
    void add_kategorie(const QString &name, int key);
    // The keys of lbx_kategorie's lines that name a group, in list order.
    QList<int> kategorie_keys() const;
    void load_ehrung(int p);
    void load_chor(int p);
    void load_vorstand(int p);

    void apply_recht(const QString &recht);
    // Writing is allowed for exactly "SCHREIBEN" or "ERWEITERT".
    bool darf_schreiben() const;

    // May the card close? Asks the save question when it holds unsaved
    // changes: No discards them, Yes saves the tab shown and refuses to close
    // when that save did not complete. The main window asks every card before
    // the program ends.
    bool query_close();

    // Saves the given tab; true when everything of it was written. The save
    // command saves the tab shown.
    bool speichern(int tab);

    void FormActivate();

    // Handlers of the card's commands and controls. The command handlers may
    // raise; connected to their actions they report through the application's
    // error box.
    void act_speichernExecute();
    void act_abbrechenExecute();
    void act_plusExecute();
    void act_minusExecute();
    void act_druckenExecute();
    void act_pdfExecute();
    void act_hilfeExecute();
    void cob_strasseChange();
    void cob_ortChange();
    void cob_anredeChange();
    void cob_nummerChange(QComboBox *combo);
    void btn_datum_kurzClick();
    void btn_datum_langClick();
    void hec_ehreSectionResize();
    void hec_chorSectionResize();
    void hec_vorstandSectionResize();
    void Page_ChildChange(int tab);
    void Page_ChildChanging(int leaving);
    void spb_kategorieClick();
    void lbx_kategorieDblClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The steps of the constructor, in their order.
    void create_tool_bar();
    void create_fields();
    void create_grids();
    void create_phone_area();
    void connect_commands();
    void connect_fields();
    void open_in_area(QMdiArea *area);

    void FormCreate(const QString &recht_hauptfenster);
    void FormClose(QCloseEvent *event);
    void FormDestroy();
    void read_size();
    void write_size();
    void user_edit();
    // Cells still being edited count as typed into their grid.
    void commit_grid_edits();
    void kategorien_zuordnen();

    void add_phone_row(int nummer_fk, int telefon_pk, const QString &nummer);
    void remove_phone_row(int i);
    void clear_phone_rows();
    void place_phone_rows();
    void place_phone_area();

    struct GridTab;
    GridTab grid_tab(int tab);
    void load_grid(int p, const GridTab &g);
    // Runs writes that report success as one transaction over the person's
    // loaded version; nothing is written when one fails or another user has
    // saved the person since.
    bool write_all(const std::function<bool()> &writes);
    bool save_person(int tab);
    // Refuses, with a message, phone rows the save could not store as typed:
    // a number without a kind, characters the code page cannot hold.
    bool check_telefon();
    bool write_telefon();
    bool save_grid(const GridTab &g);
    static void fit_columns(kit::ui::HeaderControl *header, kit::ui::StringGrid *grid);

    QMdiSubWindow *m_subwindow = nullptr;
    QScrollArea *scb_telefon = nullptr;
    QWidget *pnl_telefon = nullptr;
    int m_shown_tab = 0;
    bool m_switching_tab = false;
};
