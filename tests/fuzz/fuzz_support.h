// What the fuzz targets share: a private working directory and the start-up tables.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/board.h"
#include "eval/tables.h"
#include "movegen/attacks.h"
#include "movegen/movestack.h"
#include "search/keys.h"
#include "search/ordering.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace fuzz {

// A fresh directory under /tmp for the files the program reads and writes ("book.txt",
// "book.w", "book.b", "chess.txt"). Each input runs inside it and leaves it again, since
// libFuzzer resolves its own corpus and artefact paths against the starting directory.
class PrivateDirectory {
  public:
    PrivateDirectory() {
        if (getcwd(start, sizeof start) == nullptr || mkdtemp(path) == nullptr) {
            std::perror("corv fuzz: private directory");
            std::abort();
        }
    }
    void enter() const { change_to(path); }
    void leave() const { change_to(start); }

  private:
    static void change_to(const char *directory) {
        if (chdir(directory) != 0) {
            std::perror("corv fuzz: chdir");
            std::abort();
        }
    }
    char start[4096] = {};
    char path[32] = "/tmp/corv_fuzz_XXXXXX";
};

// Removes the program's files left by the previous input.
inline void remove_program_files() {
    for (const char *name : {"book.txt", "book.w", "book.b", "chess.txt"}) std::remove(name);
}

// Writes bytes into a file of the working directory.
inline void write_file(const char *name, const uint8_t *data, std::size_t size) {
    std::FILE *file = std::fopen(name, "wb");
    if (file == nullptr) return;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// The tables that depend on nothing but the board's frame, built once per process: under
// the fuzzer's instrumentation they cost more than a whole book run.
inline void build_fixed_tables(Engine &pos) {
    reset_program_state(pos);
    build_distance_tables();
    fill_capture_scores();
    fill_history_increments();
    set_up_initial_position(pos);
    build_attack_tables(pos);
}

// The rest of the start-up up to the book compilation, for the colour.
inline void set_up_colour(Engine &pos, int colour) {
    pos.computer_colour = colour;
    set_up_initial_position(pos);
    fill_key_table();
}

} // namespace fuzz
