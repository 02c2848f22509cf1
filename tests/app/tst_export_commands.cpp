/*
 * Runs the main window's text and XML export commands against a database seeded once in
 * initTestCase, with every dialog scripted through DialogRecorder queues. Each test function gets
 * a fresh temporary folder and a fresh form from init, and cleanup drops the form. run queues the
 * scripted dialogs, calls the command, and then requires that every queued dialog was used and
 * that no message box appeared. golden turns age placeholders into today's ages, so the golden
 * files keep matching as years pass. Further tests cover cancelled dialogs, a missing access
 * object, and a write that fails past a file size limit.
 */
#include "../lists/ListDialogs.h"
#include "DialogRecorder.h"
#include "FileSizeLimit.h"
#include "MainFormFixture.h"
#include "MemberDbFixture.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "app/F_main.h"
#include "data/Db_zugriff.h"
#include "data/Main_dm.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit::ui;
using listdialogs::jahr;
using listdialogs::waehle;

// The text and XML export commands of the main window on the real server,
// each file compared byte for byte with its golden file under golden/.
// Two voice groups (one named with an umlaut and "€"), a surname outside the
// code page, members without a number of the chosen kind, an empty group.
static const QString kDb = QStringLiteral("hv_export_commands");

class ExportCommandsTest : public QObject
{
    Q_OBJECT

    MainFormFixture fx{kDb};
    std::unique_ptr<QTemporaryDir> m_tmp; // fresh for every test function
    std::unique_ptr<TMain_Form> form;
    int m_help = 0; // of the last selection dialog

    // Sends raw SQL to the test database kDb; it is used only to seed rows in initTestCase.
    static void exec(const QString &sql) { testdb::adminQuery(kDb, sql); }

