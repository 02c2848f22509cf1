#include "card/F_karteikarte.h"

#include "card/Kat_zuordnen_dlg.h"
#include "data/Db_zugriff.h"
#include "kit/core/Exception.h"
#include "kit/text/DateValue.h"
#include "kit/text/Numbers.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Guarded.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"
#include "kit/ui/Icons.h"
#include "kit/ui/Registry.h"
#include "lists/Karteikarte_druck.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <functional>

using kit::text::strToIntDef;
using kit::ui::Dialogs;
using kit::ui::guarded;

namespace {

const QString kRegistryFailed = QStringLiteral(". Registrydaten konnten nicht gelesen werden.");
const QString kWidth = QStringLiteral("kindwidth");
const QString kHeight = QStringLiteral("kindheight");
const char *const kTag = "Tag";

constexpr int kRowHeight = 22;
constexpr int kKindLeft = 15;
constexpr int kKindWidth = 150;
constexpr int kNumberWidth = 230;

enum Tab { Adresse, Zusatz, Ehrungen, Verein, Vorstand, Bemerkungen };

int tagOf(const QObject *o)
{
    return o->property(kTag).toInt();
}

void setTag(QObject *o, int tag)
{
    o->setProperty(kTag, tag);
}

// Selects the item whose key text equals key; no selection when none does.
// Returns the position or -1.
int selectKey(QComboBox *combo, const QStringList &keys, int key)
{
    const int pos = int(keys.indexOf(QString::number(key)));
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(pos);
    return pos;
}

bool isBlank(const QStringList &cells)
{
    for (const QString &c : cells) {
        if (!c.trimmed().isEmpty())
            return false;
    }
    return true;
}

QString tooLong(const QString &text, const QString &message)
{
    return text.size() > 50 ? message : QString();
}

} // namespace

struct Tf_child_form::GridTab
{
    kit::ui::StringGrid *grid = nullptr;
    QStringList *keys = nullptr;
    // The length message of a row, empty when the row may be written.
    std::function<QString(const QStringList &)> check;
    std::function<int(int key, const QStringList &)> update;
    std::function<int(int person, const QStringList &)> insert;
    std::function<int(int key, int person)> remove;
    std::function<int(int person, QStringList &, QStringList &, QStringList &, QStringList &)> list;
};

Tf_child_form::Tf_child_form(QWidget *parent, const QString &recht_hauptfenster)
    : QMainWindow(qobject_cast<QMdiArea *>(parent) ? nullptr : parent)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    kit::ui::setHelpContext(this, help_context);
    recht = QString();

    // The tool bar stands in a bar of its own above the tabs.
    auto *clb_karteikarte = new QWidget(this);
    clb_karteikarte->setObjectName(QStringLiteral("clb_karteikarte"));
    auto *clb_layout = new QVBoxLayout(clb_karteikarte);
    clb_layout->setContentsMargins(0, 0, 0, 0);
    removeToolBar(tlb_karteikarte);
    clb_layout->addWidget(tlb_karteikarte);
    tlb_karteikarte->show();
    setMenuWidget(clb_karteikarte);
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
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        e->setPalette(pal);
    }

    hec_ehre->addSection(QStringLiteral("Jahr"), 52, 52);
    hec_ehre->addSection(QStringLiteral("warum"), 202, 400);
    hec_ehre->addSection(QStringLiteral("was"), 202, 400);
    for (kit::ui::HeaderControl *h : {hec_chor, hec_vorstand}) {
        h->addSection(QStringLiteral("von"), 80);
        h->addSection(QStringLiteral("bis"), 80);
    }
    hec_chor->addSection(QStringLiteral("Name"), 300);
    hec_vorstand->addSection(QStringLiteral("Funktion"), 300);
    for (kit::ui::StringGrid *g : {sgr_ehre, sgr_chor, sgr_vorstand}) {
        g->setColumnCount(3);
        g->setRows(1);
        g->setTag(1);
        connect(g, &kit::ui::StringGrid::cellEdited, this, [this] { user_edit(); });
    }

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
    tab_adresse->installEventFilter(this);
    place_phone_rows();

    dtp_geburt->setChecked(false);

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

    connect(cob_strasse, &QComboBox::currentIndexChanged, this,
            guarded([this](int) { cob_strasseChange(); }));
    connect(cob_ort, &QComboBox::currentIndexChanged, this,
            guarded([this](int) { cob_ortChange(); }));
    connect(cob_anrede, &QComboBox::currentIndexChanged, this,
            guarded([this](int) { cob_anredeChange(); }));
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

    if (auto *area = qobject_cast<QMdiArea *>(parent)) {
        m_subwindow = area->addSubWindow(this);
        m_subwindow->resize(m_subwindow->sizeHint());
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            if (w && w == m_subwindow)
                FormActivate();
        });
    }
    FormCreate(recht_hauptfenster);
    if (m_subwindow)
        m_subwindow->show();
}

