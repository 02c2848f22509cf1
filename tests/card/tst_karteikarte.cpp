/*
 * Checks the member card Tf_child_form as it is built, loaded and closed, using CardFixture.
 * create builds the private database and its seed members once; start and cleanup's stop bracket
 * each test; card returns a card, optionally loaded with a member and a right. Tests read the
 * card's public widgets and fields directly, such as the lookup key lists, the foreign keys and
 * anz_telefon, and compare them with rows read through the fixture's SQL helpers, while fx.boxes
 * records any messages. The last tests cover the card's size stored as kindwidth and kindheight in
 * an INI settings file, including missing, malformed and too-small values.
 */
#include "CardFixture.h"
#include "kit/ui/Hints.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

// The card as it is made, loaded and closed: lookups, rights, loading a member
// from the private server, the remembered size.
class KarteikarteTest : public QObject
{
    Q_OBJECT

    CardFixture fx{QStringLiteral("hv_card_load")};
    int full = 0;  // every field, three rows per grid, two phones, two categories
    int blank = 0; // only a name

private slots:
    // The two members are created once, and their keys are kept for every test.
    void initTestCase()
    {
        fx.create();
        full = fx.full_member();
        blank = fx.person(QStringLiteral("Leer"));
    }

    // start and stop run around every test function and data row.
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // A card with no member loaded: lookups filled, nothing selected, every grid holding one blank
    // row.
    void newCardHasLookupsAndNoSelection()
    {
        Tf_child_form *c = fx.card();
        QCOMPARE(c->objectName(), QStringLiteral("f_child_form"));
        QCOMPARE(c->windowTitle(), QStringLiteral("Karteikarte von "));
        QCOMPARE(c->pnummer, 0);
        QVERIFY(!c->geaendert);
        QCOMPARE(c->Page_Child->count(), 6);
        QCOMPARE(c->Page_Child->currentIndex(), 0);
        // Streets and towns by name: the key lists follow the items, not the keys.
        QCOMPARE(c->lst_strasse_pk, QStringList({"2", "3", "1"}));
        QCOMPARE(c->cob_strasse->itemText(0), QStringLiteral("Am Mühlbach"));
        // lst_plz runs parallel to lst_ort_pk: index i of both describes the same town item, for
        // example key 3 with 64732.
        QCOMPARE(c->lst_ort_pk, QStringList({"3", "2", "1"}));
        QCOMPARE(c->lst_plz, QStringList({"64732", "64711", "64720"}));
        QCOMPARE(c->lst_anrede_pk, QStringList({"1", "2"}));
        QCOMPARE(c->lst_nummer_pk, QStringList({"1", "2", "3"}));
        for (QComboBox *combo : {c->cob_strasse, c->cob_ort, c->cob_anrede})
            QCOMPARE(combo->currentIndex(), -1);
        // With no selection, all three foreign keys are 0, so their sum is 0.
        QCOMPARE(c->strasse_fk + c->ort_fk + c->anrede_fk, 0);
        QCOMPARE(c->anz_telefon, 0);
        QCOMPARE(c->lbx_kategorie->count(), 0);
        // Each grid starts with one blank row and tag 1. The loaded cases show that tag follows
        // the row count, 3 for three rows.
        for (const kit::ui::StringGrid *g : {c->sgr_ehre, c->sgr_chor, c->sgr_vorstand}) {
            QCOMPARE(g->rowCount(), 1);
            QCOMPARE(g->tag(), 1);
            QCOMPARE(g->columnCount(), 3);
        }
        QCOMPARE(c->sgr_ehre->columnWidth(1), 200);
        QCOMPARE(c->sgr_chor->columnWidth(2), 298);
        QVERIFY(!c->dtp_geburt->isChecked());
        QVERIFY(fx.boxes->messages.isEmpty());
    }

