// The stop signals: a handler that only notes the signal, installed once per run.
#include "platform/signals.h"

#include <cstddef>

volatile sig_atomic_t stop_signal = 0;

namespace {

// The signals that end the game.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr std::size_t STOP_SIGNAL_COUNT = sizeof STOP_SIGNALS / sizeof STOP_SIGNALS[0];

// Indexed like STOP_SIGNALS: each signal's disposition before install_stop_signals.
struct sigaction previous_actions[STOP_SIGNAL_COUNT];
struct sigaction previous_file_size_action; // SIGXFSZ before install_stop_signals
bool installed = false;                     // install_stop_signals has replaced the dispositions

// Keeps only the first signal: it is the one that ended the game.
void note_stop_signal(int signal_number) {
    if (stop_signal == 0) stop_signal = signal_number;
}

// A signal ignored at start keeps being ignored, except the broken pipe, which the program
// always notices (a write error tells it the same).
bool keeps_ignoring(int signal_number, const struct sigaction &before) {
    return signal_number != SIGPIPE && before.sa_handler == SIG_IGN;
}

} // namespace

void stop_signal_set(sigset_t *set) {
    sigemptyset(set);
    for (int s : STOP_SIGNALS) sigaddset(set, s);
}

void install_stop_signals() {
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocking read returns with EINTR
    for (std::size_t i = 0; i < STOP_SIGNAL_COUNT; ++i) {
        sigaction(STOP_SIGNALS[i], nullptr, &previous_actions[i]);
        if (keeps_ignoring(STOP_SIGNALS[i], previous_actions[i])) continue;
        sigaction(STOP_SIGNALS[i], &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous_file_size_action);
    sigset_t stops;
    stop_signal_set(&stops);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

void request_stop(int signal_number) { note_stop_signal(signal_number); }

void reset_signal_state() {
    if (installed) {
        for (std::size_t i = 0; i < STOP_SIGNAL_COUNT; ++i)
            sigaction(STOP_SIGNALS[i], &previous_actions[i], nullptr);
        sigaction(SIGXFSZ, &previous_file_size_action, nullptr);
        installed = false;
    }
    stop_signal = 0;
}
