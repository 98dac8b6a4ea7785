// Requests from outside to end the game: the signals that end it (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE) and a standard output that can no longer be written. The handler only
// notes the request; the console's reads, the search poll and the game loop see it and end
// the game the way exit does.
#pragma once

#include <signal.h>

// The first stop signal received, or SIGPIPE for a broken standard output; 0 while none
// (the signal handler and request_stop write it).
extern volatile sig_atomic_t stop_signal;

// Installs the handler for the stop signals without SA_RESTART, so that a blocking read or
// wait returns with EINTR. A stop signal that the program was started with ignored stays
// ignored (a shell's background job ignores SIGINT and SIGQUIT, nohup SIGHUP), except
// SIGPIPE, which is always caught. SIGXFSZ is ignored, so that a file over the size limit
// gives a write error instead of ending the program. Unblocks the stop signals if the
// program was started with them blocked.
void install_stop_signals();

// True once a stop was requested.
inline bool stop_requested() { return stop_signal != 0; }

// Requests a stop as the signal would (the console calls it when standard output breaks).
void request_stop(int signal_number);

// Fills set with the stop signals, for blocking them around a wait.
void stop_signal_set(sigset_t *set);

// Clears the request and puts back the dispositions that install_stop_signals replaced.
void reset_signal_state();
