/*
 * Checks that a member's card and the side-table editors refuse a control character in a one-line
 * field, and that the card accepts printable text. Each data-driven test pairs the fields with the
 * characters from zeichen(). It writes the text through setField or through a kit::db::Table, then
 * saves or posts. A refusal must show one box, or throw a kit::Exception, whose text is built from
 * genanntesFeld and genannt, and stored() or a row count must not change. The fixture is created
 * once, then started and stopped around each test.
 */
#include "CardFixture.h"

#include "kit/core/Exception.h"
#include "kit/db/Table.h"

#include <QPlainTextEdit>

// A TAB, a line end or another control character in a field of one line
// would split the member's line in every list and export. The card and the
// side-table editors refuse it, naming the field (and for a number or a
// grid's cell its row), and write nothing.
class SteuerzeichenTest : public QObject
{
    Q_OBJECT

    CardFixture fx{QStringLiteral("hv_card_control")};

    // Every refusal box on the card must end with this sentence. cardFieldRefused checks it with
    // endsWith, so other text may stand between it and the field's sentence.
    const QString kNichts =
        QStringLiteral("Es wurde nichts gespeichert, Ihre Eingaben bleiben auf der Karteikarte.");

    // Every stored value of the member, its rows included.
    QString stored(int p) const
    {
        // The person's columns are joined by '|' in SQL, each side table's rows for the member are
        // added, and all parts are joined by ';'. If this one string is the same before and after
        // a save, no column of any of these tables changed, VERSION included.
        QStringList out{fx.value(
            QStringLiteral("select concat_ws('|', NAME, VORNAME, HAUS_NR, ADR_ZUSATZ, GEWORBEN, "
                           "VERSION) from person where PERSON_PK = %1")
                .arg(p))};
        out << fx.rows(QStringLiteral("telefon"), QStringLiteral("NUMMER_FK, NUMMER"), p)
            << fx.rows(QStringLiteral("ehrung"), QStringLiteral("JAHR, WARUM, WAS"), p)
            << fx.rows(QStringLiteral("chor"), QStringLiteral("CHOR_VON, CHOR_BIS, CHOR_NAME"), p)
            << fx.rows(QStringLiteral("vorstand"),
                       QStringLiteral("VORSTAND_VON, VORSTAND_BIS, FUNKTION"), p)
            << fx.rows(QStringLiteral("ordnung"), QStringLiteral("STIMME_FK"), p);
        return out.join(QLatin1Char(';'));
    }

    // The controls: what each is called in the message, or empty for
    // characters that pass.
    static QList<std::pair<QString, QString>> zeichen()
    {
        // CR LF is two characters but is named by its first, like CR alone. NEL is U+0085, a
        // control above the ASCII range, so a refusal is expected for more than the codes below 32
        // and 127.
        return {
            {QStringLiteral("TAB"), QStringLiteral("\t")},
            {QStringLiteral("CR"), QStringLiteral("\r")},
            {QStringLiteral("LF"), QStringLiteral("\n")},
            {QStringLiteral("CR LF"), QStringLiteral("\r\n")},
            {QStringLiteral("SOH"), QStringLiteral("\x01")},
            {QStringLiteral("ESC"), QStringLiteral("\x1b")},
            {QStringLiteral("DEL"), QStringLiteral("\x7f")},
            {QStringLiteral("NEL"), QStringLiteral("\u0085")},
        };
    }

    // Names the character by its first code unit only. A tab, CR or LF get words of their own; any
    // other gets its code in decimal, so ESC (0x1b) is named as code 27 and NEL (0x85) as code
    // 133.
    static QString genannt(const QString &zeichen)
    {
        if (zeichen.startsWith(QLatin1Char('\t')))
            return QStringLiteral("einen Tabulator");
        if (zeichen.startsWith(QLatin1Char('\r')) || zeichen.startsWith(QLatin1Char('\n')))
            return QStringLiteral("einen Zeilenumbruch");
        return QStringLiteral("das Steuerzeichen mit dem Code %1").arg(zeichen.at(0).unicode());
    }

