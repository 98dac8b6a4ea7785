// The console program as a whole: its reset and the front end it installs in the engine.
#pragma once

#include "book/engine.h"

// Puts the whole console program back to its start-of-program state, for the tests, the
// fuzzers and every run: the engine's reset, the console's own, and its front end installed.
void reset_program_state(Engine &pos);
// The console's answers to its engine: its command words in the move reader, the book for the
// root, its keyboard and clock poll in the search, the board picture and the end of a search
// on the human's time.
struct ConsoleFrontEnd : FrontEnd {
    Engine *engine = nullptr; // the engine it runs

    bool move_text_command(const char *text) override;
    void search_poll() override;
    void capture_search_poll() override;
    int book_probe(Move &chosen) override;
    void show_root_position() override;
    void quiet_depth_limit_reached() override;
};

// Installs the console as the engine's front end, unless the engine has one already (the
// console's since the last reset, or a test's that adds to it).
void install_console_hooks(Engine &pos);
