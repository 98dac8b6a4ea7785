// The real console: standard output and error through stdio, standard input byte by byte.
// A terminal is kept in non-canonical, no-echo mode so that one key press can be seen while
// the search runs; typed lines are echoed here. A pipe or file is read the same way. A stop
// request (platform/signals.h) ends every wait for input, and a standard output whose reader
// has gone requests one.
#include "platform/console.h"

#include <poll.h>
#include <signal.h>
#include <stdio_ext.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/signals.h"

namespace {

termios saved_termios;                      // terminal settings before the program changed them
termios program_termios;                    // the non-canonical, no-echo settings of the run
volatile sig_atomic_t terminal_changed = 0; // 1 while standard input is in our mode

// Ctrl-Z: the shell gets its terminal back while the program is stopped, and the program
// its own mode when it continues.
void suspend(int) {
    int saved_errno = errno;
    if (terminal_changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    kill(getpid(), SIGSTOP);
    if (terminal_changed) tcsetattr(STDIN_FILENO, TCSANOW, &program_termios);
    errno = saved_errno;
}

void restore_at_exit() { restore_terminal(); }

constexpr int END_OF_TRANSMISSION = 4; // ^D: on an empty terminal line, the end of input
constexpr int DELETE_KEY = 127;
constexpr int BACKSPACE_KEY = 8;
constexpr int ESCAPE_KEY = 27;
// A key's escape sequence: ESC, then '[' (CSI) with parameter and intermediate bytes up to a
// final byte, or 'O' (SS3) and one final byte.
constexpr int CSI_INTRODUCER = '[';
constexpr int SS3_INTRODUCER = 'O';
constexpr int SEQUENCE_BYTE_FIRST = 0x20; // intermediate (0x20-0x2f) and parameter (0x30-0x3f)
constexpr int SEQUENCE_BYTE_LAST = 0x3f;
constexpr int FINAL_BYTE_FIRST = 0x40;
constexpr int FINAL_BYTE_LAST = 0x7e;

class TerminalConsole : public Console {
  public:
    void write_out(const char *text, std::size_t length) override {
        if (output_broken) return;
        note_output(std::fwrite(text, 1, length, stdout) != length);
        unflushed = true;
    }
    void write_err(const char *text, std::size_t length) override {
        std::fwrite(text, 1, length, stderr);
        std::fflush(stderr);
    }
    void flush() override {
        if (!output_broken) note_output(std::fflush(stdout) != 0);
        unflushed = false;
    }

    bool key_waiting() override {
        prepare();
        if (unflushed) flush();
        if (lookahead >= 0 || at_end) return true;
        return input_ready(0);
    }

    int read_key() override {
        prepare();
        flush();
        return next_byte();
    }

    int peek_key() override {
        prepare();
        if (unflushed) flush();
        if (lookahead < 0 && !at_end && input_ready(0)) fill();
        return lookahead;
    }

    bool read_line(char *buffer, int size) override {
        prepare();
        flush();
        int n = 0;
        bool any = false; // a byte of this line was read
        for (;;) {
            int c = next_byte();
            if (c < 0) break;
            // Escape, alone or starting a key's sequence (an arrow key), is no text.
            if (terminal && c == ESCAPE_KEY) {
                drop_escape_sequence();
                continue;
            }
            if (terminal && c == END_OF_TRANSMISSION && !any) break;
            any = true;
            if (c == '\n') break;
            if (terminal && (c == DELETE_KEY || c == BACKSPACE_KEY)) {
                if (n > 0) {
                    --n;
                    echo("\b \b", 3);
                }
                continue;
            }
            if (n < size - 1) {
                buffer[n++] = static_cast<char>(c);
                char shown = static_cast<char>(c);
                echo(&shown, 1);
            }
        }
        if (n > 0 && buffer[n - 1] == '\r') --n;
        if (size > 0) buffer[n] = '\0';
        if (any) echo("\n", 1);
        return any;
    }

    void wait_for_key() override {
        prepare();
        flush();
        while (lookahead < 0 && !at_end && !stop_requested() && !wait_for_input()) {}
    }

    void start_input() override { prepare(); }

    bool is_interactive() override {
        prepare();
        return terminal;
    }

  private:
    // On the first use: remember whether standard input is a terminal and, if so, switch it
    // to non-canonical no-echo mode with the handlers that switch it back.
    void prepare() {
        if (prepared) return;
        prepared = true;
        terminal = isatty(STDIN_FILENO) == 1;
        if (!terminal || tcgetattr(STDIN_FILENO, &saved_termios) != 0) return;
        program_termios = saved_termios;
        program_termios.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        program_termios.c_cc[VMIN] = 1;
        program_termios.c_cc[VTIME] = 0;
        // The stop signals end the game through its normal end, which restores the mode.
        install_stop_signals();
        if (tcsetattr(STDIN_FILENO, TCSANOW, &program_termios) != 0) return;
        terminal_changed = 1;
        std::atexit(restore_at_exit);
        struct sigaction action {};
        action.sa_handler = suspend;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTSTP, &action, nullptr);
    }

    // True when a read of standard input would not block (a byte, the end, or an error).
    static bool input_ready(int timeout_ms) {
        pollfd request{STDIN_FILENO, POLLIN, 0};
        int r = poll(&request, 1, timeout_ms);
        return r > 0 && (request.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    // Waits until a read of standard input would not block; false when a stop was
    // requested first. The stop signals are blocked while the request is tested and let in
    // only inside ppoll, so that a signal arriving just before the wait still ends it.
    static bool wait_for_input() {
        sigset_t stops, previous;
        stop_signal_set(&stops);
        sigprocmask(SIG_BLOCK, &stops, &previous);
        bool ready = false;
        if (!stop_requested()) {
            sigset_t during = previous;
            for (int s = 1; s < NSIG; ++s)
                if (sigismember(&stops, s) == 1) sigdelset(&during, s);
            pollfd request{STDIN_FILENO, POLLIN, 0};
            int r = ppoll(&request, 1, nullptr, &during);
            // Any answer but an interruption lets the read find out what is there.
            ready = r > 0 || (r < 0 && errno != EINTR);
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        return ready;
    }

    // Reads one byte into the look-ahead; at the end of input (or a read error) sets at_end.
    // A stop request leaves it empty without reaching the end.
    void fill() {
        unsigned char c;
        for (;;) {
            if (!wait_for_input()) {
                if (stop_requested()) return;
                continue;
            }
            ssize_t r = read(STDIN_FILENO, &c, 1);
            if (r == 1) {
                lookahead = c;
                return;
            }
            if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            at_end = true;
            return;
        }
    }

    // True when a byte can be read at once (read ahead, or already at the terminal).
    bool byte_at_hand() { return lookahead >= 0 || (!at_end && input_ready(0)); }

    // After an Escape: the rest of a key's sequence that came with it (the bytes a terminal
    // sends together for an arrow or function key) is dropped too. An Escape typed alone
    // has nothing behind it yet and drops only itself.
    void drop_escape_sequence() {
        if (!byte_at_hand()) return;
        int introducer = peek_key();
        if (introducer != CSI_INTRODUCER && introducer != SS3_INTRODUCER) return;
        next_byte();
        if (introducer == CSI_INTRODUCER) {
            while (byte_at_hand()) {
                int c = peek_key();
                if (c < SEQUENCE_BYTE_FIRST || c > SEQUENCE_BYTE_LAST) break;
                next_byte();
            }
        }
        if (byte_at_hand()) {
            int c = peek_key();
            if (c >= FINAL_BYTE_FIRST && c <= FINAL_BYTE_LAST) next_byte();
        }
    }

    // After a write or flush of standard output: a reader that has gone (EPIPE) breaks the
    // output for good, which ends the game as exit does; other errors are let pass.
    void note_output(bool failed) {
        if (!failed) return;
        if (errno == EPIPE) {
            output_broken = true;
            __fpurge(stdout); // nothing more can reach the reader
            request_stop(SIGPIPE);
        }
        std::clearerr(stdout);
    }

    int next_byte() {
        if (lookahead < 0 && !at_end) fill();
        int c = lookahead;
        lookahead = -1;
        return c;
    }

    void echo(const char *text, std::size_t length) {
        if (!terminal || output_broken) return;
        note_output(std::fwrite(text, 1, length, stdout) != length || std::fflush(stdout) != 0);
    }

    bool prepared = false;      // prepare() has run
    bool terminal = false;      // standard input is a terminal
    bool at_end = false;        // the end of input was read
    bool unflushed = false;     // standard output holds text not yet flushed
    bool output_broken = false; // standard output's reader has gone: nothing more is written
    int lookahead = -1;         // the byte read ahead by peek_key, -1 none
};

} // namespace

void restore_terminal() {
    if (!terminal_changed) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    terminal_changed = 0;
}

void Console::wait_for_key() {
    while (!stop_requested() && !key_waiting()) {}
}

Console &terminal_console() {
    static TerminalConsole real;
    return real;
}

Console *console = &terminal_console();