Tf_child_form::~Tf_child_form()
{
    FormDestroy();
}

QWidget *Tf_child_form::frame() const
{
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

    sgr_ehre->setColumnWidth(0, 50);
    sgr_ehre->setColumnWidth(1, 200);
    sgr_ehre->setColumnWidth(2, 200);
    for (kit::ui::StringGrid *g : {sgr_chor, sgr_vorstand}) {
        g->setColumnWidth(0, 78);
        g->setColumnWidth(1, 78);
        g->setColumnWidth(2, 298);
    }

    recht = recht_hauptfenster;
    apply_recht(recht);
    geaendert = false;
}

void Tf_child_form::read_size()
{
    try {
        kit::ui::Registry reg;
        if (reg.keyExists()) {
            if (reg.valueExists(kWidth)) {
                frame()->resize(reg.readInteger(kWidth), frame()->height());
                frame()->resize(frame()->width(), reg.readInteger(kHeight));
            }
        } else {
            reg.createKey();
        }
    } catch (const kit::Exception &e) {
        Dialogs::showError(e.message() + kRegistryFailed);
    }
}

void Tf_child_form::write_size()
{
    try {
        kit::ui::Registry reg;
        if (reg.keyExists()) {
            reg.writeInteger(kWidth, frame()->width());
            reg.writeInteger(kHeight, frame()->height());
        }
    } catch (const kit::Exception &e) {
        Dialogs::showError(e.message() + kRegistryFailed);
    }
}

bool Tf_child_form::darf_schreiben() const
{
    return recht == QLatin1String("SCHREIBEN") || recht == QLatin1String("ERWEITERT");
}

void Tf_child_form::apply_recht(const QString &r)
{
    if (r == QLatin1String("SCHREIBEN") || r == QLatin1String("ERWEITERT"))
        return;
    for (QAction *a : {act_speichern, act_abbrechen, act_plus, act_minus})
        a->setEnabled(false);
    for (QComboBox *c : {cob_strasse, cob_ort, cob_anrede})
        c->setEnabled(false);
    edt_name->setReadOnly(true);
    edt_vorname->setReadOnly(true);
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
        const QScopedValueRollback guard(m_switching_tab, true);
        Page_Child->setCurrentIndex(Adresse);
    }
    m_shown_tab = Adresse;
    Page_ChildChange(Adresse);
}

void Tf_child_form::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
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
    write_size();
    event->accept();
}

bool Tf_child_form::query_close()
{
    commit_grid_edits();
    if (!geaendert || !darf_schreiben())
        return true;
    const int answer = Dialogs::messageDlg(
        QStringLiteral("Es wurden noch Daten gefunden welche noch nicht gespeichert wurden! "
                       "Sollen sie gespeichert werden?"),
        kit::ui::MsgType::Confirmation, kit::ui::mbYes | kit::ui::mbNo);
    if (answer == kit::ui::mrYes)
        return speichern(Page_Child->currentIndex());
    geaendert = false;
    return true;
}

