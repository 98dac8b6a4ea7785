// Root search: material preparation, the root list, sorting, the shortcuts and the
// iterative deepening.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "core/game_moves.h"
#include "core/history.h"
#include "core/move_text.h"
#include "search/search.h"
#include "tests/search/root_fixture.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_front_end.h"
#include "ui/move_entry.h"

using namespace root_test;

namespace {

using RootTest = RootFixture;

// Counts the completed iterations that the deepening reports.
int iterations_seen = 0;
void count_iteration(Engine &) { ++iterations_seen; }

// ---- prepare_material -------------------------------------------------------------

struct MaterialCase {
    const char *what;
    int removed;                           // square emptied from the initial position, 0 none
    int rook, knight, bishop, queen, king; // rescaled Black values
    int balance;                           // the returned material balance
};

TEST_F(RootTest, PrepareMaterialRescalesBlackPiecesByTheMaterialRatio) {
    const MaterialCase cases[] = {
        {"equal material", 0, 500, 325, 330, 950, 10000, 0},
        {"Black without queen", sq("d8"), 538, 349, 355, 1022, 10763, 950},
        {"White without queen", sq("d1"), 470, 305, 310, 894, 9415, -950},
    };
    for (const MaterialCase &c : cases) {
        SCOPED_TRACE(c.what);
        set_up_initial_position(pos);
        if (c.removed) pos.board[c.removed] = 0;
        // Values left from an earlier search are reset before they are rescaled.
        pos.piece_value[BLACK_ROOK] = 1;
        pos.piece_value[BLACK_KING] = 1;
        EXPECT_EQ(prepare_material(pos), c.balance);
        EXPECT_EQ(pos.piece_value[BLACK_PAWN], 100);
        EXPECT_EQ(pos.piece_value[BLACK_ROOK], c.rook);
        EXPECT_EQ(pos.piece_value[BLACK_KNIGHT], c.knight);
        EXPECT_EQ(pos.piece_value[BLACK_BISHOP], c.bishop);
        EXPECT_EQ(pos.piece_value[BLACK_QUEEN], c.queen);
        EXPECT_EQ(pos.piece_value[BLACK_KING], c.king);
        EXPECT_EQ(pos.piece_value[WHITE_ROOK], 500);
    }
}

TEST_F(RootTest, PrepareMaterialWithABareWhiteKingShrinksBlackPieces) {
    put_diagram(pos, "7k/8/8/8/8/8/8/r3K3");
    EXPECT_EQ(prepare_material(pos), -500);
    EXPECT_EQ(pos.piece_value[BLACK_ROOK], 375);
    EXPECT_EQ(pos.piece_value[BLACK_KING], 7504);
}

// ---- sort_root_moves and bring_best_to_front --------------------------------------

// Fills the root row with the scores, tagging entry n with from-square n + 1.
void fill_root_row(Engine &pos, const std::vector<int> &scores) {
    for (std::size_t n = 0; n < scores.size(); ++n) {
        pos.move_from[ROOT_FIRST + n] = static_cast<int>(n) + 1;
        pos.move_to[ROOT_FIRST + n] = 50 + static_cast<int>(n);
        pos.move_score[ROOT_FIRST + n] = scores[n];
    }
}

std::vector<int> root_tags(Engine &pos, int count) {
    std::vector<int> tags;
    for (int i = 0; i < count; ++i) {
        tags.push_back(pos.move_from[ROOT_FIRST + i]);
        EXPECT_EQ(pos.move_to[ROOT_FIRST + i], 49 + pos.move_from[ROOT_FIRST + i])
            << "halves apart";
    }
    return tags;
}

TEST_F(RootTest, SortRootMovesOrdersEqualScoresAsTheQuicksortDoes) {
    struct Case {
        std::vector<int> scores;
        std::vector<int> order; // tags after the sort
    };
    const Case cases[] = {
        {{7, 7, 7, 7}, {2, 3, 1, 4}},
        {{5, 9, 5, 9, 5}, {4, 2, 3, 1, 5}},
        {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
        {{3, 3, 1, 3, 2}, {2, 1, 4, 5, 3}},
        {{-32000, 40, -32000, 40}, {2, 4, 3, 1}},
    };
    for (const Case &c : cases) {
        fill_root_row(pos, c.scores);
        int last = ROOT_FIRST + static_cast<int>(c.scores.size()) - 1;
        sort_root_moves(pos, ROOT_FIRST, last);
        EXPECT_EQ(root_tags(pos, static_cast<int>(c.scores.size())), c.order);
    }
}

TEST_F(RootTest, BringBestToFrontSwapsTheKillerMoveToTheFront) {
    fill_root_row(pos, {30, 20, 10, 0});
    pos.killer_from[1] = 3;
    pos.killer_to[1] = 52;
    bring_best_to_front(pos, ROOT_FIRST + 3);
    EXPECT_EQ(root_tags(pos, 4), (std::vector<int>{3, 2, 1, 4}));
    EXPECT_EQ(pos.move_score[ROOT_FIRST], 1000);
    EXPECT_EQ(pos.move_score[ROOT_FIRST + 2], 30);
}

// ---- the root list ----------------------------------------------------------------

TEST_F(RootTest, RootListKeepsOnlyLegalMoves) {
    // The rook on e2 is pinned against the king; the king may not step next to the other.
    pos.castling_allowed = 0;
    put_diagram(pos, "4r3/8/8/8/8/8/4R3/2k1K3");
    prepare_root_list(pos);
    // Rook along the e-file (e3..e7, takes e8), king to f1 and f2 (d1 and d2 touch c1).
    EXPECT_EQ(root_count(pos), 8);
    for (int to : {sq("e3"), sq("e4"), sq("e5"), sq("e6"), sq("e7"), sq("e8")})
        EXPECT_TRUE(root_has(pos, sq("e2"), to));
    EXPECT_TRUE(root_has(pos, sq("e1"), sq("f1")));
    EXPECT_TRUE(root_has(pos, sq("e1"), sq("f2")));
    EXPECT_FALSE(root_has(pos, sq("e1"), sq("d2")));
    EXPECT_FALSE(root_has(pos, sq("e1"), sq("d1")));
    EXPECT_FALSE(root_has(pos, sq("e2"), sq("d2")));
    for (int i = ROOT_FIRST; i <= pos.root_last; ++i) EXPECT_NE(pos.move_score[i], -32000);
    EXPECT_NE(out().find("** (can't castle) **\n"), std::string::npos);
    // The board and the keys are as before.
    EXPECT_EQ(pos.board[sq("e2")], WHITE_ROOK);
    EXPECT_EQ(pos.white_king_square, sq("e1"));
    uint64_t key = pos.position_key;
    compute_keys(pos);
    EXPECT_EQ(pos.position_key, key);
}

TEST_F(RootTest, RootListGainsTheCastlingCodesOfTheProgramsColour) {
    struct Case {
        int colour;
        int codes[2];
        int absent[2];
    };
    const Case cases[] = {{1, {129, 130}, {131, 132}}, {2, {131, 132}, {129, 130}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colour);
        platform.console_double.out.clear();
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        for (int s : {22, 23, 24, 25, 26, 27})
            if (pos.board[s] != WHITE_KING) pos.board[s] = 0;
        pos.castling_allowed = 1;
        prepare_root_list(pos);
        for (int code : c.codes) EXPECT_TRUE(root_has(pos, code, code));
        for (int code : c.absent) EXPECT_FALSE(root_has(pos, code, code));
        std::string line =
            "Can castle. Castling score is " + std::to_string(pos.root_material) + "\n";
        EXPECT_NE(out().find(line), std::string::npos);
        EXPECT_EQ(pos.move_score[ROOT_FIRST + root_count(pos) - 1],
                  pos.root_material); // the lowest
    }
}

// A right on one wing only: the root list holds that wing's code and never the other's.
TEST_F(RootTest, RootListHoldsOnlyTheCastlingOfAWingWithItsRight) {
    struct Case {
        int colour;
        int wings;
        int present;
        int absent;
    };
    const Case cases[] = {{1, CASTLE_SHORT_WING, CASTLE_E1_G1, CASTLE_E1_C1},
                          {1, CASTLE_LONG_WING, CASTLE_E1_C1, CASTLE_E1_G1},
                          {2, CASTLE_SHORT_WING, CASTLE_D1_B1, CASTLE_D1_F1},
                          {2, CASTLE_LONG_WING, CASTLE_D1_F1, CASTLE_D1_B1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "colour " << c.colour << " wings " << c.wings);
        pos.computer_colour = c.colour;
        set_up_initial_position(pos);
        for (int s : {22, 23, 24, 25, 26, 27})
            if (pos.board[s] != WHITE_KING) pos.board[s] = 0;
        pos.castling_allowed = 1;
        pos.castling_wings = c.wings;
        prepare_root_list(pos);
        EXPECT_TRUE(root_has(pos, c.present, c.present));
        EXPECT_FALSE(root_has(pos, c.absent, c.absent));
    }
}

// ---- the first iteration ----------------------------------------------------------

TEST_F(RootTest, StaticIterationKeepsCapturesOutOfTheHistory) {
    // Taking the undefended queen is the best static move.
    pos.castling_allowed = 0;
    put_diagram(pos, "7k/8/8/3q4/8/8/8/3RK3");
    prepare_root_list(pos);
    pos.DMAX = 2;
    pos.pv_limit = 3;
    int score = search_root_static(pos, -32000);
    EXPECT_EQ(pos.killer_from[1], sq("d1"));
    EXPECT_EQ(pos.killer_to[1], sq("d5"));
    EXPECT_EQ(pos.history_table[sq("d1")][sq("d5")], 0);
    EXPECT_GT(score, pos.piece_value[BLACK_QUEEN] - 200);
    // The best move leads the list with its score raised by 1000.
    EXPECT_EQ(pos.move_from[ROOT_FIRST], sq("d1"));
    EXPECT_EQ(pos.move_to[ROOT_FIRST], sq("d5"));
    EXPECT_EQ(pos.move_score[ROOT_FIRST], score + 1000);
    EXPECT_EQ(pos.pv_from[1][0], sq("d1"));
    EXPECT_EQ(pos.pv_from[1][1], 0);
}

TEST_F(RootTest, StaticIterationRaisesTheHistoryOfAQuietBestMove) {
    pos.castling_allowed = 0;
    put_diagram(pos, "7k/8/8/8/8/8/8/R3K3");
    prepare_root_list(pos);
    pos.DMAX = 2;
    pos.pv_limit = 3;
    search_root_static(pos, -32000);
    ASSERT_NE(pos.killer_from[1], 0);
    EXPECT_EQ(pos.history_table[pos.killer_from[1]][pos.killer_to[1]], 1);
}

TEST_F(RootTest, CastlingAsTheBestRootMoveLeavesTheHistoryAlone) {
    // Only castling is in the list, so it becomes the best move.
    put_diagram(pos, "7k/8/8/8/8/8/8/4K2R");
    prepare_root_list(pos);
    pos.move_from[ROOT_FIRST] = pos.move_to[ROOT_FIRST] = CASTLE_E1_G1;
    pos.root_last = ROOT_FIRST;
    pos.DMAX = 2;
    pos.pv_limit = 3;
    search_root_static(pos, -32000);
    EXPECT_EQ(pos.killer_from[1], CASTLE_E1_G1);
    EXPECT_EQ(pos.killer_to[1], CASTLE_E1_G1);
    for (const auto &row : pos.history_table)
        for (int counter : row) ASSERT_EQ(counter, 0);
    EXPECT_EQ(pos.board[sq("e1")], WHITE_KING);
    EXPECT_EQ(pos.board[sq("h1")], WHITE_ROOK);
}

// ---- shortcuts --------------------------------------------------------------------

// White's king on a1 can only go to a2: b1 and b2 touch the Black king on c2.
constexpr const char *ONE_MOVE = "8/7q/8/8/8/8/2k5/K7";

TEST_F(RootTest, SingleLegalMoveIsPlayedWithoutSearchAndCredited) {
    pos.castling_allowed = 0;
    put_diagram(pos, ONE_MOVE);
    pos.think_seconds = 150;
    pos.time_pot = 10;
    compute_move(pos);
    EXPECT_EQ(pos.best_move, (Move{sq("a1"), sq("a2")}));
    EXPECT_EQ(pos.node_count, 0);
    EXPECT_DOUBLE_EQ(pos.time_pot, 155);
    EXPECT_NE(out().find("Only one move..making it straight away..\n"), std::string::npos);
}

TEST_F(RootTest, SingleLegalMoveIsSearchedWhileQuiet) {
    pos.castling_allowed = 0;
    put_diagram(pos, ONE_MOVE);
    pos.quiet = 1;
    pos.max_search_depth = 3;
    pos.think_seconds = 150;
    compute_move(pos);
    EXPECT_EQ(pos.best_move, (Move{sq("a1"), sq("a2")}));
    EXPECT_GT(pos.node_count, 0);
    EXPECT_DOUBLE_EQ(pos.time_pot, 0);
    EXPECT_EQ(pos.DMAX, 4);
}

TEST_F(RootTest, RootMoveThatRepeatsAGamePositionScoresZeroUnsearched) {
    pos.castling_allowed = 0;
    put_diagram(pos, ONE_MOVE);
    // The game was in the position after a1-a2, then came back to this one.
    pos.board[sq("a1")] = 0;
    pos.board[sq("a2")] = WHITE_KING;
    record_position(pos);
    pos.board[sq("a2")] = 0;
    pos.board[sq("a1")] = WHITE_KING;
    record_position(pos);
    prepare_root_list(pos);
    ASSERT_EQ(root_count(pos), 1);
    pos.DMAX = 3;
    pos.pv_limit = 4;
    pos.node_count = 0;
    EXPECT_EQ(search_root(pos, -32000, 32000), 0);
    EXPECT_EQ(pos.node_count, 0);
    // Without the history the move is searched and Black's queen counts.
    pos.position_history_count = 0;
    EXPECT_LT(search_root(pos, -32000, 32000), -500);
    EXPECT_GT(pos.node_count, 0);
}

// ---- the end of the deepening -----------------------------------------------------

// Makes the first iteration report the score, to see whether the deepening goes on.
int forced_score = 0;
void force_score(Engine &pos) {
    ++iterations_seen;
    if (pos.DMAX == 2) pos.root_score = forced_score;
}

TEST_F(RootTest, MateScoreAbove8000EndsTheDeepening) {
    struct Case {
        int score;
        int iterations;
    };
    const Case cases[] = {{8001, 1}, {-8001, 1}, {8000, 3}, {-8000, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        fresh_program();
        pos.castling_allowed = 0;
        put_diagram(pos, "7k/8/8/8/8/8/P7/K7");
        forced_score = c.score;
        iterations_seen = 0;
        test_hooks(pos).on_iteration_done = force_score;
        pos.max_search_depth = 3;
        compute_move(pos);
        EXPECT_EQ(iterations_seen, c.iterations);
    }
}

// Makes every iteration report the score.
void force_score_always(Engine &pos) {
    ++iterations_seen;
    pos.root_score = forced_score;
}

// A GUI's search ends its deepening at a mate only when the iteration searched to the ply of
// the king capture; a score between two plies' mate scores (a bound) never ends it.
TEST_F(RootTest, GuiSearchDeepensUntilItsMateIsSearchedInFull) {
    struct Case {
        int score;
        int iterations; // DMAX 2 is the first
    };
    const Case cases[] = {
        {10000 - 7 * 3, 2}, // Black's king taken at ply 3: ends with DMAX 3
        {10000 - 7 * 7, 6}, // at ply 7: DMAX 7
        {7 * 6 - 20000, 5}, // White's king taken at ply 6: DMAX 6
        {10000 - 7 * 4, 8}, // Black's king is never taken at an even ply
        {10000 - 7 * 3 - 1, 8}, {7 * 6 - 20000 + 1, 8}, {8001, 8}, {-8001, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        fresh_program();
        pos.castling_allowed = 0;
        put_diagram(pos, "7k/8/8/8/8/8/P7/K7");
        forced_score = c.score;
        iterations_seen = 0;
        test_hooks(pos).on_iteration_done = force_score_always;
        pos.max_search_depth = 8;
        pos.deepen_until_mate_proven = true;
        compute_move(pos);
        EXPECT_EQ(iterations_seen, c.iterations);
    }
}

TEST_F(RootTest, PositionWithoutLegalMoveLeavesNoMove) {
    struct Case {
        const char *what;
        const char *diagram;
        int score;
        int iterations; // a mate ends the deepening at once
    };
    const Case cases[] = {
        {"stalemate", "k7/8/8/8/8/8/5q2/7K", 0, 3},
        {"checkmate", "8/8/8/8/8/5k2/6q1/7K", -32000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_program();
        pos.castling_allowed = 0;
        put_diagram(pos, c.diagram);
        iterations_seen = 0;
        test_hooks(pos).on_iteration_done = count_iteration;
        pos.max_search_depth = 3;
        compute_move(pos);
        EXPECT_EQ(pos.root_score, c.score);
        EXPECT_EQ(pos.best_move, (Move{0, 0}));
        EXPECT_EQ(iterations_seen, c.iterations);
    }
}

TEST_F(RootTest, DeepeningStopsAfterTheRequestedDepth) {
    pos.castling_allowed = 0;
    put_diagram(pos, "7k/8/8/8/8/8/P7/K7");
    iterations_seen = 0;
    test_hooks(pos).on_iteration_done = count_iteration;
    pos.max_search_depth = 4;
    compute_move(pos);
    EXPECT_EQ(iterations_seen, 4);
    EXPECT_EQ(pos.DMAX, 5);
    EXPECT_NE(pos.best_move.from, 0);
}

// ---- windows and progress lines -----------------------------------------------

// Kings and rooks with a few pawns: quick to search to depth 7.
constexpr const char *ROOKS = "r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/R3K2R";

// Root list and static scores for an iteration at the depth, as compute_move has them.
void prepare_iteration(Engine &pos, int dmax) {
    pos.castling_allowed = 0;
    prepare_root_list(pos);
    pos.DMAX = 2;
    pos.pv_limit = 3;
    search_root_static(pos, -32000);
    pos.DMAX = dmax;
    pos.pv_limit = dmax + 1;
}

// The windows of the progress lines of root move 1, with the mark before each.
struct Window {
    char mark; // ' ', '!' or '?'
    int alpha, beta;
};
std::vector<Window> first_move_windows(const std::string &text, int count) {
    std::vector<Window> windows;
    std::regex line("\\(1/" + std::to_string(count) +
                    "\\) [a-h][1-8][a-h][1-8]([!?]?) \\[(-?[0-9]+),(-?[0-9]+)\\]");
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        const std::smatch &m = *it;
        windows.push_back({m[1].length() ? m[1].str()[0] : ' ', std::stoi(m[2]), std::stoi(m[3])});
    }
    return windows;
}
// The scores of the result lines "Score <= r" or "Score >= r", in order.
std::vector<int> bound_scores(const std::string &text, const char *relation) {
    std::vector<int> scores;
    std::regex line(std::string("Score ") + relation + " (-?[0-9]+)\n");
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
        scores.push_back(std::stoi((*it)[1]));
    return scores;
}

TEST_F(RootTest, FirstMoveFailingLowIsSearchedAgainWithWiderWindows) {
    put_diagram(pos, ROOKS);
    prepare_iteration(pos, 8);
    const int count = root_count(pos);
    search_root(pos, 2000, 2030); // far above the real score
    std::vector<Window> w = first_move_windows(out(), count);
    std::vector<int> r = bound_scores(out(), "<=");
    ASSERT_GE(r.size(), 3u);
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(w[0].mark, ' ');
    EXPECT_EQ(w[0].alpha, 2000);
    EXPECT_EQ(w[0].beta, 2030);
    const int lowered[3] = {28, 175, 0};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w[k + 1].mark, '?');
        EXPECT_EQ(w[k + 1].alpha, k < 2 ? r[k] - lowered[k] : -32000);
        EXPECT_EQ(w[k + 1].beta, r[k] + 1);
    }
}

TEST_F(RootTest, FailHighIsSearchedAgainWithWiderWindows) {
    put_diagram(pos, ROOKS);
    prepare_iteration(pos, 8);
    const int count = root_count(pos);
    search_root(pos, -2000, -1970); // far below the real score
    std::vector<Window> w = first_move_windows(out(), count);
    std::vector<int> r = bound_scores(out(), ">=");
    ASSERT_GE(r.size(), 3u);
    ASSERT_GE(w.size(), 4u);
    const int raised[3] = {28, 175, 0};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w[k + 1].mark, '!');
        EXPECT_EQ(w[k + 1].alpha, r[k] - 1);
        EXPECT_EQ(w[k + 1].beta, k < 2 ? r[k] + raised[k] : 32000);
    }
}

