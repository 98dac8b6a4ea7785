// Clearing the large fixed tables (the transposition table and the evaluation caches), and
// handing the pages of one that is not in use back to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Sets the n bytes at p to zero: blocks of 128 bytes by eight 16-byte stores, the rest by
// memset. The library's memset may clear with one string instruction, which an instruction
// count under valgrind counts once per byte; the wide stores make the count what the work is.
inline void clear_table(void *p, std::size_t n) {
    unsigned char *bytes = static_cast<unsigned char *>(p);
#if defined(__SSE2__)
    constexpr std::size_t BLOCK = 128;
    const __m128i zero = _mm_setzero_si128();
    for (; n >= BLOCK; n -= BLOCK, bytes += BLOCK) {
        __m128i *q = reinterpret_cast<__m128i *>(bytes);
        _mm_storeu_si128(q, zero);
        _mm_storeu_si128(q + 1, zero);
        _mm_storeu_si128(q + 2, zero);
        _mm_storeu_si128(q + 3, zero);
        _mm_storeu_si128(q + 4, zero);
        _mm_storeu_si128(q + 5, zero);
        _mm_storeu_si128(q + 6, zero);
        _mm_storeu_si128(q + 7, zero);
    }
#endif
    std::memset(bytes, 0, n);
}

// Gives the whole pages inside the n bytes at p back to the system, so that a table not in
// use takes no memory; they read as zero when touched again. Only for zero-initialised
// static or anonymous memory (a static array's pages come back zeroed, not as the file had
// them). The bytes of the partial pages at either end keep their contents; where pages
// cannot be released, nothing changes.
inline void release_table(void *p, std::size_t n) {
#if defined(__linux__)
    const long page_size = sysconf(_SC_PAGESIZE);
    if (page_size <= 0) return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(page_size);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + n) / page * page;
    if (end > first) madvise(reinterpret_cast<void *>(first), end - first, MADV_DONTNEED);
#else
    (void)p;
    (void)n;
#endif
}
