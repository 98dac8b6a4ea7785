// Every input kept in the FEN fuzz corpus replayed through the fuzz target's own session in
// the ordinary test build (and so under the sanitizers in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fen_session.h"

namespace rules_test {
namespace {

TEST(FenCorpus, EveryInputKeepsTheInvariants) {
    const std::filesystem::path dir =
        std::filesystem::path(CORV_SOURCE_DIR) / "tests/fuzz/fen_corpus";
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const auto &path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(fuzz::run_fen_session(bytes.data(), bytes.size())) << path.filename();
    }
}

} // namespace
} // namespace rules_test
