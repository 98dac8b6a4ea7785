// Clearing and releasing the large tables' memory.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t PAGE = 4096;
constexpr std::size_t PAGES = 8;
alignas(PAGE) unsigned char region[PAGES * PAGE];

#if defined(__linux__)
// Number of the region's pages that are resident.
int resident_pages() {
    unsigned char vec[PAGES];
    if (mincore(region, sizeof region, vec) != 0) return -1;
    int resident = 0;
    for (unsigned char v : vec) resident += v & 1;
    return resident;
}
#endif

} // namespace

TEST(MemoryTest, ClearTableZeroesExactlyTheBytesAskedForAtAnyLength) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{127}, std::size_t{128},
                          std::size_t{129}, std::size_t{1000}}) {
        SCOPED_TRACE(n);
        std::vector<unsigned char> bytes(n + 2, 0xAB);
        clear_table(bytes.data() + 1, n);
        EXPECT_EQ(bytes.front(), 0xAB);
        EXPECT_EQ(bytes.back(), 0xAB);
        for (std::size_t i = 1; i <= n; ++i) ASSERT_EQ(bytes[i], 0) << i;
    }
}

// The whole pages inside the range read as zero afterwards; the partial pages at its ends
// keep their bytes, and so does everything outside it.
TEST(MemoryTest, ReleaseTableZeroesOnlyTheWholePagesInsideTheRange) {
    std::memset(region, 0x5A, sizeof region);
    // From the middle of page 1 to the middle of page 6: pages 2 to 5 are whole.
    release_table(region + PAGE + PAGE / 2, 5 * PAGE);
    for (std::size_t i = 0; i < sizeof region; ++i) {
        const bool whole_page_inside = i >= 2 * PAGE && i < 6 * PAGE;
#if defined(__linux__)
        ASSERT_EQ(region[i], whole_page_inside ? 0 : 0x5A) << i;
#else
        (void)whole_page_inside;
        ASSERT_EQ(region[i], 0x5A) << i;
#endif
    }
}

#if defined(__linux__)
// A table not in use takes no memory: its pages are no longer resident.
TEST(MemoryTest, ReleasedPagesAreNoLongerResident) {
    if (sysconf(_SC_PAGESIZE) != static_cast<long>(PAGE)) GTEST_SKIP() << "pages of another size";
    std::memset(region, 1, sizeof region);
    ASSERT_EQ(resident_pages(), static_cast<int>(PAGES));
    release_table(region, sizeof region);
    EXPECT_EQ(resident_pages(), 0);
    EXPECT_EQ(region[0], 0); // touched again: a zero page
}
#endif