void Tf_child_form::FormDestroy()
{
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
    if (watched == tab_adresse && event->type() == QEvent::Resize)
        place_phone_area();
    if (watched == lbx_kategorie->viewport() && event->type() == QEvent::MouseButtonDblClick)
        guarded([this] { lbx_kategorieDblClick(); })();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- phone rows

void Tf_child_form::add_phone_row(int nummer_fk, int telefon_pk, const QString &nummer)
{
    auto *combo = new QComboBox(pnl_telefon);
    combo->setObjectName(QStringLiteral("cob_nummer_%1").arg(cob_nummer.size()));
    combo->addItems(lst_nummer);
    combo->setCurrentIndex(int(lst_nummer_pk.indexOf(QString::number(nummer_fk))));
    setTag(combo, nummer_fk);
    combo->setEnabled(darf_schreiben());
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int) {
        cob_nummerChange(combo);
        user_edit();
    });

    auto *edit = new QLineEdit(pnl_telefon);
    edit->setObjectName(QStringLiteral("edt_nummer_%1").arg(edt_nummer.size()));
    setTag(edit, telefon_pk);
    edit->setText(nummer);
    edit->setReadOnly(!darf_schreiben());
    connect(edit, &QLineEdit::textEdited, this, [this] { user_edit(); });

    cob_nummer.append(combo);
    edt_nummer.append(edit);
    anz_telefon = int(cob_nummer.size());
    place_phone_rows();
    combo->show();
    edit->show();
}

void Tf_child_form::remove_phone_row(int i)
{
    delete cob_nummer.takeAt(i);
    delete edt_nummer.takeAt(i);
    anz_telefon = int(cob_nummer.size());
    place_phone_rows();
}

void Tf_child_form::clear_phone_rows()
{
    qDeleteAll(cob_nummer);
    qDeleteAll(edt_nummer);
    cob_nummer.clear();
    edt_nummer.clear();
    anz_telefon = 0;
    if (pnl_telefon)
        place_phone_rows();
}

void Tf_child_form::place_phone_rows()
{
    for (int i = 0; i < cob_nummer.size(); ++i) {
        cob_nummer[i]->setGeometry(0, kRowHeight * i, kKindWidth, kRowHeight);
        edt_nummer[i]->setGeometry(kKindWidth, kRowHeight * i, kNumberWidth, kRowHeight - 1);
    }
    pnl_telefon->resize(kKindWidth + kNumberWidth, kRowHeight * int(cob_nummer.size()));
    place_phone_area();
}

void Tf_child_form::place_phone_area()
{
    // Row i stands at lab_tel.Top + 22 + 22 * i of the tab while the area is
    // not scrolled.
    const int top = lab_tel->y() + kRowHeight;
    const int height = qMax(kRowHeight, tab_adresse->height() - top - 4);
    const int width =
        kKindWidth + kNumberWidth + scb_telefon->verticalScrollBar()->sizeHint().width();
    scb_telefon->setGeometry(kKindLeft, top, width, height);
}

// ------------------------------------------------------------------- loading

