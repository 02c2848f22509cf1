/*
 * Builds and runs the member card, a main window that lives either as a sub-window of an MDI area
 * or on its own. The constructor builds the tool bar, fields, grids and phone area, wires the
 * actions and fields, and places the card in the area. FormCreate then reads the combos' items and
 * key lists through a Tdb_zugriff, limits the grid cells and applies the access right. Handlers
 * run through guarded, so an exception becomes an error box. The size is read from the registry on
 * creation and written back on an accepted close.
 */
#include "card/F_karteikarte.h"

#include "card/Karteikarte_intern.h"
#include "data/Db_zugriff.h"
#include "kit/core/Exception.h"
#include "kit/core/Sentences.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"
#include "kit/ui/Icons.h"
#include "kit/ui/Registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

using kit::ui::Dialogs;
using kit::ui::guarded;
using enum karteikarte::Tab;

namespace {

// Appended to the exception's message when the registry cannot be read or written.
const QString kRegistryFailed = QStringLiteral(". Registrydaten konnten nicht gelesen werden.");
// Value names of the card's outer width and height, read by read_size and written by write_size.
const QString kWidth = QStringLiteral("kindwidth");
const QString kHeight = QStringLiteral("kindheight");

} // namespace

Tf_child_form::Tf_child_form(QWidget *parent, const QString &recht_hauptfenster)
    : QMainWindow(qobject_cast<QMdiArea *>(parent) ? nullptr : parent)
{
    setupUi(this);
    // An accepted close deletes the card, and the destructor then runs FormDestroy.
    setAttribute(Qt::WA_DeleteOnClose);
    kit::ui::setHelpContext(this, help_context);
    // Stays empty until FormCreate stores the main window's right.
    recht = QString();

    // The widgets are set up before they are connected. open_in_area comes before FormCreate
    // because read_size sizes frame(), which is the sub-window only once that exists.
    create_tool_bar();
    create_fields();
    create_grids();
    create_phone_area();
    connect_commands();
    connect_fields();
    open_in_area(qobject_cast<QMdiArea *>(parent));
    FormCreate(recht_hauptfenster);
    // Only a card in an area is shown here.
    if (m_subwindow)
        m_subwindow->show();
}

void Tf_child_form::create_tool_bar()
{
    // The tool bar stands in a bar of its own above the tabs.
    auto *clb_karteikarte = new QWidget(this);
    clb_karteikarte->setObjectName(QStringLiteral("clb_karteikarte"));
    auto *clb_layout = new QVBoxLayout(clb_karteikarte);
    clb_layout->setContentsMargins(0, 0, 0, 0);
    // The tool bar is taken out of the main window's tool bar area and put into a plain widget
    // that serves as the menu widget.
    removeToolBar(tlb_karteikarte);
    clb_layout->addWidget(tlb_karteikarte);
    tlb_karteikarte->show();
    setMenuWidget(clb_karteikarte);
    // widgetForAction gives null when the action has no button, so the name is set only on a
    // button that exists.
    if (QWidget *b = tlb_karteikarte->widgetForAction(act_drucken))
        b->setObjectName(QStringLiteral("btn_drucken"));

    // Actions answer only while the focus is inside this card, so that two
    // open cards do not share Ctrl+S.
    addActions(tlb_karteikarte->actions());
    kit::ui::setHint(act_speichern, QStringLiteral("Speichern |Daten in DB schreiben"));
    kit::ui::setHint(act_abbrechen, QStringLiteral("Abbrechen |Verarbeitung abrechen"));
    kit::ui::setHint(act_plus, QStringLiteral("Hinzufügen |Fügt ein Eintrag hinzu"));
    kit::ui::setHint(act_minus, QStringLiteral("Löschen| Löscht ein Eintrag"));
    kit::ui::setHint(act_drucken, QStringLiteral("Drucken| Karteikarte Drucken"));
    kit::ui::setHint(act_pdf,
                     QStringLiteral("Person in PDF|Ausgabe der Personendaten im PDF Format"));
    kit::ui::setHint(act_hilfe, QStringLiteral("Hilfe|Hilfe zu Karteikarte aufrufen"));
    act_speichern->setIcon(kit::ui::icon(QStringLiteral("document-save-as")));
    act_abbrechen->setIcon(kit::ui::icon(QStringLiteral("process-stop")));
    act_plus->setIcon(kit::ui::icon(QStringLiteral("document-new")));
    act_minus->setIcon(kit::ui::icon(QStringLiteral("edit-delete")));
    act_drucken->setIcon(kit::ui::icon(QStringLiteral("document-print")));
    act_pdf->setIcon(kit::ui::icon(QStringLiteral("x-office-document")));
    act_hilfe->setIcon(kit::ui::icon(QStringLiteral("help-browser")));
}

