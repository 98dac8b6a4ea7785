// Fuzz target of the rules' text readers: a FEN line and move lines (SAN, long algebraic,
// coordinates), checked against the invariants of tests/fuzz/fen_session.h.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fen_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (!fuzz::run_fen_session(data, size)) __builtin_trap();
    return 0;
}