int Tf_child_form::load_person(int p)
{
    int strasse = 0, ort = 0, plz = 0, jahr = 0, anrede = 0;
    bool ehren = false;
    QString name, vorname, str_name, ortname, haus_nr, geworben, zusatz, anrede_name;
    QDate geburt;
    const int r =
        db_zugriff->get_person(p, strasse, ort, name, vorname, str_name, plz, ortname, geburt, jahr,
                               ehren, haus_nr, anrede, geworben, zusatz, anrede_name);
    edt_pnummer->setText(QString::number(r));
    if (r < 0)
        laden_fehlgeschlagen = true;
    if (r <= 0)
        return r;

    edt_name->setText(name);
    edt_vorname->setText(vorname);
    edt_zusatz->setText(zusatz);
    edt_hnummer->setText(haus_nr);
    const int strPos = selectKey(cob_strasse, lst_strasse_pk, strasse);
    edt_plz->setText(QString::number(plz));
    const int ortPos = selectKey(cob_ort, lst_ort_pk, ort);
    const int anredePos = selectKey(cob_anrede, lst_anrede_pk, anrede);

    if (geburt >= QDate(1900, 1, 1)) {
        dtp_geburt->setDate(geburt);
        dtp_geburt->setChecked(true);
    } else {
        dtp_geburt->setChecked(false);
    }
    chb_ehren->setChecked(ehren);
    edt_werbung->setText(geworben);
    edt_jahr->setText(QString::number(jahr));

    // A key missing from its lookup shows no selection but stays, so that a
    // save does not replace it with 0.
    ort_fk = ortPos >= 0 ? strToIntDef(lst_ort_pk[ortPos], 0) : ort;
    strasse_fk = strPos >= 0 ? strToIntDef(lst_strasse_pk[strPos], 0) : strasse;
    anrede_fk = anredePos >= 0 ? strToIntDef(lst_anrede_pk[anredePos], 0) : anrede;

    load_ehrung(r);
    load_chor(r);
    load_vorstand(r);
    load_telefon(r);

    QStringList kategorien;
    if (db_zugriff->list_kategorie(r, kategorien) > 0) {
        lbx_kategorie->clear();
        lbx_kategorie->addItems(kategorien);
    }

    const QStringList bemerkung = db_zugriff->get_bemerkung(r);
    {
        const QSignalBlocker quiet(mem_bemerkung);
        mem_bemerkung->setPlainText(
            bemerkung.join(QLatin1Char('\n')).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    return r;
}

void Tf_child_form::load_telefon(int p)
{
    QStringList keys, arten, nummern;
    const int n = db_zugriff->list_telefon(p, keys, arten, nummern);
    for (int i = 0; i < n && i < keys.size(); ++i)
        add_phone_row(strToIntDef(arten.value(i), 0), strToIntDef(keys[i], 0), nummern.value(i));
}

void Tf_child_form::load_grid(int p, const GridTab &g)
{
    g.keys->clear();
    QStringList c0, c1, c2;
    const int n = g.list(p, *g.keys, c0, c1, c2);
    g.grid->setRows(n);
    g.grid->setTag(int(g.keys->size()));
    const QStringList *cols[] = {&c0, &c1, &c2};
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < g.grid->rowCount() && row < cols[col]->size(); ++row)
            g.grid->setCell(col, row, cols[col]->at(row));
    }
}

void Tf_child_form::load_ehrung(int p)
{
    load_grid(p, grid_tab(Ehrungen));
}

void Tf_child_form::load_chor(int p)
{
    load_grid(p, grid_tab(Verein));
}

void Tf_child_form::load_vorstand(int p)
{
    load_grid(p, grid_tab(Vorstand));
}