void Tf_child_form::create_fields()
{
    for (QLineEdit *e : {edt_name, edt_zusatz, edt_werbung})
        kit::ui::setHint(e, QStringLiteral("max 50 Zeichen"));
    kit::ui::setHint(edt_vorname, QStringLiteral("max 30 Zeichen"));
    kit::ui::setHint(edt_hnummer, QStringLiteral("max 10 Zeichen"));
    kit::ui::setHint(spb_kategorie,
                     QStringLiteral("Kategorien zuordnen| Person einer Kategorie zuordnen"));
    spb_kategorie->setIcon(kit::ui::icon(QStringLiteral("system-users")));
    spb_kategorie->setIconSize(QSize(24, 24));

    // Read-only fields look inactive.
    for (QLineEdit *e : {edt_pnummer, edt_plz}) {
        // Base takes the Window colour, which is the look of an inactive field.
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        e->setPalette(pal);
    }

    dtp_geburt->setChecked(false);
}

void Tf_child_form::create_grids()
{
    hec_ehre->addSection(QStringLiteral("Jahr"), 52, 52);
    hec_ehre->addSection(QStringLiteral("warum"), 202, 400);
    hec_ehre->addSection(QStringLiteral("was"), 202, 400);
    for (kit::ui::HeaderControl *h : {hec_chor, hec_vorstand}) {
        h->addSection(QStringLiteral("von"), 80);
        h->addSection(QStringLiteral("bis"), 80);
    }
    hec_chor->addSection(QStringLiteral("Name"), 300);
    hec_vorstand->addSection(QStringLiteral("Funktion"), 300);
    // Each grid starts with three columns and one row, and any cell edit is reported through
    // user_edit.
    for (kit::ui::StringGrid *g : {sgr_ehre, sgr_chor, sgr_vorstand}) {
        g->setColumnCount(3);
        g->setRows(1);
        g->setTag(1);
        connect(g, &kit::ui::StringGrid::cellEdited, this, [this] { user_edit(); });
    }
}

void Tf_child_form::create_phone_area()
{
    // Phone rows live in an area that scrolls once they outgrow the tab.
    scb_telefon = new QScrollArea(tab_adresse);
    scb_telefon->setObjectName(QStringLiteral("scb_telefon"));
    scb_telefon->setFrameShape(QFrame::NoFrame);
    scb_telefon->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnl_telefon = new QWidget;
    pnl_telefon->setObjectName(QStringLiteral("pnl_telefon"));
    scb_telefon->setWidget(pnl_telefon);
    scb_telefon->viewport()->setAutoFillBackground(false);
    pnl_telefon->setAutoFillBackground(false);
    // Each resize of the address tab reaches eventFilter, which places the phone area again.
    tab_adresse->installEventFilter(this);
    place_phone_rows();
}

