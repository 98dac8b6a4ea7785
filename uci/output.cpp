// Output lines: formatted into a bounded buffer, written whole under a lock (the input
// thread answers isready while the main thread reports the search).
#include "uci/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

std::atomic<bool> output_broken{false};

namespace {

class StandardOutput : public LineSink {
  public:
    bool write_line(const char *text, std::size_t length) override {
        while (length > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, text, length);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            text += n;
            length -= static_cast<std::size_t>(n);
        }
        return true;
    }
};

std::mutex output_lock; // one line at a time, whichever thread sends it

} // namespace

LineSink &standard_output_sink() {
    static StandardOutput sink;
    return sink;
}

LineSink *line_sink = &standard_output_sink();

void send(const char *format, ...) {
    char line[OUTPUT_LINE_SIZE];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0) return;
    std::size_t length = static_cast<std::size_t>(n) < sizeof line - 1 ? n : sizeof line - 2;
    line[length++] = '\n';
    std::lock_guard<std::mutex> hold(output_lock);
    if (!line_sink->write_line(line, length)) output_broken = true;
}
