/*
 * The program's main window. The constructor turns the command table into QActions owned by
 * acm_main, hangs them on a ribbon, application menu and quick access bar, and keeps the window
 * commands in step with the MDI area. On the first showing it restores the stored geometry,
 * creates the database access and runs the login, whose result goes into the status bar;
 * apply_rolle can then disable commands. Closing first asks the cards, then stores the geometry,
 * closes the connection and the help viewer. The help and error handlers installed at creation are
 * handed back in the destructor.
 */
#include "app/F_main.h"

#include "data/Db_zugriff.h"
#include "kit/core/Sentences.h"
#include "kit/ui/HelpService.h"
#include "kit/ui/Hints.h"
#include "kit/ui/Icons.h"
#include "kit/ui/MdiWindows.h"
#include "kit/ui/Registry.h"
#include "kit/ui/Ribbon.h"
#include "kit/ui/StatusBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>

using namespace kit::ui;

// Set by the first window constructed and cleared only by that window's destructor; later
// instances never take it.
TMain_Form *Main_Form = nullptr;

namespace {

// The pictures of the commands, by their number in the command table.
const char *const pictures[] = {
    "window-cascade",          // 0
    "window-tile-horizontal",  // 1
    "window-tile-vertical",    // 2
    "document-open",           // 3
    "system-log-out",          // 4
    "user-home",               // 5
    "internet-web-browser",    // 6
    "document-new",            // 7
    "help-browser",            // 8
    "document-save-as",        // 9
    "emblem-favorite",         // 10
    "office-calendar",         // 11
    "x-office-address-book",   // 12
    "x-office-spreadsheet",    // 13
    "system-lock-screen",      // 14
    "edit-delete",             // 15
    "edit-find",               // 16
    "document-properties",     // 17
    "printer",                 // 18
    "document-print",          // 19
    "document-print-preview",  // 20
    "x-office-spreadsheet",    // 21
    "emblem-readonly",         // 22
    "accessories-text-editor", // 23
    "audio-x-generic",         // 24
    "accessories-calculator",  // 25
    "text-html",               // 26
    "text-x-generic",          // 27
    "dialog-information",      // 28
    "system-users",            // 29
    "view-refresh",            // 30
    "x-office-document",       // 31
    "x-office-calendar",       // 32
    "x-office-presentation",   // 33
    "window-minimize-all",     // 34
    "window-arrange",          // 35
    "process-stop",            // 36
    "folder-open",             // 37
    "system-search",           // 38
};

using Handler = void (TMain_Form::*)();

// One row of the command table; create_actions turns each row into a QAction and stores it through
// member.
struct Command
{
    // Pointer to the TMain_Form field that receives the created action.
    QAction *TMain_Form::*member;
    const char *name;
    const char *category;
    const char *caption;
    const char *shortcut;
    const char *hint; // short part, bar, long part; empty for none
    // Index into pictures, used unchecked, so it must stay below that table's 39 entries.
    int picture;
    // Only the starting state; apply_rolle and update_window_actions may disable the action later.
    bool enabled;
    Handler handler; // null for the window commands, which act on the MDI area
};

// Every command of the program, in the order of the action manager.
const Command commands[] = {
    {&TMain_Form::acm_strasse, "acm_strasse", "Adressen", "&Strasse...", "",
     "Strassen |Strassen bearbeiten", 5, true, &TMain_Form::act_strasseExecute},
    {&TMain_Form::acm_ort, "acm_ort", "Adressen", "&Ort...", "",
     "Orte |Postleitzahl und Orte bearbeiten", 6, true, &TMain_Form::atc_ortExecute},
    {&TMain_Form::acm_export, "acm_export", "Bearbeiten", "&Export...", "",
     "Export |Exportiert die Adressdaten in eine Textdatei", 9, true,
     &TMain_Form::act_exportExecute},
    {&TMain_Form::acm_gebListe, "acm_gebListe", "Bearbeiten", "&Geburtstagsliste...", "",
     "Geburtstagsliste |Erstellt eine Geburtstagsliste", 11, true,
     &TMain_Form::act_geb_listeExecute},
    {&TMain_Form::acm_ehrenlist, "acm_ehrenlist", "Bearbeiten", "E&hrenmitglieder", "",
     "Ehrenmitgliederliste |Erstellt eine Liste der Ehrenmitglieder", 10, true,
     &TMain_Form::act_ehrenlisteExecute},
    {&TMain_Form::acm_etiket, "acm_etiket", "Drucken", "E&tiketten Drucken...", "",
     "Etiketten drucken|Etiketten Drucken", 12, true, &TMain_Form::act_etiketExecute},
    {&TMain_Form::acm_jahre, "acm_jahre", "Bearbeiten", "&Jahresstatistik...", "",
     "Jahresstatistik |Erstellt eine Übersicht über anzahl der Mitgliederjahre", 13, true,
     &TMain_Form::act_jahresstatistikExecute},
    {&TMain_Form::acm_mListe, "acm_mListe", "Drucken", "&MitgliederListe Drucken...", "",
     "Mitgliederliste| Mitgliederliste Drucken", 19, true, &TMain_Form::act_mListeExecute},
    {&TMain_Form::acm_printGebList, "acm_printGebList", "Drucken", "Ge&burtstagsliste Drucken...",
     "", "Geburtstagsliste Drucken|Druckt die Geburtstagsliste", 20, true,
     &TMain_Form::act_geb_list_druckExecute},
    {&TMain_Form::acm_printJahre, "acm_printJahre", "Drucken", "Jahresstatistik &drucken...", "",
     "Jahresstatistik ducken|Druckt eine Übersicht über anzahl der Mitgliederjahre", 21, true,
     &TMain_Form::act_jahresstatistik_druckExecute},
    {&TMain_Form::acm_xml, "acm_xml", "Bearbeiten", "XML Export...", "",
     "XML-Export| Exportiert die Adressdaten in eine XML-Datei", 26, true,
     &TMain_Form::act_xmlExecute},
    {&TMain_Form::acm_neu, "acm_neu", "Datei", "&Neu", "",
     "Neue Karteikarte |Erzeugt eine leere Karteikarte", 7, true, &TMain_Form::act_neuExecute},
    {&TMain_Form::acm_offen, "acm_offen", "Datei", "&Öffnen...", "Ctrl+A",
     "Öffnen |Öffnen einer Karteikarte", 3, true, &TMain_Form::act_oeffnenExecute},
    {&TMain_Form::acm_ende, "acm_ende", "Datei", "&Beenden", "", "Schliessen |Programm beenden", 4,
     true, &TMain_Form::act_endeExecute},
    {&TMain_Form::acm_pwd, "acm_pwd", "Datei", "&Passwort ändern...", "", "", 14, false,
     &TMain_Form::act_passwortExecute},
    {&TMain_Form::acm_loeschen, "acm_loeschen", "Datei", "&Löschen...", "",
     "Löschen| Löschen eines Mitgliedes", 15, true, &TMain_Form::act_loeschenExecute},
    {&TMain_Form::acm_suchen, "acm_suchen", "Datei", "&Suchen...", "Ctrl+F",
     "Suchen|Mitglied suchen", 16, true, &TMain_Form::act_suchenExecute},
    {&TMain_Form::acm_printer, "acm_printer", "Datei", "&Drucker einrichten...", "", "", 18, true,
     &TMain_Form::act_druckeinrichtenExecute},
    {&TMain_Form::acm_help, "acm_help", "Hilfe", "&Hilfe", "F1", "Hilfe |Hilfe anzeigen", 8, true,
     &TMain_Form::act_helpExecute},
    {&TMain_Form::acm_info, "acm_info", "Hilfe", "&Info...", "",
     "Infofenster |Zeigt Information über das Programm an", 28, true, &TMain_Form::act_infoExecute},
    {&TMain_Form::acm_stimme, "acm_stimme", "Tools", "&Kategorie...", "",
     "Tabelle Stimme |Tabelle Stimme bearbeiten", 24, true, &TMain_Form::act_stimmeExecute},
    {&TMain_Form::acm_nummer, "acm_nummer", "Tools", "&Nummer...", "",
     "Tabelle Nummer |Tabelle Nummer bearbeiten", 25, true, &TMain_Form::act_nummerExecute},
    {&TMain_Form::acm_index, "acm_index", "Tools", "&Index", "", "Index |Erstellt die Indexe neu",
     30, false, &TMain_Form::act_new_indexExecute},
    {&TMain_Form::acm_anrede, "acm_anrede", "Tools", "&Anrede...", "",
     "Anrede |Die Anreden verwalten", 23, true, &TMain_Form::act_anredeExecute},
    {&TMain_Form::acm_user, "acm_user", "Tools", "&User Liste...", "",
     "User Liste |Listet alle User der Datenbank auf", 29, false,
     &TMain_Form::act_user_ListeExecute},
    {&TMain_Form::acm_rechte, "acm_rechte", "Tools", "Rechte...", "",
     "Rechte|Benutzerrechte zuteilen ", 22, true, &TMain_Form::act_rechteExecute},
    {&TMain_Form::acm_mitglieder_pdf, "acm_mitglieder_pdf", "PDF", "PDF Mitgliederliste...", "",
     "PDF Mitgliederliste|Gibt die Mitgliederliste im PDF Format aus", 31, true,
     &TMain_Form::acm_mitglieder_pdfExecute},
    {&TMain_Form::acm_geblist_pdf, "acm_geblist_pdf", "PDF", "PPDF Geburtstagsliste...", "",
     "PDF Geburtstagsliste|Erstellt die Geburtstagsliste im PDF Format", 32, true,
     &TMain_Form::acm_geblist_pdfExecute},
    {&TMain_Form::Action1, "Action1", "PDF", "PDF Jahresstatistik", "",
     "PDF Jahresstatistik|Erstellt die Jahresstatistik im PDF-Format", 33, true,
     &TMain_Form::Action1Execute},
    {&TMain_Form::act_open, "act_open", "Datei", "Öffnen...", "",
     "Öffnen |Öffnen einer Karteikarte", 37, true, &TMain_Form::act_openExecute},
    {&TMain_Form::act_search, "act_search", "Datei", "Suchen", "", "Suchen|Mitglied suchen", 38,
     true, &TMain_Form::act_searchExecute},
    {&TMain_Form::WindowCascade1, "WindowCascade1", "Fenster", "Ü&berlappend", "", "Überlappend", 0,
     true, nullptr},
    {&TMain_Form::WindowTileHorizontal1, "WindowTileHorizontal1", "Fenster", "&Horizontal anordnen",
     "", "Horizontal anordnen", 1, true, nullptr},
    {&TMain_Form::WindowTileVertical1, "WindowTileVertical1", "Fenster", "&Vertikal anordnen", "",
     "Vertikal anordnen", 2, true, nullptr},
    {&TMain_Form::WindowMinimizeAll1, "WindowMinimizeAll1", "Fenster", "&Alle verkleinern", "",
     "Alle verkleinern", 34, true, nullptr},
    {&TMain_Form::WindowArrange1, "WindowArrange1", "Fenster", "An&ordnen", "", "", 35, true,
     nullptr},
    {&TMain_Form::WindowClose1, "WindowClose1", "Fenster", "&Schließen", "", "Schließen", 36, true,
     nullptr},
};

// The table holds umlauts, so its literals are read as UTF-8.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Appended to the exception text when the stored geometry cannot be read.
const QString registryRead = QStringLiteral(". Registry kann nicht gelesen werden");

} // namespace