void Tf_child_form::connect_commands()
{
    // triggered carries a checked flag, so every lambda takes a bool and ignores it.
    connect(act_speichern, &QAction::triggered, this,
            guarded([this](bool) { act_speichernExecute(); }));
    connect(act_abbrechen, &QAction::triggered, this,
            guarded([this](bool) { act_abbrechenExecute(); }));
    connect(act_plus, &QAction::triggered, this, guarded([this](bool) { act_plusExecute(); }));
    connect(act_minus, &QAction::triggered, this, guarded([this](bool) { act_minusExecute(); }));
    connect(act_drucken, &QAction::triggered, this,
            guarded([this](bool) { act_druckenExecute(); }));
    connect(act_pdf, &QAction::triggered, this, guarded([this](bool) { act_pdfExecute(); }));
    connect(act_hilfe, &QAction::triggered, this, guarded([this](bool) { act_hilfeExecute(); }));
}

void Tf_child_form::connect_fields()
{
    // currentIndexChanged also fires on changes made in code; FormCreate blocks these signals
    // while it fills the combos.
    connect(cob_strasse, &QComboBox::currentIndexChanged, this,
            guarded([this](int) { cob_strasseChange(); }));
    connect(cob_ort, &QComboBox::currentIndexChanged, this,
            guarded([this](int) { cob_ortChange(); }));
    connect(cob_anrede, &QComboBox::currentIndexChanged, this,
            guarded([this](int) { cob_anredeChange(); }));
    // textEdited fires only when the user types, not on setText, so text set in code does not
    // reach user_edit.
    for (QLineEdit *e : {edt_name, edt_vorname, edt_hnummer, edt_zusatz, edt_jahr, edt_werbung})
        connect(e, &QLineEdit::textEdited, this, [this] { user_edit(); });
    connect(mem_bemerkung, &QPlainTextEdit::textChanged, this, [this] { user_edit(); });
    connect(chb_ehren, &QCheckBox::clicked, this, [this] { user_edit(); });
    connect(dtp_geburt, &kit::ui::DatePicker::edited, this, [this] { user_edit(); });
    connect(btn_datum_kurz, &QToolButton::clicked, this,
            guarded([this](bool) { btn_datum_kurzClick(); }));
    connect(btn_datum_lang, &QToolButton::clicked, this,
            guarded([this](bool) { btn_datum_langClick(); }));
    connect(hec_ehre, &QHeaderView::sectionResized, this, [this] { hec_ehreSectionResize(); });
    connect(hec_chor, &QHeaderView::sectionResized, this, [this] { hec_chorSectionResize(); });
    connect(hec_vorstand, &QHeaderView::sectionResized, this,
            [this] { hec_vorstandSectionResize(); });
    // A change made by FormActivate is skipped here. Otherwise std::exchange stores the new tab
    // and yields the old one: going from the address tab to tab 2 calls Page_ChildChanging with
    // Adresse, then Page_ChildChange with 2.
    connect(Page_Child, &QTabWidget::currentChanged, this, guarded([this](int tab) {
                if (m_switching_tab)
                    return;
                const int leaving = std::exchange(m_shown_tab, tab);
                Page_ChildChanging(leaving);
                Page_ChildChange(tab);
            }));
    connect(spb_kategorie, &QToolButton::clicked, this,
            guarded([this](bool) { spb_kategorieClick(); }));
    // A double click anywhere in the list counts, also on an empty one.
    lbx_kategorie->viewport()->installEventFilter(this);
}

// Inside the main window the card is a sub-window of its own.
void Tf_child_form::open_in_area(QMdiArea *area)
{
    if (!area)
        return;
    // The sub-window starts at its size hint; read_size may enlarge it afterwards.
    m_subwindow = area->addSubWindow(this);
    m_subwindow->resize(m_subwindow->sizeHint());
    // The area reports every sub-window's activation, and null when none is active; only this
    // card's own sub-window activates the card.
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (w && w == m_subwindow)
            FormActivate();
    });
}

Tf_child_form::~Tf_child_form()
{
    FormDestroy();
}

QWidget *Tf_child_form::frame() const
{
    // The size stored and restored is that of the outer window: the sub-window in an area, the
    // card itself otherwise.
    return m_subwindow ? static_cast<QWidget *>(m_subwindow) : const_cast<Tf_child_form *>(this);
}

