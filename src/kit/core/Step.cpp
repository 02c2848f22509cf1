#include "kit/core/Step.h"

#include <QAbstractEventDispatcher>
#include <QList>
#include <QObject>
#include <QThread>

namespace kit {

namespace {

struct Waiting
{
    int level;
    std::function<void()> f;
};

QList<Waiting> &waiting()
{
    static QList<Waiting> list;
    return list;
}

// Runs what waits for the end of a step begun at this loop level or deeper.
void runFrom(int level)
{
    QList<Waiting> due;
    QList<Waiting> &all = waiting();
    for (qsizetype i = 0; i < all.size();) {
        if (all.at(i).level >= level)
            due.append(all.takeAt(i));
        else
            ++i;
    }
    for (const Waiting &w : std::as_const(due))
        w.f();
}

void watchEventLoop()
{
    static QAbstractEventDispatcher *watched = nullptr;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr || dispatcher == watched)
        return;
    watched = dispatcher;
    // The loop is about to wait: what began at its level or deeper is over.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [] { runFrom(qMax(1, QThread::currentThread()->loopLevel())); });
}

} // namespace

void whenStepEnds(std::function<void()> f)
{
    watchEventLoop();
    // Work done before the event loop runs ends when it first waits.
    waiting().append({qMax(1, QThread::currentThread()->loopLevel()), std::move(f)});
}

void endStep()
{
    runFrom(0);
}

} // namespace kit