// The order matters. create_actions fills the action members that setHelpCommand, create_ribbon
// and update_window_actions read. FormCreate installs the handlers last.
TMain_Form::TMain_Form(QWidget *owner) : QMainWindow(owner)
{
    // A second window leaves Main_Form pointing at the first.
    if (!Main_Form)
        Main_Form = this;
    setObjectName(QStringLiteral("Main_Form"));
    setWindowTitle(QStringLiteral("Harvelon"));
    setHelpContext(this, 100);

    mdi_area = new QMdiArea(this);
    mdi_area->setObjectName(QStringLiteral("mdi_area"));
    mdi_area->setBackground(QColor(0xab, 0xab, 0xab));
    setCentralWidget(mdi_area);

    StatusBar = new kit::ui::StatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // Three panels of 300, 20 and 100 pixels. Panel 0 takes the hints and panel 2 the login
    // status.
    StatusBar->addPanel(300);
    StatusBar->addPanel(20);
    StatusBar->addPanel(100, true);
    setStatusBar(StatusBar);

    app_event_mtg = new ApplicationEvents(this);
    app_event_mtg->setObjectName(QStringLiteral("app_event_mtg"));
    // Hints raised anywhere reach panel 0 of the status bar through app_event_mtgHint.
    connect(app_event_mtg, &ApplicationEvents::hint, this, &TMain_Form::app_event_mtgHint);

    help_service = new HelpService(this);
    help_service->setObjectName(QStringLiteral("help_service"));

    // One save dialog kept for the whole window; its first filter, tab-separated, is the one it
    // starts with.
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    // Qt's own dialog, German like the program, whatever the desktop offers.
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setNameFilters(
        {QStringLiteral("Tabulator getrent (*.tab)"), QStringLiteral("Textdatei (*.txt)"),
         QStringLiteral("Text CSV (*.csv)"), QStringLiteral("Alle Dateien (*)"),
         QStringLiteral("XML-Datei (*.xml)")});
    SaveDialog->setSizeGripEnabled(true);

    // Must come before the help command and the ribbon, which both use the actions it creates.
    create_actions();
    // F1 runs the help command also in the dialogs without a topic of their own.
    app_event_mtg->setHelpCommand(acm_help);
    create_ribbon();
    // No cards exist yet, so this disables the window commands.
    update_window_actions();
    connect(mdi_area, &QMdiArea::subWindowActivated, this, &TMain_Form::update_window_actions);
    // A card may come or go without any activation, e.g. while the window is
    // inactive.
    mdi_area->viewport()->installEventFilter(this);

    // Design size of the client area; the stored geometry replaces it when the
    // window is first shown.
    resize(730, 589);

    // Takes over the help and error handlers once the window is complete.
    FormCreate();
}