Tf_child_form::GridTab Tf_child_form::grid_tab(int tab)
{
    Tdb_zugriff *db = db_zugriff.get();
    auto num = [](const QString &s) { return strToIntDef(s, 0); };
    GridTab g;
    switch (tab) {
    case Ehrungen:
        g.grid = sgr_ehre;
        g.keys = &lst_ehrung_pk;
        g.check = [](const QStringList &c) {
            QString m = tooLong(c[1], QStringLiteral("Der Text in der Spalte WARUM ist zulange. Er "
                                                     "darf maximal 50 Zeichen lang sein."));
            if (m.isEmpty())
                m = tooLong(c[2], QStringLiteral("Der Text in der Spalte WAS ist zulange. Er darf "
                                                 "maximal 50 Zeichen lang sein."));
            return m;
        };
        g.update = [db, num](int key, const QStringList &c) {
            return db->update_ehrung(key, num(c[0]), c[1], c[2]);
        };
        g.insert = [db, num](int person, const QStringList &c) {
            return db->insert_ehrung(person, num(c[0]), c[1], c[2]);
        };
        g.remove = [db](int key, int person) { return db->delete_ehrung(key, person); };
        g.list = [db](int p, QStringList &k, QStringList &a, QStringList &b, QStringList &c) {
            return db->list_ehrung(p, k, a, b, c);
        };
        break;
    case Verein:
        g.grid = sgr_chor;
        g.keys = &lst_chor_pk;
        g.check = [](const QStringList &c) {
            return tooLong(c[2], QStringLiteral("Der Name des Chor ist zulange. Er darf maximal "
                                                "50 Zeichen lang sein."));
        };
        g.update = [db, num](int key, const QStringList &c) {
            return db->update_chor(key, num(c[0]), num(c[1]), c[2]);
        };
        g.insert = [db, num](int person, const QStringList &c) {
            return db->insert_chor(person, num(c[0]), num(c[1]), c[2]);
        };
        g.remove = [db](int key, int person) { return db->delete_chor(key, person); };
        g.list = [db](int p, QStringList &k, QStringList &a, QStringList &b, QStringList &c) {
            return db->list_chor(p, k, a, b, c);
        };
        break;
    case Vorstand:
        g.grid = sgr_vorstand;
        g.keys = &lst_vorstand_pk;
        g.check = [](const QStringList &c) {
            return tooLong(c[2], QStringLiteral("Der Funktionsname ist zulange. Er darf maximal 50 "
                                                "Zeichen lang sein."));
        };
        g.update = [db, num](int key, const QStringList &c) {
            return db->update_vorstand(key, num(c[0]), num(c[1]), c[2]);
        };
        g.insert = [db, num](int person, const QStringList &c) {
            return db->insert_vorstand(person, num(c[0]), num(c[1]), c[2]);
        };
        g.remove = [db](int key, int person) { return db->delete_vorstand(key, person); };
        g.list = [db](int p, QStringList &k, QStringList &a, QStringList &b, QStringList &c) {
            return db->list_vorstand(p, k, a, b, c);
        };
        break;
    default:
        break;
    }
    return g;
}

// -------------------------------------------------------------------- saving

void Tf_child_form::act_speichernExecute()
{
    speichern(Page_Child->currentIndex());
}

bool Tf_child_form::speichern(int tab)
{
    if (!darf_schreiben())
        return false;
    commit_grid_edits();
    if (laden_fehlgeschlagen) {
        Dialogs::messageDlg(QStringLiteral("Die Personendaten konnten nicht geladen werden. Die "
                                           "Karteikarte kann nicht gespeichert werden."),
                            kit::ui::MsgType::Warning, kit::ui::mbOK);
        return false;
    }
    bool ok = true;
    switch (tab) {
    case Adresse:
    case Zusatz:
        ok = save_person(tab);
        break;
    case Ehrungen:
    case Verein:
    case Vorstand:
    case Bemerkungen:
        if (pnummer < 1) {
            // Rows and remarks need the stored person they belong to.
            Dialogs::messageDlg(QStringLiteral("Daten können nicht gespeichert werden. Die Person "
                                               "wurde noch nicht gespeichert."),
                                kit::ui::MsgType::Warning, kit::ui::mbOK);
            ok = false;
        } else if (tab == Bemerkungen) {
            db_zugriff->update_bemerkung(pnummer, mem_bemerkung->toPlainText().split('\n'));
        } else {
            ok = save_grid(grid_tab(tab));
        }
        break;
    default:
        break;
    }
    // Whatever was refused or failed stays marked as not saved.
    if (ok)
        geaendert = false;
    return ok;
}

