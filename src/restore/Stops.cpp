#include "restore/Stops.h"

#include <csignal>

namespace restore {

namespace {

volatile std::sig_atomic_t g_signal = 0;

void caught(int signal)
{
    g_signal = signal;
}

} // namespace

void catchStops()
{
    struct sigaction action = {};
    action.sa_handler = caught;
    sigemptyset(&action.sa_mask);
    // A statement under way runs to its end; the command stops after it.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int stopSignal()
{
    return g_signal;
}

void endIfStopped()
{
    const int signal = g_signal;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace restore
