// Test doubles of the platform: a scripted console, a manual clock and a silent speaker.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/speaker.h"

// A console whose input is a fixed string and whose output is kept in memory.
class ScriptedConsole : public Console {
  public:
    explicit ScriptedConsole(std::string input = "");
    void write_out(const char *text, std::size_t length) override;
    void write_err(const char *text, std::size_t length) override;
    void flush() override {}
    // A key is waiting while input remains, and at its end (which every read reports).
    bool key_waiting() override;
    int read_key() override;
    int peek_key() override;
    bool read_line(char *buffer, int size) override;
    bool is_interactive() override { return interactive; }

    // Appends more input, as if typed later.
    void type(const std::string &more) { input += more; }
    // Number of input bytes not yet read.
    std::size_t unread() const { return input.size() - position; }

    std::string input;
    std::size_t position = 0;
    std::string out;         // everything written to standard output
    std::string err;         // everything written to standard error
    bool interactive = true; // behaves as a terminal: keys read during a search are dropped
    // While nonzero, key_waiting answers false this many more times before input shows.
    int hide_input_polls = 0;
};

// A clock that moves only when told, or by a fixed step on every reading.
class ManualClock : public TickClock {
  public:
    int ticks() override {
        int now = reading;
        reading += step_per_reading;
        return now;
    }
    int reading = 0;
    int step_per_reading = 0;
};

// A speaker that remembers the tones it was asked for and never waits.
class SilentSpeaker : public Speaker {
  public:
    void tone(int frequency) override { tones.push_back(frequency); }
    void wait(int milliseconds) override { waited += milliseconds; }
    std::basic_string<int> tones;
    long waited = 0;
};

// Installs the doubles for one test and puts the real platform back afterwards. While it
// lives, catch_program_end is true, so that an end of the program throws ProgramEnded.
struct PlatformDoubles {
    ScriptedConsole console_double;
    ManualClock clock_double;
    SilentSpeaker speaker_double;
    explicit PlatformDoubles(std::string input = "");
    ~PlatformDoubles();
    PlatformDoubles(const PlatformDoubles &) = delete;
    PlatformDoubles &operator=(const PlatformDoubles &) = delete;

  private:
    // What the constructor replaced, put back by the destructor.
    Console *saved_console;
    TickClock *saved_clock;
    Speaker *saved_speaker;
    bool saved_catch;
};
