// Fuzz target of the opening book: arbitrary "book.txt" contents compiled for both colours
// and looked up, and the same bytes looked up as "book.w" and "book.b".
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/book_session.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    static const fuzz::PrivateDirectory directory;
    static const bool tables_built = (fuzz::build_fixed_tables(), true);
    (void)tables_built;
    directory.enter();
    const bool sound = fuzz::run_book_session(data, size);
    directory.leave();
    if (!sound) __builtin_trap();
    return 0;
}
