/*
 * Checks the main window's commands and the ribbon that shows them: each action's category,
 * caption, shortcut, hints, icon and enabled state under five rights, then the ribbon's pages,
 * groups, application menu and quick-access bar, and whether shortcut keys reach the actions.
 * initTestCase points the program settings at a temporary folder, installs one data module as the
 * global dm_main and builds one window per entry of rights, with a single apply_rolle call each.
 * Table tests pick a window by its right's position in that list, so rights, m_forms and each
 * "enabled" string share one order. Cases that show, focus or change a window build their own
 * TMain_Form.
 */
#include "DialogRecorder.h"
#include "ProgramSettings.h"
#include "app/F_main.h"
#include "data/Main_dm.h"
#include "kit/ui/HelpService.h"
#include "kit/ui/Hints.h"
#include "kit/ui/Ribbon.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWidgetAction>
#include <QtTest>
#include <memory>

using namespace kit::ui;

namespace {

// The rights the table checks, in the order of its "enabled" column.
const QStringList rights = {QStringLiteral("ERWEITERT"), QStringLiteral("SCHREIBEN"),
                            QStringLiteral("LESEN"), QString(), QStringLiteral("schreiben")};

// Returns every RibbonButton anywhere below rib_main whose source() is the given action;
// findChildren recurses by default, so buttons nested in pages and groups count too, and an empty
// list means no item shows the action.
QList<RibbonButton *> buttonsOf(TMain_Form &form, const QAction *action)
{
    QList<RibbonButton *> out;
    for (RibbonButton *button : form.rib_main->findChildren<RibbonButton *>()) {
        if (button->source() == action)
            out.append(button);
    }
    return out;
}

// The application menu as indented lines: submenus by title, entries by the
// action they run and the caption they show, separators as "-".
void describeMenu(const QMenu *menu, const QString &indent, QStringList &out)
{
    for (QAction *entry : menu->actions()) {
        if (entry->isSeparator()) {
            out << indent + QStringLiteral("-");
        } else if (entry->menu()) {
            QString line = indent + entry->text();
            // A key tip is added only when the property was set, which is how the top entry reads
            // "&Action [F]" in applicationMenuTree.
            if (entry->property("keyTip").isValid())
                line += QStringLiteral(" [%1]").arg(entry->property("keyTip").toString());
            out << line;
            // Each nesting level adds two spaces, so the entries of the Tools submenu carry four.
            describeMenu(entry->menu(), indent + QStringLiteral("  "), out);
        } else if (!qobject_cast<QWidgetAction *>(entry)) {
            // The line names the action that sourceAction returns for the entry, so a menu entry
            // is tied to its command by objectName while the caption is the entry's own text.
            out << indent + sourceAction(entry)->objectName() + QLatin1Char(' ') + entry->text();
        }
    }
}

} // namespace

// Holds the shared windows; a change one case made to them would be seen by every later case, so
// the cases that use formFor only inspect them.
class MainFormTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    // Owns the data module whose raw pointer initTestCase stores in the global dm_main; it is
    // destroyed with the test object, after cleanupTestCase has deleted the windows.
    std::unique_ptr<Tdm_main> m_dm;
    // One window per right, made once; destroyed last to first.
    QList<TMain_Form *> m_forms;

    // Relies on initTestCase appending one window per right in the order of rights, so a right's
    // index in that list is its window's index.
    TMain_Form &formFor(const QString &right) { return *m_forms[rights.indexOf(right)]; }