TEST_F(RootTest, ProgressLineShowsThePlaceOfTheMoveAndItsWindow) {
    prepare_iteration(pos, 8); // the initial position: 20 moves
    ASSERT_EQ(root_count(pos), 20);
    std::string third =
        move_to_text(pos, pos.move_from[ROOT_FIRST + 2], pos.move_to[ROOT_FIRST + 2]);
    int score = search_root(pos, -10, 20);
    (void)score;
    const std::string erase = std::string(32, '\b') + std::string(16, ' ') + std::string(32, '\b');
    std::size_t at = out().find(erase + "(3/20) " + third + " [");
    ASSERT_NE(at, std::string::npos);
    std::string rest = out().substr(at + erase.size());
    EXPECT_TRUE(
        std::regex_search(rest, std::regex("^\\(3/20\\) " + third + " \\[-?[0-9]+,-?[0-9]+\\]")))
        << rest.substr(0, 40);
    // Null windows after the first move.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(rest, m, std::regex("\\[(-?[0-9]+),(-?[0-9]+)\\]")));
    EXPECT_EQ(std::stoi(m[2]), std::stoi(m[1]) + 1);
    EXPECT_NE(out().find(std::string(32, '\b') + "Best move after search to depth (7/"),
              std::string::npos);
}

TEST_F(RootTest, ShallowIterationsPrintNoProgressLines) {
    put_diagram(pos, ROOKS);
    prepare_iteration(pos, 7);
    search_root(pos, -10, 20);
    EXPECT_EQ(out().find("(1/"), std::string::npos);
    EXPECT_EQ(out().find("Best move after search"), std::string::npos);
}

