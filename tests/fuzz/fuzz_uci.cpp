// Fuzz target of the UCI front end: arbitrary bytes as the GUI's lines, through the input
// queue, the commands, options, positions, searches and their ends, each go on a small node
// budget. The invariants are those of tests/fuzz/uci_session.h.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/uci_session.h"
#include "tests/support/test_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    // The process's one engine; each session makes it fresh.
    static const std::unique_ptr<Engine> engine = std::make_unique_for_overwrite<Engine>();
    Engine &pos = *engine;
    if (!fuzz::run_uci_session(pos, data, size).sound) __builtin_trap();
    return 0;
}
