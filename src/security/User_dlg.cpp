/*
 * Shows the database accounts in a read-only grid under a separate caption bar and runs the
 * account commands from a popup menu. fill_user_grid reads the accounts through Tdb_zugriff into
 * parallel string lists and copies them into the grid column by column; it runs on each show and
 * on each activation while visible. The commands act on the current row, found by its Username and
 * Host cells, open Tdlg_user_mod for create and edit, and re-read the grid after a successful
 * change. The bar's section widths set the grid's column widths, and the grid's sideways scroll
 * sets the bar's offset.
 */
#include "security/User_dlg.h"

#include "data/Db_zugriff.h"
#include "kit/text/Ansi.h"
#include "kit/text/Numbers.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "kit/ui/StringGrid.h"
#include "kit/ui/WaitCursor.h"
#include "security/User_mod_dlg.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {

// A caption and its section width in pixels.
struct Column
{
    const char *section;
    int width;
};

// The grid's columns; the last one holds the account's host.
const Column kColumns[] = {{"ID", 30},          {"Username", 150}, {"Aktiv", 39},
                           {"Systemname", 150}, {"GroupID", 60},   {"Gruppenname", 150},
                           {"Vorname", 100},    {"Name", 100},     {"Nachname", 100},
                           {"Pirvileg", 50},    {"Host", 100}};
constexpr int kColumnCount = int(std::size(kColumns));
// With eleven columns the host column is index 10.
constexpr int kHostColumn = kColumnCount - 1;

} // namespace

Tdlg_user::Tdlg_user(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlg_user"));
    setWindowTitle(QStringLiteral("DB User Liste"));
    kit::ui::setHelpContext(this, 123);
    setFixedSize(928, 538);

    // Captions live in this separate header control above the grid; its section widths drive the
    // grid's column widths.
    hct_user = new kit::ui::HeaderControl(this);
    hct_user->setGeometry(0, 0, 928, 17);
    stg_user = new kit::ui::StringGrid(this);
    stg_user->setGeometry(0, 17, 928, 472);
    stg_user->setColumnCount(kColumnCount);
    // Ten empty rows until the first read sets the real count.
    stg_user->setRows(10);
    // Cells are read-only; changes go through the commands.
    stg_user->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stg_user->setSelectionBehavior(QAbstractItemView::SelectRows);
    stg_user->setSelectionMode(QAbstractItemView::ExtendedSelection);
    stg_user->setShowGrid(true);
    for (const Column &c : kColumns)
        hct_user->addSection(QString::fromUtf8(c.section), c.width);
    // Dragging a caption edge resizes the grid column under it.
    connect(hct_user, &QHeaderView::sectionResized, this, [this] { hct_userSectionResize(); });
    // The captions move with the grid when it scrolls sideways.
    connect(stg_user->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { follow_grid(); });

    btn_ok = new QPushButton(QStringLiteral("&Schließen"), this);
    btn_ok->setGeometry(831, 505, 89, 25);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    lbl_user = new QLabel(QStringLiteral("Benutzer :"), this);
    lbl_user->move(16, 512);
    btn_neu = new QPushButton(QStringLiteral("&Anlegen"), this);
    btn_neu->setGeometry(72, 504, 75, 25);
    btn_delete = new QPushButton(QStringLiteral("&Löschen"), this);
    btn_delete->setGeometry(152, 504, 75, 25);
    btn_mod = new QPushButton(QStringLiteral("Ä&ndern"), this);
    btn_mod->setGeometry(232, 504, 75, 25);
    // The label and the three buttons stay hidden and disabled; their click connections below
    // remain.
    for (QWidget *w : {static_cast<QWidget *>(lbl_user), static_cast<QWidget *>(btn_neu),
                       static_cast<QWidget *>(btn_delete), static_cast<QWidget *>(btn_mod)}) {
        w->setEnabled(false);
        w->setVisible(false);
    }
    connect(btn_neu, &QPushButton::clicked, this, &Tdlg_user::btn_neuClick);
    connect(btn_delete, &QPushButton::clicked, this, &Tdlg_user::btn_deleteClick);
    connect(btn_mod, &QPushButton::clicked, this, &Tdlg_user::btn_modClick);

    pom_user = new QMenu(this);
    // The menu entries call the same slots as the hidden buttons.
    NeuerUser1 = pom_user->addAction(QStringLiteral("&Neuer User"), this, &Tdlg_user::btn_neuClick);
    Userbearbeiten1 =
        pom_user->addAction(QStringLiteral("User &bearbeiten"), this, &Tdlg_user::btn_modClick);
    Userlschen1 =
        pom_user->addAction(QStringLiteral("User &löschen"), this, &Tdlg_user::btn_deleteClick);
    pom_user->addSeparator();
    mnu_aktiv =
        pom_user->addAction(QStringLiteral("User &aktivieren"), this, &Tdlg_user::mnu_aktivClick);
    mnu_aktiv->setStatusTip(QStringLiteral("Benuzer aktivieren"));
    mnu_inaktiv = pom_user->addAction(QStringLiteral("User &deaktvieren"), this,
                                      &Tdlg_user::mnu_inaktivClick);
    mnu_inaktiv->setStatusTip(QStringLiteral("Benutzer deaktivieren"));
    // The popup menu is the way to the commands, in the grid as on the form.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(stg_user)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The request point is local to the widget that asked, so it is mapped to the screen from
        // that widget.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { pom_user->popup(w->mapToGlobal(p)); });
    }

    // FormCreate
    db_zugriff = std::make_unique<Tdb_zugriff>();
    // Sets the grid columns from the sections once both exist.
    hct_userSectionResize();
}

