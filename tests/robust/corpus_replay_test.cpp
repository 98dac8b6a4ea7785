// Every input kept in the fuzz corpora, the found faults among them, replayed through the
// fuzz targets' own sessions in the ordinary test build (and so under the sanitizers in CI).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/book_session.h"
#include "tests/fuzz/keyboard_session.h"
#include "tests/fuzz/uci_session.h"
#include "tests/robust/robust_fixture.h"
#include "tests/support/test_engine.h"

namespace robust_test {
namespace {

// The files of a corpus folder in name order, with their bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> corpus(const char *folder) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const std::filesystem::path dir =
        std::filesystem::path(CORV_SOURCE_DIR) / "tests/fuzz" / folder;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(entry.path().filename().string(),
                           std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    std::sort(files.begin(), files.end());
    return files;
}

class RobustCorpus : public RobustFixture {};

TEST_F(RobustCorpus, KeyboardInputsEndCleanly) {
    const auto files = corpus("keyboard_corpus");
    ASSERT_FALSE(files.empty());
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        std::filesystem::remove("chess.txt");
        const fuzz::SessionEnd end = fuzz::run_keyboard_session(pos, bytes.data(), bytes.size());
        EXPECT_EQ(end.status, 0);
        EXPECT_TRUE(end.board_sound);
    }
}

TEST_F(RobustCorpus, BookInputsKeepTheBoardSound) {
    const auto files = corpus("book_corpus");
    ASSERT_FALSE(files.empty());
    fuzz::build_fixed_tables(pos);
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fuzz::run_book_session(pos, bytes.data(), bytes.size()));
    }
}

TEST_F(RobustCorpus, UciInputsAnswerEveryGo) {
    const auto files = corpus("uci_corpus");
    ASSERT_FALSE(files.empty());
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        const fuzz::UciSessionEnd end = fuzz::run_uci_session(pos, bytes.data(), bytes.size());
        EXPECT_TRUE(end.sound) << end.out;
    }
}

} // namespace
} // namespace robust_test
