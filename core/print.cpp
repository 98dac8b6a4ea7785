// The print routines, written through the console in use.
#include "core/print.h"

#include <cstdarg>
#include <cstdio>

#include "platform/console.h"

namespace {

// Formats into a bounded buffer and hands the text to the console.
void emit(bool to_error, const char *format, va_list args) {
    char text[1024];
    int n = std::vsnprintf(text, sizeof text, format, args);
    if (n < 0) return;
    std::size_t length = static_cast<std::size_t>(n) < sizeof text ? n : sizeof text - 1;
    if (to_error)
        console->write_err(text, length);
    else
        console->write_out(text, length);
}

} // namespace

void print(BoardState &pos, const char *format, ...) {
    if (pos.quiet) return;
    va_list args;
    va_start(args, format);
    emit(false, format, args);
    va_end(args);
}

void print_always(const char *format, ...) {
    va_list args;
    va_start(args, format);
    emit(false, format, args);
    va_end(args);
}

void print_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    emit(true, format, args);
    va_end(args);
}