Tdlg_user::~Tdlg_user() = default;

void Tdlg_user::hct_userSectionResize()
{
    for (int k = 0; k < kColumnCount; ++k)
        stg_user->setColumnWidth(k, hct_user->sectionWidth(k) - (k < 4 ? 2 : 1));
    follow_grid();
}

void Tdlg_user::follow_grid()
{
    // The first column in view starts where its caption starts; the columns
    // are narrower than their sections, so the two offsets differ.
    const QHeaderView *columns = stg_user->horizontalHeader();
    const int first = columns->logicalIndexAt(0);
    // No column at the left edge: the captions go back to the start.
    if (first < 0) {
        hct_user->setOffset(0);
        return;
    }
    // E.g. the grid scrolled to 40 with Username first in view at 28, after the 28-pixel ID
    // column: into is 12, and as the Username section starts at 30 the bar's offset becomes 42.
    const int into = columns->offset() - columns->sectionPosition(first);
    hct_user->setOffset(hct_user->sectionPosition(first) + into);
}

void Tdlg_user::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid is read each time the dialog is shown.
    fill_user_grid();
}

void Tdlg_user::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Back from the edit dialog or another window: read the accounts again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        fill_user_grid();
}

void Tdlg_user::fill_user_grid()
{
    kit::ui::WaitCursor wait(Qt::BusyCursor);
    // Emptying the lists first leaves nothing from the previous read.
    for (QStringList *l :
         {&lst_uid, &lst_gid, &lst_user_name, &lst_first_name, &lst_middle_name, &lst_last_name,
          &lst_system_user_name, &lst_group_name, &lst_user_privilege, &lst_user_active, &lst_host})
        l->clear();
    const int rows = db_zugriff->list_user(
        lst_uid, lst_gid, lst_user_name, lst_first_name, lst_middle_name, lst_last_name,
        lst_system_user_name, lst_group_name, lst_user_privilege, lst_user_active, &lst_host);
    stg_user->setRows(rows);
    // Grid column c shows shown[c], in caption order, not in list_user's argument order: column 2,
    // Aktiv, shows lst_user_active.
    const QStringList *shown[kColumnCount] = {
        &lst_uid,       &lst_user_name,      &lst_user_active, &lst_system_user_name,
        &lst_gid,       &lst_group_name,     &lst_first_name,  &lst_middle_name,
        &lst_last_name, &lst_user_privilege, &lst_host};
    for (int c = 0; c < kColumnCount; ++c) {
        // A list shorter than the row count leaves the rest of its column unwritten.
        for (int r = 0; r < stg_user->rowCount() && r < shown[c]->size(); ++r)
            stg_user->setCell(c, r, shown[c]->at(r));
    }
}

QString Tdlg_user::current_name() const
{
    // Column 1 holds the Username of the current row.
    return stg_user->cell(1, stg_user->row());
}

QString Tdlg_user::current_host() const
{
    const QString host = stg_user->cell(kHostColumn, stg_user->row());
    // An empty host cell is taken as the host "%".
    return host.isEmpty() ? QStringLiteral("%") : host;
}