void Tf_child_form::FormCreate(const QString &recht_hauptfenster)
{
    read_size();
    db_zugriff = std::make_unique<Tdb_zugriff>();
    lst_ehrung_pk.clear();
    lst_chor_pk.clear();
    lst_vorstand_pk.clear();
    clear_phone_rows();
    lbx_kategorie->clear();

    {
        // With the combos' signals blocked, clearing, filling and the final setCurrentIndex(-1)
        // run no change handlers, and every combo starts with no choice.
        const QSignalBlocker q1(cob_strasse), q2(cob_ort), q3(cob_anrede);
        cob_strasse->clear();
        cob_strasse->addItems(db_zugriff->list_strasse());
        lst_strasse_pk = db_zugriff->list_strasse_pk();
        cob_ort->clear();
        cob_ort->addItems(db_zugriff->list_ort());
        lst_plz = db_zugriff->list_plz();
        lst_ort_pk = db_zugriff->list_ort_pk();
        // Names and keys of the kinds are read together, so that every kind
        // combo stays parallel to lst_nummer_pk for the card's life.
        lst_nummer = db_zugriff->list_nummer();
        lst_nummer_pk = db_zugriff->list_nummer_pk();
        cob_anrede->clear();
        cob_anrede->addItems(db_zugriff->list_anrede());
        lst_anrede_pk = db_zugriff->list_anrede_pk();
        for (QComboBox *c : {cob_strasse, cob_ort, cob_anrede})
            c->setCurrentIndex(-1);
    }

    // Grid cells take no more than their columns hold (the fields' limits
    // stand in the form); a year four digits, as the entry year's field.
    sgr_ehre->setMaxLength(0, karteikarte::kJahrLaenge);
    sgr_ehre->setMaxLength(1, 50);
    sgr_ehre->setMaxLength(2, 50);
    for (kit::ui::StringGrid *g : {sgr_chor, sgr_vorstand}) {
        g->setMaxLength(0, karteikarte::kJahrLaenge);
        g->setMaxLength(1, karteikarte::kJahrLaenge);
        g->setMaxLength(2, 50);
    }

    sgr_ehre->setColumnWidth(0, 50);
    sgr_ehre->setColumnWidth(1, 200);
    sgr_ehre->setColumnWidth(2, 200);
    for (kit::ui::StringGrid *g : {sgr_chor, sgr_vorstand}) {
        g->setColumnWidth(0, 78);
        g->setColumnWidth(1, 78);
        g->setColumnWidth(2, 298);
    }

    // The right is applied after the fields are filled. geaendert is cleared last, so nothing done
    // while building counts as an unsaved change.
    recht = recht_hauptfenster;
    apply_recht(recht);
    geaendert = false;
}

void Tf_child_form::read_size()
{
    try {
        kit::ui::Registry reg;
        // When there is no key, one is created, so write_size finds it at close.
        if (reg.keyExists()) {
            // A size stored after tiling may be too small to reach every
            // control; a card opens at least at the size of its layout. A
            // value the key lacks (an abnormal end) keeps the layout's.
            const QSize least = frame()->sizeHint();
            if (const auto width = reg.readIntegerIfStored(kWidth))
                frame()->resize(qMax(*width, least.width()), frame()->height());
            if (const auto height = reg.readIntegerIfStored(kHeight))
                frame()->resize(frame()->width(), qMax(*height, least.height()));
        } else {
            reg.createKey();
        }
    } catch (const kit::Exception &e) {
        Dialogs::showError(kit::joinSentences(e.message(), kRegistryFailed));
    }
}

void Tf_child_form::write_size()
{
    try {
        kit::ui::Registry reg;
        // Nothing is written when the key is missing, as after a failed createKey.
        if (reg.keyExists()) {
            reg.writeInteger(kWidth, frame()->width());
            reg.writeInteger(kHeight, frame()->height());
        }
    } catch (const kit::Exception &e) {
        Dialogs::showError(kit::joinSentences(e.message(), kRegistryFailed));
    }
}