    std::function<int(QDialog &)> save(const QString &name)
    {
        // Captures this, not the path, so m_tmp is read when the dialog opens, after init has
        // replaced it for the current test.
        return [this, name](QDialog &d) {
            // Assumes the dialog is a QFileDialog, so the save handler must be queued at the point
            // where the command opens its file dialog.
            static_cast<QFileDialog &>(d).selectFile(m_tmp->filePath(name));
            return int(mrOk);
        };
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A missing file reads as "<missing>", so it never compares equal to an empty output.
        if (!f.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<missing>");
        return f.readAll();
    }

    // The golden file; "{alter:YYYY-MM-DD}" stands for the age today of one
    // born on that day, as the server counts it.
    static QByteArray golden(const QString &name)
    {
        QByteArray bytes = read(testpaths::source(QStringLiteral("/tests/app/golden/")) + name);
        static const QRegularExpression alter(QStringLiteral("\\{alter:(\\d{4}-\\d\\d-\\d\\d)\\}"));
        // The Latin-1 round trip keeps every byte of the golden file unchanged; only the ASCII
        // placeholders are rewritten.
        QString text = QString::fromLatin1(bytes);
        QRegularExpressionMatch m;
        // Matching starts again from the beginning after each replacement, since the replaced text
        // no longer matches; the loop ends when no placeholder is left.
        while ((m = alter.match(text)).hasMatch()) {
            const QDate born = QDate::fromString(m.captured(1), Qt::ISODate);
            const QDate today = QDate::currentDate();
            // Born 1970-03-04 and today 2024-03-03: 2024 − 1970 = 54, but 1970-03-04 plus 54 years
            // is after today, so the age is 53.
            int age = today.year() - born.year();
            if (today < born.addYears(age))
                --age;
            text.replace(m.capturedStart(), m.capturedLength(), QString::number(age));
        }
        return text.toLatin1();
    }

    void compareGolden(const QString &written, const QString &name)
    {
        const QByteArray got = read(m_tmp->filePath(written));
        // With HARVELON_WRITE_GOLDEN set, the output overwrites the golden file before the
        // comparison, with ages written as plain numbers.
        if (qEnvironmentVariableIsSet("HARVELON_WRITE_GOLDEN")) {
            QFile f(testpaths::source(QStringLiteral("/tests/app/golden/")) + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(got);
        }
        QCOMPARE(got, golden(name));
    }

    // Runs a command with the dialogs scripted; no box may show.
    void run(void (TMain_Form::*command)(), QList<std::function<int(QDialog &)>> dialogs)
    {
        // The dialog queue must be empty afterwards, which shows the command opened exactly the
        // scripted dialogs, in that order.
        DialogRecorder boxes;
        for (auto &d : dialogs)
            boxes.dialogs.enqueue(d);
        (form.get()->*command)();
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join('|')));
        QVERIFY(boxes.dialogs.isEmpty());
        // The command must restore any wait cursor it set, on every path.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fx.create());
        exec("insert into stimme (STIMME_PK, ART_STIMME) values (1, 'Sopran'), "
             "(2, 'Männer €'), (3, 'Leer')");
        exec("insert into nummer (NUMMER_PK, ART_NUMMER) values (1, 'Telefon'), (2, 'E-Mail')");
        exec("insert into ort (ORT_PK, PLZ, ORTNAME) values (1, 50667, 'Köln')");
        exec("insert into strasse (STRASSE_PK, STR_NAME) values (1, 'Hauptstraße')");
        exec("insert into anrede (ANREDE_PK, ANREDE_NAME) values (1, 'Frau'), (2, 'Herr')");
        exec("insert into person (PERSON_PK, NAME, VORNAME, STRASSE_FK, ORT_FK, ANREDE_FK, "
             "HAUS_NR, ADR_ZUSATZ, GEBURTSDATUM, EINTRITSJAHR, EHRENMITGLIED) values "
             "(10, 'Müller', 'Jürgen', 1, 1, 2, '5', '', '1970-03-04', 1990, 0), "
             "(11, 'Łukasiewicz', 'Zoë', 1, 1, 1, '12a', 'Hinterhaus', '1985-11-20', 2005, 1), "
             "(12, 'Beißer', 'Anna', null, 1, 1, '', 'Preis 5 €', '1962-07-15', 2010, 0)");
        // Zoë is in groups 1 and 2, and Anna only in group 2; group 3 has no members, which gives
        // the empty cases.
        exec("insert into ordnung (PERSON_FK, STIMME_FK) values (10, 1), (11, 1), (11, 2), "
             "(12, 2)");
        exec("insert into telefon (PERSON_FK, NUMMER_FK, NUMMER) values (10, 1, '0221 123'), "
             "(10, 2, 'j@x.de'), (12, 2, 'a@b.de')");
        exec("insert into chor (PERSON_FK, CHOR_VON, CHOR_BIS, CHOR_NAME) values "
             "(10, 1980, 1990, 'Kirchenchor')");
    }

    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        // A new form for each test keeps one command's state from reaching the next.
        form = fx.window(QStringLiteral("LESEN"));
    }

    void cleanup() { form.reset(); }

    void saveDialogEntries()
    {
        // Order matters: a name typed without an extension takes the first entry's, *.tab.
        QCOMPARE(form->SaveDialog->nameFilters(),
                 (QStringList{"Tabulator getrent (*.tab)", "Textdatei (*.txt)", "Text CSV (*.csv)",
                              "Alle Dateien (*)", "XML-Datei (*.xml)"}));
    }

    void textExports_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("stimmen");
        QTest::addColumn<QString>("golden");
        // Columns: the index into the command array of textExports, the voice group keys to
        // select, and the golden file name.
        QTest::newRow("addresses") << 0 << QList<int>{1, 2} << "adressen.tab";
        QTest::newRow("addresses, empty") << 0 << QList<int>{3} << "adressen_leer.tab";
        QTest::newRow("birthdays") << 1 << QList<int>{1, 2} << "geburtstage.tab";
        QTest::newRow("birthdays, empty") << 1 << QList<int>{3} << "geburtstage_leer.tab";
        QTest::newRow("honorary") << 2 << QList<int>{1, 2} << "ehrenmitglieder.tab";
        QTest::newRow("honorary, empty") << 2 << QList<int>{3} << "ehrenmitglieder_leer.tab";
        QTest::newRow("year statistics") << 3 << QList<int>{1} << "jahresstatistik.tab";
        QTest::newRow("year statistics, empty") << 3 << QList<int>{3} << "jahresstatistik_leer.tab";
        QTest::newRow("xml") << 4 << QList<int>{1, 2} << "adressen.xml";
        QTest::newRow("xml, empty") << 4 << QList<int>{3} << "adressen_leer.xml";
    }

    // E-mail chosen: Jürgen comes with his address, Zoë (no number) and Anna
    // (e-mail only, in the other group) as shown; the rows carry no quoting.
    void textExports()
    {
        QFETCH(int, command);
        QFETCH(QList<int>, stimmen);
        QFETCH(QString, golden);
        // The help id each command's selection dialog must report, indexed like commands.
        const int help[] = {105, 112, 107, 108, 120};
        void (TMain_Form::*commands[])() = {
            &TMain_Form::act_exportExecute, &TMain_Form::act_geb_listeExecute,
            &TMain_Form::act_ehrenlisteExecute, &TMain_Form::act_jahresstatistikExecute,
            &TMain_Form::act_xmlExecute};
        // The selection handler stores the dialog's help id in m_help, which is checked after the
        // run.
        QList<std::function<int(QDialog &)>> dialogs{waehle(stimmen, {2}, &m_help)};
        // Only the year statistics asks for a year, after the selection.
        if (command == 3)
            dialogs << jahr("2024");
        // Typed without extension: the first entry, or the XML export's own.
        dialogs << save("export");
        run(commands[command], dialogs);
        QCOMPARE(m_help, help[command]);
        // The XML export appends .xml to "export"; the others append .tab, from the first filter
        // entry.
        compareGolden(command == 4 ? "export.xml" : "export.tab", golden);
        if (command == 4) {
            // xmllint --noout exits with 0 only for well-formed XML; it must be on PATH.
            const int rc = QProcess::execute("xmllint", {"--noout", m_tmp->filePath("export.xml")});
            QCOMPARE(rc, 0);
        }
        QFile::remove(m_tmp->filePath("export.xml"));
        QFile::remove(m_tmp->filePath("export.tab"));
    }

    void honorarySwitchLeavesOutOfBirthdaysOnly()
    {
        run(&TMain_Form::act_geb_listeExecute, {waehle({1, 2}, {}, nullptr, false), save("g.txt")});
        // Zoë, the honorary member, is the last line of the full list.
        QByteArray full = golden("geburtstage.tab");
        // The expected file is the full list cut where Zoë's surname begins; that surname appears
        // as "?ukasiewicz" because the export's code page has no Ł.
        full.truncate(full.lastIndexOf("?ukasiewicz"));
        QCOMPARE(read(m_tmp->filePath("g.txt")), full);
    }

    void cancelledDialogsWriteNothing_data()
    {
        QTest::addColumn<int>("command");
        for (int c = 0; c < 5; ++c)
            QTest::addRow("%d", c) << c;
    }

    void cancelledDialogsWriteNothing()
    {
        QFETCH(int, command);
        void (TMain_Form::*commands[])() = {
            &TMain_Form::act_exportExecute, &TMain_Form::act_geb_listeExecute,
            &TMain_Form::act_ehrenlisteExecute, &TMain_Form::act_jahresstatistikExecute,
            &TMain_Form::act_xmlExecute};
        // Cancels whatever dialog it is given.
        auto cancel = [](QDialog &) { return int(mrCancel); };
        // Cancelled selection, then cancelled save dialog.
        run(commands[command], {cancel});
        QList<std::function<int(QDialog &)>> dialogs{waehle({1}, {1})};
        if (command == 3)
            dialogs << jahr("2024");
        dialogs << cancel;
        run(commands[command], dialogs);
        // Neither run may leave a file behind.
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files), QStringList{});
    }

    void xmlWithoutAccessObject()
    {
        // Without the access object, the XML export fails after the selection, so only one dialog
        // is recorded and no save dialog opens.
        form->db_zugriff.reset();
        DialogRecorder boxes;
        boxes.dialogs.enqueue(waehle({1}, {1}));
        form->act_xmlExecute();
        QCOMPARE(boxes.texts(), QStringList{"Das Erstellen des XML-Exportes ist nicht möglich. "
                                            "XML-Export kann nicht erstellt werden."});
        QCOMPARE(boxes.messages.first().type, MsgType::Error);
        QCOMPARE(boxes.dialogNames.size(), 1); // no save dialog
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A write that fails midway (here: past the size the process may write)
    // leaves the earlier file as it was, leaves nothing beside it, and says so.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("sentence");
        // The command's sentence follows the file's as a sentence of its own.
        QTest::newRow("addresses") << 0 << " Exportdatei konnte nicht angelegt werden";
        QTest::newRow("xml") << 4 << " XML-Export kann nicht erstellt werden.";
        QTest::newRow("year statistics")
            << 3 << " Es ist ein Fehler in der Applikation aufgetreten.";
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, command);
        QFETCH(QString, sentence);
        const QString name = command == 4 ? "alt.xml" : "alt.tab";
        {
            QFile f(m_tmp->filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt\r\n");
        }
        // Birthdays and honorary have no data rows here, so their slots stay null; triggering the
        // action runs the command through its connection rather than by a direct call.
        QAction *actions[] = {form->acm_export, nullptr, nullptr, form->acm_jahre, form->acm_xml};
        DialogRecorder boxes;
        boxes.dialogs.enqueue(waehle({1, 2}, {1, 2}));
        if (command == 3)
            boxes.dialogs.enqueue(jahr("2024"));
        boxes.dialogs.enqueue(save(name));
        // Answers Yes to the question about replacing the existing file.
        boxes.answers.enqueue(mrYes);
        {
            // The 40-byte limit holds only inside this block, so the reads and removal below are
            // not limited.
            const FileSizeLimit limit(40);
            actions[command]->trigger(); // as the ribbon runs it
        }

        // Selection and save dialogs, plus the year dialog for the statistics.
        QCOMPARE(boxes.dialogNames.size(), command == 3 ? 3 : 2);
        // The question before the file is replaced, answered Yes, then the failure.
        QCOMPARE(boxes.messages.size(), 2);
        QCOMPARE(boxes.messages.first().type, MsgType::Confirmation);
        const QString text = boxes.messages.last().text;
        QCOMPARE(boxes.messages.last().type, MsgType::Error);
        QVERIFY2(text.startsWith(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ")
                                     .arg(m_tmp->filePath(name))),
                 qPrintable(text));
        QVERIFY2(text.endsWith(" Die vorhandene Datei ist unverändert." + sentence),
                 qPrintable(text));
        // The old content is untouched and it is the only file present, so no partial or temporary
        // file was left.
        QCOMPARE(read(m_tmp->filePath(name)), QByteArray("alt\r\n"));
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files), QStringList{name});
        QVERIFY(!QGuiApplication::overrideCursor());
        QFile::remove(m_tmp->filePath(name));
    }
};

QTEST_MAIN(ExportCommandsTest)
#include "tst_export_commands.moc"
