#include "card/Kat_zuordnen_dlg.h"

#include "data/Db_zugriff.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kTop = 8;
constexpr int kRow = 20;

} // namespace

Tdlg_kat_zuordnen::Tdlg_kat_zuordnen(QWidget *owner) : QDialog(owner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    kit::ui::setHelpContext(this, help_context);
    kit::ui::setHint(btn_ok, QStringLiteral("OK|Speichern"));
    kit::ui::setHint(btn_cancel, QStringLiteral("Abbrechen|Daten verwerfen"));
    kit::ui::setHint(btn_help, QStringLiteral("Hilfe|Hilfe aufrufen"));
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::ui::connectHelpButton(btn_help);
    FormCreate();
}

void Tdlg_kat_zuordnen::FormCreate()
{
    Tdb_zugriff db;
    // Each box carries its group's key, by which the card ties the member to
    // the group; names and keys come from one read, so they always pair up.
    QStringList namen, keys;
    db.list_stimme(namen, keys);
    anz_kategorie = int(qMin(namen.size(), keys.size()));
    // As every list read here: no group stored (or a read that failed before
    // its first row) gives one blank row, so one box without a name and key.
    if (anz_kategorie == 0) {
        namen = QStringList{QString()};
        keys = QStringList{QStringLiteral("0")};
        anz_kategorie = 1;
    }

    // The boxes stand in an area that scrolls when there are more voice
    // groups than fit on the screen; up to that the dialog grows with them.
    scb_kategorie = new QScrollArea(this);
    scb_kategorie->setObjectName(QStringLiteral("scb_kategorie"));
    scb_kategorie->setFrameShape(QFrame::NoFrame);
    scb_kategorie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnl_kategorie"));
    for (int i = 0; i < anz_kategorie; ++i) {
        auto *box = new QCheckBox(namen[i], panel);
        box->setObjectName(QStringLiteral("chk_kategorie_%1").arg(i));
        box->setProperty("Tag", keys.value(i).toInt());
        box->setGeometry(14, kTop + kRow * i, 240, 17);
        chk_kategorie.append(box);
    }
    panel->resize(width(), kTop + kRow * anz_kategorie);
    scb_kategorie->setWidget(panel);

    const int rows = qBound(1, anz_kategorie, max_sichtbar);
    const int grow = kRow * rows - kRow;
    for (QPushButton *b : {btn_ok, btn_cancel, btn_help})
        b->move(b->x(), b->y() + grow);
    const int scrollbar =
        anz_kategorie > rows ? scb_kategorie->verticalScrollBar()->sizeHint().width() : 0;
    scb_kategorie->setGeometry(0, 0, width() + scrollbar, btn_ok->y() - 8);
    setFixedSize(width() + scrollbar, height() + grow);
}
