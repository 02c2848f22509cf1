/*
 * Tests export_save_step, which shows the save dialog (answered from the recorder's queue), turns
 * the typed name into the path to write and asks before replacing an existing file. It also tests
 * filter_index and set_filter_index, which read and set the chosen filter entry that the dialog
 * carries from one export to the next. Each test builds a QFileDialog and queues callbacks in a
 * DialogRecorder: type() fills in a name and a filter entry and confirms, and queued answers reply
 * to the yes/no question. The checks cover the returned path or its absence, the recorded
 * questions and warnings, and how often the dialog was shown.
 */
#include "DialogRecorder.h"
#include "kit/ui/Dialogs.h"
#include "lists/Export_save.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kit::ui;

// The save step of the exports: which path a typed name becomes, when the
// program asks before replacing a file, and what the dialog carries from one
// export to the next.
class TestExportSave : public QObject
{
    Q_OBJECT

    // The main window's dialog, with its five entries.
    static std::unique_ptr<QFileDialog> saveDialog()
    {
        // The filters are in the order the tests index them: 1 tab, 2 txt, 3 csv, 4 all files, 5
        // XML.
        auto d = std::make_unique<QFileDialog>();
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        d->setNameFilters({"Tabulator getrent (*.tab)", "Textdatei (*.txt)", "Text CSV (*.csv)",
                           "Alle Dateien (*)", "XML-Datei (*.xml)"});
        return d;
    }

    // The user types the name and picks the filter entry (0: leaves it).
    static std::function<int(QDialog &)> type(const QString &path, int filter = 0)
    {
        return [=](QDialog &d) {
            // The callback assumes the dialog shown is the QFileDialog passed to export_save_step.
            auto &f = static_cast<QFileDialog &>(d);
            // filter counts from 1, so filter 2 selects "Textdatei (*.txt)"; 0 keeps whatever
            // entry the dialog already shows.
            if (filter > 0)
                f.selectNameFilter(f.nameFilters().at(filter - 1));
            f.selectFile(path);
            return int(mrOk);
        };
    }

    // Creates an empty file so that the name exists when the replace question is checked.
    static void touch(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void extension_data();
    void extension();
    void carriedFromOneExportToTheNext();
    void aFolderOfTheNameIsNotReplaced();
};

void TestExportSave::extension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("xml");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QList<int>>("answers"); // to the question, in turn
    QTest::addColumn<QString>("written");    // empty: nothing
    QTest::addColumn<QStringList>("asked");  // files the program asked about

    const QList<int> none;
    // The tab, txt and csv entries each append their own extension to a bare name.
    QTest::newRow("tab") << "liste" << 1 << false << QStringList{} << none << "liste.tab"
                         << QStringList{};
    QTest::newRow("txt") << "liste" << 2 << false << QStringList{} << none << "liste.txt"
                         << QStringList{};
    QTest::newRow("csv") << "liste" << 3 << false << QStringList{} << none << "liste.csv"
                         << QStringList{};
    // Both the all-files entry and the XML entry give .csv for a text export.
    QTest::newRow("all files: csv")
        << "liste" << 4 << false << QStringList{} << none << "liste.csv" << QStringList{};
    QTest::newRow("xml entry, text export: csv")
        << "liste" << 5 << false << QStringList{} << none << "liste.csv" << QStringList{};
    // A name with an extension of its own is kept as typed, even one that no filter lists.
    QTest::newRow("own extension kept")
        << "liste.txt" << 1 << false << QStringList{} << none << "liste.txt" << QStringList{};
    QTest::newRow("any extension kept")
        << "liste.2024" << 3 << false << QStringList{} << none << "liste.2024" << QStringList{};
    // Only a dot in the file name counts, so "ordner.alt/liste" still gets .tab.
    QTest::newRow("dot in a folder name only") << "ordner.alt/liste" << 1 << false << QStringList{}
                                               << none << "ordner.alt/liste.tab" << QStringList{};
    // An XML export appends .xml whatever entry is chosen, but keeps an extension the user typed.
    QTest::newRow("xml: always .xml")
        << "daten" << 1 << true << QStringList{} << none << "daten.xml" << QStringList{};
    QTest::newRow("xml: own extension kept")
        << "daten.txt" << 5 << true << QStringList{} << none << "daten.txt" << QStringList{};
    // The question concerns the extended name; answering No leads to no path, because the dialog
    // is shown again and cancelled.
    QTest::newRow("extended name exists: replace")
        << "liste" << 1 << false << QStringList{"liste.tab"} << QList<int>{mrYes} << "liste.tab"
        << QStringList{"liste.tab"};
    QTest::newRow("extended name exists: no, then cancel")
        << "liste" << 1 << false << QStringList{"liste.tab"} << QList<int>{mrNo} << ""
        << QStringList{"liste.tab"};
    // Files under other extensions or with no extension do not trigger a question.
    QTest::newRow("other extension exists: no question")
        << "liste" << 1 << false << QStringList{"liste.txt", "liste"} << none << "liste.tab"
        << QStringList{};
    QTest::newRow("typed name exists: asked in the same words")
        << "liste.tab" << 1 << false << QStringList{"liste.tab"} << QList<int>{mrYes} << "liste.tab"
        << QStringList{"liste.tab"};
    QTest::newRow("xml exists: replace")
        << "daten" << 5 << true << QStringList{"daten.xml"} << QList<int>{mrYes} << "daten.xml"
        << QStringList{"daten.xml"};
}

