/*
 * Tests the two list files of the login form in the current folder: mitglieder.dbs for database
 * names and mitglieder.ser for servers. decode checks list_file::decode and splitLines directly: a
 * byte order mark selects UTF-8, UTF-16LE or UTF-16BE, any other bytes are read as Windows-1252,
 * and CR LF, LF and CR each end a line. The other tests build a TSplashScreen, whose creation
 * fills its two combo boxes from the files, and click its edit buttons, which open the Tdb_form
 * editor. A DialogRecorder answers the editor through editorAnswer and collects the message boxes.
 * init makes a fresh temporary folder current for each test.
 */
#include "DialogRecorder.h"
#include "app/F_dbname.h"
#include "app/F_splashscreen.h"
#include "app/ListFile.h"
#include "kit/ui/Help.h"
#include "kit/ui/Hints.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using list_file::Encoding;
using namespace kit::ui;

Q_DECLARE_METATYPE(Encoding)

namespace {

// Returned by readFile when a file cannot be opened; in formLists data it means "write no file".
const QByteArray kNoFile("<none>");

// Truncates any earlier content. A failed open fails the test but returns only from this helper.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return kNoFile;
    return f.readAll();
}

// The items only; the combo box's edit text is read separately with currentText.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

// What the editor is closed with, and what was typed into it before.
std::function<int(QDialog &)> editorAnswer(int result, const QString *typed = nullptr,
                                           QString *caption = nullptr,
                                           QByteArray *fileWhileOpen = nullptr,
                                           const QString &file = QString())
{
    // Caption and file are read before anything is typed, so they show the editor as it opened.
    // The pointers must still be valid when the editor opens, which holds because the tests click
    // synchronously. The cast throws std::bad_cast for any dialog other than Tdb_form. The
    // returned result decides the outcome: mrOk saves, mrCancel does not.
    return [=](QDialog &d) {
        auto &editor = dynamic_cast<Tdb_form &>(d);
        if (caption)
            *caption = editor.windowTitle();
        if (fileWhileOpen)
            *fileWhileOpen = readFile(file);
        if (typed)
            editor.db_name->setPlainText(*typed);
        return result;
    };
}

} // namespace

class ListFileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The folder current at start, restored in cleanup.
    QString home;

