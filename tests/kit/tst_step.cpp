#include "kit/core/Step.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

// A step ends when the event loop that ran the command waits for the user
// again; a loop that the command runs itself (a modal box) does not end it.
class StepTest : public QObject
{
    Q_OBJECT

private slots:
    void endsWhenTheCommandsLoopWaits()
    {
        bool ended = false;
        bool endedInBox = true;
        QEventLoop main;
        QTimer::singleShot(0, &main, [&] {
            // A command: it notes what waits for its end, then shows a box.
            kit::whenStepEnds([&] { ended = true; });
            QEventLoop box;
            QTimer::singleShot(20, &box, &QEventLoop::quit);
            box.exec();
            endedInBox = ended;
            QTimer::singleShot(20, &main, &QEventLoop::quit);
        });
        main.exec();
        QVERIFY(!endedInBox);
        QVERIFY(ended);
    }

    void endStepEndsItAtOnce()
    {
        int calls = 0;
        kit::whenStepEnds([&] { ++calls; });
        kit::whenStepEnds([&] { ++calls; });
        kit::endStep();
        QCOMPARE(calls, 2);
        kit::endStep();
        QCOMPARE(calls, 2);
    }
};

QTEST_MAIN(StepTest)
#include "tst_step.moc"