    // Puts the text into the field on the card; returns the tab to save.
    static int setField(Tf_child_form *c, const QString &field, const QString &text)
    {
        // Returns the index of the page the field sits on: 0 for the person's own fields, 1 for
        // "Geworben durch", and 2 to 4 for the three grids. An unknown name writes nothing and
        // returns 0. Grid fields go to setCell(..., 1, ...), and genanntesFeld names that row as
        // Zeile 2.
        if (field == QStringLiteral("Name"))
            c->edt_name->setText(text);
        else if (field == QStringLiteral("Vorname"))
            c->edt_vorname->setText(text);
        else if (field == QStringLiteral("Hausnummer"))
            c->edt_hnummer->setText(text);
        else if (field == QStringLiteral("Adresszusatz"))
            c->edt_zusatz->setText(text);
        else if (field == QStringLiteral("Nummer"))
            c->edt_nummer[0]->setText(text);
        else if (field == QStringLiteral("Nummer 2"))
            c->edt_nummer[1]->setText(text);
        else if (field == QStringLiteral("Geworben durch")) {
            c->edt_werbung->setText(text);
            return 1;
        } else if (field == QStringLiteral("Ehrungen: warum")) {
            c->sgr_ehre->setCell(1, 1, text);
            return 2;
        } else if (field == QStringLiteral("Ehrungen: was")) {
            c->sgr_ehre->setCell(2, 1, text);
            return 2;
        } else if (field == QStringLiteral("Verein: Name")) {
            c->sgr_chor->setCell(2, 1, text);
            return 3;
        } else if (field == QStringLiteral("Vorstand: Funktion")) {
            c->sgr_vorstand->setCell(2, 1, text);
            return 4;
        }
        return 0;
    }

    // Built once, on the first call. Each name must be one that setField knows, or its test rows
    // would write nothing; the order here sets the order of the data rows.
    static const QStringList &cardFields()
    {
        static const QStringList fields{
            QStringLiteral("Name"),
            QStringLiteral("Vorname"),
            QStringLiteral("Hausnummer"),
            QStringLiteral("Adresszusatz"),
            QStringLiteral("Nummer"),
            QStringLiteral("Nummer 2"),
            QStringLiteral("Geworben durch"),
            QStringLiteral("Ehrungen: warum"),
            QStringLiteral("Ehrungen: was"),
            QStringLiteral("Verein: Name"),
            QStringLiteral("Vorstand: Funktion"),
        };
        return fields;
    }

