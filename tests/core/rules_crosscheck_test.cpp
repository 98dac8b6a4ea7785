// The legal moves compared with a reference engine's: the Debian package stockfish counts
// the move paths below each legal move ("go perft"), on positions reached by random legal
// play from the usual test positions. Skipped when the program is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/core/rules_fixture.h"
#include "tests/support/test_engine.h"

namespace rules_test {
namespace {

constexpr int CROSSCHECK_DEPTH = 3;
constexpr int GAMES_PER_START = 12;
constexpr int LONGEST_WALK = 80; // plies of random play before a position is taken

const char *const STARTS[] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "4k3/1P6/8/2pP4/8/8/6p1/R3K2R w KQ c6 0 1",
};

using Divide = std::map<std::string, uint64_t>; // move paths below each legal move

Divide divide(const ChessPosition &position, int depth) {
    Divide counts;
    ChessMoveList list;
    generate_legal_moves(position, list);
    for (int i = 0; i < list.count; ++i) {
        ChessPosition next = position;
        play_move(next, list.moves[i]);
        counts[coordinates_of(list.moves[i])] = perft(next, depth - 1);
    }
    return counts;
}

const char *reference_engine() {
    for (const char *path : {"/usr/games/stockfish", "/usr/bin/stockfish"})
        if (access(path, X_OK) == 0) return path;
    return nullptr;
}

// Runs the engine on the positions; its divide of each, in order.
std::vector<Divide> reference_divides(const char *engine, const std::vector<std::string> &fens) {
    char script[] = "/tmp/corv_crosscheck_XXXXXX";
    const int fd = mkstemp(script);
    if (fd < 0) return {};
    std::FILE *in = fdopen(fd, "w");
    for (const std::string &fen : fens)
        std::fprintf(in, "position fen %s\ngo perft %d\n", fen.c_str(), CROSSCHECK_DEPTH);
    std::fprintf(in, "quit\n");
    std::fclose(in);
    const std::string command = std::string(engine) + " < " + script + " 2>/dev/null";
    std::vector<Divide> divides(1);
    if (std::FILE *out = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, out)) {
            char move[8];
            unsigned long long count;
            if (std::sscanf(line, "Nodes searched: %llu", &count) == 1)
                divides.emplace_back();
            else if (std::sscanf(line, "%7[a-h1-8qrbn]: %llu", move, &count) == 2)
                divides.back()[move] = count;
        }
        pclose(out);
    }
    std::remove(script);
    divides.pop_back(); // the one opened after the last position
    return divides;
}

TEST(RulesCrossCheck, DividesMatchTheReferenceEngine) {
    const char *engine = reference_engine();
    if (engine == nullptr) GTEST_SKIP() << "stockfish is not installed";

    // 1. Positions from random legal play, FENs as this program writes them.
    std::mt19937 random(7);
    std::vector<std::string> fens;
    std::vector<ChessPosition> positions;
    for (const char *start : STARTS) {
        for (int game = 0; game < GAMES_PER_START; ++game) {
            ChessPosition position = position_of(start);
            const int plies = static_cast<int>(random() % LONGEST_WALK);
            for (int ply = 0; ply < plies; ++ply) {
                ChessMoveList list;
                if (generate_legal_moves(position, list) == 0) break;
                play_move(position, list.moves[random() % list.count]);
            }
            fens.push_back(fen_of(position));
            positions.push_back(position);
        }
    }

    // 2. The same counts below every legal move, and the same legal moves.
    const std::vector<Divide> reference = reference_divides(engine, fens);
    ASSERT_EQ(reference.size(), fens.size()) << "the reference engine's output was cut";
    for (std::size_t i = 0; i < fens.size(); ++i)
        EXPECT_EQ(divide(positions[i], CROSSCHECK_DEPTH), reference[i]) << fens[i];
}

} // namespace
} // namespace rules_test