private slots:
    void initTestCase() { home = QDir::currentPath(); }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Every relative name here and in the form resolves to this folder.
        QVERIFY(QDir::setCurrent(dir->path()));
    }

    void cleanup()
    {
        // Leaves the folder before it is deleted.
        QDir::setCurrent(home);
        dir.reset();
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Encoding>("encoding");
        using L = QStringList;
        QTest::newRow("empty") << QByteArray() << L{} << Encoding::Ansi;
        QTest::newRow("CR LF") << QByteArray("db1\r\ndb2\r\n") << L{"db1", "db2"} << Encoding::Ansi;
        QTest::newRow("LF") << QByteArray("db1\ndb2\n") << L{"db1", "db2"} << Encoding::Ansi;
        QTest::newRow("CR") << QByteArray("db1\rdb2\r") << L{"db1", "db2"} << Encoding::Ansi;
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << L{"a", "b", "c", "d"}
                               << Encoding::Ansi;
        // CR LF counts as one end only in that order. "a\n\rb": LF ends "a", the lone CR ends an
        // empty line, so the result is a, "", b.
        QTest::newRow("LF then CR is two ends")
            << QByteArray("a\n\rb") << L{"a", "", "b"} << Encoding::Ansi;
        QTest::newRow("no trailing end") << QByteArray("a\r\nb") << L{"a", "b"} << Encoding::Ansi;
        // A final line end adds no empty line: "a\r\n\r\n" gives a and one empty line, and "\r\n"
        // alone gives one empty line, while empty bytes give none.
        QTest::newRow("two trailing ends")
            << QByteArray("a\r\n\r\n") << L{"a", ""} << Encoding::Ansi;
        QTest::newRow("only a line end") << QByteArray("\r\n") << L{""} << Encoding::Ansi;
        QTest::newRow("empty first line")
            << QByteArray("\r\nmitglieder") << L{"", "mitglieder"} << Encoding::Ansi;
        QTest::newRow("blanks kept")
            << QByteArray(" db 1 \r\n\t") << L{" db 1 ", "\t"} << Encoding::Ansi;
        QTest::newRow("Windows-1252") << QByteArray("S\xe4ngerkreis \x80\r\n")
                                      << L{QString::fromUtf8("Sängerkreis €")} << Encoding::Ansi;
        // Without a mark the two UTF-8 bytes of ä are read as two 1252 characters.
        QTest::newRow("UTF-8 without mark is 1252")
            << QByteArray("S\xc3\xa4nger") << L{QString::fromUtf8("SÃ¤nger")} << Encoding::Ansi;
        QTest::newRow("UTF-8 mark")
            << QByteArray("\xef\xbb\xbfS\xc3\xa4nger\r\n\xe2\x82\xac")
            << L{QString::fromUtf8("Sänger"), QString::fromUtf8("€")} << Encoding::Utf8;
        // The mark alone yields no lines but still reports Utf8, which is kept for saving.
        QTest::newRow("UTF-8 mark alone") << QByteArray("\xef\xbb\xbf") << L{} << Encoding::Utf8;
        // The explicit length keeps the zero bytes, which would otherwise end the literal.
        QTest::newRow("UTF-16LE mark") << QByteArray("\xff\xfe\xe4\x00\r\x00\n\x00x\x00", 10)
                                       << L{QString::fromUtf8("ä"), "x"} << Encoding::Utf16LE;
        QTest::newRow("UTF-16BE mark")
            << QByteArray("\xfe\xff\x00\xe4\x00\n\x20\xac", 8)
            << L{QString::fromUtf8("ä"), QString::fromUtf8("€")} << Encoding::Utf16BE;
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(Encoding, encoding);
        // The encoding is returned alongside the text so that a save can write the file back the
        // same way.
        const list_file::Content c = list_file::decode(bytes);
        QCOMPARE(list_file::splitLines(c.text), lines);
        QCOMPARE(c.encoding, encoding);
    }

    // What the login form offers after its creation.
    void formLists_data()
    {
        QTest::addColumn<QByteArray>("dbs");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        using L = QStringList;
        // With no file there are no items and no edit text; an empty file gives the same.
        QTest::newRow("no file") << kNoFile << L{} << "";
        QTest::newRow("empty file") << QByteArray() << L{} << "";
        QTest::newRow("two names")
            << QByteArray("verein\r\ntest\r\n") << L{"verein", "test"} << "verein";
        // The first line becomes the edit text, even when it is empty.
        QTest::newRow("empty first line") << QByteArray("\r\nverein\r\n") << L{"", "verein"} << "";
        QTest::newRow("umlaut, LF ends")
            << QByteArray("m\xe4nnerchor\nfrauen") << L{QString::fromUtf8("männerchor"), "frauen"}
            << QString::fromUtf8("männerchor");
        QTest::newRow("UTF-16LE") << QByteArray("\xff\xfe\xf6\x00\r\x00", 6)
                                  << L{QString::fromUtf8("ö")} << QString::fromUtf8("ö");
    }

    void formLists()
    {
        QFETCH(QByteArray, dbs);
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        if (dbs != kNoFile)
            writeFile("mitglieder.dbs", dbs);
        // The server file is always written with one line, so its combo box is checked in every
        // row.
        writeFile("mitglieder.ser", "127.0.0.1:3307\r\n");
        DialogRecorder boxes;
        TSplashScreen form;
        QCOMPARE(itemsOf(form.DB_name), items);
        QCOMPARE(form.DB_name->currentText(), text);
        QCOMPARE(form.db_server->currentText(), QStringLiteral("127.0.0.1:3307"));
        QVERIFY(boxes.messages.isEmpty());
        // Creation writes nothing.
        QCOMPARE(QDir::current().entryList(QDir::Files).size(), dbs == kNoFile ? 1 : 2);
    }

    void formWithoutFiles()
    {
        DialogRecorder boxes;
        TSplashScreen form;
        QCOMPARE(form.DB_name->count(), 0);
        QCOMPARE(form.db_server->count(), 0);
        QCOMPARE(form.DB_name->currentText(), QString());
        QCOMPARE(form.db_server->currentText(), QString());
        // Without either file, creation neither writes a default file nor fills a list.
        QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());
    }

    // A folder whose name the 8-bit code page cannot hold still finds its lists.
    void folderOutsideCodePage()
    {
        // The current folder's name has characters outside 1252, so opening the files must not go
        // through the 8-bit code page.
        QDir::current().mkdir(QString::fromUtf8("合唱団"));
        QVERIFY(QDir::setCurrent(QString::fromUtf8("合唱団")));
        writeFile("mitglieder.dbs", "verein\r\n");
        DialogRecorder boxes;
        TSplashScreen form;
        QCOMPARE(form.DB_name->currentText(), QStringLiteral("verein"));
    }

    void unreadableDbFileAtCreation()
    {
        // A folder named like the file makes the open fail.
        QDir::current().mkdir("mitglieder.dbs");
        writeFile("mitglieder.ser", "server\r\n");
        DialogRecorder boxes;
        TSplashScreen form;
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages[0].type, MsgType::Error);
        QVERIFY(boxes.messages[0].text.endsWith(". Dateien konnten nicht gelesen werden."));
        QVERIFY(boxes.messages[0].text.contains("mitglieder.dbs"));
        // The steps after the failing one are skipped.
        QCOMPARE(form.db_server->count(), 0);
    }

    // The editor opened and closed with OK, unchanged: the file keeps its bytes,
    // except that every line end becomes CR LF.
    void saveUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QStringList>("items");
        using L = QStringList;
        const QByteArray crlf("verein\r\ntest\r\n");
        QTest::newRow("CR LF") << crlf << crlf << L{"verein", "test"};
        QTest::newRow("no trailing end")
            << QByteArray("verein\r\ntest") << QByteArray("verein\r\ntest") << L{"verein", "test"};
        // Each LF or lone CR becomes CR LF; no end is added after the last line, so "a\nb\rc" is
        // saved as "a\r\nb\r\nc".
        QTest::newRow("LF and CR")
            << QByteArray("a\nb\rc") << QByteArray("a\r\nb\r\nc") << L{"a", "b", "c"};
        QTest::newRow("empty line kept")
            << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a\r\n\r\nb\r\n") << L{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QByteArray() << L{};
        QTest::newRow("Windows-1252")
            << QByteArray("S\xe4nger\xa0\x80\r\n") << QByteArray("S\xe4nger\xa0\x80\r\n")
            << L{QString::fromUtf8("Sänger\u00a0€")};
        QTest::newRow("UTF-8 mark")
            << QByteArray("\xef\xbb\xbf\xe5\x90\x88\r\n")
            << QByteArray("\xef\xbb\xbf\xe5\x90\x88\r\n") << L{QString::fromUtf8("合")};
        QTest::newRow("UTF-16LE mark")
            << QByteArray("\xff\xfe\x08T\r\x00\n\x00", 8)
            << QByteArray("\xff\xfe\x08T\r\x00\n\x00", 8) << L{QString::fromUtf8("合")};
        // In UTF-16BE the line end grows from 2 to 4 bytes, so 6 bytes are saved as 8.
        QTest::newRow("UTF-16BE mark")
            << QByteArray("\xfe\xff\x00\xe4\x00\n", 6)
            << QByteArray("\xfe\xff\x00\xe4\x00\r\x00\n", 8) << L{QString::fromUtf8("ä")};
    }

    void saveUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        QFETCH(QStringList, items);
        writeFile("mitglieder.dbs", bytes);
        DialogRecorder boxes;
        TSplashScreen form;
        // Queued before the click, since the click opens the editor modally and the recorder
        // answers it from this queue.
        boxes.dialogs.enqueue(editorAnswer(mrOk));
        form.btn_new_db->click();
        QCOMPARE(boxes.dialogNames, QStringList{"db_form"});
        QVERIFY(boxes.messages.isEmpty());
        QCOMPARE(readFile("mitglieder.dbs"), saved);
        QCOMPARE(itemsOf(form.DB_name), items);
    }

    // Text typed into the editor reaches the file in the encoding the file was
    // read with, and the list's items; the list's own text stays.
    void saveEdited_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("items");
        using L = QStringList;
        // Each typed LF is written as CR LF, and the items are split from the typed text.
        QTest::newRow("ends with a line break")
            << QByteArray("alt\r\n") << "neu\nzwei\n"
            << QByteArray("neu\r\nzwei\r\n") << L{"neu", "zwei"};
        QTest::newRow("without a line break") << QByteArray("alt\r\n") << "neu\nzwei"
                                              << QByteArray("neu\r\nzwei") << L{"neu", "zwei"};
        QTest::newRow("empty line between")
            << QByteArray("alt") << "a\n\nb" << QByteArray("a\r\n\r\nb") << L{"a", "", "b"};
        // An emptied editor leaves a zero-byte file and no items.
        QTest::newRow("emptied") << QByteArray("alt") << "" << QByteArray() << L{};
        QTest::newRow("umlaut into 1252")
            << QByteArray("alt") << QString::fromUtf8("Männerchor\n")
            << QByteArray("M\xe4nnerchor\r\n") << L{QString::fromUtf8("Männerchor")};
        // Each character outside 1252 becomes "?" in the file only; the items keep the typed text.
        QTest::newRow("outside 1252: ? in the file only")
            << QByteArray("alt") << QString::fromUtf8("合唱") << QByteArray("??")
            << L{QString::fromUtf8("合唱")};
        QTest::newRow("UTF-8 file stays UTF-8")
            << QByteArray("\xef\xbb\xbf"
                          "alt")
            << QString::fromUtf8("合唱\n") << QByteArray("\xef\xbb\xbf\xe5\x90\x88\xe5\x94\xb1\r\n")
            << L{QString::fromUtf8("合唱")};
        QTest::newRow("UTF-16LE file stays UTF-16LE") << QByteArray("\xff\xfe"
                                                                    "a\x00",
                                                                    4)
                                                      << QString("b\n")
                                                      << QByteArray("\xff\xfe"
                                                                    "b\x00\r\x00\n\x00",
                                                                    8)
                                                      << L{"b"};
    }

    void saveEdited()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, items);
        writeFile("mitglieder.ser", before);
        DialogRecorder boxes;
        TSplashScreen form;
        // The edit text typed before saving survives, while the items are replaced.
        form.db_server->setEditText("getippt:3306");
        QString caption;
        boxes.dialogs.enqueue(editorAnswer(mrOk, &typed, &caption));
        form.btn_server->click();
        QCOMPARE(caption, QStringLiteral("Server"));
        QCOMPARE(readFile("mitglieder.ser"), after);
        QCOMPARE(itemsOf(form.db_server), items);
        QCOMPARE(form.db_server->currentText(), QStringLiteral("getippt:3306"));
        QVERIFY(boxes.messages.isEmpty());
    }

    void cancelledEditChangesNothing()
    {
        writeFile("mitglieder.dbs", "alt\n");
        DialogRecorder boxes;
        TSplashScreen form;
        const QString typed = "neu";
        // The text is typed into the editor, but Cancel discards it: the file and the items stay
        // as read.
        boxes.dialogs.enqueue(editorAnswer(mrCancel, &typed));
        form.btn_new_db->click();
        QCOMPARE(readFile("mitglieder.dbs"), QByteArray("alt\n"));
        QCOMPARE(itemsOf(form.DB_name), QStringList{"alt"});
    }

    // Without its file the editor writes the default file before it shows,
    // and Cancel leaves it in place with the list still empty.
    void defaultFile_data()
    {
        QTest::addColumn<bool>("servers");
        QTest::newRow("databases") << false;
        QTest::newRow("servers") << true;
    }

    // Neither file exists. Clicking writes "localhost\r\n" before the editor shows, as whileOpen
    // proves. After Cancel the file remains, but the combo box is not filled from it.
    void defaultFile()
    {
        QFETCH(bool, servers);
        const QString file = servers ? "mitglieder.ser" : "mitglieder.dbs";
        DialogRecorder boxes;
        TSplashScreen form;
        QString caption;
        QByteArray whileOpen;
        boxes.dialogs.enqueue(editorAnswer(mrCancel, nullptr, &caption, &whileOpen, file));
        (servers ? form.btn_server : form.btn_new_db)->click();
        QCOMPARE(caption, servers ? QStringLiteral("Server") : QStringLiteral("Datenbanken"));
        QCOMPARE(whileOpen, QByteArray("localhost\r\n"));
        QCOMPARE(readFile(file), QByteArray("localhost\r\n"));
        QCOMPARE((servers ? form.db_server : form.DB_name)->count(), 0);
        QVERIFY(boxes.messages.isEmpty());
    }

    void editorFailures_data()
    {
        QTest::addColumn<bool>("servers");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("databases") << false << ". DB Einträge können nicht gelesen werden.";
        QTest::newRow("servers") << true << ". Server Einträge können nicht gelesen werden.";
    }

    // A list file that cannot be read: one error box, no editor, items kept.
    void editorFailures()
    {
        QFETCH(bool, servers);
        QFETCH(QString, suffix);
        const QString file = servers ? "mitglieder.ser" : "mitglieder.dbs";
        writeFile(file, "alt\r\n");
        DialogRecorder boxes;
        TSplashScreen form;
        // Creation read the file; replacing it with a folder makes only the click's read fail.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir::current().mkdir(file));
        (servers ? form.btn_server : form.btn_new_db)->click();
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages[0].type, MsgType::Error);
        QVERIFY2(boxes.messages[0].text.endsWith(suffix), qPrintable(boxes.messages[0].text));
        QVERIFY(boxes.dialogNames.isEmpty());
        // The items read at creation survive the failure.
        QCOMPARE(itemsOf(servers ? form.db_server : form.DB_name), QStringList{"alt"});
    }

    void editorForm()
    {
        Tdb_form editor;
        QCOMPARE(editor.objectName(), QStringLiteral("db_form"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Datenbanken"));
        QCOMPARE(editor.btn_cancel->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(editor.btn_ok->text(), QStringLiteral("OK"));
        QCOMPARE(editor.btn_help->text(), QStringLiteral("&Hilfe "));
        // 101 is the same map id the database list editor row in the help window tests expects.
        QCOMPARE(kit::ui::helpContextOf(editor.btn_help), 101);
        // A hint without a bar is the pop-up and the status text alike.
        const QList<QPair<QPushButton *, QString>> hints = {
            {editor.btn_ok, "OK"}, {editor.btn_cancel, "Abbrechen"}, {editor.btn_help, "Hilfe"}};
        // Each button's hint text is also its tool tip and its status tip.
        for (const auto &[button, hint] : hints) {
            QCOMPARE(kit::ui::hintOf(button), hint);
            QCOMPARE(button->toolTip(), hint);
            QCOMPARE(button->statusTip(), hint);
        }
        // Enter in the memo starts a new line instead of closing the editor.
        editor.show();
        editor.db_name->setFocus();
        QTest::keyClicks(editor.db_name, "a");
        // Return in the memo inserts a line break instead of closing the editor, so the text
        // becomes "a\nb" and the editor stays visible.
        QTest::keyClick(editor.db_name, Qt::Key_Return);
        QTest::keyClicks(editor.db_name, "b");
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.db_name->toPlainText(), QStringLiteral("a\nb"));
    }
};

QTEST_MAIN(ListFileTest)
#include "tst_listfile.moc"