bool Tf_child_form::save_telefon()
{
    bool ok = true;
    for (int i = 0; i < cob_nummer.size(); ++i) {
        const int key = tagOf(edt_nummer[i]);
        const int art = tagOf(cob_nummer[i]);
        const QString nummer = edt_nummer[i]->text();
        if (key > 0) {
            ok = db_zugriff->update_telefon(key, art, nummer) >= 0 && ok;
        } else if (art != 0 || !nummer.trimmed().isEmpty()) {
            ok = db_zugriff->insert_telefon(art, pnummer, nummer) >= 0 && ok;
        }
    }
    // The rows carry the keys of what is stored now.
    clear_phone_rows();
    load_telefon(pnummer);
    return ok;
}

bool Tf_child_form::save_person(int tab)
{
    const QString name = edt_name->text();
    const QString vorname = edt_vorname->text();
    const bool hat_geburt = dtp_geburt->isChecked();
    const QDate geburt = dtp_geburt->date();
    const int jahr = strToIntDef(edt_jahr->text(), 0);
    QStringList kategorien;
    for (int i = 0; i < lbx_kategorie->count(); ++i) {
        const QString k = lbx_kategorie->item(i)->text();
        if (!k.isEmpty())
            kategorien.append(k);
    }

    bool ok = true;
    if (pnummer > 0) {
        if (tab == Adresse)
            ok = save_telefon();
        ok = db_zugriff->update_person(pnummer, name, vorname, strasse_fk, ort_fk,
                                       edt_zusatz->text(), edt_hnummer->text(), hat_geburt, geburt,
                                       chb_ehren->isChecked(), jahr, edt_werbung->text(),
                                       anrede_fk) >= 0 &&
             ok;
        ok = db_zugriff->replace_kategorie(pnummer, kategorien) >= 0 && ok;
    } else if (kategorien.isEmpty()) {
        Dialogs::messageDlg(QStringLiteral("Daten können nicht gespeichert werden. Der Person "
                                           "wurde noch keine Kategorie zugeordnet."),
                            kit::ui::MsgType::Warning, kit::ui::mbOK);
        ok = false;
    } else {
        pnummer = db_zugriff->insert_person(
            strasse_fk, ort_fk, name, vorname, hat_geburt, geburt, jahr, chb_ehren->isChecked(),
            anrede_fk, edt_hnummer->text(), edt_werbung->text(), edt_zusatz->text());
        edt_pnummer->setText(QString::number(pnummer));
        ok = pnummer > 0;
        if (ok) {
            ok = db_zugriff->replace_kategorie(pnummer, kategorien) >= 0;
            ok = save_telefon() && ok;
        }
    }
    setWindowTitle(name + QLatin1Char(' ') + vorname);
    return ok;
}

bool Tf_child_form::save_grid(const GridTab &g)
{
    kit::ui::StringGrid *grid = g.grid;
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.append({grid->cell(0, r), grid->cell(1, r), grid->cell(2, r)});

    // Every row is checked before anything of the tab is written.
    for (const QStringList &row : std::as_const(rows)) {
        const QString message = g.check(row);
        if (!message.isEmpty()) {
            Dialogs::messageDlg(message, kit::ui::MsgType::Error, kit::ui::mbOK);
            return false;
        }
    }

    // A grid emptied by the remove command holds only rows added after it:
    // every stored row goes, every row shown is new.
    const bool emptied = grid->tag() <= 0;
    QStringList keys = *g.keys;
    bool ok = true;
    bool wrote = false;
    if (emptied) {
        while (!keys.isEmpty()) {
            const int key = strToIntDef(keys.takeLast(), 0);
            if (key > 0) {
                ok = g.remove(key, pnummer) >= 0 && ok;
                wrote = true;
            }
        }
    }
    for (int i = 0; i < rows.size(); ++i) {
        const int key = i < keys.size() ? strToIntDef(keys[i], 0) : 0;
        if (key > 0) {
            ok = g.update(key, rows[i]) >= 0 && ok;
            wrote = true;
        } else if (!isBlank(rows[i])) {
            ok = g.insert(pnummer, rows[i]) >= 0 && ok;
            wrote = true;
        }
    }
    // Stored rows beyond the grid's rows were removed on the card.
    while (keys.size() > rows.size()) {
        const int key = strToIntDef(keys.takeLast(), 0);
        if (key > 0) {
            ok = g.remove(key, pnummer) >= 0 && ok;
            wrote = true;
        }
    }
    *g.keys = keys;
    grid->setTag(qMax(1, grid->tag()));
    // New rows get their keys, and the grid shows what is stored.
    if (wrote)
        load_grid(pnummer, g);
    return ok;
}

