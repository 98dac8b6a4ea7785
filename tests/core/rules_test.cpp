// The rules of chess: which moves are legal, what playing one changes, the end of a game,
// the identity for repetitions and the copy to and from the engine's board.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/board.h"
#include "tests/core/rules_fixture.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace rules_test {
namespace {

// Runs tables of positions and some longer scenarios through the rules: a FEN becomes a
// ChessPosition, moves are looked up and played on it, and the result is compared as a FEN, a game
// end or an identity. Moves given as text pass through find_legal_move, which supplies the
// complete move that play_move needs. Other tests carry positions to the engine's board and back,
// for the program playing either colour. The random games at the end tie move generation, text
// reading and game_end together.
struct LegalityCase {
    const char *what;
    const char *fen;
    const char *move; // coordinates
    bool legal;
};

// Some cases turn on one detail. In "en passant would uncover the rank" both pawns leave the fifth
// rank at once, which opens it between the rook on h5 and the king on a5. In the double check,
// d2c1 blocks the rook on a1 but not the knight on f3. Long castling needs b1 empty but not free
// of attack, since the king crosses only d1 and c1. A bare "a7a8" matches no legal move, because
// each promotion carries a piece.
const LegalityCase LEGALITY_CASES[] = {
    {"a pinned knight stays", "4k3/8/8/8/8/4r3/4N3/4K3 w - - 0 1", "e2c3", false},
    {"a pinned rook moves along the pin", "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e7", true},
    {"a pinned rook leaves the pin", "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", false},
    {"a pinned bishop on the diagonal", "4k3/8/8/8/8/2b5/3B4/4K3 w - - 0 1", "d2c3", true},
    {"the king steps into a rook's rank", "4k3/8/8/8/8/8/r7/4K3 w - - 0 1", "e1e2", false},
    {"the king steps aside", "4k3/8/8/8/8/8/r7/4K3 w - - 0 1", "e1f1", true},
    {"the king backs along the checking file", "4k3/4r3/8/8/8/8/8/4K3 w - - 0 1", "e1e2", false},
    {"the king next to the other king", "8/8/8/8/8/3k4/8/3K4 w - - 0 1", "d1d2", false},
    {"the king beside the other king's reach", "8/8/8/8/8/3k4/8/3K4 w - - 0 1", "d1e1", true},
    {"the king takes a defended piece", "4k3/8/8/8/8/5b2/4r3/4K3 w - - 0 1", "e1e2", false},
    {"the king takes a loose piece", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", true},
    {"a block of a check", "4k3/4r3/8/8/8/8/3B4/4K3 w - - 0 1", "d2e3", true},
    {"a move that ignores a check", "4k3/4r3/8/8/8/8/3B4/4K3 w - - 0 1", "d2c3", false},
    {"against a double check only the king", "4k3/8/8/8/8/5n2/3B4/r3K3 w - - 0 1", "d2c1", false},
    {"en passant", "8/8/8/1Pp5/8/8/8/K6k w - c6 0 2", "b5c6", true},
    {"en passant would uncover the rank", "8/8/8/KPp4r/8/8/8/7k w - c6 0 2", "b5c6", false},
    {"en passant takes the checking pawn", "8/8/8/2k5/3Pp3/8/8/K7 b - d3 0 1", "e4d3", true},
    {"en passant by a diagonally pinned pawn", "8/8/2k5/8/3Pp3/8/8/4K2B b - d3 0 1", "e4d3", false},
    {"no en passant without the square", "8/8/8/1Pp5/8/8/8/K6k w - - 0 2", "b5c6", false},
    {"short castling", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
    {"long castling", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
    {"no castling out of check", "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", "e1g1", false},
    {"no castling through an attacked square", "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1g1", false},
    {"long castling beside an attack on f1", "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1c1", true},
    {"no castling into check", "4k3/8/8/8/8/8/6r1/R3K2R w KQ - 0 1", "e1g1", false},
    {"long castling with b1 attacked", "4k3/8/8/8/8/8/1r6/R3K2R w KQ - 0 1", "e1c1", true},
    {"no castling over a piece", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1c1", false},
    {"no castling without the right", "4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "e1c1", false},
    {"Black castles short", "r3k2r/8/8/6B1/8/8/8/4K3 b kq - 0 1", "e8g8", true},
    {"Black's long castling crosses d8", "r3k2r/8/8/6B1/8/8/8/4K3 b kq - 0 1", "e8c8", false},
    {"a promotion to a knight", "8/P7/8/8/8/8/8/k1K5 w - - 0 1", "a7a8n", true},
    {"a promotion names its piece", "8/P7/8/8/8/8/8/k1K5 w - - 0 1", "a7a8", false},
    {"a capture that promotes", "1r6/P7/8/8/8/8/8/k1K5 w - - 0 1", "a7b8q", true},
    {"a pawn takes nothing straight ahead", "8/8/8/8/4p3/4P3/8/k1K5 w - - 0 1", "e3e4", false},
    {"a double push over a piece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2e4", false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LegalityCase.
void PrintTo(const LegalityCase &c, std::ostream *os) { *os << c.move << " in " << c.fen; }

class RulesLegality : public ::testing::TestWithParam<LegalityCase> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;
};

TEST_P(RulesLegality, MoveIsLegalOrNot) {
    const LegalityCase &c = GetParam();
    const ChessPosition position = position_of(c.fen);
    // coordinate_move leaves the flags 0, so castling and en passant must be found by their
    // squares alone. The null says that the matching move is not wanted.
    EXPECT_EQ(find_legal_move(position, coordinate_move(c.move), nullptr), c.legal)
        << c.what << ": " << c.move << " in " << c.fen;
}

// The names are built from what, so two descriptions must differ in more than punctuation:
// "Black's long castling crosses d8" becomes BlacksLongCastlingCrossesD8, and GoogleTest rejects
// duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, RulesLegality, ::testing::ValuesIn(LEGALITY_CASES), NamedByWhat());

// What playing moves changes, seen in the FEN afterwards.
struct PlayCase {
    const char *what;
    const char *fen;
    const char *moves;
    const char *after;
};

// The expected FENs include both counters. In the rook's round trip, h1h2 costs White K and a8a7
// costs Black q, leaving "Qk"; four quiet plies give half-move clock 4 and move number 3. The
// square e3 is written after e2e4 although no black pawn can take there. Taking the rook on h1
// removes White's K right though neither White's king nor that rook has moved.
const PlayCase PLAY_CASES[] = {
    {"a double push leaves its square, the next move clears it", START_FEN, "e2e4",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    {"the full-move number after Black's move", START_FEN, "e2e4 c7c5 g1f3",
     "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
    {"short castling brings the rook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 10", "e1g1",
     "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 4 10"},
    {"long castling brings the rook", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 10", "e8c8",
     "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 4 11"},
    {"a rook that moves and comes back has lost its right", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
     "h1h2 a8a7 h2h1 a7a8", "r3k2r/8/8/8/8/8/8/R3K2R w Qk - 4 3"},
    {"a king that moves loses both rights", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2",
     "r3k2r/8/8/8/8/8/4K3/R6R b kq - 1 1"},
    {"a rook taken on its square takes the right", "r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1", "g2h1",
     "r3k2r/8/8/8/8/8/8/R3K2b w Qkq - 0 2"},
    {"en passant removes the pawn beside", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 5", "e5d6",
     "4k3/8/3P4/8/8/8/8/4K3 b - - 0 5"},
    {"a promotion places the piece", "8/1P6/8/8/8/8/8/k1K5 w - - 7 40", "b7b8r",
     "1R6/8/8/8/8/8/8/k1K5 b - - 0 40"},
    {"a capture resets the half-move clock", "4k3/8/8/8/8/8/4r3/4K3 w - - 12 30", "e1e2",
     "4k3/8/8/8/8/8/4K3/8 b - - 0 30"},
};

void PrintTo(const PlayCase &c, std::ostream *os) { *os << c.moves << " from " << c.fen; }

class RulesPlay : public ::testing::TestWithParam<PlayCase> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;
};

TEST_P(RulesPlay, UpdatesTheWholePosition) {
    const PlayCase &c = GetParam();
    ChessPosition position = position_of(c.fen);
    // A fatal failure inside play_moves ends only that helper, so the comparison below still runs
    // and shows the position reached so far.
    play_moves(position, c.moves);
    EXPECT_EQ(fen_of(position), c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesPlay, ::testing::ValuesIn(PLAY_CASES), NamedByWhat());

TEST(RulesPlay, KeepsTheKingSquares) {
    ChessPosition position = position_of("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    play_moves(position, "e1c1 e8e7");
    // The FEN is written without naming the king squares, so they are checked directly. A square
    // is 10 * (rank + 1) + file: c1 gives 20 + 3 = 23.
    EXPECT_EQ(position.king[side_index(Side::White)], 23); // c1
    EXPECT_EQ(position.king[side_index(Side::Black)], 85); // e7
}

TEST(RulesPlay, IgnoresAMoveFromNowhere) {
    ChessPosition position;
    set_start_position(position);
    const ChessPosition before = position;
    // These go straight to play_move, without the legality lookup: an empty move, squares beyond
    // the board, a king sent into the frame, and a black pawn's move while White is to move. Each
    // must leave the position as it was.
    for (ChessMove m : {ChessMove{0, 0, 0, 0}, ChessMove{200, 250, 0, 0}, ChessMove{25, 119, 0, 0},
                        coordinate_move("e7e5")})
        play_move(position, m);
    EXPECT_EQ(fen_of(position), fen_of(before));
}

struct EndCase {
    const char *fen;
    GameEnd end;
};

// The clock counts plies, so 100 ends the game and 99 does not. Bishops are insufficient only when
// all stand on one colour; a square is dark when file plus rank is even: b8 gives 10, c5 gives 8
// and g1 gives 8, but d5 gives 9. Two knights against a bare king still count as enough.
const EndCase END_CASES[] = {
    {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", GameEnd::Checkmate},
    {"6rk/5Npp/8/8/8/8/8/6K1 b - - 0 1", GameEnd::Checkmate},
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", GameEnd::Stalemate},
    {"k7/P7/K7/8/8/8/8/8 b - - 0 1", GameEnd::Stalemate},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 100 80", GameEnd::FiftyMoves},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 99 80", GameEnd::None},
    {"7k/6Q1/6K1/8/8/8/8/8 b - - 100 90", GameEnd::Checkmate}, // mate outranks the clock
    {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", GameEnd::InsufficientMaterial},
    {"8/8/4k3/8/8/3K4/8/6N1 w - - 0 1", GameEnd::InsufficientMaterial},
    {"8/8/4k3/8/8/3K4/8/6b1 w - - 0 1", GameEnd::InsufficientMaterial},
    {"8/8/4k3/2b5/8/3K4/8/6B1 w - - 0 1", GameEnd::InsufficientMaterial}, // both on dark
    {"1B6/8/4k3/2b5/8/3K4/8/6B1 w - - 0 1", GameEnd::InsufficientMaterial},
    {"8/8/4k3/3b4/8/3K4/8/6B1 w - - 0 1", GameEnd::None}, // opposite colours
    {"8/8/4k3/8/8/3K4/8/5NN1 w - - 0 1", GameEnd::None},
    {"8/8/4k3/8/3n4/3K4/8/6N1 w - - 0 1", GameEnd::None},
    {"8/8/4k3/8/3n4/3K4/8/6B1 w - - 0 1", GameEnd::None},
    {"8/8/4k3/8/8/3K4/6P1/8 w - - 0 1", GameEnd::None},
    {"8/8/4k3/8/8/3K4/8/6R1 w - - 0 1", GameEnd::None},
};

TEST(RulesGameEnd, IsFound) {
    for (const EndCase &c : END_CASES) EXPECT_EQ(game_end(position_of(c.fen)), c.end) << c.fen;
}

PositionIdentity identity_of(const char *fen) { return position_identity(position_of(fen)); }

TEST(RulesIdentity, ComesBackAfterKnightsReturn) {
    ChessPosition position;
    set_start_position(position);
    const PositionIdentity start = position_identity(position);
    play_moves(position, "g1f3 g8f6 f3g1");
    // The black knight is still on f6 and Black is to move, so both placement and side differ from
    // the start.
    EXPECT_FALSE(position_identity(position) == start);
    play_moves(position, "f6g8");
    EXPECT_TRUE(position_identity(position) == start);
}

TEST(RulesIdentity, CountsAThreefoldRepetition) {
    ChessPosition position;
    set_start_position(position);
    PositionIdentity history[16];
    int count = 0;
    history[count++] = position_identity(position);
    for (const char *move : {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6", "c3b1", "c6b8"}) {
        play_moves(position, move);
        history[count++] = position_identity(position);
    }
    // The current position is already the last entry, so it counts itself: the start stands at
    // indices 0, 4 and 8. Index 1, after g1f3, never returns because the second round uses the
    // other knights.
    EXPECT_EQ(count_occurrences(history, count, position_identity(position)), 3);
    EXPECT_EQ(count_occurrences(history, count, history[1]), 1);
}

// The position keeps the square after any double push, but the identity uses it only if a capture
// is possible. In the pinned case, d4xe3 would take both pawns off the fourth rank and open it
// between the rook on h4 and the king on a4.
TEST(RulesIdentity, CountsTheEnPassantSquareOnlyWhenTheCaptureIsLegal) {
    // After 1.e4 no black pawn can take: the square does not count.
    ChessPosition after_e4;
    set_start_position(after_e4);
    play_moves(after_e4, "e2e4");
    EXPECT_EQ(after_e4.en_passant, 55 - 10);
    EXPECT_TRUE(position_identity(after_e4) ==
                identity_of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    // A pawn beside that may take: it counts.
    EXPECT_FALSE(identity_of("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1") ==
                 identity_of("4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1"));
    // A pawn beside that is pinned: it does not.
    EXPECT_TRUE(identity_of("8/8/8/8/k2pP2R/8/8/4K3 b - e3 0 1") ==
                identity_of("8/8/8/8/k2pP2R/8/8/4K3 b - - 0 1"));
}

TEST(RulesIdentity, TellsSidesAndRightsApart) {
    EXPECT_FALSE(identity_of("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1") ==
                 identity_of("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"));
    EXPECT_FALSE(identity_of("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1") ==
                 identity_of("r3k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1"));
    // The counters, 0 and 1 against 31 and 60, are left out of the identity; otherwise no position
    // could ever repeat.
    EXPECT_TRUE(identity_of("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1") ==
                identity_of("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 31 60"));
}

TEST(RulesAttacks, SeeThroughEmptySquaresOnly) {
    const ChessPosition position = position_of("4k3/8/8/8/1b6/8/3P4/4K2R w K - 0 1");
    EXPECT_TRUE(square_attacked(position, 24, Side::White));  // d1 by the king
    EXPECT_TRUE(square_attacked(position, 27, Side::White));  // g1 by the king and the rook
    EXPECT_TRUE(square_attacked(position, 43, Side::Black));  // c3 by the bishop
    // The bishop's diagonal from b4 runs over c3 and stops at d2, the first occupied square.
    EXPECT_FALSE(square_attacked(position, 25, Side::Black)); // e1 behind the d2 pawn
    EXPECT_TRUE(square_attacked(position, 45, Side::White));  // e3 by the d2 pawn
    EXPECT_FALSE(square_attacked(position, 44, Side::White)); // d3: a pawn takes aslant
    EXPECT_FALSE(side_to_move_in_check(position));
    EXPECT_FALSE(square_attacked(position, 0, Side::White)); // not a playing square
}

// The rules' board is the engine's board: a copy for the program playing White, turned and
// with the colours swapped for the program playing Black.
TEST(RulesEngineBoard, MatchesTheEnginesInitialPosition) {
    TestEngine test_engine;
    Engine &pos = test_engine.engine;
    ChessPosition start;
    set_start_position(start);
    for (int colour : {1, 2}) {
        reset_program_state(pos);
        pos.computer_colour = colour;
        set_up_initial_position(pos);
        int copy[BOARD_SIZE];
        // The copy starts as the engine's own board, so a write that strays into the frame shows
        // up in the comparison over all squares.
        std::copy(pos.board, pos.board + BOARD_SIZE, copy);
        write_engine_board(start, colour, copy);
        for (int s = 0; s < BOARD_SIZE; ++s) EXPECT_EQ(copy[s], pos.board[s]) << "square " << s;
        ChessPosition back;
        clear_position(back);
        read_engine_board(back, pos.board, colour);
        // The engine's board holds pieces only; side and rights have to be filled in before
        // settling, or the FEN could not equal START_FEN.
        back.side_to_move = Side::White;
        back.castling = ALL_CASTLING_RIGHTS;
        EXPECT_EQ(settle_position(back), nullptr);
        EXPECT_EQ(fen_of(back), START_FEN) << "colour " << colour;
    }
    reset_program_state(pos);
}

TEST(RulesEngineBoard, TurnsTheBoardForTheProgramPlayingBlack) {
    const ChessPosition position =
        position_of("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    int engine[BOARD_SIZE] = {};
    write_engine_board(position, 2, engine);
    // Real square s lands on 119 - s with its colour swapped: e4 is 55, so its white pawn becomes
    // a black one on 64.
    EXPECT_EQ(engine[119 - 55], BLACK_PAWN);  // real e4: the human's pawn on internal d5
    EXPECT_EQ(engine[119 - 95], WHITE_KING);  // real e8: the program's king on internal d1
    EXPECT_EQ(engine[119 - 85], WHITE_QUEEN); // real e7: the program's queen on internal d2
    EXPECT_EQ(engine[119 - 46], BLACK_QUEEN); // real f3: the human's queen on internal c6
    // Copying keeps the side, rights and counters that the engine's board lacks. The pieces are
    // then wiped, so they can come back only through read_engine_board.
    ChessPosition back = position;
    for (int s = 21; s <= 98; ++s)
        if (is_playing_square(s)) back.board[s] = 0;
    read_engine_board(back, engine, 2);
    EXPECT_EQ(settle_position(back), nullptr);
    EXPECT_EQ(fen_of(back), fen_of(position));
}

// Random games from the initial position: each legal move's texts read back to the move,
// each position's FEN reads back to it, and the game ends as the rules say.
TEST(RulesRandomGames, TextsReadBackAndGamesEnd) {
    // A fixed seed and a plain remainder replay the same games on any standard library; the
    // standard distributions may differ between implementations.
    std::mt19937 random(20240611);
    for (int game = 0; game < 8; ++game) {
        ChessPosition position;
        set_start_position(position);
        for (int ply = 0; ply < 300; ++ply) {
            const std::string fen = fen_of(position);
            ChessPosition reread;
            ASSERT_EQ(read_fen(fen, reread), nullptr) << fen;
            ASSERT_EQ(fen_of(reread), fen);
            ChessMoveList list;
            const int n = generate_legal_moves(position, list);
            for (int i = 0; i < n; ++i) {
                const ChessMove m = list.moves[i];
                ChessMove read;
                const std::string san = san_of(position, m);
                // This also tests disambiguation: if two knights could reach the square and the
                // text did not tell them apart, it could not read back to this one move.
                ASSERT_EQ(read_move_text(position, san, read), MoveReading::Legal)
                    << san << " in " << fen;
                ASSERT_TRUE(read == m) << san << " in " << fen;
                ASSERT_EQ(read_move_text(position, coordinates_of(m), read), MoveReading::Legal);
                ASSERT_TRUE(read == m) << coordinates_of(m) << " in " << fen;
            }
            const GameEnd end = game_end(position);
            // No legal moves must mean mate or stalemate, and check tells the two apart. It also
            // guarantees the break below, so the remainder by n never divides by zero.
            if (n == 0) {
                ASSERT_TRUE(end == GameEnd::Checkmate || end == GameEnd::Stalemate);
                ASSERT_EQ(end == GameEnd::Checkmate, side_to_move_in_check(position));
            }
            // Draws by the clock or by material stop the game here while legal moves remain.
            // Repetition is not looked for, since game_end gets no history.
            if (end != GameEnd::None) break;
            play_move(position, list.moves[random() % n]);
        }
    }
}

} // namespace
} // namespace rules_test
