// The console: output to standard output and standard error, and keyboard input.
#pragma once

#include <cstddef>

class Console {
  public:
    virtual ~Console() = default;
    // Writes bytes to standard output or standard error.
    virtual void write_out(const char *text, std::size_t length) = 0;
    virtual void write_err(const char *text, std::size_t length) = 0;
    virtual void flush() = 0;
    // True when a key (or the end of input) is waiting to be read; reads nothing.
    virtual bool key_waiting() = 0;
    // Reads one key without echo; returns -1 at the end of input.
    virtual int read_key() = 0;
    // Returns the next key without reading it; -1 when none is waiting or at the end of input.
    virtual int peek_key() = 0;
    // Reads one line without its line end into buffer (size bytes, always terminated).
    // Characters beyond size - 1 are discarded with the rest of the line.
    // Returns false at the end of input (nothing read).
    virtual bool read_line(char *buffer, int size) = 0;
    // Prepares standard input for the run: a terminal is switched to single-key mode now
    // rather than at the first read. The other calls prepare it as well when needed.
    virtual void start_input() {}
    // Blocks until key_waiting would answer true; reads nothing.
    virtual void wait_for_key();
    // True when input comes from a person at a terminal rather than a pipe or file.
    virtual bool is_interactive() = 0;
};

// A console that drops every output and never has a key: for a front end that writes its own
// lines (the UCI engine) and for the benchmark.
class SilentConsole : public Console {
  public:
    void write_out(const char *, std::size_t) override {}
    void write_err(const char *, std::size_t) override {}
    void flush() override {}
    bool key_waiting() override { return false; }
    int read_key() override { return -1; }
    int peek_key() override { return -1; }
    bool read_line(char *buffer, int size) override {
        if (size > 0) buffer[0] = '\0';
        return false;
    }
    void wait_for_key() override {}
    bool is_interactive() override { return false; }
};

// The console in use; the real terminal unless a test installs a double.
extern Console *console;

// The real console on standard input and output (terminal or pipe).
Console &terminal_console();

// Puts a terminal on standard input back into the mode it had before the program started.
void restore_terminal();