// ---- the depth limits while thinking on the human's time --------------------------

// After the first iteration the deepening jumps to a chosen depth, optionally stopped.
int jump_to_dmax = 0;
SearchStop stop_after_jump = SEARCH_GOES_ON;
void jump_depth(Engine &pos) {
    if (pos.DMAX != 2) return;
    pos.DMAX = jump_to_dmax - 1;
    pos.search_stop = stop_after_jump;
}

int prompts_asked = 0;
void count_prompt(Engine &) { ++prompts_asked; }

// The root calls its prompt hook after a quiet search stopped in iteration 25 and in no
// other. The console installs no such hook: its quiet searches stop for the line the poll
// has just read, which a prompt there would read the next line over.
TEST_F(RootTest, QuietSearchStoppedAtDepth25CallsThePromptHook) {
    // The console leaves the prompt alone.
    prompts_asked = 0;
    pos.front_end->quiet_search_prompt();
    EXPECT_EQ(prompts_asked, 0);
    struct Case {
        int stopped_dmax;
        bool asks;
    };
    for (Case c : {Case{25, true}, Case{24, false}, Case{26, false}}) {
        SCOPED_TRACE(c.stopped_dmax);
        fresh_program();
        pos.castling_allowed = 0;
        put_diagram(pos, "7k/8/8/8/8/8/P7/K7");
        pos.quiet = 1;
        jump_to_dmax = c.stopped_dmax;
        stop_after_jump = STOP_AND_PLAY;
        test_hooks(pos).on_iteration_done = jump_depth;
        test_hooks(pos).on_quiet_search_prompt = count_prompt;
        prompts_asked = 0;
        compute_move(pos);
        test_hooks(pos).on_quiet_search_prompt = nullptr;
        EXPECT_EQ(pos.DMAX, c.stopped_dmax);
        EXPECT_EQ(prompts_asked, c.asks ? 1 : 0);
        EXPECT_EQ(out(), "");
    }
}

