// Fuzz target of the keyboard: arbitrary bytes typed into the whole program, from the
// banner through the set-up and time dialogues to moves, commands and take-backs, also
// while the program thinks. Each input runs in a private directory without a book.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/keyboard_session.h"
#include "tests/support/test_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    // The process's one engine; each session makes it fresh.
    static const std::unique_ptr<Engine> engine = std::make_unique_for_overwrite<Engine>();
    Engine &pos = *engine;
    static const fuzz::PrivateDirectory directory;
    directory.enter();
    fuzz::remove_program_files();
    const fuzz::SessionEnd end = fuzz::run_keyboard_session(pos, data, size);
    directory.leave();
    // Every end of the program has status 0, and nothing wrote over the board's frame or
    // left a value on it that is no piece.
    if (end.status != 0 || !end.board_sound) __builtin_trap();
    return 0;
}
