// The front end's output: whole lines on standard output, each written and flushed at once.
#pragma once

#include <atomic>
#include <cstddef>

// Longest line written, its newline included; a longer one is cut (and still ends its line).
constexpr int OUTPUT_LINE_SIZE = 4096;

// Where the lines go: standard output, or a test's sink.
class LineSink {
  public:
    virtual ~LineSink() = default;
    // Writes one whole line (its newline included); false when the output is gone.
    virtual bool write_line(const char *text, std::size_t length) = 0;
};

extern LineSink *line_sink; // the sink in use: standard output unless a test installs one
// True once a write failed (the GUI closed its end): the program ends as on quit.
extern std::atomic<bool> output_broken;

// Standard output, written with one write per line.
LineSink &standard_output_sink();

// Formats one line, adds its newline and writes it whole. The input thread and the main
// thread may both send; their lines never mix.
void send(const char *format, ...) __attribute__((format(printf, 1, 2)));
