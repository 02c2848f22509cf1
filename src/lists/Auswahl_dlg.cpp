#include "lists/Auswahl_dlg.h"

#include "data/Db_zugriff.h"
#include "data/Operation.h"
#include "kit/core/Exception.h"
#include "kit/text/Numbers.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kTop = 16;
constexpr int kRow = 20;
constexpr int kBoxHeight = 17;
constexpr int kBoxWidth = 120;
constexpr int kLeft[2] = {10, 150};
constexpr const char *kTag = "Tag";

} // namespace

Tdlg_auswahl::Tdlg_auswahl(QWidget *owner, int helpContext) : QDialog(owner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    kit::ui::setHelpContext(this, helpContext);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

int Tdlg_auswahl::tag_of(const QCheckBox *box)
{
    return box->property(kTag).toInt();
}

QCheckBox *Tdlg_auswahl::makeBox(const QString &caption, int tag, int column, int row)
{
    auto *box = new QCheckBox(caption, pnl_auswahl);
    box->setProperty(kTag, tag);
    box->setGeometry(kLeft[column], kTop + kRow * row, kBoxWidth, kBoxHeight);
    return box;
}

void Tdlg_auswahl::FormCreate()
{
    // The boxes stand on a panel that scrolls when there are more rows than
    // fit; up to that the dialog grows with them.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scb_auswahl"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnl_auswahl = new QWidget;
    pnl_auswahl->setObjectName(QStringLiteral("pnl_auswahl"));

    try {
        Tdb_zugriff db;
        const QStringList stimmen = db.list_stimme();
        const QStringList stimme_keys = db.list_stimme_pk();
        const QStringList nummern = db.list_nummer();
        const QStringList nummer_keys = db.list_nummer_pk();

        // A failed lookup still returns a list, ending in one empty entry;
        // that becomes a box without caption and key 0.
        const auto key = [](const QStringList &keys, int i) {
            return i < keys.size() ? kit::text::strToIntDef(keys[i], 0) : 0;
        };
        for (int i = 0; i < stimmen.size(); ++i) {
            QCheckBox *box = makeBox(stimmen[i], key(stimme_keys, i), 0, i);
            box->setObjectName(QStringLiteral("chk_stimme_%1").arg(i));
            chk_stimme.append(box);
            anz_stimme = i + 1;
        }
        for (int j = 0; j < nummern.size(); ++j) {
            QCheckBox *box = makeBox(nummern[j], key(nummer_keys, j), 1, j);
            box->setObjectName(QStringLiteral("chk_nummer_%1").arg(j));
            chk_nummer.append(box);
            anz_nummer = j + 1;
        }
    } catch (const kit::Exception &e) {
        data::showFailure(e, QStringLiteral(" Datenbankzugriff wurde verweigert"));
    }

    // The honorary box goes below the voice groups made, also after a failure.
    QCheckBox *ehre = makeBox(QStringLiteral("mit Ehrenmitglieder"), 1, 0, anz_stimme);
    ehre->setObjectName(QStringLiteral("chk_ehrenmitglieder"));
    ehre->setChecked(true);
    chk_stimme.append(ehre);

    layoutRows();
}

// The dialog grows 16 pixels per box row. Beyond 14 rows that would put the
// button over the last row, so from there it keeps 3 pixels below it. A
// caption longer than a box widens its column and the dialog, so none is cut.
void Tdlg_auswahl::layoutRows()
{
    const auto widest = [](const QList<QCheckBox *> &boxes) {
        int w = kBoxWidth;
        for (const QCheckBox *box : boxes)
            w = qMax(w, box->sizeHint().width());
        return w;
    };
    const int width0 = widest(chk_stimme);
    const int width1 = widest(chk_nummer);
    const int left1 = qMax(kLeft[1], kLeft[0] + width0 + 20);
    for (QCheckBox *box : std::as_const(chk_stimme))
        box->resize(width0, kBoxHeight);
    for (QCheckBox *box : std::as_const(chk_nummer))
        box->setGeometry(left1, box->y(), width1, kBoxHeight);
    const int widen = qMax(0, left1 + width1 + 22 - width());

    const int rows = qMax(anz_stimme + 1, anz_nummer);
    const int shown = qMin(rows, max_sichtbar);
    const int grow = qMax(16 * shown, kRow * shown - 56);

    // The panel ends at the lower edge of the last row.
    pnl_auswahl->resize(width() + widen, kTop - 3 + kRow * rows);
    m_scroll->setWidget(pnl_auswahl);
    const int scrollbar = rows > shown ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    const int w = width() + widen + scrollbar;
    btn_ok->move((w - btn_ok->width() + 1) / 2, btn_ok->y() + grow);
    m_scroll->setGeometry(0, 0, w, btn_ok->y() - 3);
    setFixedSize(w, height() + grow);
}

void Tdlg_auswahl::disable_nummer()
{
    for (QCheckBox *box : std::as_const(chk_nummer))
        box->setEnabled(false);
}

void Tdlg_auswahl::FormClose()
{
    stimme_liste = {};
    for (int i = 0; i < anz_stimme; ++i)
        if (chk_stimme[i]->isChecked())
            stimme_liste.append(tag_of(chk_stimme[i]));
    mit_ehrenmitglieder = chk_stimme[anz_stimme]->isChecked();

    nummer_liste = {};
    for (QCheckBox *box : std::as_const(chk_nummer))
        if (box->isChecked() && box->isEnabled())
            nummer_liste.append(tag_of(box));
}

// Every close passes here: OK, the close box, the system menu.
void Tdlg_auswahl::done(int result)
{
    FormClose();
    QDialog::done(result);
}

bool Tdlg_auswahl::choose(bool mit_nummern)
{
    if (!mit_nummern)
        disable_nummer();
    return kit::ui::Dialogs::showModal(*this) == kit::ui::mrOk;
}
