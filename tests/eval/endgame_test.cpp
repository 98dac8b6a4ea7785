// Tests of the endgame mode and of the null-move conditions it brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/print.h"
#include "eval/endgame.h"
#include "eval_positions.h"
#include "platform/doubles.h"
#include "search/search_state.h"

namespace {

const int R = WHITE_ROOK, N = WHITE_KNIGHT, B = WHITE_BISHOP, Q = WHITE_QUEEN, K = WHITE_KING,
          P = WHITE_PAWN;
const int r = BLACK_ROOK, n = BLACK_KNIGHT, b = BLACK_BISHOP, q = BLACK_QUEEN, k = BLACK_KING,
          p = BLACK_PAWN;

class EvalEndgame : public EvalFixture {};

// The same piece in the other colour.
int other_colour(int code) {
    if (code == K) return k;
    if (code == k) return K;
    if (code == P) return p;
    return code + (BLACK_ROOK - WHITE_ROOK);
}

void set_up(const std::vector<Placed> &pieces) {
    place_pieces({});
    for (const Placed &o : pieces) board[o.square] = o.code;
    rebuild_piece_lists();
}

TEST_F(EvalEndgame, ModeFromThePiecesLeft) {
    struct Case {
        const char *what;
        std::vector<Placed> pieces;
        int mode;
    };
    const std::vector<Placed> kings = {{sq("g1"), K}, {sq("g8"), k}};
    auto with_kings = [&](std::vector<Placed> more) {
        more.insert(more.end(), kings.begin(), kings.end());
        return more;
    };
    const Case cases[] = {
        {"queen and rook against queen", with_kings({{sq("d1"), Q}, {sq("a1"), R}, {sq("d8"), q}}),
         0},
        {"queen, rook and bishop against rook and knight",
         with_kings({{sq("d1"), Q}, {sq("a1"), R}, {sq("c1"), B}, {sq("a8"), r}, {sq("b8"), n}}),
         1},
        {"three White knights and bishops",
         with_kings({{sq("b1"), N}, {sq("c1"), B}, {sq("f1"), B}}), 0},
        {"three Black minor pieces", with_kings({{sq("b8"), n}, {sq("g7"), n}, {sq("c8"), b}}), 0},
        {"kings and pawns", with_kings({{sq("a2"), P}, {sq("h7"), p}}), 1},
        {"lone Black queen", with_kings({{sq("d8"), q}, {sq("a1"), R}, {sq("b1"), R}}), 1},
    };
    PlatformDoubles doubles; // keeps the announcements off the test output
    for (const Case &c : cases) {
        set_up(c.pieces);
        endgame_mode = 1 - c.mode;
        update_endgame_mode();
        EXPECT_EQ(endgame_mode, c.mode) << c.what;
    }
    set_up_initial_position();
    update_endgame_mode();
    EXPECT_EQ(endgame_mode, 0) << "initial position";
}

TEST_F(EvalEndgame, AnnouncedOnlyWhenOnAndNotQuiet) {
    struct Case {
        bool endgame;
        int quiet_flag;
        const char *printed;
    };
    const Case cases[] = {
        {true, 0, "Using endgame heuristics\n"},
        {true, 1, ""},
        {false, 0, ""},
    };
    for (const Case &c : cases) {
        PlatformDoubles doubles;
        if (c.endgame)
            set_up({{sq("g1"), K}, {sq("g8"), k}});
        else
            set_up_initial_position();
        quiet = c.quiet_flag;
        update_endgame_mode();
        EXPECT_EQ(endgame_mode, c.endgame ? 1 : 0);
        EXPECT_EQ(doubles.console_double.out, c.printed);
        quiet = 0;
    }
}

TEST_F(EvalEndgame, NullMoveConditions) {
    struct Case {
        const char *what;
        std::vector<Placed> pieces;
        int remaining; // DMAX - ply
        int white_ok;
    };
    const Case cases[] = {
        {"kings and pawns only", {{sq("a2"), P}}, 3, 0},
        {"one bishop, deep", {{sq("c1"), B}}, 7, 0},
        {"one bishop, six plies left", {{sq("c1"), B}}, 6, 1},
        {"two bishops, deep", {{sq("c1"), B}, {sq("f1"), B}}, 7, 1},
        {"a rook is not more than a rook", {{sq("a1"), R}}, 7, 0},
        {"rook and knight", {{sq("a1"), R}, {sq("b1"), N}}, 7, 1},
        {"queen", {{sq("d1"), Q}}, 20, 1},
    };
    for (const Case &c : cases) {
        std::vector<Placed> pieces = c.pieces;
        pieces.push_back({sq("g1"), K});
        pieces.push_back({sq("g8"), k});
        set_up(pieces);
        endgame_mode = 1;
        ply = 5;
        DMAX = 5 + c.remaining;
        EXPECT_EQ(white_endgame_null_move_ok(), c.white_ok) << c.what;
        // The same pieces for Black, turned top to bottom.
        place_pieces({});
        for (const Placed &o : pieces) board[mirror_square(o.square)] = other_colour(o.code);
        rebuild_piece_lists();
        EXPECT_EQ(black_endgame_null_move_ok(), c.white_ok) << "Black: " << c.what;
    }
}

TEST_F(EvalEndgame, NullMoveWalkReadsTheListAsItIs) {
    set_up({{sq("c1"), B}, {sq("g1"), K}, {sq("g8"), k}, {sq("c8"), b}});
    endgame_mode = 1;
    ply = 1;
    DMAX = 20;
    EXPECT_EQ(white_endgame_null_move_ok(), 0);
    // A square listed twice counts twice: 660 is more than a rook.
    white_pieces[white_pieces_end++] = sq("c1");
    white_pieces[white_pieces_end] = -1;
    EXPECT_EQ(white_endgame_null_move_ok(), 1);
    // A listed square holding an enemy piece is no piece of the side.
    set_up({{sq("g1"), K}, {sq("g8"), k}, {sq("c8"), b}});
    white_pieces[white_pieces_end++] = sq("c8");
    white_pieces[white_pieces_end] = -1;
    EXPECT_EQ(white_endgame_null_move_ok(), 0);
    // Black's values as the root search has changed them apply to the sum and the rook.
    EXPECT_EQ(black_endgame_null_move_ok(), 0);
    piece_value[BLACK_ROOK] = 300;
    EXPECT_EQ(black_endgame_null_move_ok(), 1);
}

TEST_F(EvalEndgame, NoConditionOutsideTheEndgame) {
    set_up({{sq("g1"), K}, {sq("g8"), k}});
    endgame_mode = 0;
    ply = 1;
    DMAX = 20;
    EXPECT_EQ(white_endgame_null_move_ok(), 1);
    EXPECT_EQ(black_endgame_null_move_ok(), 1);
}

} // namespace
