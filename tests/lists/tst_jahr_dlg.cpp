/*
 * Tests the year dialog Tdlg_jahr: its fixed form, which typed inputs let OK or the close box
 * close it, what each stores in jahr, and the single warning box shown otherwise. The tests also
 * cover Escape, Enter and the help button. DialogRecorder collects the message boxes the dialog
 * would show, so the tests read their text, type and buttons instead of clicking them away.
 * setHelpHandler swaps in a lambda that records the requested help context and is put back
 * afterwards.
 */
#include "DialogRecorder.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Help.h"
#include "lists/Jahr_dlg.h"

#include <QtTest>

using namespace kit::ui;

// The year dialog: what it takes as a year, the two warnings, and that no
// close passes the rule.
class TestJahrDlg : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void closeRule_data();
    void closeRule();
    void escapeDoesNothing();
    void helpButton();
};

void TestJahrDlg::form()
{
    Tdlg_jahr d;
    QCOMPARE(d.objectName(), QStringLiteral("dlg_jahr"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Jahresstatistik"));
    QCOMPARE(d.lbl_frage->text(),
             QStringLiteral("Für welches Jahr soll eine Statistik erstellt werden?"));
    // Four characters at most, so a sign plus three digits ("-123") is the longest signed input
    // that can reach the close rule.
    QCOMPARE(d.edt_jahr->maxLength(), 4);
    QVERIFY(d.edt_jahr->text().isEmpty());
    QCOMPARE(d.btn_ok->text(), QStringLiteral("OK"));
    QVERIFY(d.btn_ok->isDefault());
    QCOMPARE(d.btn_hilfe->text(), QStringLiteral("&Hilfe "));
    // The same context number helpButton expects the handler to receive when the button is
    // clicked.
    QCOMPARE(helpContextOf(&d), 111);
    // 0 is also the value every refused input leaves behind, per the closeRule rows.
    QCOMPARE(d.jahr, 0);
    // Wide enough for the question at this machine's fonts.
    QCOMPARE(d.size(), QSize(345, 112));
}

// Each input closed by OK and, in a fresh dialog, by the close box.
void TestJahrDlg::closeRule_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<QString>("warning");
    const QString format = QStringLiteral("Die Jahrzahl muss im Format YYYY eingegeben werden");
    // Inputs shorter than four characters get the format warning, even an empty one.
    QTest::newRow("empty") << "" << false << 0 << format;
    QTest::newRow("two digits") << "99" << false << 0 << format;
    QTest::newRow("three digits") << "999" << false << 0 << format;
    QTest::newRow("a year") << "2024" << true << 2024 << "";
    QTest::newRow("letters") << "abcd" << false << 0
                             << "'abcd' ist kein gültiger Integerwert. Eine Jahrzahl besteht aus "
                                "vier Ziffern.";
    QTest::newRow("digits and letters") << "20x4" << false << 0
                                        << "'20x4' ist kein gültiger Integerwert. Eine Jahrzahl "
                                           "besteht aus vier Ziffern.";
    // The integer conversion drops leading zeros: "0999" stores 999 and "0000" stores 0, the same
    // jahr as an untouched dialog, so only result() shows it closed.
    QTest::newRow("leading zero") << "0999" << true << 999 << "";
    QTest::newRow("four zeros") << "0000" << true << 0 << "";
    // The minus sign fills one of the four characters and the conversion accepts it, so the dialog
    // closes with a negative year.
    QTest::newRow("minus and three digits") << "-123" << true << -123 << "";
    // Text that is not a whole integer is refused with the integer warning before anything uses
    // it.
    QTest::newRow("SQL in the edit") << "1 or" << false << 0
                                     << "'1 or' ist kein gültiger Integerwert. Eine Jahrzahl "
                                        "besteht aus vier Ziffern.";
}

void TestJahrDlg::closeRule()
{
    QFETCH(QString, input);
    QFETCH(bool, closes);
    QFETCH(int, jahr);
    QFETCH(QString, warning);

    // Each row runs twice with a fresh dialog and recorder, so the close-box pass sees no box or
    // state left over from the OK pass.
    for (bool byOk : {true, false}) {
        DialogRecorder boxes;
        Tdlg_jahr d;
        d.show();
        QTest::keyClicks(d.edt_jahr, input);
        QCOMPARE(d.edt_jahr->text(), input);
        if (byOk)
            QTest::mouseClick(d.btn_ok, Qt::LeftButton);
        else
            d.close();

        QCOMPARE(d.isVisible(), !closes);
        QCOMPARE(d.jahr, jahr);
        if (closes) {
            QVERIFY(boxes.messages.isEmpty());
            // OK accepts and the close box rejects, yet jahr gets the same value on both paths.
            QCOMPARE(d.result(), byOk ? int(QDialog::Accepted) : int(QDialog::Rejected));
        } else {
            QCOMPARE(boxes.messages.size(), 1);
            QCOMPARE(boxes.messages.first().text, warning);
            QCOMPARE(boxes.messages.first().type, MsgType::Warning);
            QCOMPARE(boxes.messages.first().buttons, int(mbOK));
            // After a warning the typed text stays in the edit, so it can be corrected in place.
            QCOMPARE(d.edt_jahr->text(), input);
        }
    }
}

void TestJahrDlg::escapeDoesNothing()
{
    DialogRecorder boxes;
    Tdlg_jahr d;
    d.show();
    // Escape neither closes the dialog nor raises a box.
    QTest::keyClick(d.edt_jahr, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QVERIFY(boxes.messages.isEmpty());

    // Enter presses OK.
    QTest::keyClicks(d.edt_jahr, QStringLiteral("2011"));
    // Return triggers btn_ok because it is the default button, as form checks.
    QTest::keyClick(d.edt_jahr, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.jahr, 2011);
}

void TestJahrDlg::helpButton()
{
    QList<int> asked;
    // The dialog is destroyed inside the inner block before the old handler is restored, so
    // nothing later reaches the lambda or the captured list.
    const HelpHandler old = setHelpHandler([&](int c) { asked << c; });
    {
        Tdlg_jahr d;
        d.show();
        QTest::mouseClick(d.btn_hilfe, Qt::LeftButton);
        QVERIFY(d.isVisible());
    }
    setHelpHandler(old);
    // One click gives exactly one request, carrying the dialog's context 111.
    QCOMPARE(asked, QList<int>{111});
}

QTEST_MAIN(TestJahrDlg)
#include "tst_jahr_dlg.moc"
