// Fuzz target of the opening book: arbitrary "book.txt" contents compiled for both colours
// and looked up, and the same bytes looked up as "book.w" and "book.b".
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/book_session.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    // The process's one engine; each session makes it fresh.
    static const std::unique_ptr<Engine> engine = std::make_unique_for_overwrite<Engine>();
    Engine &pos = *engine;
    static const fuzz::PrivateDirectory directory;
    static const bool tables_built = (fuzz::build_fixed_tables(pos), true);
    (void)tables_built;
    directory.enter();
    const bool sound = fuzz::run_book_session(pos, data, size);
    directory.leave();
    if (!sound) __builtin_trap();
    return 0;
}