TEST_F(RootTest, QuietSearchEndsBeforeDepth50) {
    pos.castling_allowed = 0;
    put_diagram(pos, "7k/8/8/8/8/8/P7/K7");
    pos.quiet = 1;
    jump_to_dmax = 50;
    stop_after_jump = SEARCH_GOES_ON;
    test_hooks(pos).on_iteration_done = jump_depth;
    human_move = {sq("e2"), sq("e4")};
    compute_move(pos);
    EXPECT_EQ(out(), "Erk! Max search depth reached...\n");
    EXPECT_EQ(human_move, (Move{0, 0}));
}

// ---- the book ---------------------------------------------------------------------

// Runs in a fresh directory that holds a compiled book for the program playing White.
class RootBookTest : public RootFixture {
  protected:
    void write_book(const char *move) {
        std::FILE *book = std::fopen("book.w", "w");
        ASSERT_NE(book, nullptr);
        compute_keys(pos); // the initial position
        for (int line = 0; line < 2; ++line)
            std::fprintf(book, "%d\n%s\n", static_cast<int>(key_low(pos.position_key)), move);
        std::fclose(book);
        pos.book_misses_left = 2;
        pos.think_seconds = 150;
        pos.max_search_depth = 2;
    }
    ScratchDirectory scratch;
};

TEST_F(RootBookTest, BookMoveIsPlayedAndCredited) {
    write_book("e2e4");
    compute_move(pos);
    EXPECT_EQ(pos.best_move, (Move{sq("e2"), sq("e4")}));
    EXPECT_EQ(pos.node_count, 0);
    EXPECT_DOUBLE_EQ(pos.time_pot, 147);
    EXPECT_EQ(out().find("Illegal move found in book"), std::string::npos);
}

TEST_F(RootBookTest, IllegalBookMoveIsReportedAndSearchedInstead) {
    write_book("e2e5");
    compute_move(pos);
    EXPECT_DOUBLE_EQ(pos.time_pot, 147); // credited all the same
    EXPECT_NE(pos.best_move, (Move{sq("e2"), sq("e5")}));
    EXPECT_GT(pos.node_count, 0);
    std::string first_entry = "e2e5 (35, 65) ";
    EXPECT_NE(out().find(first_entry), std::string::npos);
    EXPECT_NE(out().find("Illegal move found in book: e2e5\nComputing move instead...\n"),
              std::string::npos);
}

} // namespace