void Tdlg_user::write_account(Tdlg_user_mod &d, bool create)
{
    kit::ui::WaitCursor wait;
    // A new account takes the typed name and host "%"; an edit keeps the selected row's name and
    // host.
    const QString name = create ? d.edt_name->text() : current_name();
    const QString host = create ? QStringLiteral("%") : current_host();
    // Both members take the same arguments, so one call serves create and edit.
    auto call = create ? &Tdb_zugriff::create_user : &Tdb_zugriff::alter_user;
    // An ID or group ID that is not a number is sent as 0.
    const int result = (db_zugriff.get()->*call)(
        name, d.edt_password->text(), d.cmb_rolle->currentText(), d.edt_sys_name->text(),
        d.edt_grpname->text(), kit::text::strToIntDef(d.edt_id->text(), 0),
        kit::text::strToIntDef(d.edt_grpid->text(), 0), d.edt_privilege->text(),
        d.edt_vorname->text(), d.edt_m_name->text(), d.edt_nachname->text(), host);
    // A negative result leaves the grid unread and shows no success message.
    if (result < 0)
        return;
    fill_user_grid();
    kit::ui::Dialogs::messageDlg(create ? QStringLiteral("Benutzer wurde erfolgreich angelegt")
                                        : QStringLiteral("Benutzer wurde erfolgreich Geändert"),
                                 kit::ui::MsgType::Information, kit::ui::mbOK);
}

void Tdlg_user::btn_neuClick()
{
    QStringList rollen;
    Tdlg_user_mod d(this);
    d.setWindowTitle(QStringLiteral("Benutzer anlegen"));
    db_zugriff->list_rolle(rollen);
    d.cmb_rolle->addItems(rollen);
    // No role is preselected for a new account.
    d.cmb_rolle->setCurrentIndex(-1);
    // Cancel still reads the grid again.
    if (kit::ui::Dialogs::showModal(d) != kit::ui::mrOk) {
        fill_user_grid();
        return;
    }
    write_account(d, true);
}

void Tdlg_user::btn_modClick()
{
    QStringList rollen;
    Tdlg_user_mod d(this);
    const QString name = current_name();
    int uid = 0, gid = 0;
    char active = 0;
    QString sys, gruppe, password, vorname, mittel, nachname, beschrieb;
    const int found = db_zugriff->get_user(name, uid, gid, active, sys, gruppe, password, vorname,
                                           mittel, nachname, beschrieb, current_host());
    d.edt_name->setText(name);
    d.edt_id->setText(QString::number(uid));
    d.edt_grpid->setText(QString::number(gid));
    d.edt_sys_name->setText(sys);
    d.edt_grpname->setText(gruppe);
    d.edt_vorname->setText(vorname);
    d.edt_m_name->setText(mittel);
    d.edt_nachname->setText(nachname);
    d.edt_privilege->setText(beschrieb);
    // Empty means: the password stays as it is. No hash is read or shown.
    d.edt_password->clear();
    d.password_required = false;
    // The name is the key of the edit, so it cannot be changed here.
    d.edt_name->setReadOnly(true);
    const QString recht = db_zugriff->get_rolle(name);
    db_zugriff->list_rolle(rollen);
    d.cmb_rolle->addItems(rollen);
    d.cmb_rolle->setCurrentIndex(-1);
    // The last entry whose trimmed text equals the stored right is selected; with no match none
    // is.
    for (int i = 0; i < rollen.size(); ++i) {
        if (kit::text::trimCodes(rollen.at(i)) == recht)
            d.cmb_rolle->setCurrentIndex(i);
    }
    // The dialog is filled before this check, but is not shown when get_user failed.
    if (found < 0)
        return;
    if (kit::ui::Dialogs::showModal(d) != kit::ui::mrOk) {
        fill_user_grid();
        return;
    }
    write_account(d, false);
}

void Tdlg_user::btn_deleteClick()
{
    kit::ui::WaitCursor wait;
    const QString name = current_name();
    // Only Yes goes on to drop the account.
    if (kit::ui::Dialogs::messageDlg(QStringLiteral("Soll der Benutzer ") + name +
                                         QStringLiteral(" wirklich gelöscht werden"),
                                     kit::ui::MsgType::Confirmation,
                                     kit::ui::mbYes | kit::ui::mbNo) != kit::ui::mrYes)
        return;
    // The account goes first; its right only after that succeeded.
    if (db_zugriff->drop_user(name, current_host()) < 0)
        return;
    fill_user_grid();
    kit::ui::Dialogs::messageDlg(QStringLiteral("Benutzer wurde erfolgreich gelöscht"),
                                 kit::ui::MsgType::Information, kit::ui::mbOK);
}

void Tdlg_user::mnu_aktivClick()
{
    // The result is not checked; the grid is read again either way.
    db_zugriff->set_user_active(current_name(), true, current_host());
    fill_user_grid();
}

void Tdlg_user::mnu_inaktivClick()
{
    db_zugriff->set_user_active(current_name(), false, current_host());
    fill_user_grid();
}
