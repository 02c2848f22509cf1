#include "card/F_karteikarte.h"

#include "card/Jahreszahl.h"
#include "card/Karteikarte_intern.h"
#include "data/Db_zugriff.h"
#include "data/Kategorie_name.h"
#include "data/Operation.h"
#include "kit/core/Sentences.h"
#include "kit/text/DateValue.h"
#include "kit/text/Numbers.h"
#include "kit/ui/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>

using karteikarte::tagOf;
using kit::text::strToIntDef;
using kit::ui::Dialogs;
using enum karteikarte::Tab;

namespace {

bool isBlank(const QStringList &cells)
{
    for (const QString &c : cells) {
        if (!c.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The remarks as typed: toPlainText would turn each no-break space into a
// blank, so a save would change a remark nobody touched.
QString bemerkung_text(const QPlainTextEdit &edit)
{
    QString text = edit.document()->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // frame start and end, as toPlainText reads them
        case 0xfdd1:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

// Refuses, with a message, the first of the fields (name, text) that holds
// a control character: a list or export would split the member's line there.
bool oneLine(std::initializer_list<std::pair<QString, QString>> felder)
{
    for (const auto &[feld, text] : felder) {
        const QString message = data::controlMessage(feld, text);
        if (!message.isEmpty()) {
            Dialogs::messageDlg(kit::joinSentences(message, data::nichtsGespeichert()),
                                kit::ui::MsgType::Warning, kit::ui::mbOK);
            return false;
        }
    }
    return true;
}

} // namespace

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
            const QString text = bemerkung_text(*mem_bemerkung);
            const QString message = data::notAnsiMessage(QStringLiteral("Bemerkungen"), text);
            if (!message.isEmpty()) {
                Dialogs::messageDlg(kit::joinSentences(message, data::nichtsGespeichert()),
                                    kit::ui::MsgType::Warning, kit::ui::mbOK);
                ok = false;
            } else {
                const QStringList zeilen = text.split('\n');
                ok = write_all([&] { return db_zugriff->update_bemerkung(pnummer, zeilen) >= 0; });
            }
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

bool Tf_child_form::write_all(const std::function<bool()> &writes)
{
    const int neu = db_zugriff->start_aenderung(pnummer, version);
    if (neu < 0)
        return false;
    if (!writes()) {
        db_zugriff->rollback_aenderung();
        return false;
    }
    if (db_zugriff->commit_aenderung() < 0)
        return false;
    version = neu;
    return true;
}

bool Tf_child_form::check_telefon()
{
    for (int i = 0; i < cob_nummer.size(); ++i) {
        const int key = tagOf(edt_nummer[i]);
        const int art = tagOf(cob_nummer[i]);
        const QString nummer = edt_nummer[i]->text();
        QString message;
        // Without a kind a number is in no list, export or printout; a kind
        // that is gone (a stored row of an older database) shows as none.
        const bool ohne_art = art == 0 || !lst_nummer_pk.contains(QString::number(art));
        if (ohne_art && (key > 0 || !nummer.trimmed().isEmpty())) {
            message = QStringLiteral("Die Nummer „%1“ in Zeile %2 hat keine Nummerart. Bitte "
                                     "wählen Sie die Nummerart aus; ohne sie fehlt die Nummer in "
                                     "allen Listen und Exporten.")
                          .arg(data::shownText(nummer))
                          .arg(i + 1);
        } else {
            // A member has several numbers: the row and its kind say which.
            const QString wo =
                QStringLiteral(" in Zeile %1 (%2)")
                    .arg(QString::number(i + 1), data::shownText(cob_nummer[i]->currentText()));
            message = data::controlMessage(QStringLiteral("Nummer"), nummer, wo);
            if (message.isEmpty())
                message = data::notAnsiMessage(QStringLiteral("Nummer"), nummer, wo);
        }
        if (!message.isEmpty()) {
            Dialogs::messageDlg(kit::joinSentences(message, data::nichtsGespeichert()),
                                kit::ui::MsgType::Warning, kit::ui::mbOK);
            return false;
        }
    }
    return true;
}

bool Tf_child_form::write_telefon()
{
    for (int i = 0; i < cob_nummer.size(); ++i) {
        const int key = tagOf(edt_nummer[i]);
        const int art = tagOf(cob_nummer[i]);
        const QString nummer = edt_nummer[i]->text();
        if (art != 0 && db_zugriff->lock_nummer_art(art) < 0)
            return false;
        if (key > 0) {
            if (db_zugriff->update_telefon(key, art, nummer) < 0)
                return false;
        } else if (art != 0 || !nummer.trimmed().isEmpty()) {
            if (db_zugriff->insert_telefon(art, pnummer, nummer) < 0)
                return false;
        }
    }
    return true;
}

bool Tf_child_form::save_person(int tab)
{
    const QString name = edt_name->text();
    const QString vorname = edt_vorname->text();
    const bool hat_geburt = dtp_geburt->isChecked();
    const QDate geburt = dtp_geburt->date();
    const int jahr = karteikarte::yearOf(edt_jahr->text());
    // The groups go by key, their names only into a message.
    QStringList kategorien, kategorie_namen;
    for (int i = 0; i < lbx_kategorie->count(); ++i) {
        const int key = lbx_kategorie->item(i)->data(Qt::UserRole).toInt();
        if (key > 0) {
            kategorien.append(QString::number(key));
            kategorie_namen.append(lbx_kategorie->item(i)->text());
        }
    }

    const bool neu = pnummer < 1;
    if (neu && kategorien.isEmpty()) {
        Dialogs::messageDlg(QStringLiteral("Daten können nicht gespeichert werden. Der Person "
                                           "wurde noch keine Kategorie zugeordnet."),
                            kit::ui::MsgType::Warning, kit::ui::mbOK);
        // The new card takes the name typed, though nothing is stored yet.
        setWindowTitle(name + QLatin1Char(' ') + vorname);
        return false;
    }
    if (!oneLine({{QStringLiteral("Name"), name},
                  {QStringLiteral("Vorname"), vorname},
                  {QStringLiteral("Hausnummer"), edt_hnummer->text()},
                  {QStringLiteral("Adresszusatz"), edt_zusatz->text()},
                  {QStringLiteral("Geworben durch"), edt_werbung->text()}}))
        return false;
    // The year names its field and tab as the card shows them: a save of
    // the first tab writes it too.
    const QString jahr_fehler =
        karteikarte::noYear(QStringLiteral("Im Feld „%1“ der Seite „%2“")
                                .arg(lab_jahr->text(), Page_Child->tabText(Zusatz)),
                            edt_jahr->text());
    if (!jahr_fehler.isEmpty()) {
        Dialogs::messageDlg(jahr_fehler, kit::ui::MsgType::Error, kit::ui::mbOK);
        return false;
    }
    const bool mit_telefon = neu || tab == Adresse;
    if (mit_telefon && !check_telefon())
        return false;
    const bool ok = write_all([&] {
        if (!neu) {
            if (mit_telefon && !write_telefon())
                return false;
            return db_zugriff->update_person(pnummer, name, vorname, strasse_fk, ort_fk,
                                             edt_zusatz->text(), edt_hnummer->text(), hat_geburt,
                                             geburt, chb_ehren->isChecked(), jahr,
                                             edt_werbung->text(), anrede_fk) >= 0 &&
                   db_zugriff->replace_kategorie(pnummer, kategorien, kategorie_namen) >= 0;
        }
        pnummer = db_zugriff->insert_person(
            strasse_fk, ort_fk, name, vorname, hat_geburt, geburt, jahr, chb_ehren->isChecked(),
            anrede_fk, edt_hnummer->text(), edt_werbung->text(), edt_zusatz->text());
        return pnummer > 0 &&
               db_zugriff->replace_kategorie(pnummer, kategorien, kategorie_namen) >= 0 &&
               write_telefon();
    });
    if (neu) {
        // Rolled back, the member is still not stored.
        if (!ok)
            pnummer = -1;
        edt_pnummer->setText(QString::number(pnummer));
    }
    if (!ok)
        return false;
    // The title names what is stored, so only now.
    setWindowTitle(name + QLatin1Char(' ') + vorname);
    // The rows carry the keys of what is stored now, and the groups their
    // names as stored.
    if (mit_telefon) {
        clear_phone_rows();
        load_telefon(pnummer);
    }
    load_kategorie(pnummer);
    return true;
}

bool Tf_child_form::save_grid(const GridTab &g)
{
    kit::ui::StringGrid *grid = g.grid;
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.append({grid->cell(0, r), grid->cell(1, r), grid->cell(2, r)});

    // Every row is checked before anything of the tab is written.
    for (int i = 0; i < rows.size(); ++i) {
        const QString message = g.check(i, rows[i]);
        if (!message.isEmpty()) {
            Dialogs::messageDlg(message, kit::ui::MsgType::Error, kit::ui::mbOK);
            return false;
        }
    }

    // A grid emptied by the remove command holds only rows added after it:
    // every stored row goes, every row shown is new. Grid, keys and Tag change
    // only when all of it is written, so a failed save leaves the card as typed.
    const bool emptied = grid->tag() <= 0;
    QStringList keys = *g.keys;
    bool wrote = false;
    const bool ok = write_all([&] {
        auto remove = [&] {
            const int key = strToIntDef(keys.takeLast(), 0);
            if (key <= 0)
                return true;
            wrote = true;
            return g.remove(key, pnummer) >= 0;
        };
        if (emptied) {
            while (!keys.isEmpty()) {
                if (!remove())
                    return false;
            }
        }
        for (int i = 0; i < rows.size(); ++i) {
            const int key = i < keys.size() ? strToIntDef(keys[i], 0) : 0;
            if (key > 0) {
                wrote = true;
                if (g.update(key, rows[i]) < 0)
                    return false;
            } else if (!isBlank(rows[i])) {
                wrote = true;
                if (g.insert(pnummer, rows[i]) < 0)
                    return false;
            }
        }
        // Stored rows beyond the grid's rows were removed on the card.
        while (keys.size() > rows.size()) {
            if (!remove())
                return false;
        }
        return true;
    });
    if (!ok)
        return false;
    *g.keys = keys;
    grid->setTag(qMax(1, grid->tag()));
    // New rows get their keys, and the grid shows what is stored.
    if (wrote)
        load_grid(pnummer, g);
    return true;
}

// --------------------------------- questions before closing or leaving a tab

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