// ------------------------------------------------------------------- editing

void Tf_child_form::commit_grid_edits()
{
    for (kit::ui::StringGrid *g : {sgr_ehre, sgr_chor, sgr_vorstand})
        g->commitEdit();
}

void Tf_child_form::user_edit()
{
    if (darf_schreiben())
        geaendert = true;
}

void Tf_child_form::act_abbrechenExecute()
{
    geaendert = false;
}

void Tf_child_form::act_plusExecute()
{
    const int tab = Page_Child->currentIndex();
    if (tab == Adresse) {
        if (anz_telefon >= max_telefon) {
            Dialogs::messageDlg(QStringLiteral("Es können höchstens %1 Nummern eingetragen werden.")
                                    .arg(max_telefon),
                                kit::ui::MsgType::Information, kit::ui::mbOK);
            return;
        }
        add_phone_row(0, 0, QString());
        cob_nummer.last()->setFocus();
        scb_telefon->ensureWidgetVisible(edt_nummer.last(), 0, 0);
        geaendert = true;
    } else if (kit::ui::StringGrid *grid = grid_tab(tab).grid) {
        grid->commitEdit();
        grid->setRows(grid->rowCount() + 1);
        geaendert = true;
    }
}

void Tf_child_form::act_minusExecute()
{
    const int tab = Page_Child->currentIndex();
    if (tab == Adresse) {
        for (int i = 0; i < cob_nummer.size(); ++i) {
            if (!cob_nummer[i]->hasFocus() && !edt_nummer[i]->hasFocus())
                continue;
            const int key = tagOf(edt_nummer[i]);
            if (key > 0 && db_zugriff->delete_telefon(key, pnummer) < 0)
                throw kit::Exception(QStringLiteral("Personennummer ist nicht korrekt"));
            // Only this row goes; what the user typed in the others stays.
            remove_phone_row(i);
            geaendert = true;
            return;
        }
        return;
    }
    kit::ui::StringGrid *grid = grid_tab(tab).grid;
    if (!grid)
        return;
    // A cell still being edited moves with its row.
    grid->commitEdit();
    const int r = grid->row();
    for (int row = r + 1; row < grid->rowCount(); ++row) {
        for (int col = 0; col < grid->columnCount(); ++col)
            grid->setCell(col, row - 1, grid->cell(col, row));
    }
    if (grid->rowCount() >= 2) {
        grid->setRows(grid->rowCount() - 1);
    } else {
        grid->clearRow(0);
        grid->setTag(0);
    }
    geaendert = true;
}

void Tf_child_form::cob_nummerChange(QComboBox *combo)
{
    setTag(combo, strToIntDef(lst_nummer_pk.value(combo->currentIndex()), 0));
}

void Tf_child_form::cob_strasseChange()
{
    strasse_fk = strToIntDef(lst_strasse_pk.value(cob_strasse->currentIndex()), 0);
    user_edit();
}

void Tf_child_form::cob_ortChange()
{
    const int pos = cob_ort->currentIndex();
    edt_plz->setText(lst_plz.value(pos));
    ort_fk = strToIntDef(lst_ort_pk.value(pos), 0);
    user_edit();
}