    // Rows are tagged "object what". what selects whether the tab text, hint, shortcut, maximum
    // length, header sections or plain text is compared.
    void texts_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *object, const char *what, const QString &expected) {
            QTest::addRow("%s %s", object, what) << object << what << expected;
        };
        row("tab_adresse", "tab", "Name/Adresse");
        row("tab_zusatz", "tab", "Zusatzinformation");
        row("tab_ehrungen", "tab", "Ehrungen");
        row("tab_chor", "tab", "Verein");
        row("tab_vorstand", "tab", "Vorstand");
        row("tab_bemerkungen", "tab", "Bemerkungen");
        row("grb_adresse", "text", "Adressinformation");
        row("grb_zusatz", "text", "Mitgliederinformation");
        row("lab_pnummer", "text", "Nummer");
        row("lab_kategorie", "text", "Kategorie");
        row("lab_name", "text", "Name");
        row("lab_vorname", "text", "Vorname");
        row("lab_anrede", "text", "Anrede");
        row("lab_strasse", "text", "Strasse");
        row("lab_hnummer", "text", "Hausnummer");
        row("lab_zusatz", "text", "Adresszusatz");
        row("lab_plz", "text", "Postleitzahl");
        row("lab_ort", "text", "Ort");
        row("lab_tel_nummer_art", "text", "Nummerart");
        row("lab_tel", "text", "Nummer oder Adresse");
        row("chb_ehren", "text", "Ehrenmitglied");
        row("lab_jahr", "text", "Eintritsjahr");
        row("lab_werbung", "text", "Geworben durch :");
        row("lab_geburt", "text", "Geburtsdatum");
        row("btn_datum_kurz", "text", "kurzes Datum");
        row("btn_datum_lang", "text", "langes Datum");
        row("edt_name", "maxLength", "50");
        row("edt_vorname", "maxLength", "30");
        row("edt_hnummer", "maxLength", "10");
        row("edt_zusatz", "maxLength", "50");
        row("edt_jahr", "maxLength", "4");
        row("edt_werbung", "maxLength", "50");
        row("edt_name", "hint", "max 50 Zeichen");
        row("edt_vorname", "hint", "max 30 Zeichen");
        row("edt_hnummer", "hint", "max 10 Zeichen");
        row("edt_zusatz", "hint", "max 50 Zeichen");
        row("edt_werbung", "hint", "max 50 Zeichen");
        row("spb_kategorie", "hint", "Kategorien zuordnen| Person einer Kategorie zuordnen");
        row("hec_ehre", "sections", "Jahr|warum|was");
        row("hec_chor", "sections", "von|bis|Name");
        row("hec_vorstand", "sections", "von|bis|Funktion");
        row("act_speichern", "text", "&Speichern");
        row("act_speichern", "hint", "Speichern |Daten in DB schreiben");
        row("act_speichern", "shortcut", "Ctrl+S");
        row("act_abbrechen", "text", "&Abbrechen");
        row("act_abbrechen", "hint", "Abbrechen |Verarbeitung abrechen");
        row("act_abbrechen", "shortcut", "Ctrl+X");
        row("act_plus", "text", "&Hinzufügen");
        row("act_plus", "hint", "Hinzufügen |Fügt ein Eintrag hinzu");
        row("act_minus", "text", "&Löschen");
        row("act_minus", "hint", "Löschen| Löscht ein Eintrag");
        row("act_drucken", "text", "&Drucken");
        row("act_drucken", "hint", "Drucken| Karteikarte Drucken");
        row("act_pdf", "text", "PDF Datei...");
        row("act_pdf", "hint", "Person in PDF|Ausgabe der Personendaten im PDF Format");
        row("act_hilfe", "text", "Hilfe");
        row("act_hilfe", "hint", "Hilfe|Hilfe zu Karteikarte aufrufen");
    }

    // Looks the object up anywhere under the card by name, then reads the value chosen by what.
    // For plain text it tries QAction first, then QLabel, button and group box. An object that
    // matches none of them leaves actual empty, so the compare fails.
    void texts()
    {
        QFETCH(QString, object);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        Tf_child_form *c = fx.card();
        QObject *o = c->findChild<QObject *>(object);
        QVERIFY2(o, qPrintable(object));
        QString actual;
        if (what == "tab") {
            actual = c->Page_Child->tabText(c->Page_Child->indexOf(qobject_cast<QWidget *>(o)));
        } else if (what == "hint") {
            actual = kit::ui::hintOf(o);
        } else if (what == "shortcut") {
            // QKeySequence::toString gives the portable form, such as "Ctrl+S".
            actual = qobject_cast<QAction *>(o)->shortcut().toString();
        } else if (what == "maxLength") {
            actual = QString::number(qobject_cast<QLineEdit *>(o)->maxLength());
        } else if (what == "sections") {
            // The section names come from the header's model, joined with "|", for example
            // "Jahr|warum|was".
            auto *h = qobject_cast<QHeaderView *>(o);
            QStringList names;
            for (int i = 0; i < h->count(); ++i)
                names.append(h->model()->headerData(i, Qt::Horizontal).toString());
            actual = names.join('|');
        } else if (auto *a = qobject_cast<QAction *>(o)) {
            actual = a->text();
        } else if (auto *l = qobject_cast<QLabel *>(o)) {
            actual = l->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(o)) {
            actual = b->text();
        } else if (auto *g = qobject_cast<QGroupBox *>(o)) {
            actual = g->title();
        }
        QCOMPARE(actual, expected);
    }

    void toolBar()
    {
        Tf_child_form *c = fx.card();
        // The tool bar stands in its control bar; the print button is named.
        auto *bar = c->findChild<QWidget *>(QStringLiteral("clb_karteikarte"));
        QVERIFY(bar);
        QCOMPARE(c->tlb_karteikarte->parentWidget(), bar);
        QVERIFY(c->tlb_karteikarte->isVisibleTo(c));
        auto *print = c->findChild<QToolButton *>(QStringLiteral("btn_drucken"));
        QVERIFY(print);
        QCOMPARE(print->defaultAction(), c->act_drucken);
        QStringList order;
        // Separators are recorded as "|", so the expected list also checks the grouping.
        for (QAction *a : c->tlb_karteikarte->actions())
            order.append(a->isSeparator() ? QStringLiteral("|") : a->objectName());
        QCOMPARE(order, QStringList({"act_speichern", "act_abbrechen", "act_plus", "act_minus", "|",
                                     "act_drucken", "act_pdf", "|", "act_hilfe"}));
        // The member number and post code are read-only even with full rights; the post code is
        // filled from the chosen town.
        QVERIFY(c->edt_pnummer->isReadOnly());
        QVERIFY(c->edt_plz->isReadOnly());
        QVERIFY(c->btn_datum_kurz->isChecked());
        QCOMPARE(c->dtp_geburt->width(), 169);
    }

    // Only exact upper-case SCHREIBEN or ERWEITERT grant writing. Case, empty strings and
    // surrounding blanks all count as read-only.
    void rights_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("writes");
        QTest::newRow("SCHREIBEN") << "SCHREIBEN" << true;
        QTest::newRow("ERWEITERT") << "ERWEITERT" << true;
        QTest::newRow("LESEN") << "LESEN" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lower case") << "schreiben" << false;
        QTest::newRow("leading blank") << " SCHREIBEN" << false;
        QTest::newRow("trailing blank") << "ERWEITERT " << false;
    }

    void rights()
    {
        QFETCH(QString, right);
        QFETCH(bool, writes);
        // Loads the full member with the right under test and checks that recht keeps it exactly
        // as given.
        Tf_child_form *c = fx.card(full, right);
        QCOMPARE(c->recht, right);
        QCOMPARE(c->darf_schreiben(), writes);
        for (QAction *a : {c->act_speichern, c->act_abbrechen, c->act_plus, c->act_minus})
            QVERIFY2(a->isEnabled() == writes, qPrintable(a->objectName()));
        // Print, PDF and help stay enabled without write rights.
        for (QAction *a : {c->act_drucken, c->act_pdf, c->act_hilfe})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        for (QWidget *w : std::initializer_list<QWidget *>{
                 c->cob_strasse, c->cob_ort, c->cob_anrede, c->edt_pnummer, c->chb_ehren,
                 c->dtp_geburt, c->sgr_ehre, c->sgr_chor, c->sgr_vorstand, c->spb_kategorie})
            QVERIFY2(w->isEnabled() == writes, qPrintable(w->objectName()));
        for (QLineEdit *e : {c->edt_name, c->edt_vorname, c->edt_hnummer, c->edt_zusatz,
                             c->edt_jahr, c->edt_werbung})
            QVERIFY2(e->isReadOnly() == !writes, qPrintable(e->objectName()));
        QCOMPARE(c->mem_bemerkung->isReadOnly(), !writes);
        // The category list stays enabled even when read-only.
        QVERIFY(c->lbx_kategorie->isEnabled());
        // The full member has two phones, so both phone rows are checked.
        QCOMPARE(c->anz_telefon, 2);
        for (int i = 0; i < c->anz_telefon; ++i) {
            QCOMPARE(c->cob_nummer[i]->isEnabled(), writes);
            QCOMPARE(c->edt_nummer[i]->isReadOnly(), !writes);
        }
        // Typing into a read-only field changes nothing and marks nothing.
        QTest::keyClicks(c->edt_name, QStringLiteral("x"));
        // The full member's name is Müller. With writing allowed the x is appended and geaendert
        // is set; read-only, neither happens.
        QCOMPARE(c->edt_name->text() == QStringLiteral("Müllerx"), writes);
        QCOMPARE(c->geaendert, writes);
    }

    void loadsEveryField()
    {
        Tf_child_form *c = fx.card(full);
        // A clean load raises no message. On failure the joined texts are printed with it.
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        QCOMPARE(c->edt_pnummer->text(), QString::number(full));
        QCOMPARE(c->edt_name->text(), QStringLiteral("Müller"));
        QCOMPARE(c->edt_vorname->text(), QStringLiteral("Jörg"));
        QCOMPARE(c->edt_zusatz->text(), QStringLiteral("Hinterhaus"));
        QCOMPARE(c->edt_hnummer->text(), QStringLiteral("12a"));
        QCOMPARE(c->cob_strasse->currentText(), QStringLiteral("Hauptstraße"));
        QCOMPARE(c->strasse_fk, 1);
        QCOMPARE(c->cob_ort->currentText(), QStringLiteral("Erbach"));
        QCOMPARE(c->ort_fk, 2);
        QCOMPARE(c->edt_plz->text(), QStringLiteral("64711"));
        QCOMPARE(c->cob_anrede->currentText(), QStringLiteral("Herr"));
        QCOMPARE(c->anrede_fk, 1);
        QVERIFY(c->dtp_geburt->isChecked());
        QCOMPARE(c->dtp_geburt->date(), QDate(1961, 4, 23));
        QVERIFY(c->chb_ehren->isChecked());
        QCOMPARE(c->edt_werbung->text(), QStringLiteral("Käthe Groß"));
        QCOMPARE(c->edt_jahr->text(), QStringLiteral("1984"));

        // Honours by year, the other grids by key.
        QCOMPARE(gridRows(c->sgr_ehre), QStringList({"1985|Gründung|Urkunde", "1990|10 Jahre|Nadel",
                                                     "2001|25 Jahre|Gold"}));
        // Three honours give three rows and tag 3. lst_ehrung_pk lists the keys in the same JAHR
        // order, so row i belongs to key i.
        QCOMPARE(c->sgr_ehre->tag(), 3);
        QCOMPARE(c->lst_ehrung_pk,
                 fx.column(QStringLiteral("select EHRUNG_PK from ehrung where PERSON_FK = %1 "
                                          "order by JAHR")
                               .arg(full)));
        QCOMPARE(
            gridRows(c->sgr_chor),
            QStringList({"1970|1975|Kirchenchor", "1975|1980|MGV Erbach", "1980|0|Liederkranz"}));
        QCOMPARE(c->sgr_chor->tag(), 3);
        QCOMPARE(c->lst_chor_pk.size(), 3);
        QCOMPARE(gridRows(c->sgr_vorstand),
                 QStringList(
                     {"1990|1994|Kassierer", "1994|2000|Schriftführer", "2000|2010|Vorsitzender"}));
        // The board rows follow VORSTAND_PK order, and the key list has to match it.
        QCOMPARE(c->lst_vorstand_pk,
                 fx.column(QStringLiteral("select VORSTAND_PK from vorstand where PERSON_FK = %1 "
                                          "order by VORSTAND_PK")
                               .arg(full)));

        const QStringList keys = fx.column(
            QStringLiteral("select TELEFON_PK from telefon where PERSON_FK = %1 order by 1")
                .arg(full));
        // Phones come in key order: the lower TELEFON_PK, keys[0], is the Handy number. Each entry
        // reads as the values phoneRows joins with ":".
        QCOMPARE(phoneRows(c), QStringList({"2:Handy:" + keys[0] + ":0170 1234567",
                                            "1:Telefon:" + keys[1] + ":06061 4711"}));
        QCOMPARE(c->anz_telefon, 2);

        QStringList kategorien;
        for (int i = 0; i < c->lbx_kategorie->count(); ++i)
            kategorien.append(c->lbx_kategorie->item(i)->text());
        // Sorted before comparing, so the list's own order is not checked.
        kategorien.sort();
        QCOMPARE(kategorien, QStringList({"Alt", "Bass"}));
        // The remark keeps line breaks, an empty line and non-ASCII characters exactly.
        QCOMPARE(c->mem_bemerkung->toPlainText(),
                 QStringLiteral("Erste Zeile\nÄnderung: Bass – Tenor, 5 €\n\nLetzte Zeile ß"));
        // Loading alone neither marks the card changed nor flags a failure.
        QVERIFY(!c->geaendert);
        QVERIFY(!c->laden_fehlgeschlagen);
    }

    void phoneRowsStandBelowTheirLabel()
    {
        Tf_child_form *c = fx.card(full);
        fx.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.area.get()));
        for (int i = 0; i < c->anz_telefon; ++i) {
            const QPoint combo = c->cob_nummer[i]->mapTo(c->tab_adresse, QPoint(0, 0));
            const QPoint edit = c->edt_nummer[i]->mapTo(c->tab_adresse, QPoint(0, 0));
            // For example, row 0's combo sits at x 15 and y = lab_tel.y + 22, and row 1 another 22
            // lower. The edit starts at x 165, which is 15 plus the combo's 150 width.
            QCOMPARE(combo, QPoint(15, c->lab_tel->y() + 22 + 22 * i));
            QCOMPARE(edit, QPoint(165, combo.y()));
            QCOMPARE(c->cob_nummer[i]->width(), 150);
            QCOMPARE(c->edt_nummer[i]->width(), 230);
        }
    }

    // A member with only a name: each grid shows one empty row ("||" is three empty cells), the
    // honours key list holds one empty entry, and there is one phone row with no type selected.
    void emptyMemberShowsBlankRows()
    {
        Tf_child_form *c = fx.card(blank);
        QCOMPARE(c->edt_name->text(), QStringLiteral("Leer"));
        for (const kit::ui::StringGrid *g : {c->sgr_ehre, c->sgr_chor, c->sgr_vorstand}) {
            QCOMPARE(gridRows(g), QStringList({"||"}));
            QCOMPARE(g->tag(), 1);
        }
        QCOMPARE(c->lst_ehrung_pk, QStringList({""}));
        QCOMPARE(c->anz_telefon, 1);
        QCOMPARE(c->cob_nummer[0]->currentIndex(), -1);
        QCOMPARE(phoneRows(c), QStringList({"0::0:"}));
        QCOMPARE(c->lbx_kategorie->count(), 1);
        QCOMPARE(c->lbx_kategorie->item(0)->text(), QString());
        QCOMPARE(c->mem_bemerkung->toPlainText(), QString());
        // The year shows "0", not an empty field.
        QCOMPARE(c->edt_jahr->text(), QStringLiteral("0"));
        QVERIFY(!c->dtp_geburt->isChecked());
        QVERIFY(!c->geaendert);
    }

    void birthDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("null") << "null" << false;
        // The stored value is spliced raw into the insert, so "null" is written as SQL null. Dates
        // up to 1899-12-31 leave the picker unchecked; 1900-01-01 is the first one shown.
        QTest::newRow("date 0") << "'1899-12-30'" << false;
        QTest::newRow("1899-12-31") << "'1899-12-31'" << false;
        QTest::newRow("1900-01-01") << "'1900-01-01'" << true;
        QTest::newRow("2004-02-29") << "'2004-02-29'" << true;
    }

    void birthDate()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        const int p =
            fx.insert(QStringLiteral("insert into person (NAME, GEBURTSDATUM) values ('Datum', %1)")
                          .arg(stored));
        Tf_child_form *c = fx.card();
        const QDate before = c->dtp_geburt->date();
        // pnummer is set before load_person so the card loads as that member.
        c->pnummer = p;
        c->load_person(p);
        QCOMPARE(c->dtp_geburt->isChecked(), shown);
        if (shown)
            QCOMPARE(c->dtp_geburt->date().toString(Qt::ISODate), stored.mid(1, 10));
        else
            QCOMPARE(c->dtp_geburt->date(), before);
        QVERIFY(!c->geaendert);
    }

    void missingLookupKeysKeepTheStoredKeys()
    {
        // Keys 99, 98 and 97 exist in no lookup. The combos stay unselected, but the foreign keys
        // keep the stored values and no message is raised.
        const int p = fx.insert(QStringLiteral(
            "insert into person (NAME, STRASSE_FK, ORT_FK, ANREDE_FK) values ('Weg', 99, 98, 97)"));
        fx.exec(QStringLiteral("insert into ehrung (PERSON_FK, JAHR) values (%1, 2020)").arg(p));
        Tf_child_form *c = fx.card(p);
        QVERIFY(fx.boxes->messages.isEmpty());
        for (QComboBox *combo : {c->cob_strasse, c->cob_ort, c->cob_anrede})
            QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(c->strasse_fk, 99);
        QCOMPARE(c->ort_fk, 98);
        QCOMPARE(c->anrede_fk, 97);
        QCOMPARE(c->edt_name->text(), QStringLiteral("Weg"));
        // An honour with only a year fills the first cell and leaves the other two empty.
        QCOMPARE(gridRows(c->sgr_ehre), QStringList({"2020||"}));
        QCOMPARE(c->anz_telefon, 1);
    }

    void failedReadLeavesTheCardEmptyAndMarked()
    {
        // Renaming GEWORBEN makes the person read fail. It is renamed back before any check, so a
        // failed compare cannot leave the schema broken for later tests.
        fx.exec(QStringLiteral("alter table person rename column GEWORBEN to GEWORBEN_weg"));
        Tf_child_form *c = fx.card();
        c->pnummer = full;
        const int r = c->load_person(full);
        fx.exec(QStringLiteral("alter table person rename column GEWORBEN_weg to GEWORBEN"));
        // -1 is returned and also shown as the member number, while pnummer keeps the requested
        // key and the card is flagged as failed.
        QCOMPARE(r, -1);
        QCOMPARE(c->edt_pnummer->text(), QStringLiteral("-1"));
        QCOMPARE(c->pnummer, full);
        QVERIFY(c->laden_fehlgeschlagen);
        QCOMPARE(c->edt_name->text(), QString());
        QCOMPARE(c->anz_telefon, 0);
        // One message, ending with the German sentence that the person's data cannot be read.
        QCOMPARE(fx.boxes->messages.size(), 1);
        QVERIFY(fx.boxes->messages[0].text.endsWith(
            QStringLiteral(". Personendaten können nicht ausgelesen werden.")));
    }

    void manyPhonesAreAllShown()
    {
        const int p = fx.person(QStringLiteral("Viele"));
        // Twelve phones with numbers 1000 to 1011, so the last row must read "1011".
        for (int i = 0; i < 12; ++i)
            fx.exec(QStringLiteral("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values "
                                   "(%1, 1, '%2')")
                        .arg(p)
                        .arg(1000 + i));
        Tf_child_form *c = fx.card(p);
        fx.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.area.get()));
        QCOMPARE(c->anz_telefon, 12);
        QCOMPARE(c->edt_nummer[11]->text(), QStringLiteral("1011"));
        // The rows scroll inside their area instead of running off the tab.
        auto *area = c->findChild<QScrollArea *>(QStringLiteral("scb_telefon"));
        QVERIFY(area);
        // QTRY_VERIFY waits for the layout to settle. The scroll area must fit inside the address
        // tab yet still be scrollable.
        QVERIFY(area->geometry().bottom() <= c->tab_adresse->height());
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        // No user row beyond the ten the card allows.
        c->Page_Child->setCurrentIndex(0);
        // With twelve rows already there, adding one is refused with a single message and the
        // count stays at 12.
        c->act_plusExecute();
        QCOMPARE(c->anz_telefon, 12);
        QCOMPARE(fx.boxes->messages.size(), 1);
    }

    void editsOfTheFormItself()
    {
        Tf_child_form *c = fx.card(full);
        // Picking a town fills the post code at once.
        c->cob_ort->setCurrentIndex(2);
        QCOMPARE(c->edt_plz->text(), QStringLiteral("64720"));
        QCOMPARE(c->ort_fk, 1);
        QVERIFY(c->geaendert);
        // Abbrechen clears the changed mark but leaves the post code just filled in at 64720.
        c->act_abbrechenExecute();
        QVERIFY(!c->geaendert);
        QCOMPARE(c->edt_plz->text(), QStringLiteral("64720"));
        c->cob_strasse->setCurrentIndex(0);
        QCOMPARE(c->strasse_fk, 2);
        QVERIFY(c->geaendert);
        c->act_abbrechenExecute();
        c->cob_anrede->setCurrentIndex(1);
        QCOMPARE(c->anrede_fk, 2);
        QVERIFY(c->geaendert);

        c->btn_datum_lang->click();
        // As designed, or wider where this machine's font needs it.
        QCOMPARE(c->dtp_geburt->width(), qMax(200, c->dtp_geburt->fittingWidth()));
        QCOMPARE(c->dtp_geburt->format(), kit::ui::DatePicker::Format::Long);
        QVERIFY(c->btn_datum_lang->isChecked());
        QVERIFY(!c->btn_datum_kurz->isChecked());
        c->btn_datum_kurz->click();
        QCOMPARE(c->dtp_geburt->width(), qMax(97, c->dtp_geburt->fittingWidth()));
        QCOMPARE(c->dtp_geburt->dateEdit()->displayFormat(), QStringLiteral("dd.MM.yyyy"));

        // Each grid column is 2 narrower than its header section: section 300 gives column 298.
        // Section 0 is limited to 52 when asked for 90, giving column 50.
        c->hec_ehre->resizeSection(1, 300);
        QCOMPARE(c->sgr_ehre->columnWidth(1), 298);
        c->hec_ehre->resizeSection(0, 90);
        QCOMPARE(c->hec_ehre->sectionSize(0), 52);
        QCOMPARE(c->sgr_ehre->columnWidth(0), 50);
        c->hec_vorstand->resizeSection(2, 120);
        QCOMPARE(c->sgr_vorstand->columnWidth(2), 118);
    }

    void sizeIsRememberedInTheSettingsKey()
    {
        // Removed first, so the file's existence afterwards shows that creating the card wrote it.
        QFile::remove(fx.settingsFile());
        QPointer<Tf_child_form> c = fx.card();
        const QSize layout = c->frame()->size();
        QVERIFY(QFile::exists(fx.settingsFile()));
        QVERIFY(fx.boxes->messages.isEmpty());
        c->frame()->resize(760, 540);
        QVERIFY(c->frame()->close());
        // QTRY_VERIFY waits until the closed card has been deleted, which also happens after close
        // returns; only then is the size read back.
        QTRY_VERIFY(c.isNull());
        QSettings s(fx.settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value("kindwidth").toInt(), 760);
        QCOMPARE(s.value("kindheight").toInt(), 540);

        Tf_child_form *next = fx.card();
        QCOMPARE(next->frame()->size(), QSize(760, 540));
        // The stored size differs from the layout's, so matching it shows the second card took its
        // size from the file.
        QVERIFY(layout != QSize(760, 540));
    }

    // A value the key lacks (the program ended abnormally before a card
    // closed) keeps the layout's size without a message.
    void missingHeightKeepsTheWidth()
    {
        QFile::remove(fx.settingsFile());
        {
            // Scoped so QSettings is destroyed and writes the file before the card reads it.
            QSettings s(fx.settingsFile(), QSettings::IniFormat);
            s.setValue("kindwidth", 700);
        }
        Tf_child_form *c = fx.card();
        QCOMPARE(c->frame()->width(), 700);
        // Without a stored height, the height comes from sizeHint while the stored width still
        // applies, and no message is shown.
        QCOMPARE(c->frame()->height(), c->frame()->sizeHint().height());
        QVERIFY(fx.boxes->messages.isEmpty());
        // The rest of the card is still set up: it has its access object and the three streets.
        QVERIFY(c->db_zugriff);
        QCOMPARE(c->cob_strasse->count(), 3);
    }

    void badStoredSizeIsShown()
    {
        QFile::remove(fx.settingsFile());
        {
            QSettings s(fx.settingsFile(), QSettings::IniFormat);
            s.setValue("kindwidth", 700);
            // "hoch" is not a number. The card reports one error naming kindheight, yet still uses
            // the stored width of 700.
            s.setValue("kindheight", "hoch");
        }
        Tf_child_form *c = fx.card();
        QCOMPARE(c->frame()->width(), 700);
        QCOMPARE(fx.boxes->messages.size(), 1);
        QCOMPARE(fx.boxes->messages[0].text,
                 QStringLiteral("Ungültiger Datentyp für 'kindheight'. Registrydaten konnten "
                                "nicht gelesen werden."));
        QCOMPARE(fx.boxes->messages[0].type, kit::ui::MsgType::Error);
    }

    // A size stored after tiling is too small for the card: it opens at the
    // size at which the category list and its button are in reach.
    void tooSmallStoredSizeOpensFull()
    {
        QFile::remove(fx.settingsFile());
        {
            // 425 by 200 is smaller than the card needs. Both sides must grow, and each listed
            // widget must lie fully inside the card.
            QSettings s(fx.settingsFile(), QSettings::IniFormat);
            s.setValue("kindwidth", 425);
            s.setValue("kindheight", 200);
        }
        Tf_child_form *c = fx.card();
        fx.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.area.get()));
        QVERIFY(c->frame()->width() > 425);
        QVERIFY(c->frame()->height() > 200);
        for (QWidget *w : std::initializer_list<QWidget *>{c->lbx_kategorie, c->spb_kategorie,
                                                           c->edt_werbung, c->cob_ort}) {
            // The widget's rectangle is mapped into card coordinates, so containment is checked
            // against the card's own rect.
            const QRect r(w->mapTo(c, QPoint(0, 0)), w->size());
            QVERIFY2(c->rect().contains(r), qPrintable(w->objectName()));
        }
    }
};

// Provides main. The moc include builds the meta-object code for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(KarteikarteTest)
#include "tst_karteikarte.moc"
