/*
 * Builds the GridTab that describes one table tab of the index card: its grid, the list of stored
 * row keys, a row check, and the update, insert, remove and list calls on the database access for
 * that tab's rows. save_grid runs check on every row before it writes anything, then uses update,
 * insert and remove inside one write_all. Each check returns the first refusal as a message, or an
 * empty string when the row may be stored. The order within a row is year cells first, then text
 * lengths, then control characters. Only the honours, choir and board tabs get a filled GridTab.
 */
#include "card/F_karteikarte.h"

#include "card/Jahreszahl.h"
#include "card/Karteikarte_intern.h"
#include "data/Db_zugriff.h"
#include "data/Kategorie_name.h"
#include "data/Operation.h"
#include "kit/core/Sentences.h"

using enum karteikarte::Tab;

namespace {

// The length message for a text of more than 50 characters: the sentence
// naming the column, then one naming the row.
QString tooLong(const QString &text, int row, const QString &message)
{
    // The limit is counted in QString characters, so exactly 50 passes. Row is zero-based, so a
    // 51-character text in row 0 appends "Er steht in Zeile 1." to the column's sentence.
    if (text.size() <= 50)
        return QString();
    return QStringLiteral("%1 Er steht in Zeile %2.").arg(message, QString::number(row + 1));
}

// The message for a cell of one line that holds a control character; the
// row check runs before anything of the tab is written.
QString oneLine(const QString &field, int row, const QString &text)
{
    const QString message =
        data::controlMessage(field, text, QStringLiteral(" in Zeile %1").arg(row + 1));
    // An empty result stays empty, so the caller's chain of isEmpty tests goes on to the next
    // check. Only a real refusal gets the sentence that nothing was saved.
    return message.isEmpty() ? message : kit::joinSentences(message, data::nichtsGespeichert());
}

// A year cell's refusal names the cell as the card shows it.
QString cellYear(const QString &page, const QString &column, int row, const QString &text)
{
    // The place phrase uses a one-based row and the page and column captions as shown. Callers
    // treat an empty result from noYear as an accepted year.
    return karteikarte::noYear(QStringLiteral("In Zeile %1, Spalte „%2“ der Seite „%3“")
                                   .arg(QString::number(row + 1), column, page),
                               text);
}

// The check of a row of two year columns and a text of one line, as the
// choir and board grids have them: the first refusal, or nothing.
QString yearsAndText(const QString &page, const QString &von, const QString &bis, int row,
                     const QStringList &c, const QString &tooLongMessage, const QString &field)
{
    // The first non-empty message wins, in this order: from-year, to-year, length of the text,
    // control characters in the text. The row c must have at least three cells; save_grid always
    // builds three.
    QString m = cellYear(page, von, row, c[0]);
    if (m.isEmpty())
        m = cellYear(page, bis, row, c[1]);
    if (m.isEmpty())
        m = tooLong(c[2], row, tooLongMessage);
    return m.isEmpty() ? oneLine(field, row, c[2]) : m;
}

} // namespace

Tf_child_form::GridTab Tf_child_form::grid_tab(int tab)
{
    Tdb_zugriff *db = db_zugriff.get();
    // Year cells are typed text. Both update and insert convert them with yearOf before they reach
    // the database.
    auto num = [](const QString &s) { return karteikarte::yearOf(s); };
    // The year message names the page and the column as the card shows them.
    const QString page = Page_Child->tabText(tab);
    // Reads the header's column title so that a refusal names the column as the user sees it.
    auto caption = [](const kit::ui::HeaderControl *header, int column) {
        return header->model()->headerData(column, Qt::Horizontal).toString();
    };
    // For any other tab, g stays default. speichern sends only the honours, choir and board tabs
    // here.
    GridTab g;
    switch (tab) {
    case Ehrungen:
        g.grid = sgr_ehre;
        g.keys = &lst_ehrung_pk;
        // Honours columns: 0 is the year, 1 is "warum", 2 is "was". Both lengths are checked
        // before either text is checked for control characters.
        g.check = [page, jahr = caption(hec_ehre, 0)](int row, const QStringList &c) {
            QString m = cellYear(page, jahr, row, c[0]);
            if (m.isEmpty())
                m = tooLong(c[1], row,
                            QStringLiteral("Der Text in der Spalte WARUM ist zulange. Er darf "
                                           "maximal 50 Zeichen lang sein."));
            if (m.isEmpty())
                m = tooLong(c[2], row,
                            QStringLiteral("Der Text in der Spalte WAS ist zulange. Er darf "
                                           "maximal 50 Zeichen lang sein."));
            if (m.isEmpty())
                m = oneLine(QStringLiteral("Ehrungen: warum"), row, c[1]);
            if (m.isEmpty())
                m = oneLine(QStringLiteral("Ehrungen: was"), row, c[2]);
            return m;
        };
        // The lambdas hold a raw pointer taken from db_zugriff, so they rely on the form's
        // database access outliving the GridTab.
        g.update = [db, num](int key, const QStringList &c) {
            return db->update_ehrung(key, num(c[0]), c[1], c[2]);
        };
        g.insert = [db, num](int person, const QStringList &c) {
            return db->insert_ehrung(person, num(c[0]), c[1], c[2]);
        };
        // Delete gets the person's number as well as the row key.
        g.remove = [db](int key, int person) { return db->delete_ehrung(key, person); };
        // Fills the keys and the three column lists for person p; load_grid uses it to refill the
        // grid after a save.
        g.list = [db](int p, QStringList &k, QStringList &a, QStringList &b, QStringList &c) {
            return db->list_ehrung(p, k, a, b, c);
        };
        break;
    case Verein:
        g.grid = sgr_chor;
        g.keys = &lst_chor_pk;
        // Choir and board rows share one layout: from-year, to-year, name.
        g.check = [page, von = caption(hec_chor, 0),
                   bis = caption(hec_chor, 1)](int row, const QStringList &c) {
            return yearsAndText(page, von, bis, row, c,
                                QStringLiteral("Der Name des Chor ist zulange. Er darf maximal "
                                               "50 Zeichen lang sein."),
                                QStringLiteral("Verein: Name"));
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
        g.check = [page, von = caption(hec_vorstand, 0),
                   bis = caption(hec_vorstand, 1)](int row, const QStringList &c) {
            return yearsAndText(page, von, bis, row, c,
                                QStringLiteral("Der Funktionsname ist zulange. Er darf maximal "
                                               "50 Zeichen lang sein."),
                                QStringLiteral("Vorstand: Funktion"));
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