// Hands back the handlers saved in FormCreate, then releases Main_Form only if this window holds
// it.
TMain_Form::~TMain_Form()
{
    setAppErrorHandler(std::move(m_oldErrorHandler));
    setHelpHandler(std::move(m_oldHelpHandler));
    if (Main_Form == this)
        Main_Form = nullptr;
}

void TMain_Form::FormCreate()
{
    // The result of each set call is kept, and the destructor passes it back to the same setter.
    m_oldHelpHandler = setHelpHandler([this](int context) { show_chm_help(context); });
    m_oldErrorHandler =
        setAppErrorHandler([this](const QString &message) { show_app_exception(message); });
}

// acm_main owns every action, so the actions go away with it. The window commands have no handler
// in the table and are connected after the loop.
void TMain_Form::create_actions()
{
    acm_main = new QObject(this);
    acm_main->setObjectName(QStringLiteral("acm_main"));
    for (const Command &c : commands) {
        auto *action = new QAction(text(c.caption), acm_main);
        action->setObjectName(text(c.name));
        action->setProperty("category", text(c.category));
        // An empty shortcut text gives an empty key sequence, that is, no shortcut.
        action->setShortcut(QKeySequence(text(c.shortcut)));
        // The icon is looked up by the name in pictures at the row's picture index.
        action->setIcon(icon(text(pictures[c.picture])));
        setHint(action, text(c.hint));
        action->setEnabled(c.enabled);
        // Shortcuts work in the whole window, whichever page the ribbon shows.
        addAction(action);
        // Writes the action into the field the row names; the ribbon and apply_rolle find it
        // there.
        this->*c.member = action;
        if (c.handler) {
            // The handler is copied into the lambda, which calls it as a member function on this
            // window.
            const Handler handler = c.handler;
            connect(action, &QAction::triggered, this,
                    guarded([this, handler](bool) { (this->*handler)(); }));
        }
    }
    // The six window commands act directly on the MDI area.
    connect(WindowCascade1, &QAction::triggered, this,
            guarded([this](bool) { mdi_area->cascadeSubWindows(); }));
    connect(WindowTileHorizontal1, &QAction::triggered, this,
            guarded([this](bool) { tileHorizontally(mdi_area); }));
    connect(WindowTileVertical1, &QAction::triggered, this,
            guarded([this](bool) { tileVertically(mdi_area); }));
    connect(WindowMinimizeAll1, &QAction::triggered, this,
            guarded([this](bool) { minimizeAll(mdi_area); }));
    connect(WindowArrange1, &QAction::triggered, this,
            guarded([this](bool) { arrangeIcons(mdi_area); }));
    connect(WindowClose1, &QAction::triggered, this,
            guarded([this](bool) { mdi_area->closeActiveSubWindow(); }));
}

