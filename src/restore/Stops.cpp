/*
 * The handler only records which signal came; the command reads it with stopSignal() and words its
 * stop with stoppedText().
 */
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
    // A statement under way runs to its end; the command looks afterwards.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int stopSignal()
{
    return g_signal;
}

QByteArray stoppedText(const QByteArray &command, const QByteArray &name)
{
    // A later signal overwrites an earlier one, and any value other than TERM or INT is worded as
    // HUP.
    const QByteArray signal = g_signal == SIGTERM ? "TERM" : g_signal == SIGINT ? "INT" : "HUP";
    return "Das Signal " + signal + " hat scripts/db-server " + command + " " + name +
           " beendet.\nDie Datenbank " + name + " ist unverändert.\n";
}

} // namespace restore
