// The progress window: shown for long runs, and its Abbrechen stops a run
// without an error.

#include "DialogRecorder.h"
#include "ReportFixtures.h"

#include "kit/report/Painter.h"
#include "kit/report/Progress.h"
#include "kit/report/Run.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kit::report;
using namespace fixtures;

namespace {

// Returns the visible top-level dialog named frm_fortschritt; nullptr when none is visible, which
// the tests use to check that the window has closed again.
QDialog *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frm_fortschritt") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    // A delay of 0 makes the window appear on the first advance in every test; cleanup puts back
    // 400 ms so later tests are not affected.
    void init() { ProgressWindow::setShowAfterMs(0); }
    void cleanup() { ProgressWindow::setShowAfterMs(400); }

    // With 0 ms the window is shown at once; with 60000 ms this short run ends long before the
    // delay, so no window is ever created.
    void shownOnlyForLongRuns_data()
    {
        QTest::addColumn<int>("showAfter");
        QTest::addColumn<bool>("shown");
        QTest::newRow("long run") << 0 << true;
        QTest::newRow("short run") << 60000 << false;
    }
    void shownOnlyForLongRuns()
    {
        QFETCH(int, showAfter);
        QFETCH(bool, shown);
        ProgressWindow::setShowAfterMs(showAfter);
        ProgressWindow progress(QStringLiteral("Adressliste"));
        progress.setText(QStringLiteral("Bericht wird aufbereitet"));
        QVERIFY(progress.advance(1, 10));
        QCOMPARE(progress.window() != nullptr, shown);
        if (shown) {
            QVERIFY(progress.window()->isVisible());
            QCOMPARE(progress.window()->windowModality(), Qt::ApplicationModal);
            QCOMPARE(progress.window()->windowTitle(), QStringLiteral("Adressliste"));
        }
    }

    void abbrechenStopsPrepare()
    {
        DialogRecorder rec;
        bool clicked = false;
        // A zero timer fires only when events are processed, so it can run only while prepare
        // handles events with the window open. clicked proves that the window was found and its
        // Abbrechen button pressed.
        QTimer::singleShot(0, [&] {
            if (QDialog *w = progressWindow()) {
                w->findChild<QPushButton *>(QStringLiteral("btn_abbrechen"))->click();
                clicked = true;
            }
        });
        // 5000 rows keep prepare busy long enough for the timer to fire; cancelling must give an
        // empty Document and no error box.
        const Document doc = prepare(labels(), {labelRows(5000)}, kToday);
        QVERIFY(clicked);
        QVERIFY(doc.isEmpty());
        QVERIFY(rec.messages.isEmpty());
        QVERIFY(!progressWindow());
    }

    void abbrechenStopsWriting()
    {
        const Document doc = *layout(labels(), {labelRows(2000)}, kToday);
        ProgressWindow progress(QStringLiteral("Etikette"));
        // Rejecting the dialog, for example through Escape or its close button, must count as
        // cancelling, just as the button does.
        QTimer::singleShot(0, [] {
            if (QDialog *w = progressWindow())
                w->reject();
        });
        QVERIFY(!renderPdf(doc, {}, {}, &progress));
        QVERIFY(progress.cancelled());
    }

    // 500 rows at 24 labels a sheet need 21 sheets, the last one partly filled; the window must be
    // gone once prepare returns.
    void preparesWhileShown()
    {
        DialogRecorder rec;
        const Document doc = prepare(labels(), {labelRows(500)}, kToday);
        QCOMPARE(doc.pages.size(), 21);
        QVERIFY(rec.messages.isEmpty());
        QVERIFY(!progressWindow());
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
