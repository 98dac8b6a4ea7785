// Perft of the rules' legal moves on the usual test positions: castling, en passant (also
// the capture that would uncover a rank attack on the own king), promotions and pins.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/fen.h"
#include "core/rules.h"

namespace {

struct PerftCase {
    const char *name;
    const char *fen;
    std::vector<uint64_t> counts; // by depth, from 1
};

const PerftCase PERFT_CASES[] = {
    {"InitialPosition", START_FEN, {20, 400, 8902, 197281, 4865609}},
    {"CastlingAndPins",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     {48, 2039, 97862, 4085603}},
    {"EnPassantAlongTheRank",
     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     {14, 191, 2812, 43238, 674624}},
    {"PromotionsAndChecks",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333}},
    {"UnderpromotionAndDiscoveredCheck",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {44, 1486, 62379, 2103487}},
    // The same cases seen from Black: the colours and ranks swapped.
    {"PromotionsAndChecksMirrored",
     "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
     {6, 264, 9467, 422333}},
};

void PrintTo(const PerftCase &c, std::ostream *os) { *os << c.fen; }

class RulesPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(RulesPerft, CountsTheKnownLeaves) {
    const PerftCase &c = GetParam();
    ChessPosition position;
    ASSERT_EQ(read_fen(c.fen, position), nullptr);
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
        EXPECT_EQ(perft(position, static_cast<int>(i) + 1), c.counts[i]) << "depth " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, RulesPerft, ::testing::ValuesIn(PERFT_CASES),
                         [](const auto &param_info) { return std::string(param_info.param.name); });

} // namespace
