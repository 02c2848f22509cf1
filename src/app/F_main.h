#pragma once

#include "kit/ui/Dialogs.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QCloseEvent;
class QDialog;
class QFileDialog;
class QMdiArea;
class QShowEvent;
class Tdb_zugriff;

namespace kit::ui {
class ApplicationEvents;
class HelpService;
class Ribbon;
class StatusBar;
} // namespace kit::ui

// The main window: the MDI frame of the index cards, the ribbon with every
// command of the program, the status bar, and the application-wide error box,
// help and hint handlers.
class TMain_Form : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMain_Form(QWidget *owner = nullptr);
    ~TMain_Form() override;

    // Running number of the index cards opened since the start; every new or
    // opened card takes it as its Tag, then it grows by one.
    int card_counter = 0;
    // The window's access object: null until the window is first shown.
    // Every command tests it before it reaches the database.
    std::unique_ptr<Tdb_zugriff> db_zugriff;
    // User name and password of the last login attempt; the user's right after
    // the login (empty before it).
    QString user;
    QString recht;
    QString passwort;

    // Components
    kit::ui::Ribbon *rib_main = nullptr;
    QObject *acm_main = nullptr; // owns every action below
    kit::ui::StatusBar *StatusBar = nullptr;
    kit::ui::ApplicationEvents *app_event_mtg = nullptr;
    kit::ui::HelpService *help_service = nullptr;
    QMdiArea *mdi_area = nullptr;
    // File dialog of the text and XML exports; filters in this order: tab,
    // txt, csv, all files, xml.
    QFileDialog *SaveDialog = nullptr;

    // Actions
    QAction *acm_strasse = nullptr;
    QAction *acm_ort = nullptr;
    QAction *acm_export = nullptr;
    QAction *acm_gebListe = nullptr;
    QAction *acm_ehrenlist = nullptr;
    QAction *acm_etiket = nullptr;
    QAction *acm_jahre = nullptr;
    QAction *acm_mListe = nullptr;
    QAction *acm_printGebList = nullptr;
    QAction *acm_printJahre = nullptr;
    QAction *acm_xml = nullptr;
    QAction *acm_neu = nullptr;
    QAction *acm_offen = nullptr;
    QAction *acm_ende = nullptr;
    QAction *acm_pwd = nullptr;
    QAction *acm_loeschen = nullptr;
    QAction *acm_suchen = nullptr;
    QAction *acm_printer = nullptr;
    QAction *acm_help = nullptr;
    QAction *acm_info = nullptr;
    QAction *acm_stimme = nullptr;
    QAction *acm_nummer = nullptr;
    QAction *acm_index = nullptr;
    QAction *acm_anrede = nullptr;
    QAction *acm_user = nullptr;
    QAction *acm_rechte = nullptr;
    QAction *acm_mitglieder_pdf = nullptr;
    QAction *acm_geblist_pdf = nullptr;
    QAction *Action1 = nullptr;
    QAction *act_open = nullptr;
    QAction *act_search = nullptr;
    QAction *WindowCascade1 = nullptr;
    QAction *WindowTileHorizontal1 = nullptr;
    QAction *WindowTileVertical1 = nullptr;
    QAction *WindowMinimizeAll1 = nullptr;
    QAction *WindowArrange1 = nullptr;
    QAction *WindowClose1 = nullptr;

    // Switches commands off by the user's right, compared exactly; it never
    // switches one on.
    void apply_rolle(const QString &right);
    // Status panel 2: blank, user, blank, right, blank, database.
    void status_text(const QString &datenbank);

    // Closes every index card through its own closing, so a card can ask its
    // question; false when a card stays open.
    bool close_cards();
    // Opens the card of a stored member.
    void open_karteikarte(int pnummer, const QString &caption);
    // Shows a grid editor of a side table or of the rights, then closes and
    // reopens the connection whatever the editor's result.
    void run_table_editor(QDialog &editor);

public slots:
    // Application-wide handlers
    void show_app_exception(const QString &message);
    void show_chm_help(int map_id);
    void app_event_mtgHint(const QString &hint);

    // Member commands
    void act_neuExecute();
    void act_oeffnenExecute();
    void act_openExecute();
    void act_suchenExecute();
    void act_searchExecute();
    void act_loeschenExecute();

    // Side-table commands
    void act_stimmeExecute();
    void act_nummerExecute();
    void act_anredeExecute();
    void act_strasseExecute();
    void atc_ortExecute();

    // End, help and info
    void act_endeExecute();
    void act_helpExecute();
    void act_infoExecute();

    // Lists, reports and exports
    void act_exportExecute();
    void act_geb_listeExecute();
    void act_ehrenlisteExecute();
    void act_jahresstatistikExecute();
    void act_xmlExecute();
    void act_etiketExecute();
    void act_mListeExecute();
    void act_geb_list_druckExecute();
    void act_jahresstatistik_druckExecute();
    void act_druckeinrichtenExecute();
    void acm_mitglieder_pdfExecute();
    void acm_geblist_pdfExecute();
    void Action1Execute();

    // Users, roles and passwords
    void act_rechteExecute();
    void act_new_indexExecute();
    void act_user_ListeExecute();
    void act_passwortExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Window events
    void FormCreate();
    void FormShow();
    void FormClose();

    // The login loop of the first showing: logs in, reads and applies the
    // right; returns the database name of the last attempt.
    QString run_login();

private:
    void create_actions();
    void create_ribbon();
    void create_ribbon_frame();
    void create_ribbon_pages();
    void create_application_menu();
    void create_quick_access_bar();
    void restore_geometry();
    void store_geometry();
    void update_window_actions();

    bool m_shown = false;
    kit::ui::AppErrorHandler m_oldErrorHandler;
    kit::ui::HelpHandler m_oldHelpHandler;
};

extern TMain_Form *Main_Form;