    // The field's name in the message and the row it names, for the fields
    // of which the card has several: a member's numbers, a grid's rows.
    static QString genanntesFeld(const QString &field)
    {
        // Numbers name their row and their kind. Any name with a colon is a grid field, so
        // "Ehrungen: was" is named in Zeile 2; every other field is only put in quotes.
        if (field == QStringLiteral("Nummer"))
            return QStringLiteral("„Nummer“ in Zeile 1 (Handy)");
        if (field == QStringLiteral("Nummer 2"))
            return QStringLiteral("„Nummer“ in Zeile 2 (Telefon)");
        if (field.contains(QLatin1Char(':')))
            return QStringLiteral("„%1“ in Zeile 2").arg(field);
        return QStringLiteral("„%1“").arg(field);
    }

private slots:
    void initTestCase() { fx.create(); }
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // Eleven fields times eight characters give 88 rows, named like "Name, TAB".
    void cardFieldRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("zeichen");
        for (const QString &field : cardFields()) {
            for (const auto &[name, z] : zeichen())
                QTest::addRow("%s, %s", qPrintable(field), qPrintable(name)) << field << z;
        }
    }

    void cardFieldRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, zeichen);
        const int p = fx.full_member();
        Tf_child_form *c = fx.card(p);
        // Taken before any edit, so the comparison at the end covers the whole save.
        const QString before = stored(p);
        const QString text = QStringLiteral("Fake") + zeichen + QStringLiteral("Zeile");
        const int tab = setField(c, field, text);
        // The save runs for the field's page with the card marked as changed, because speichern is
        // handed that same page.
        c->Page_Child->setCurrentIndex(tab);
        c->geaendert = true;

        QVERIFY(!c->speichern(tab));
        QCOMPARE(fx.boxes->messages.size(), 1);
        const QString box = fx.boxes->texts().first();
        const QString says = QStringLiteral("Das Feld %1 enthält %2. Es nimmt nur eine Zeile Text "
                                            "auf, ohne Tabulator, Zeilenumbruch oder andere "
                                            "Steuerzeichen.")
                                 .arg(genanntesFeld(field), genannt(zeichen));
        QVERIFY2(box.startsWith(says) && box.endsWith(kNichts), qPrintable(box));
        QCOMPARE(stored(p), before);
        // The card keeps what was typed, to be mended.
        QCOMPARE(setField(c, field, text), tab);
        QVERIFY(c->geaendert);
    }

    // The same fields take blanks, no-break spaces and umlauts.
    void cardFieldTakesPrintableText_data()
    {
        QTest::addColumn<QString>("field");
        for (const QString &field : cardFields())
            QTest::newRow(qPrintable(field)) << field;
    }

    void cardFieldTakesPrintableText()
    {
        QFETCH(QString, field);
        const int p = fx.full_member();
        Tf_child_form *c = fx.card(p);
        // An umlaut, a no-break space and a plain blank. U+00A0 comes right after the C1 controls
        // U+0080 to U+009F, and NEL among those is refused, so the check must end at U+009F.
        const QString text = QStringLiteral("Ä\u00A0b c");
        const int tab = setField(c, field, text);
        c->Page_Child->setCurrentIndex(tab);
        c->geaendert = true;
        QVERIFY(c->speichern(tab));
        QVERIFY2(fx.boxes->messages.isEmpty(), qPrintable(fx.boxes->texts().join('|')));
        // contains, not equality, because stored joins every column and row into one string.
        QVERIFY2(stored(p).contains(text), qPrintable(stored(p)));
    }

    void sideTableNameRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("zeichen");
        // Each entry gives the table, the column the name goes into and the field's name in the
        // message; five tables times eight characters give 40 rows.
        const struct
        {
            const char *table, *column, *field;
        } tables[] = {
            {"stimme", "ART_STIMME", "Kategorie"},
            {"strasse", "STR_NAME", "Strasse"},
            {"ort", "ORTNAME", "Ort"},
            {"nummer", "ART_NUMMER", "Nummerart"},
            {"anrede", "ANREDE_NAME", "Anrede"},
        };
        for (const auto &t : tables) {
            for (const auto &[name, z] : zeichen())
                QTest::addRow("%s, %s", t.table, qPrintable(name))
                    << t.table << t.column << t.field << z;
        }
    }

    void sideTableNameRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, field);
        QFETCH(QString, zeichen);
        // The table object is found by its name() being "tab_" plus the table; if none matches,
        // QVERIFY ends the row.
        kit::db::Table *tables[] = {&dm_main->tab_stimme, &dm_main->tab_strasse, &dm_main->tab_ort,
                                    &dm_main->tab_nummer, &dm_main->tab_anrede};
        kit::db::Table *t = nullptr;
        for (kit::db::Table *candidate : tables) {
            if (candidate->name() == QStringLiteral("tab_") + table)
                t = candidate;
        }
        QVERIFY(t);
        const QString count = QStringLiteral("select count(*) from ") + table;
        const QString before = fx.value(count);
        t->open();
        t->insert();
        t->setFieldValue(t->fieldIndex(column),
                         QStringLiteral("Fake") + zeichen + QStringLiteral("Zeile"));
        QString error;
        try {
            // post must throw a kit::Exception. If it does not, error stays empty and the
            // comparison below fails.
            t->post();
        } catch (const kit::Exception &e) {
            error = e.message();
        }
        // cancel and close run whether post threw or not, so the table is closed again before the
        // next row.
        t->cancel();
        t->close();
        // Side tables name only the field: no row and no closing sentence, and the text is
        // compared in full.
        QCOMPARE(error, QStringLiteral("Das Feld „%1“ enthält %2. Es nimmt nur eine Zeile Text "
                                       "auf, ohne Tabulator, Zeilenumbruch oder andere "
                                       "Steuerzeichen.")
                            .arg(field, genannt(zeichen)));
        QCOMPARE(fx.value(count), before);
    }
};

QTEST_MAIN(SteuerzeichenTest)
#include "tst_steuerzeichen.moc"