// The frame comes first, because the pages, menu and quick access bar all hang on rib_main.
void TMain_Form::create_ribbon()
{
    create_ribbon_frame();
    create_ribbon_pages();
    create_application_menu();
    create_quick_access_bar();
    // The ribbon opens on the page "Hilfe".
    rib_main->setCurrentIndex(5);
}

// The ribbon above the cards, with its help button.
void TMain_Form::create_ribbon_frame()
{
    rib_main = new Ribbon(this);
    rib_main->setObjectName(QStringLiteral("rib_main"));
    rib_main->setCaption(QStringLiteral("Harvelon"));
    setHint(rib_main, QStringLiteral("Hilfe|Applikationshilfe"));
    setHint(rib_main->helpButton(), QStringLiteral("Hilfe|Applikationshilfe"));
    setHelpContext(rib_main, 100);
    // The ribbon's help button runs the same command as acm_help.
    connect(rib_main, &Ribbon::helpRequested, this, guarded([this] { act_helpExecute(); }));
    // As the menu widget, the ribbon sits above the MDI area in place of a menu bar.
    setMenuWidget(rib_main);
}

// Pages "Daten", "Ausgeben", "Fenster", "Drucken", "Tools" and "Hilfe", in this order.
void TMain_Form::create_ribbon_pages()
{
    // Only Open and Search are given large items. Items without a size take addItem's default.
    const ItemSize large = ItemSize::Large;
    const ItemSize small = ItemSize::Small;

    RibbonPage *page = rib_main->addPage(QStringLiteral("rib_datei"), QStringLiteral("Daten"),
                                         QStringLiteral("Daten verwalten|Verwaltet die Daten"));
    RibbonGroup *group =
        page->addGroup(QStringLiteral("RibbonGroup1"), QStringLiteral("Karteikarte"),
                       QStringLiteral("Devudoviri verwalten|Verwaltet die Devudoviri"));
    group->addItem(acm_offen, large);
    group->addItem(acm_suchen, large);
    group->addItem(acm_neu);
    group->addItem(acm_loeschen);
    group = page->addGroup(QStringLiteral("RibbonGroup2"), QStringLiteral("Benutzer"),
                           QStringLiteral("Benutzerdaten|Benutzerdaten verwalten"));
    // The third argument gives the item a text of its own instead of the action's caption.
    group->addItem(acm_rechte, small, QStringLiteral("&Rechte..."));
    group->addItem(acm_user);
    group->addItem(acm_index);
    group->addItem(acm_pwd);

    page = rib_main->addPage(QStringLiteral("rib_bearbeiten"), QStringLiteral("Ausgeben"),
                             QStringLiteral("Datenexport|Adressdaten exportieren"));
    group = page->addGroup(QStringLiteral("RibbonGroup3"), QStringLiteral("Export"),
                           QStringLiteral("Standart export|Exportiert die Adressdaten"), 2);
    group->addItem(acm_export);
    group->addItem(acm_gebListe);
    group->addItem(acm_jahre);
    group->addItem(acm_ehrenlist);
    group = page->addGroup(QStringLiteral("RibbonGroup4"), QStringLiteral("XML"),
                           QStringLiteral("XML export|Exportiert die Adressen im XML-Format"));
    group->addItem(acm_xml, small, QStringLiteral("&XML Export..."));

    page = rib_main->addPage(QStringLiteral("rib_fenster"), QStringLiteral("Fenster"),
                             QStringLiteral("Fenster ordnen|Ordnet die Fenster"));
    group = page->addGroup(QStringLiteral("RibbonGroup5"), QStringLiteral("Anordnen"),
                           QStringLiteral("Karteikarten ordnen|Karteikarten anordnen"));
    // The same six actions that update_window_actions switches on and off.
    for (QAction *action : {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1,
                            WindowMinimizeAll1, WindowArrange1, WindowClose1})
        group->addItem(action);

    page = rib_main->addPage(QStringLiteral("rib_print"), QStringLiteral("Drucken"),
                             QStringLiteral("Drucken|Adressdaten drucken"));
    group = page->addGroup(QStringLiteral("RibbonGroup6"), QStringLiteral("Devudoviri"),
                           QStringLiteral("Mitgliederdaten drucken|Druckt die Mitgliederdaten"));
    group->addItem(acm_etiket);
    group->addItem(acm_mListe);
    group->addItem(acm_printGebList);
    group->addItem(acm_printJahre, small, QStringLiteral("&Jahresstatistik drucken..."));
    group->addItem(acm_printer);
    group = page->addGroup(QStringLiteral("RibbonGroup10"), QStringLiteral("PDF"),
                           QStringLiteral("PFD-Dateien|Erstellt PDF-Dateien"));
    group->addItem(acm_mitglieder_pdf, small, QStringLiteral("&PDF Mitgliederliste..."));
    group->addItem(acm_geblist_pdf, small, QStringLiteral("PP&DF Geburtstagsliste..."));
    group->addItem(Action1, small, QStringLiteral("PD&F Jahresstatistik"));

    page = rib_main->addPage(QStringLiteral("rib_tool"), QStringLiteral("Tools"),
                             QStringLiteral("Verwaltungtool|Tools um die Grunddaten zu verwalten"));
    group = page->addGroup(QStringLiteral("RibbonGroup7"), QStringLiteral("Grunddaten"),
                           QStringLiteral("Grunddaten verwalten|Verwalten der Grunddaten"));
    group->addItem(acm_stimme);
    group->addItem(acm_anrede);
    group->addItem(acm_nummer);
    group = page->addGroup(QStringLiteral("RibbonGroup9"), QStringLiteral("Adresse"),
                           QStringLiteral("Adressen verwalten|Verwaltet die Adressen"));
    group->addItem(acm_strasse);
    group->addItem(acm_ort);

    page = rib_main->addPage(QStringLiteral("rib_help"), QStringLiteral("Hilfe"),
                             QStringLiteral("Hilfe|Handbuch"));
    group = page->addGroup(QStringLiteral("RibbonGroup8"), QStringLiteral("Informationen"),
                           QStringLiteral("Information|Informationen über die Adressverwaltung"));
    group->addItem(acm_help);
    group->addItem(acm_info);
}