private slots:
    // Settings are redirected first, then dm_main is set, and only then are the windows built, so
    // each window is constructed with both in place.
    void initTestCase()
    {
        // If the settings cannot be redirected, initTestCase fails here before any window exists
        // and no case runs.
        QVERIFY(testdb::useProgramSettings(m_settings));
        m_dm = std::make_unique<Tdm_main>();
        dm_main = m_dm.get();
        for (const QString &right : rights) {
            m_forms.append(new TMain_Form);
            // One right per window; rightsNeverEnableAnything shows that a second call could not
            // undo the first.
            m_forms.last()->apply_rolle(right);
        }
    }

    void cleanupTestCase()
    {
        while (!m_forms.isEmpty())
            delete m_forms.takeLast();
    }

    // One row per action, tagged by its objectName; the enabled column holds one character per
    // window, '1' for enabled, read at the index of that window's right in rights.
    void commandTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("itemCaption"); // what its ribbon item shows
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("toolTip"); // empty: no pop-up hint
        QTest::addColumn<QString>("statusText");
        // Enabled after apply_rolle with ERWEITERT, SCHREIBEN, LESEN, "", schreiben.
        QTest::addColumn<QString>("enabled");

        // An empty item argument means the ribbon item shows the action's own caption;
        // acm_printJahre, for example, has the caption "Jahresstatistik &drucken..." while its
        // item shows "&Jahresstatistik drucken...". fromUtf8 keeps the umlauts of the literals.
        const auto row = [](const char *name, const char *category, const char *caption,
                            const char *item, const char *shortcut, const char *tip,
                            const char *status, const char *enabled) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(category)
                                << QString::fromUtf8(caption)
                                << QString::fromUtf8(*item ? item : caption)
                                << QString::fromUtf8(shortcut) << QString::fromUtf8(tip)
                                << QString::fromUtf8(status) << QString::fromUtf8(enabled);
        };
        // "11000" reads as enabled for ERWEITERT and SCHREIBEN, and disabled for LESEN, the empty
        // right and lower-case "schreiben".
        row("acm_strasse", "Adressen", "&Strasse...", "", "", "Strassen ", "Strassen bearbeiten",
            "11000");
        row("acm_ort", "Adressen", "&Ort...", "", "", "Orte ", "Postleitzahl und Orte bearbeiten",
            "11000");
        row("acm_export", "Bearbeiten", "&Export...", "", "", "Export ",
            "Exportiert die Adressdaten in eine Textdatei", "11111");
        row("acm_gebListe", "Bearbeiten", "&Geburtstagsliste...", "", "", "Geburtstagsliste ",
            "Erstellt eine Geburtstagsliste", "11111");
        row("acm_ehrenlist", "Bearbeiten", "E&hrenmitglieder", "", "", "Ehrenmitgliederliste ",
            "Erstellt eine Liste der Ehrenmitglieder", "11111");
        row("acm_etiket", "Drucken", "E&tiketten Drucken...", "", "", "Etiketten drucken",
            "Etiketten Drucken", "11111");
        row("acm_jahre", "Bearbeiten", "&Jahresstatistik...", "", "", "Jahresstatistik ",
            "Erstellt eine Übersicht über anzahl der Mitgliederjahre", "11111");
        row("acm_mListe", "Drucken", "&MitgliederListe Drucken...", "", "", "Mitgliederliste",
            " Mitgliederliste Drucken", "11111");
        row("acm_printGebList", "Drucken", "Ge&burtstagsliste Drucken...", "", "",
            "Geburtstagsliste Drucken", "Druckt die Geburtstagsliste", "11111");
        row("acm_printJahre", "Drucken", "Jahresstatistik &drucken...",
            "&Jahresstatistik drucken...", "", "Jahresstatistik ducken",
            "Druckt eine Übersicht über anzahl der Mitgliederjahre", "11111");
        row("acm_xml", "Bearbeiten", "XML Export...", "&XML Export...", "", "XML-Export",
            " Exportiert die Adressdaten in eine XML-Datei", "11111");
        row("acm_neu", "Datei", "&Neu", "", "", "Neue Karteikarte ",
            "Erzeugt eine leere Karteikarte", "11000");
        row("acm_offen", "Datei", "&Öffnen...", "", "Ctrl+A", "Öffnen ", "Öffnen einer Karteikarte",
            "11111");
        row("acm_ende", "Datei", "&Beenden", "", "", "Schliessen ", "Programm beenden", "11111");
        // An empty tip and status mean the action has no pop-up hint at all, which commandTable
        // checks through hasNoPopupHint; "00000" leaves the action off under all five rights.
        row("acm_pwd", "Datei", "&Passwort ändern...", "", "", "", "", "00000");
        row("acm_loeschen", "Datei", "&Löschen...", "", "", "Löschen", " Löschen eines Mitgliedes",
            "11000");
        row("acm_suchen", "Datei", "&Suchen...", "", "Ctrl+F", "Suchen", "Mitglied suchen",
            "11111");
        row("acm_printer", "Datei", "&Drucker einrichten...", "", "", "", "", "11111");
        row("acm_help", "Hilfe", "&Hilfe", "", "F1", "Hilfe ", "Hilfe anzeigen", "11111");
        row("acm_info", "Hilfe", "&Info...", "", "", "Infofenster ",
            "Zeigt Information über das Programm an", "11111");
        row("acm_stimme", "Tools", "&Kategorie...", "", "", "Tabelle Stimme ",
            "Tabelle Stimme bearbeiten", "10000");
        row("acm_nummer", "Tools", "&Nummer...", "", "", "Tabelle Nummer ",
            "Tabelle Nummer bearbeiten", "10000");
        row("acm_index", "Tools", "&Index", "", "", "Index ", "Erstellt die Indexe neu", "00000");
        row("acm_anrede", "Tools", "&Anrede...", "", "", "Anrede ", "Die Anreden verwalten",
            "10000");
        row("acm_user", "Tools", "&User Liste...", "", "", "User Liste ",
            "Listet alle User der Datenbank auf", "00000");
        row("acm_rechte", "Tools", "Rechte...", "&Rechte...", "", "Rechte",
            "Benutzerrechte zuteilen ", "10000");
        row("acm_mitglieder_pdf", "PDF", "PDF Mitgliederliste...", "&PDF Mitgliederliste...", "",
            "PDF Mitgliederliste", "Gibt die Mitgliederliste im PDF Format aus", "11111");
        row("acm_geblist_pdf", "PDF", "PPDF Geburtstagsliste...", "PP&DF Geburtstagsliste...", "",
            "PDF Geburtstagsliste", "Erstellt die Geburtstagsliste im PDF Format", "11111");
        row("Action1", "PDF", "PDF Jahresstatistik", "PD&F Jahresstatistik", "",
            "PDF Jahresstatistik", "Erstellt die Jahresstatistik im PDF-Format", "11111");
        // act_open and act_search repeat the texts of acm_offen and acm_suchen without a shortcut;
        // quickAccessBar shows that they are the sources of the quick-access items.
        row("act_open", "Datei", "Öffnen...", "Ö&ffnen...", "", "Öffnen ",
            "Öffnen einer Karteikarte", "11111");
        row("act_search", "Datei", "Suchen", "", "", "Suchen", "Mitglied suchen", "11111");
        // The window commands stand disabled while there is no card to arrange.
        row("WindowCascade1", "Fenster", "Ü&berlappend", "", "", "Überlappend", "Überlappend",
            "00000");
        row("WindowTileHorizontal1", "Fenster", "&Horizontal anordnen", "", "",
            "Horizontal anordnen", "Horizontal anordnen", "00000");
        row("WindowTileVertical1", "Fenster", "&Vertikal anordnen", "", "", "Vertikal anordnen",
            "Vertikal anordnen", "00000");
        row("WindowMinimizeAll1", "Fenster", "&Alle verkleinern", "", "", "Alle verkleinern",
            "Alle verkleinern", "00000");
        row("WindowArrange1", "Fenster", "An&ordnen", "", "", "", "", "00000");
        row("WindowClose1", "Fenster", "&Schließen", "", "", "Schließen", "Schließen", "00000");
    }

    // Checks the row's action in all five windows: caption, hints and icon must be the same
    // whatever right was applied, and only the enabled state varies by column.
    void commandTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, caption);
        QFETCH(QString, itemCaption);
        QFETCH(QString, shortcut);
        QFETCH(QString, toolTip);
        QFETCH(QString, statusText);
        QFETCH(QString, enabled);

        for (int i = 0; i < rights.size(); ++i) {
            TMain_Form &form = *m_forms[i];
            auto *action = form.acm_main->findChild<QAction *>(name);
            // If the action is missing, the case returns here, before the pointer is used.
            QVERIFY2(action, qPrintable(name));
            QCOMPARE(action->property("category").toString(), category);
            QCOMPARE(action->text(), caption);
            // PortableText spells a shortcut the same way, such as "Ctrl+A", on every platform,
            // and gives an empty string for an action without one.
            QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
            QCOMPARE(action->statusTip(), statusText);
            // QAction::toolTip() falls back to the action's text when no tip was set, so comparing
            // it with an empty string could not show that the hint is absent; hasNoPopupHint
            // checks that instead.
            if (toolTip.isEmpty())
                QVERIFY(hasNoPopupHint(action));
            else
                QCOMPARE(action->toolTip(), toolTip);
            QVERIFY(!action->icon().isNull());
            // Example: acm_neu has "11000"; the LESEN window has i = 2, enabled[2] is '0', so the
            // action must be disabled there.
            QVERIFY2(action->isEnabled() == (enabled[i] == QLatin1Char('1')),
                     qPrintable(QStringLiteral("right \"%1\"").arg(rights[i])));

            // Exactly one item on the ribbon, its quick-access bar or the
            // menu's foot; it shows its caption and the action's state.
            const QList<RibbonButton *> buttons = buttonsOf(form, action);
            QCOMPARE(buttons.size(), 1);
            // The item's caption may differ from the action's, as the itemCaption column allows,
            // so it is read from the button's defaultAction.
            QCOMPARE(buttons[0]->defaultAction()->text(), itemCaption);
            QCOMPARE(buttons[0]->isEnabled(), action->isEnabled());
            QCOMPARE(buttons[0]->statusTip(), statusText);
        }
    }

    // FindDirectChildrenOnly leaves nested objects out, and QObject keeps children in the order
    // they were added, so this list is the order in which the actions were created under acm_main;
    // it follows the row order of commandTable_data.
    void actionsInTheOrderOfTheActionManager()
    {
        QStringList names;
        for (QAction *action :
             formFor("ERWEITERT").acm_main->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
            names << action->objectName();
        QCOMPARE(names, (QStringList{"acm_strasse",
                                     "acm_ort",
                                     "acm_export",
                                     "acm_gebListe",
                                     "acm_ehrenlist",
                                     "acm_etiket",
                                     "acm_jahre",
                                     "acm_mListe",
                                     "acm_printGebList",
                                     "acm_printJahre",
                                     "acm_xml",
                                     "acm_neu",
                                     "acm_offen",
                                     "acm_ende",
                                     "acm_pwd",
                                     "acm_loeschen",
                                     "acm_suchen",
                                     "acm_printer",
                                     "acm_help",
                                     "acm_info",
                                     "acm_stimme",
                                     "acm_nummer",
                                     "acm_index",
                                     "acm_anrede",
                                     "acm_user",
                                     "acm_rechte",
                                     "acm_mitglieder_pdf",
                                     "acm_geblist_pdf",
                                     "Action1",
                                     "act_open",
                                     "act_search",
                                     "WindowCascade1",
                                     "WindowTileHorizontal1",
                                     "WindowTileVertical1",
                                     "WindowMinimizeAll1",
                                     "WindowArrange1",
                                     "WindowClose1"}));
    }

    // apply_rolle only ever switches off: a second right on the same window
    // gives nothing back.
    void rightsNeverEnableAnything()
    {
        TMain_Form form;
        // LESEN switches off acm_neu and acm_rechte; ERWEITERT afterwards switches on neither,
        // while acm_offen, on under every right, stays on.
        form.apply_rolle(QStringLiteral("LESEN"));
        form.apply_rolle(QStringLiteral("ERWEITERT"));
        QVERIFY(!form.acm_neu->isEnabled());
        QVERIFY(!form.acm_rechte->isEnabled());
        QVERIFY(form.acm_offen->isEnabled());
    }

    // disabledByTheRight counts the actions apply_rolle switches off beyond those already off on a
    // fresh window. From the command table, SCHREIBEN switches off the four "10000" actions
    // (acm_stimme, acm_nummer, acm_anrede, acm_rechte), and LESEN adds the four "11000" ones
    // (acm_strasse, acm_ort, acm_neu, acm_loeschen), for 8. Any text other than exactly ERWEITERT
    // or SCHREIBEN also gives 8, including a trailing blank, lower case, an unknown name and an
    // empty string.
    void rightsAreComparedExactly_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("disabledByTheRight");
        QTest::newRow("ERWEITERT") << "ERWEITERT" << 0;
        QTest::newRow("SCHREIBEN") << "SCHREIBEN" << 4;
        QTest::newRow("LESEN") << "LESEN" << 8;
        QTest::newRow("trailing blank") << "SCHREIBEN " << 8;
        QTest::newRow("lower case") << "erweitert" << 8;
        QTest::newRow("unknown") << "ADMIN" << 8;
        QTest::newRow("empty") << "" << 8;
    }

    void rightsAreComparedExactly()
    {
        QFETCH(QString, right);
        QFETCH(int, disabledByTheRight);
        TMain_Form form;
        const auto disabled = [&form] {
            int n = 0;
            for (QAction *a : form.acm_main->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
                n += a->isEnabled() ? 0 : 1;
            return n;
        };
        // The count before the right is subtracted because acm_pwd, acm_index, acm_user and the
        // window commands are already off without any right.
        const int before = disabled();
        form.apply_rolle(right);
        QCOMPARE(disabled() - before, disabledByTheRight);
    }

    // Each page is described by its objectName, its title and its hint property, whose two parts
    // are joined by "|".
    void ribbonPagesInOrderAndThePageShownFirst()
    {
        TMain_Form &form = formFor("ERWEITERT");
        QStringList pages;
        for (RibbonPage *page : form.rib_main->pages())
            pages << page->objectName() + QLatin1Char(' ') + page->title() + QLatin1Char(' ') +
                         page->property("hint").toString();
        QCOMPARE(pages,
                 (QStringList{"rib_datei Daten Daten verwalten|Verwaltet die Daten",
                              "rib_bearbeiten Ausgeben Datenexport|Adressdaten exportieren",
                              "rib_fenster Fenster Fenster ordnen|Ordnet die Fenster",
                              "rib_print Drucken Drucken|Adressdaten drucken",
                              "rib_tool Tools Verwaltungtool|Tools um die Grunddaten zu verwalten",
                              "rib_help Hilfe Hilfe|Handbuch"}));
        // The help page, last of the six, is the one shown first, at index 5 of the tab bar.
        QCOMPARE(form.rib_main->currentPage()->objectName(), QStringLiteral("rib_help"));
        QCOMPARE(form.rib_main->tabBar()->currentIndex(), 5);
        QCOMPARE(form.rib_main->caption(), QStringLiteral("Harvelon"));
        // hintOf and helpContextOf read back what the Hints and HelpService helpers attached to
        // the ribbon itself.
        QCOMPARE(hintOf(form.rib_main), QStringLiteral("Hilfe|Applikationshilfe"));
        QCOMPARE(helpContextOf(form.rib_main), 100);
    }

    // Each row is tagged with the group's objectName, which ribbonGroups reads back through
    // currentDataTag to find the group.
    void ribbonGroups_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("items"); // ":L" marks a large item
        const auto row = [](const char *page, const char *group, const char *caption,
                            const char *hint, int rows, const QStringList &items) {
            QTest::newRow(group) << QString::fromUtf8(page) << QString::fromUtf8(caption)
                                 << QString::fromUtf8(hint) << rows << items;
        };
        // rows is the group's row count, and items lists its buttons in order; in this group the
        // two large items come first.
        row("rib_datei", "RibbonGroup1", "Karteikarte",
            "Devudoviri verwalten|Verwaltet die Devudoviri", 3,
            {"acm_offen:L", "acm_suchen:L", "acm_neu", "acm_loeschen"});
        row("rib_datei", "RibbonGroup2", "Benutzer", "Benutzerdaten|Benutzerdaten verwalten", 3,
            {"acm_rechte", "acm_user", "acm_index", "acm_pwd"});
        row("rib_bearbeiten", "RibbonGroup3", "Export",
            "Standart export|Exportiert die Adressdaten", 2,
            {"acm_export", "acm_gebListe", "acm_jahre", "acm_ehrenlist"});
        row("rib_bearbeiten", "RibbonGroup4", "XML",
            "XML export|Exportiert die Adressen im XML-Format", 3, {"acm_xml"});
        row("rib_fenster", "RibbonGroup5", "Anordnen", "Karteikarten ordnen|Karteikarten anordnen",
            3,
            {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1", "WindowMinimizeAll1",
             "WindowArrange1", "WindowClose1"});
        row("rib_print", "RibbonGroup6", "Devudoviri",
            "Mitgliederdaten drucken|Druckt die Mitgliederdaten", 3,
            {"acm_etiket", "acm_mListe", "acm_printGebList", "acm_printJahre", "acm_printer"});
        row("rib_print", "RibbonGroup10", "PDF", "PFD-Dateien|Erstellt PDF-Dateien", 3,
            {"acm_mitglieder_pdf", "acm_geblist_pdf", "Action1"});
        row("rib_tool", "RibbonGroup7", "Grunddaten",
            "Grunddaten verwalten|Verwalten der Grunddaten", 3,
            {"acm_stimme", "acm_anrede", "acm_nummer"});
        row("rib_tool", "RibbonGroup9", "Adresse", "Adressen verwalten|Verwaltet die Adressen", 3,
            {"acm_strasse", "acm_ort"});
        row("rib_help", "RibbonGroup8", "Informationen",
            "Information|Informationen über die Adressverwaltung", 3, {"acm_help", "acm_info"});
    }

    void ribbonGroups()
    {
        QFETCH(QString, page);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(int, rows);
        QFETCH(QStringList, items);
        const QString name = QString::fromUtf8(QTest::currentDataTag());
        TMain_Form &form = formFor("ERWEITERT");

        // Searches every page for the group named by the tag and checks right away that it sits on
        // the expected page; if no page has it, group stays null and QVERIFY ends the case.
        RibbonGroup *group = nullptr;
        for (RibbonPage *p : form.rib_main->pages()) {
            for (RibbonGroup *g : p->groups()) {
                if (g->objectName() == name) {
                    QCOMPARE(p->objectName(), page);
                    group = g;
                }
            }
        }
        QVERIFY(group);
        QCOMPARE(group->caption(), caption);
        QCOMPARE(hintOf(group), hint);
        QCOMPARE(group->rows(), rows);
        QStringList shown;
        // Builds entries in the same form as the items column, such as "acm_offen:L" for a large
        // item and a plain "acm_neu" otherwise, in the group's item order.
        for (RibbonButton *button : group->items())
            shown << button->source()->objectName() +
                         (button->itemSize() == ItemSize::Large ? QStringLiteral(":L") : QString());
        QCOMPARE(shown, items);
    }

    // One line per page in display order, such as "rib_print:RibbonGroup6,RibbonGroup10". The
    // numbers in the names do not give the order: RibbonGroup10 follows RibbonGroup6, and
    // RibbonGroup9 follows RibbonGroup7.
    void groupsInTheirPagesOrder()
    {
        QStringList groups;
        for (RibbonPage *page : formFor("ERWEITERT").rib_main->pages()) {
            QStringList names;
            for (RibbonGroup *group : page->groups())
                names << group->objectName();
            groups << page->objectName() + QLatin1Char(':') + names.join(QLatin1Char(','));
        }
        QCOMPARE(groups,
                 (QStringList{"rib_datei:RibbonGroup1,RibbonGroup2",
                              "rib_bearbeiten:RibbonGroup3,RibbonGroup4",
                              "rib_fenster:RibbonGroup5", "rib_print:RibbonGroup6,RibbonGroup10",
                              "rib_tool:RibbonGroup7,RibbonGroup9", "rib_help:RibbonGroup8"}));
    }

    // At the top level the menu has the "&Action" submenu, with key tip F, and a closing
    // separator. The submenu lists open, search, the Tools and Adressen submenus and delete, split
    // by separators. acm_ende is absent from the tree because it is the single option button at
    // the menu's foot.
    void applicationMenuTree()
    {
        TMain_Form &form = formFor("ERWEITERT");
        RibbonApplicationMenu *menu = form.rib_main->applicationMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("RibbonApplicationMenuBar1"));
        QCOMPARE(form.rib_main->applicationButton()->toolTip(), QStringLiteral("Schnellzugriff"));
        QStringList tree;
        describeMenu(menu, QString(), tree);
        QCOMPARE(
            tree,
            (QStringList{"&Action [F]", "  acm_offen &Öffnen...", "  acm_suchen &Suchen...", "  -",
                         "  &Tools", "    acm_stimme &Kategorie...", "    acm_nummer &Nummer...",
                         "    acm_index &Index", "    acm_anrede &Anrede...",
                         "    acm_user &User Liste...", "    acm_rechte &Rechte...", "  A&dressen",
                         "    acm_strasse &Strasse...", "    acm_ort &Ort...", "  -",
                         "  acm_loeschen &Löschen...", "-"}));
        QCOMPARE(menu->optionButtons().size(), 1);
        RibbonButton *option = menu->optionButtons()[0];
        QCOMPARE(option->source(), form.acm_ende);
        QCOMPARE(option->defaultAction()->text(), QStringLiteral("&Beenden"));
        // The option button's hint joins the action's tip "Schliessen " and its status text with
        // "|", trailing blank included.
        QCOMPARE(hintOf(option->defaultAction()), QStringLiteral("Schliessen |Programm beenden"));
    }

    // The quick-access items come from act_open and act_search, not from acm_offen and acm_suchen,
    // and each shows only its icon.
    void quickAccessBar()
    {
        TMain_Form &form = formFor("ERWEITERT");
        RibbonQuickAccessBar *bar = form.rib_main->quickAccessBar();
        QCOMPARE(bar->objectName(), QStringLiteral("RibbonQuickAccessToolbar1"));
        QStringList items;
        for (RibbonButton *button : bar->items()) {
            items << button->source()->objectName() + QLatin1Char(' ') +
                         button->defaultAction()->text();
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        QCOMPARE(items, (QStringList{"act_open Ö&ffnen...", "act_search Suchen"}));
    }

    // Menu entries follow the right like the ribbon's items.
    void menuEntriesFollowTheRight_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QStringList>("enabledTools");
        // Under ERWEITERT four of the six Tools entries are on, while acm_index and acm_user,
        // "00000" in the command table, stay off; SCHREIBEN and LESEN leave none on, matching the
        // "10000" rows.
        QTest::newRow("ERWEITERT")
            << "ERWEITERT" << QStringList{"acm_stimme", "acm_nummer", "acm_anrede", "acm_rechte"};
        QTest::newRow("SCHREIBEN") << "SCHREIBEN" << QStringList{};
        QTest::newRow("LESEN") << "LESEN" << QStringList{};
    }

    void menuEntriesFollowTheRight()
    {
        QFETCH(QString, right);
        QFETCH(QStringList, enabledTools);
        TMain_Form &form = formFor(right);
        // The first entry of the application menu is the "&Action" submenu, as applicationMenuTree
        // shows.
        QMenu *action = form.rib_main->applicationMenu()->actions().at(0)->menu();
        QMenu *tools = nullptr;
        for (QAction *entry : action->actions()) {
            // The Tools submenu is found by its caption; if it is missing, QVERIFY below ends the
            // case.
            if (entry->menu() && entry->text() == QStringLiteral("&Tools"))
                tools = entry->menu();
        }
        QVERIFY(tools);
        QStringList enabled;
        for (QAction *entry : tools->actions()) {
            if (entry->isEnabled())
                enabled << sourceAction(entry)->objectName();
        }
        QCOMPARE(enabled, enabledTools);
    }

    // Shortcuts work while their action is enabled, and only then.
    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+A opens") << "acm_offen" << int(Qt::Key_A) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+F searches")
            << "acm_suchen" << int(Qt::Key_F) << int(Qt::ControlModifier);
        QTest::newRow("F1 helps") << "acm_help" << int(Qt::Key_F1) << int(Qt::NoModifier);
    }

    void shortcuts()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        DialogRecorder dialogs; // a missing help file is reported in a box
        TMain_Form form;
        form.show();
        form.activateWindow();
        // Shortcuts with Qt's default window context fire only in the active window, so the case
        // waits for activation before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *action = form.acm_main->findChild<QAction *>(name);
        QSignalSpy runs(action, &QAction::triggered);

        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(runs.count(), 1);

        action->setEnabled(false);
        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(runs.count(), 1);
        form.close();
    }

    // In the text fields of a card too, as on the program's original
    // platform: Ctrl+A opens the member tree instead of selecting the text;
    // with the command off, the field has the key again.
    void shortcutsInsideTheTextFieldsOfACard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("plainText");
        QTest::newRow("Ctrl+A in an edit")
            << "acm_offen" << int(Qt::Key_A) << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+A in a memo")
            << "acm_offen" << int(Qt::Key_A) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+F in an edit")
            << "acm_suchen" << int(Qt::Key_F) << int(Qt::ControlModifier) << false;
        QTest::newRow("F1 in a memo")
            << "acm_help" << int(Qt::Key_F1) << int(Qt::NoModifier) << true;
    }

    void shortcutsInsideTheTextFieldsOfACard()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, plainText);
        DialogRecorder dialogs; // a missing help file is reported in a box
        TMain_Form form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The card has no parent of its own; addSubWindow wraps it in a QMdiSubWindow that
        // mdi_area then owns.
        auto *card = new QWidget;
        QWidget *field = nullptr;
        if (plainText)
            field = new QPlainTextEdit(QStringLiteral("Bemerkung"), card);
        else
            field = new QLineEdit(QStringLiteral("Adler"), card);
        form.mdi_area->addSubWindow(card)->show();
        field->setFocus();
        // Focus moves through events, so QTRY_COMPARE keeps polling until the field has it.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        auto *action = form.acm_main->findChild<QAction *>(name);
        QSignalSpy runs(action, &QAction::triggered);

        // The key goes to the field, not the window, so the command must take precedence over the
        // field's own handling of the same key.
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(runs.count(), 1);

        action->setEnabled(false);
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(runs.count(), 1);
        // Only Ctrl+A has a text meaning checked here: with acm_offen off, the second press
        // reaches the field, and the field's whole text must then be selected.
        if (key == Qt::Key_A) {
            const QString selected =
                plainText ? static_cast<QPlainTextEdit *>(field)->textCursor().selectedText()
                          : static_cast<QLineEdit *>(field)->selectedText();
            QCOMPARE(selected, plainText ? QStringLiteral("Bemerkung") : QStringLiteral("Adler"));
        }
        form.close();
    }

    // In the LESEN window acm_neu is off ("11000"), and QAbstractButton::click does nothing on a
    // disabled button, so the spy must stay at zero.
    void disabledItemsCannotBeClicked()
    {
        TMain_Form &form = formFor("LESEN");
        QSignalSpy runs(form.acm_neu, &QAction::triggered);
        const QList<RibbonButton *> buttons = buttonsOf(form, form.acm_neu);
        QCOMPARE(buttons.size(), 1);
        buttons[0]->click();
        QCOMPARE(runs.count(), 0);
    }
};

// QTEST_MAIN creates the application object and runs each private slot; the moc include is needed
// because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(MainFormTest)
#include "tst_main_form.moc"