bool Tf_child_form::darf_schreiben() const
{
    // Only these two rights allow writing; any other value, an empty one included, counts as
    // read-only.
    return recht == QLatin1String("SCHREIBEN") || recht == QLatin1String("ERWEITERT");
}

void Tf_child_form::apply_recht(const QString &r)
{
    // Any other right, an empty one included, locks every editing action and field.
    if (r == QLatin1String("SCHREIBEN") || r == QLatin1String("ERWEITERT"))
        return;
    for (QAction *a : {act_speichern, act_abbrechen, act_plus, act_minus})
        a->setEnabled(false);
    for (QComboBox *c : {cob_strasse, cob_ort, cob_anrede})
        c->setEnabled(false);
    edt_name->setReadOnly(true);
    edt_vorname->setReadOnly(true);
    // The person number is disabled, not just made read-only.
    edt_pnummer->setEnabled(false);
    for (QLineEdit *e : {edt_hnummer, edt_zusatz, edt_jahr, edt_werbung})
        e->setReadOnly(true);
    for (QWidget *w : std::initializer_list<QWidget *>{chb_ehren, dtp_geburt, sgr_ehre, sgr_chor,
                                                       sgr_vorstand, spb_kategorie})
        w->setEnabled(false);
    mem_bemerkung->setReadOnly(true);
    // Rows made later follow the same rule when they are made.
    for (QComboBox *c : std::as_const(cob_nummer))
        c->setEnabled(false);
    for (QLineEdit *e : std::as_const(edt_nummer))
        e->setReadOnly(true);
}

void Tf_child_form::FormActivate()
{
    // Coming back to a card shows its first tab, unless unsaved changes wait
    // on another one: a later save would then write the wrong tab.
    if (geaendert || Page_Child->currentIndex() == Adresse)
        return;
    {
        // m_switching_tab is true only inside this block, so the currentChanged handler returns
        // early. m_shown_tab and Page_ChildChange are then set by hand, and Page_ChildChanging is
        // not called for the tab being left.
        const QScopedValueRollback guard(m_switching_tab, true);
        Page_Child->setCurrentIndex(Adresse);
    }
    m_shown_tab = Adresse;
    Page_ChildChange(Adresse);
}

void Tf_child_form::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only a card on its own reacts here; inside an area, subWindowActivated calls FormActivate.
    if (event->type() == QEvent::ActivationChange && !m_subwindow && isWindow() && isActiveWindow())
        FormActivate();
}

void Tf_child_form::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

void Tf_child_form::FormClose(QCloseEvent *event)
{
    try {
        if (!query_close()) {
            event->ignore();
            return;
        }
    } catch (...) {
        // A save that raised keeps the card open; the error box tells why.
        event->ignore();
        kit::ui::reportAppError(kit::ui::currentExceptionText(std::current_exception()));
        return;
    }
    // The size is written only when the close goes ahead.
    write_size();
    event->accept();
}

void Tf_child_form::FormDestroy()
{
    // Clears the key lists and phone rows and drops the database access; the destructor also
    // reaches this.
    lst_strasse_pk.clear();
    lst_ort_pk.clear();
    lst_plz.clear();
    lst_nummer_pk.clear();
    lst_anrede_pk.clear();
    db_zugriff.reset();
    clear_phone_rows();
    lst_ehrung_pk.clear();
    lst_chor_pk.clear();
    lst_vorstand_pk.clear();
}

bool Tf_child_form::eventFilter(QObject *watched, QEvent *event)
{
    // The phone area follows every size change of the address tab.
    if (watched == tab_adresse && event->type() == QEvent::Resize)
        place_phone_area();
    // The double click runs inside guarded, since an exception must not leave eventFilter; the
    // event still goes on to the base filter afterwards.
    if (watched == lbx_kategorie->viewport() && event->type() == QEvent::MouseButtonDblClick)
        guarded([this] { lbx_kategorieDblClick(); })();
    return QMainWindow::eventFilter(watched, event);
}