void Tf_child_form::cob_anredeChange()
{
    anrede_fk = strToIntDef(lst_anrede_pk.value(cob_anrede->currentIndex()), 0);
    user_edit();
}

void Tf_child_form::btn_datum_kurzClick()
{
    dtp_geburt->resize(97, dtp_geburt->height());
    dtp_geburt->setFormat(kit::ui::DatePicker::Format::Short);
}

void Tf_child_form::btn_datum_langClick()
{
    dtp_geburt->resize(200, dtp_geburt->height());
    dtp_geburt->setFormat(kit::ui::DatePicker::Format::Long);
}

void Tf_child_form::fit_columns(kit::ui::HeaderControl *header, kit::ui::StringGrid *grid)
{
    for (int j = 0; j < 3; ++j)
        grid->setColumnWidth(j, header->sectionWidth(j) - 2);
}

void Tf_child_form::hec_ehreSectionResize()
{
    fit_columns(hec_ehre, sgr_ehre);
}

void Tf_child_form::hec_chorSectionResize()
{
    fit_columns(hec_chor, sgr_chor);
}

void Tf_child_form::hec_vorstandSectionResize()
{
    fit_columns(hec_vorstand, sgr_vorstand);
}

void Tf_child_form::Page_ChildChange(int tab)
{
    if (tab == Zusatz || tab == Bemerkungen) {
        act_plus->setEnabled(false);
        act_minus->setEnabled(false);
    } else if (darf_schreiben()) {
        act_plus->setEnabled(true);
        act_minus->setEnabled(true);
    }
}

void Tf_child_form::Page_ChildChanging(int leaving)
{
    commit_grid_edits();
    if (!geaendert || !darf_schreiben())
        return;
    const int answer = Dialogs::messageDlg(
        QStringLiteral("Es wurden noch nicht alle Daten gespeichert! Soll jetzt gespeichert "
                       "werden?"),
        kit::ui::MsgType::Confirmation, kit::ui::mbYes | kit::ui::mbNo);
    if (answer == kit::ui::mrYes)
        speichern(leaving);
    else
        geaendert = false;
}

// ---------------------------------------------------------------- categories

void Tf_child_form::spb_kategorieClick()
{
    kategorien_zuordnen();
}

void Tf_child_form::lbx_kategorieDblClick()
{
    if (darf_schreiben())
        kategorien_zuordnen();
}

void Tf_child_form::kategorien_zuordnen()
{
    Tdlg_kat_zuordnen dlg(this);
    for (int i = 0; i < lbx_kategorie->count(); ++i) {
        const QString item = lbx_kategorie->item(i)->text();
        for (QCheckBox *box : std::as_const(dlg.chk_kategorie)) {
            if (box->text() == item)
                box->setChecked(true);
        }
    }
    if (Dialogs::showModal(dlg) != kit::ui::mrOk)
        return;
    lbx_kategorie->clear();
    for (QCheckBox *box : std::as_const(dlg.chk_kategorie)) {
        if (box->isChecked())
            lbx_kategorie->addItem(box->text());
    }
    geaendert = true;
}

// ------------------------------------------------------ print, PDF and help

void Tf_child_form::act_druckenExecute()
{
    if (!db_zugriff)
        throw kit::Exception(QStringLiteral("Verbindung zur DB unterbrochen"));
    if (print_karteikarte(*db_zugriff, pnummer, false) < 0)
        throw kit::Exception(QStringLiteral("Die Personen Nummer ist ungültig"));
}

void Tf_child_form::act_pdfExecute()
{
    if (!db_zugriff)
        throw kit::Exception(QStringLiteral("Verbindung zur DB nicht möglich"));
    if (print_karteikarte(*db_zugriff, pnummer, true) < 0)
        throw kit::Exception(QStringLiteral("Die Personen Nummer ist ungültig"));
}

void Tf_child_form::act_hilfeExecute()
{
    kit::ui::requestHelp(help_context);
}
