// The real console: standard output and error through stdio, standard input byte by byte.
// A terminal is kept in non-canonical, no-echo mode so that one key press can be seen while
// the search runs; typed lines are echoed here. A pipe or file is read the same way.
#include "platform/console.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

termios saved_termios;                      // terminal settings before the program changed them
termios program_termios;                    // the non-canonical, no-echo settings of the run
volatile sig_atomic_t terminal_changed = 0; // 1 while standard input is in our mode

// Ctrl-C, Ctrl-\, SIGTERM and SIGHUP: put the terminal back and end with status 0.
void restore_and_exit(int) {
    if (terminal_changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    _exit(0);
}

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

class TerminalConsole : public Console {
  public:
    void write_out(const char *text, std::size_t length) override {
        std::fwrite(text, 1, length, stdout);
        unflushed = true;
    }
    void write_err(const char *text, std::size_t length) override {
        std::fwrite(text, 1, length, stderr);
        std::fflush(stderr);
    }
    void flush() override {
        std::fflush(stdout);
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
        while (lookahead < 0 && !at_end && !input_ready(-1)) {}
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
        if (tcsetattr(STDIN_FILENO, TCSANOW, &program_termios) != 0) return;
        terminal_changed = 1;
        std::atexit(restore_at_exit);
        struct sigaction action {};
        action.sa_handler = restore_and_exit;
        sigemptyset(&action.sa_mask);
        for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
            sigaction(signal_number, &action, nullptr);
        action.sa_handler = suspend;
        action.sa_flags = SA_RESTART;
        sigaction(SIGTSTP, &action, nullptr);
    }

    // True when a read of standard input would not block (a byte, the end, or an error).
    static bool input_ready(int timeout_ms) {
        pollfd request{STDIN_FILENO, POLLIN, 0};
        int r = poll(&request, 1, timeout_ms);
        return r > 0 && (request.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    // Reads one byte into the look-ahead; at the end of input (or a read error) sets at_end.
    void fill() {
        unsigned char c;
        for (;;) {
            ssize_t r = read(STDIN_FILENO, &c, 1);
            if (r == 1) {
                lookahead = c;
                return;
            }
            if (r < 0 && errno == EINTR) continue;
            at_end = true;
            return;
        }
    }

    int next_byte() {
        if (lookahead < 0 && !at_end) fill();
        int c = lookahead;
        lookahead = -1;
        return c;
    }

    void echo(const char *text, std::size_t length) {
        if (!terminal) return;
        std::fwrite(text, 1, length, stdout);
        std::fflush(stdout);
    }

    bool prepared = false;  // prepare() has run
    bool terminal = false;  // standard input is a terminal
    bool at_end = false;    // the end of input was read
    bool unflushed = false; // standard output holds text not yet flushed
    int lookahead = -1;     // the byte read ahead by peek_key, -1 none
};

} // namespace

void restore_terminal() {
    if (!terminal_changed) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    terminal_changed = 0;
}

void Console::wait_for_key() {
    while (!key_waiting()) {}
}

Console &terminal_console() {
    static TerminalConsole real;
    return real;
}

Console *console = &terminal_console();
