/*
 * Fills the card from the database for one person. It reads the row version first, then the
 * person's fields, selecting each lookup combo by key, then the three grids, the phone rows, the
 * categories and the remark. A failed read or a missing version sets laden_fehlgeschlagen, which
 * keeps the card from saving. Combo selections and the remark are set with signals blocked, so
 * loading runs no change handlers.
 */
#include "card/F_karteikarte.h"

#include "card/Karteikarte_intern.h"
#include "data/Db_zugriff.h"
#include "kit/text/DateValue.h"
#include "kit/text/Numbers.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

using kit::text::strToIntDef;
using enum karteikarte::Tab;

namespace {

// Selects the item whose key text equals key; no selection when none does.
// Returns the position or -1.
int selectKey(QComboBox *combo, const QStringList &keys, int key)
{
    // Example: keys {"3","7"} and key 7 give position 1; key 5 gives -1 and no selection. The
    // blocker keeps the cob_*Change handlers from running.
    const int pos = int(keys.indexOf(QString::number(key)));
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(pos);
    return pos;
}

} // namespace

int Tf_child_form::load_person(int p)
{
    int strasse = 0, ort = 0, plz = 0, jahr = 0, anrede = 0;
    bool ehren = false;
    QString name, vorname, str_name, ortname, haus_nr, geworben, zusatz, anrede_name;
    QDate geburt;
    // The version first: a save by another user while the rest is read then
    // only makes this card's next save stop, never go over that save.
    const int v = db_zugriff->get_version(p);
    const int r =
        db_zugriff->get_person(p, strasse, ort, name, vorname, str_name, plz, ortname, geburt, jahr,
                               ehren, haus_nr, anrede, geworben, zusatz, anrede_name);
    edt_pnummer->setText(QString::number(r));
    // A negative result marks the card as failed; 0 also returns early but is not marked. Either
    // way the number field shows the result.
    if (r < 0)
        laden_fehlgeschlagen = true;
    if (r <= 0)
        return r;
    // Without the version the card cannot tell another user's save, so it
    // must not save.
    if (v < 0)
        laden_fehlgeschlagen = true;
    version = v;

    edt_name->setText(name);
    edt_vorname->setText(vorname);
    edt_zusatz->setText(zusatz);
    edt_hnummer->setText(haus_nr);
    const int strPos = selectKey(cob_strasse, lst_strasse_pk, strasse);
    edt_plz->setText(QString::number(plz));
    const int ortPos = selectKey(cob_ort, lst_ort_pk, ort);
    const int anredePos = selectKey(cob_anrede, lst_anrede_pk, anrede);

    // Dates before 1900-01-01 leave the picker unchecked.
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

    // The tables below are read with r, the number the person read returned.
    load_ehrung(r);
    load_chor(r);
    load_vorstand(r);
    load_telefon(r);

    load_kategorie(r);

    const QStringList bemerkung = db_zugriff->get_bemerkung(r);
    {
        const QSignalBlocker quiet(mem_bemerkung);
        // Lines are joined with \n, and any \r\n inside them becomes \n as well.
        mem_bemerkung->setPlainText(
            bemerkung.join(QLatin1Char('\n')).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    return r;
}

void Tf_child_form::load_telefon(int p)
{
    QStringList keys, arten, nummern;
    const int n = db_zugriff->list_telefon(p, keys, arten, nummern);
    // Bounded by both the count and the keys read; a missing kind or number becomes 0 or empty.
    for (int i = 0; i < n && i < keys.size(); ++i)
        add_phone_row(strToIntDef(arten.value(i), 0), strToIntDef(keys[i], 0), nummern.value(i));
}

void Tf_child_form::load_kategorie(int p)
{
    QStringList namen, keys;
    // A read giving 0 or less leaves the list unchanged.
    if (db_zugriff->list_kategorie(p, namen, keys) <= 0)
        return;
    lbx_kategorie->clear();
    for (int i = 0; i < namen.size(); ++i)
        add_kategorie(namen[i], strToIntDef(keys.value(i), 0));
}

void Tf_child_form::add_kategorie(const QString &name, int key)
{
    auto *item = new QListWidgetItem(name, lbx_kategorie);
    item->setData(Qt::UserRole, key);
}

QList<int> Tf_child_form::kategorie_keys() const
{
    QList<int> keys;
    for (int i = 0; i < lbx_kategorie->count(); ++i) {
        const int key = lbx_kategorie->item(i)->data(Qt::UserRole).toInt();
        // Keys of 0 or less name no group and are left out.
        if (key > 0)
            keys.append(key);
    }
    return keys;
}

void Tf_child_form::load_grid(int p, const GridTab &g)
{
    // keys is emptied and refilled by the list call. The grid gets n rows and, as its tag, the key
    // count. Cells are filled only where both the row count and the column's length reach.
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
