// Qt's own dialogs speak German once the program's start-up has loaded Qt's
// catalogue: the export save dialog as the program shows it, the print
// dialog, the replace question of the file dialog and the standard buttons.

#include "DialogRecorder.h"
#include "MainFormFixture.h"
#include "app/F_main.h"
#include "app/Startup.h"
#include "kit/core/Exception.h"
#include "kit/ui/Translation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

// Name of the database the fixture creates for this test.
static const QString kDb = QStringLiteral("hv_qt_german");

namespace {

// Gathers the visible captions of every button box in the dialog, with the mnemonic ampersand
// removed and sorted, so a comparison depends neither on the button order of the platform's layout
// nor on the letter a translation marks; "&Speichern" and "Abbrechen" give {"Abbrechen",
// "Speichern"}.
QStringList buttonTexts(const QWidget &dialog)
{
    QStringList out;
    for (const QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>()) {
        for (const QAbstractButton *b : box->buttons()) {
            // Hidden buttons are skipped, since a dialog may hold buttons it does not show.
            if (b->isVisible())
                out << b->text().remove(QLatin1Char('&'));
        }
    }
    out.sort();
    return out;
}

// Unlike buttonTexts the result stays unsorted, in findChildren order, so callers test it with
// contains.
QStringList labelTexts(const QWidget &dialog)
{
    QStringList out;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            out << label->text().remove(QLatin1Char('&'));
    }
    return out;
}

} // namespace

class QtGermanTest : public QObject
{
    Q_OBJECT

    MainFormFixture fx{kDb};
    std::unique_ptr<TMain_Form> form;

private slots:
    void initTestCase()
    {
        // The program's own start-up loads the catalogue, before its first
        // window: its first step is ended there.
        QString cancel;
        {
            // Kept inside this block so that it covers the start-up alone.
            DialogRecorder boxes;
            // The callback sees each start-up step; at the step named Title the catalogue is
            // already loaded, so a new Cancel button shows its translated caption, and the throw
            // ends the start-up before a window opens.
            const int status = harvelon_start([&cancel](const QString &step) {
                if (step != QLatin1String("Title"))
                    return;
                cancel = QDialogButtonBox(QDialogButtonBox::Cancel)
                             .button(QDialogButtonBox::Cancel)
                             ->text();
                throw kit::Exception(QStringLiteral("Ende des Tests"));
            });
            // The test expects status 1 from a start-up whose step was ended by the exception.
            QCOMPARE(status, 1);
        }
        // The ampersand is removed because a translation may mark a mnemonic letter.
        QCOMPARE(cancel.remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
        // Once more is harmless.
        QVERIFY(kit::ui::loadQtGerman());
        QVERIFY(fx.create());
        // The LESEN window supplies the export save dialog and is the parent of the print dialog.
        form = fx.window(QStringLiteral("LESEN"));
    }

    void cleanupTestCase() { form.reset(); }

    void exportSaveDialog()
    {
        QFileDialog &dialog = *form->SaveDialog;
        // Qt's own dialog, not the desktop's.
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        // Shown and waited for, because buttonTexts and labelTexts skip widgets that are not
        // visible.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(buttonTexts(dialog), (QStringList{"Abbrechen", "Speichern"}));
        const QStringList labels = labelTexts(dialog);
        QVERIFY2(labels.contains(QStringLiteral("Suchen in:")), qPrintable(labels.join('|')));
        QVERIFY2(labels.contains(QStringLiteral("Dateiname:")), qPrintable(labels.join('|')));
        QVERIFY2(labels.contains(QStringLiteral("Dateien des Typs:")),
                 qPrintable(labels.join('|')));
        dialog.reject();
    }

    void replaceQuestion()
    {
        // What the file dialog asks before it replaces a file.
        const QString asked = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                  .arg(QStringLiteral("adr.tab"));
        // The English source string in the QFileDialog context becomes German only through the
        // loaded catalogue; only the start of the sentence is compared.
        QVERIFY2(asked.startsWith(QStringLiteral("Die Datei adr.tab existiert bereits")),
                 qPrintable(asked));
    }

    void printDialog()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer, form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList buttons = buttonTexts(dialog);
        QVERIFY2(buttons.contains(QStringLiteral("Drucken")), qPrintable(buttons.join('|')));
        QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join('|')));
        // Besides the German captions, the English caption must be absent from the buttons and
        // from the title.
        QVERIFY2(!buttons.contains(QStringLiteral("Print")), qPrintable(buttons.join('|')));
        QCOMPARE_NE(dialog.windowTitle(), QStringLiteral("Print"));
        dialog.reject();
    }

    void standardButtons()
    {
        // A box with no parent, built after start-up, so only the loaded catalogue decides its
        // five captions.
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Save | QDialogButtonBox::Yes | QDialogButtonBox::No);
        QStringList texts;
        for (const QAbstractButton *b : box.buttons())
            texts << b->text().remove(QLatin1Char('&'));
        texts.sort();
        QCOMPARE(texts, (QStringList{"Abbrechen", "Ja", "Nein", "OK", "Speichern"}));
    }
};

QTEST_MAIN(QtGermanTest)
#include "tst_qt_german.moc"
