// A front end for tests: the answers a test sets, and for the rest those of the front end it
// was put in front of (the console's, after reset_program_state).
#pragma once

#include "book/engine.h"

struct TestFrontEnd final : FrontEnd {
    Engine *engine = nullptr;
    FrontEnd *behind = &no_front_end;
    void (*on_iteration_done)(Engine &) = nullptr;
    void (*on_quiet_search_prompt)(Engine &) = nullptr;
    void (*on_capture_search_poll)(Engine &) = nullptr;

    bool move_text_command(const char *text) override { return behind->move_text_command(text); }
    void search_poll() override { behind->search_poll(); }
    void capture_search_poll() override {
        if (on_capture_search_poll != nullptr)
            on_capture_search_poll(*engine);
        else
            behind->capture_search_poll();
    }
    void iteration_done() override {
        if (on_iteration_done != nullptr)
            on_iteration_done(*engine);
        else
            behind->iteration_done();
    }
    int book_probe(Move &chosen) override { return behind->book_probe(chosen); }
    int root_moves_filter(int last) override { return behind->root_moves_filter(last); }
    void show_root_position() override { behind->show_root_position(); }
    void quiet_depth_limit_reached() override { behind->quiet_depth_limit_reached(); }
    void quiet_search_prompt() override {
        if (on_quiet_search_prompt != nullptr)
            on_quiet_search_prompt(*engine);
        else
            behind->quiet_search_prompt();
    }
    void root_move_started(int from, int to, int number) override {
        behind->root_move_started(from, to, number);
    }
};

// The test front end of the engine, put in front of the engine's own on first use.
inline TestFrontEnd &test_hooks(Engine &pos) {
    static TestFrontEnd hooks;
    if (pos.front_end != &hooks) {
        hooks = TestFrontEnd{};
        hooks.engine = &pos;
        hooks.behind = pos.front_end;
        pos.front_end = &hooks;
    }
    return hooks;
}