void TestExportSave::extension()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(bool, xml);
    QFETCH(QStringList, existing);
    QFETCH(QList<int>, answers);
    QFETCH(QString, written);
    QFETCH(QStringList, asked);

    QTemporaryDir dir;
    // The folder lets the "ordner.alt" row write into an existing directory.
    QVERIFY(QDir(dir.path()).mkpath("ordner.alt"));
    for (const QString &f : existing)
        touch(dir.filePath(f));
    auto dlg = saveDialog();
    DialogRecorder boxes;
    for (int a : answers)
        boxes.answers.enqueue(a);
    boxes.dialogs.enqueue(type(dir.filePath(typed), filter));
    // After "Nein" the dialog comes again; this run cancels it.
    const std::optional<QString> path =
        lists::export_save_step(*dlg, xml ? lists::Export_art::Xml : lists::Export_art::Text);

    // An empty written column means export_save_step must return no path.
    QCOMPARE(path.value_or(QString()), written.isEmpty() ? QString() : dir.filePath(written));
    QStringList questions;
    for (const Message &m : boxes.messages) {
        // Every recorded message must be a Yes/No confirmation, and the texts are compared with
        // one replace question per asked file.
        QCOMPARE(m.type, MsgType::Confirmation);
        QCOMPARE(m.buttons, mbYes | mbNo);
        questions << m.text;
    }
    QStringList expected;
    for (const QString &f : asked)
        expected << QStringLiteral("Die Datei \"%1\" ist bereits vorhanden. Soll sie ersetzt "
                                   "werden?")
                        .arg(QDir::toNativeSeparators(dir.filePath(f)));
    QCOMPARE(questions, expected);
    // Answering No brings the dialog back, so it is shown twice; otherwise it is shown once.
    QCOMPARE(boxes.dialogNames.size(), answers.contains(mrNo) ? 2 : 1);
}

void TestExportSave::carriedFromOneExportToTheNext()
{
    QTemporaryDir dir;
    auto dlg = saveDialog();
    DialogRecorder boxes;
    QString shownPath;
    QString shownFilter;
    auto look = [&](QDialog &d) {
        auto &f = static_cast<QFileDialog &>(d);
        shownPath = f.selectedFiles().value(0);
        shownFilter = f.selectedNameFilter();
    };

    // A fresh dialog reports entry 1, the tab filter.
    QCOMPARE(lists::filter_index(*dlg), 1);
    boxes.dialogs.enqueue([&](QDialog &d) {
        look(d);
        return type(dir.filePath("a"), 2)(d);
    });
    // Choosing entry 2 and typing "a" writes a.txt, while the dialog had opened on the tab entry.
    QCOMPARE(lists::export_save_step(*dlg, lists::Export_art::Text), dir.filePath("a.txt"));
    QCOMPARE(shownFilter, QStringLiteral("Tabulator getrent (*.tab)"));
    QCOMPARE(lists::filter_index(*dlg), 2);

    // The next use starts with the path as confirmed, without the extension,
    // and the entry chosen; a cancelled use changes neither.
    boxes.dialogs.enqueue([&](QDialog &d) {
        look(d);
        type(dir.filePath("b"), 3)(d);
        return int(mrCancel);
    });
    QVERIFY(!lists::export_save_step(*dlg, lists::Export_art::Text));
    // The second showing offers "a" without ".txt" and the txt entry; the cancelled choice of name
    // b and entry 3 is not kept.
    QCOMPARE(shownPath, dir.filePath("a"));
    QCOMPARE(shownFilter, QStringLiteral("Textdatei (*.txt)"));
    QCOMPARE(lists::filter_index(*dlg), 2);

    // The XML export's entry stays for the next text export, cancelled or not.
    lists::set_filter_index(*dlg, lists::filter_xml);
    boxes.dialogs.enqueue([](QDialog &) { return int(mrCancel); });
    QVERIFY(!lists::export_save_step(*dlg, lists::Export_art::Xml));
    boxes.dialogs.enqueue([&](QDialog &d) {
        look(d);
        return type(dir.filePath("c"))(d);
    });
    // The text export opens on the XML entry, which gives .csv for text, and still offers "a",
    // since neither cancelled use changed the path.
    QCOMPARE(lists::export_save_step(*dlg, lists::Export_art::Text), dir.filePath("c.csv"));
    QCOMPARE(shownPath, dir.filePath("a"));
    QCOMPARE(shownFilter, QStringLiteral("XML-Datei (*.xml)"));
    // No replace question came up, because none of a, a.txt or c.csv existed.
    QVERIFY(boxes.messages.isEmpty());
}

// A folder where the export would go is named as a folder and kept; the
// dialog comes again.
void TestExportSave::aFolderOfTheNameIsNotReplaced()
{
    QTemporaryDir dir;
    // A folder named liste.tab, with content, stands where the extended name would be written.
    QVERIFY(QDir(dir.path()).mkpath("liste.tab/inhalt"));
    auto dlg = saveDialog();
    DialogRecorder boxes;
    boxes.dialogs.enqueue(type(dir.filePath("liste"), 1));
    const std::optional<QString> path = lists::export_save_step(*dlg, lists::Export_art::Text);
    QVERIFY(!path);
    // The folder is named in a warning, not in a replace question.
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("\"%1\" ist ein Ordner. Er kann nicht durch die Datei "
                                        "ersetzt werden; bitte wählen Sie einen anderen Namen.")
                             .arg(QDir::toNativeSeparators(dir.filePath("liste.tab")))});
    QCOMPARE(boxes.messages.first().type, MsgType::Warning);
    // The dialog is shown again after the warning, and this second showing ends the step without a
    // path.
    QCOMPARE(boxes.dialogNames.size(), 2);
    // The folder and its content are left in place.
    QVERIFY(QFileInfo(dir.filePath("liste.tab/inhalt")).isDir());
}

QTEST_MAIN(TestExportSave)
#include "tst_export_save.moc"
