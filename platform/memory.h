// Clearing the large fixed tables (the transposition table and the evaluation caches).
#pragma once

#include <cstddef>
#include <cstring>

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