// One "&Action" menu with key tip F holds Open, Search, the Tools and Adressen submenus and
// Delete. Beenden goes in as an option button.
void TMain_Form::create_application_menu()
{
    RibbonApplicationMenu *menu = rib_main->applicationMenu();
    menu->setObjectName(QStringLiteral("RibbonApplicationMenuBar1"));
    setHint(rib_main->applicationButton(), QStringLiteral("Schnellzugriff"));
    QMenu *actionMenu = menu->addMenu(QStringLiteral("&Action"));
    actionMenu->menuAction()->setProperty("keyTip", QStringLiteral("F"));
    actionMenu->addAction(acm_offen);
    actionMenu->addAction(acm_suchen);
    actionMenu->addSeparator();
    QMenu *tools = actionMenu->addMenu(QStringLiteral("&Tools"));
    tools->addAction(acm_stimme);
    tools->addAction(acm_nummer);
    tools->addAction(acm_index);
    tools->addAction(acm_anrede);
    tools->addAction(acm_user);
    // The rights entry alone goes in through placeAction with its own text, not through addAction.
    tools->addAction(placeAction(acm_rechte, QStringLiteral("&Rechte..."), tools));
    QMenu *adressen = actionMenu->addMenu(QStringLiteral("A&dressen"));
    adressen->addAction(acm_strasse);
    adressen->addAction(acm_ort);
    actionMenu->addSeparator();
    actionMenu->addAction(acm_loeschen);
    menu->addOptionButton(acm_ende);
}

