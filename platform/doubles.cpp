// The platform's test doubles and the guard that installs them.
#include "platform/doubles.h"

#include <utility>

#include "platform/program_end.h"

// Plays a fixed string as keyboard input, collects output in memory, and swaps these doubles in
// through the platform's global pointers for the lifetime of a guard object. All reads advance one
// shared position, so single keys and whole lines can be mixed.
ScriptedConsole::ScriptedConsole(std::string text) : input(std::move(text)) {}

void ScriptedConsole::write_out(const char *text, std::size_t length) { out.append(text, length); }

void ScriptedConsole::write_err(const char *text, std::size_t length) { err.append(text, length); }

// With hide_input_polls at 2, two calls answer false and the third true; read_key and peek_key
// ignore the count.
bool ScriptedConsole::key_waiting() {
    if (hide_input_polls > 0) {
        --hide_input_polls;
        return false;
    }
    return true;
}

int ScriptedConsole::read_key() {
    if (position >= input.size()) return -1;
    // The cast keeps byte 0xFF at 255, distinct from the -1 that marks the end.
    return static_cast<unsigned char>(input[position++]);
}

int ScriptedConsole::peek_key() {
    if (position >= input.size()) return -1;
    return static_cast<unsigned char>(input[position]);
}

bool ScriptedConsole::read_line(char *buffer, int size) {
    if (size > 0) buffer[0] = '\0';
    if (position >= input.size()) return false;
    int n = 0;
    while (position < input.size()) {
        char c = input[position++];
        if (c == '\n') break;
        // Excess characters are consumed but dropped, so the next read starts on a new line.
        if (n < size - 1) buffer[n++] = c;
    }
    if (n > 0 && buffer[n - 1] == '\r') --n;
    if (size > 0) buffer[n] = '\0';
    return true;
}

// Guards may nest if destroyed in reverse order, since each restores what it found.
PlatformDoubles::PlatformDoubles(std::string input) : console_double(std::move(input)) {
    saved_console = console;
    saved_clock = tick_clock;
    saved_speaker = speaker;
    saved_catch = catch_program_end;
    console = &console_double;
    tick_clock = &clock_double;
    speaker = &speaker_double;
    catch_program_end = true;
}

PlatformDoubles::~PlatformDoubles() {
    console = saved_console;
    tick_clock = saved_clock;
    speaker = saved_speaker;
    catch_program_end = saved_catch;
}