// The quick access bar uses act_open and act_search, separate table rows with their own handlers,
// not the ribbon's acm_offen and acm_suchen.
void TMain_Form::create_quick_access_bar()
{
    RibbonQuickAccessBar *quick = rib_main->quickAccessBar();
    quick->setObjectName(QStringLiteral("RibbonQuickAccessToolbar1"));
    quick->addItem(act_open, QStringLiteral("Ö&ffnen..."));
    quick->addItem(act_search);
}

// Close needs an active card, while the other five commands need only that some card exists.
void TMain_Form::update_window_actions()
{
    // As with the standard window commands: nothing to arrange without cards.
    const bool any = !mdi_area->subWindowList().isEmpty();
    for (QAction *action : {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1,
                            WindowMinimizeAll1, WindowArrange1})
        action->setEnabled(any);
    WindowClose1->setEnabled(mdi_area->activeSubWindow() != nullptr);
}

// The update is queued, so it runs after the area has finished adding or removing the card. The
// event still goes to the base class.
bool TMain_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mdi_area->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        // The area lists a new card only once it is added completely.
        QMetaObject::invokeMethod(this, &TMain_Form::update_window_actions, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- rights and status

void TMain_Form::apply_rolle(const QString &right)
{
    // SCHREIBEN disables these six. The ten of lesen include all six plus new, town, street and
    // delete.
    static const QList<QAction *TMain_Form::*> schreiben = {
        &TMain_Form::acm_stimme, &TMain_Form::acm_nummer, &TMain_Form::acm_anrede,
        &TMain_Form::acm_index,  &TMain_Form::acm_user,   &TMain_Form::acm_rechte};
    static const QList<QAction *TMain_Form::*> lesen = {
        &TMain_Form::acm_neu,    &TMain_Form::acm_ort,    &TMain_Form::acm_strasse,
        &TMain_Form::acm_stimme, &TMain_Form::acm_nummer, &TMain_Form::acm_anrede,
        &TMain_Form::acm_index,  &TMain_Form::acm_user,   &TMain_Form::acm_loeschen,
        &TMain_Form::acm_rechte};
    // ERWEITERT keeps every command. Any other value, an empty or unknown one included, gets the
    // lesen list.
    if (right == QLatin1String("ERWEITERT"))
        return;
    // Actions are only ever disabled here, so calling again with a wider right does not enable
    // them again.
    for (QAction *TMain_Form::*member : right == QLatin1String("SCHREIBEN") ? schreiben : lesen)
        (this->*member)->setEnabled(false);
}

// Panel 2 gets the three values, each after a space; user "kasse", right "LESEN" and database "hv"
// give " kasse LESEN hv".
void TMain_Form::status_text(const QString &datenbank)
{
    StatusBar->setPanelText(2, QLatin1Char(' ') + user + QLatin1Char(' ') + recht +
                                   QLatin1Char(' ') + datenbank);
}

// ---------------------------------------------------------------- window events

void TMain_Form::showEvent(QShowEvent *event)
{
    // The base handler runs first; FormShow runs only for showings the program itself caused.
    QMainWindow::showEvent(event);
    // A window given back by the window system is no new showing.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

// The geometry is restored on every showing, but the database access is created once. m_shown is
// set before run_login, so a showing during the login does not start a second one.
void TMain_Form::FormShow()
{
    restore_geometry();
    if (!db_zugriff)
        db_zugriff = std::make_unique<Tdb_zugriff>();
    if (m_shown)
        return;
    m_shown = true;
    // The name run_login returns is what the status panel displays.
    const QString datenbank = run_login();
    status_text(datenbank);
}

void TMain_Form::restore_geometry()
{
    // A value the key lacks (the program ended abnormally before it wrote
    // them) keeps the system's choice without a word. A value that cannot be
    // read is shown and the window keeps its size; the login and the rights
    // still follow.
    try {
        Registry registry;
        // On a first run the key is only created, so the window keeps its design size of 730×589.
        if (!registry.keyExists()) {
            registry.createKey();
            return;
        }
        const auto top = registry.readIntegerIfStored(QStringLiteral("top"));
        const auto left = registry.readIntegerIfStored(QStringLiteral("left"));
        const auto width = registry.readIntegerIfStored(QStringLiteral("width"));
        const auto height = registry.readIntegerIfStored(QStringLiteral("height"));
        // Only stored values are applied. With only left stored, x comes from the key and y stays
        // as it is.
        if (top || left)
            move(left.value_or(x()), top.value_or(y()));
        if (width || height)
            resize(width.value_or(this->width()), height.value_or(this->height()));
    } catch (...) {
        // The registry message is joined after the exception's own text.
        show_app_exception(
            kit::joinSentences(currentExceptionText(std::current_exception()), registryRead));
    }
}

void TMain_Form::closeEvent(QCloseEvent *event)
{
    // If a card refuses to close, the window stays open and neither the geometry nor the
    // connection is touched.
    if (!close_cards()) {
        event->ignore();
        return;
    }
    guarded([this] { FormClose(); })();
    event->accept();
}

// Geometry first, then the database connection if a login created it, then the help viewer.
void TMain_Form::FormClose()
{
    store_geometry();
    if (db_zugriff)
        db_zugriff->close_connection();
    help_service->closeViewer();
}

void TMain_Form::store_geometry()
{
    // A failure goes to the error box as it stands, and the window still
    // closes.
    try {
        Registry registry;
        // Nothing is written without the key, which restore_geometry normally creates on the first
        // showing.
        if (!registry.keyExists())
            return;
        registry.writeInteger(QStringLiteral("left"), x());
        registry.writeInteger(QStringLiteral("top"), y());
        registry.writeInteger(QStringLiteral("width"), width());
        registry.writeInteger(QStringLiteral("height"), height());
    } catch (...) {
        show_app_exception(currentExceptionText(std::current_exception()));
    }
}

// ---------------------------------------------------------------- application events

void TMain_Form::show_app_exception(const QString &message)
{
    // Every application error reaches this box with the fixed sentence added after its own text.
    Dialogs::messageDlg(kit::joinSentences(message, QStringLiteral(". Es ist ein Fehler in der "
                                                                   "Applikation aufgetreten.")),
                        MsgType::Error, mbOK, 0);
}

// The help handler installed in FormCreate ends here with the requested topic.
void TMain_Form::show_chm_help(int map_id)
{
    help_service->show(map_id);
}

void TMain_Form::app_event_mtgHint(const QString &hint)
{
    StatusBar->setPanelText(0, hint);
}

// ---------------------------------------------------------------- end and help

void TMain_Form::act_endeExecute()
{
    // Only Yes closes the window. close still goes through closeEvent, so a card can still stop
    // it.
    if (Dialogs::messageDlg(QStringLiteral("Wollen Sie das Programm wirklich beenden"),
                            MsgType::Confirmation, mbYes | mbNo, 0) == mrYes)
        close();
}

void TMain_Form::act_helpExecute()
{
    // Asks for the fixed topic 101, not the window's own context of 100.
    requestHelp(101);
}
