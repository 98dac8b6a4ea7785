// Tests of the capture search: its early returns, stand pat, and the capture loop's stop.
#include <string>

#include "eval/evaluate.h"
#include "search_fixture.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_front_end.h"

namespace {

using namespace search_test;

constexpr int CALLER_PLY = 4, DMAX_BEHIND = 3; // capture nodes lie beyond DMAX
constexpr int CAPTURE_POLL_EVERY = 5000;       // capture nodes between two polls

using Quiesce = SearchFixture;

TEST_F(Quiesce, SelDepthAndNodeCountFollowTheEarlyReturns) {
    struct Case {
        const char *what;
        int side;
        const char *diagram; // as given, not mirrored
        int parent_in_check;
        int material, other;
        int sel_depth_before;
        int result, nodes, sel_depth_after;
    };
    const int node_ply = CALLER_PLY + 1;
    const Case cases[] = {
        {"the other side's king left in check", WHITE_TO_MOVE, "4k3/8/8/8/8/8/8/4R1K1", 1, 0, 32000,
         0, 10000 - 7 * node_ply, 0, 0},
        {"White's king left in check", BLACK_TO_MOVE, "4k3/8/8/8/8/8/8/r3K3", 1, 0, -32000, 0,
         7 * node_ply - 20000, 0, 0},
        {"material 150 above beta", WHITE_TO_MOVE, KNIGHT, 0, 150, 0, 0, 150, 1, node_ply},
        {"material 150 below alpha", BLACK_TO_MOVE, KNIGHT, 0, -150, 0, 0, -150, 1, node_ply},
        {"a deeper ply seen before", WHITE_TO_MOVE, KNIGHT, 0, 150, 0, 20, 150, 1, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        set_up(c.diagram, CALLER_PLY, DMAX_BEHIND);
        pos.in_check[CALLER_PLY] = c.parent_in_check;
        pos.sel_depth = c.sel_depth_before;
        EXPECT_EQ(quiesce(pos, c.side, -32000 * sign_of(c.side), c.other, c.material), c.result);
        EXPECT_EQ(pos.node_count, c.nodes);
        EXPECT_EQ(pos.sel_depth, c.sel_depth_after);
        EXPECT_EQ(pos.ply, CALLER_PLY);
    }
}

TEST_F(Quiesce, MaterialExactly150BeyondTheWindowReturnsBeforeTheProbe) {
    struct Case {
        int side;
        int material; // White-positive; the bound cut at is 0
        bool before_probe;
    };
    const Case cases[] = {
        {WHITE_TO_MOVE, 150, true},
        {WHITE_TO_MOVE, 149, false},
        {BLACK_TO_MOVE, -150, true},
        {BLACK_TO_MOVE, -149, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.material);
        set_up(for_side(c.side, KNIGHT), CALLER_PLY, DMAX_BEHIND);
        store(c.side, pos.position_key, EXACT, 1234, 0);
        EXPECT_EQ(quiesce(pos, c.side, -32000 * sign_of(c.side), 0, c.material),
                  c.before_probe ? c.material : 1234);
    }
}

TEST_F(Quiesce, WithoutCapturesTheNodeStandsPatOrKeepsItsBound) {
    struct Case {
        int material, own, other; // White's view; Black cases are the mirror
        int evaluation;
        int result;
    };
    const Case cases[] = {
        {0, -100, 19900, 40, 40},  // stands pat inside the window
        {0, 150, 2000, 1000, 150}, // material + 150 at alpha: not evaluated
        {0, 149, 2000, 1000, 1000},
        {0, -100, 30, 40, 40}, // at beta: returned as it is
    };
    for (int side : {WHITE_TO_MOVE, BLACK_TO_MOVE}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(side) + " own " + std::to_string(c.own));
            const int s = sign_of(side);
            set_up(for_side(side, KNIGHT), CALLER_PLY, DMAX_BEHIND);
            fix_evaluation(pos, c.evaluation * s);
            EXPECT_EQ(quiesce(pos, side, c.own * s, c.other * s, c.material * s), c.result * s);
            EXPECT_EQ(pos.node_count, 1);
        }
    }
}

// The capture search and the horizon node of the full-width search run the same capture
// loop, and both stop it at the first capture that cannot reach alpha.
TEST_F(Quiesce, CaptureLoopStopsAtTheFirstCaptureThatCannotReachAlpha) {
    // Pawn takes bishop (+330) comes first; pawn takes knight and promotes (+1175) after it.
    constexpr const char *FUTILE = "6kn/6P1/8/3b4/4P3/8/8/K7";
    enum NodeKind { CAPTURE_NODE, HORIZON_NODE };
    struct Case {
        int side;
        int own; // White-positive: the first capture reaches exactly own - 150 at 480
        bool stops;
    };
    const Case cases[] = {
        {WHITE_TO_MOVE, 480, true},
        {WHITE_TO_MOVE, 479, false},
        {BLACK_TO_MOVE, -480, true},
        {BLACK_TO_MOVE, -479, false},
    };
    for (NodeKind kind : {CAPTURE_NODE, HORIZON_NODE}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind == CAPTURE_NODE ? "capture node" : "horizon node") +
                         ", own " + std::to_string(c.own));
            int r;
            if (kind == CAPTURE_NODE) {
                set_up(for_side(c.side, FUTILE), CALLER_PLY, DMAX_BEHIND);
                r = quiesce(pos, c.side, c.own, 32000 * sign_of(c.side), 0);
            } else {
                set_up(for_side(c.side, FUTILE), 1, 2); // a full-width node at the horizon
                r = node(pos, c.side, c.own, 32000 * sign_of(c.side), 0);
            }
            if (c.stops) {
                EXPECT_EQ(r, c.own);
                EXPECT_EQ(pos.node_count, 1); // neither capture was searched
            } else {
                EXPECT_GT(pos.node_count, 1);
            }
        }
    }
}

// Eight pawns against eight, facing on the fourth and fifth ranks: one capture search of this
// window takes about 14,000 nodes.
constexpr const char *PAWN_MASSES = "4k3/8/8/pppppppp/PPPPPPPP/8/8/4K3";
int polls_seen = 0;
void count_poll(Engine &) { ++polls_seen; }
void stop_at_first_poll(Engine &pos) {
    ++polls_seen;
    pos.search_stop = STOP_AND_PLAY;
}

TEST_F(Quiesce, ALongCaptureSearchPollsAndKeepsTheResultOfOneWithoutPolls) {
    for (int side : {WHITE_TO_MOVE, BLACK_TO_MOVE}) {
        SCOPED_TRACE(side);
        const int s = sign_of(side);
        // Without a poll.
        set_up(for_side(side, PAWN_MASSES), CALLER_PLY, DMAX_BEHIND);
        pos.capture_poll_interval = 1 << 30;
        const int plain = quiesce(pos, side, -50 * s, 50 * s, 0);
        const int plain_nodes = pos.node_count;
        ASSERT_GT(plain_nodes, 2 * CAPTURE_POLL_EVERY);
        // With the poll every 5000 nodes: the same search, polled, not stopped.
        set_up(for_side(side, PAWN_MASSES), CALLER_PLY, DMAX_BEHIND);
        test_hooks(pos).on_capture_search_poll = count_poll;
        polls_seen = 0;
        EXPECT_EQ(quiesce(pos, side, -50 * s, 50 * s, 0), plain);
        EXPECT_EQ(pos.node_count, plain_nodes);
        EXPECT_EQ(polls_seen, plain_nodes / CAPTURE_POLL_EVERY);
        EXPECT_EQ(pos.search_stop, SEARCH_GOES_ON);
        EXPECT_EQ(pos.ply, CALLER_PLY);
    }
}

TEST_F(Quiesce, AStopSeenAtAPollEndsTheCaptureSearch) {
    set_up(PAWN_MASSES, CALLER_PLY, DMAX_BEHIND);
    test_hooks(pos).on_capture_search_poll = stop_at_first_poll;
    polls_seen = 0;
    quiesce(pos, WHITE_TO_MOVE, -50, 50, 0);
    EXPECT_EQ(polls_seen, 1);
    EXPECT_EQ(pos.search_stop, STOP_AND_PLAY);
    // The nodes already entered finish their loops, each further child returning at once.
    EXPECT_GE(pos.node_count, CAPTURE_POLL_EVERY);
    EXPECT_LT(pos.node_count, CAPTURE_POLL_EVERY + 100);
    EXPECT_EQ(pos.ply, CALLER_PLY);
    // A capture search entered while the search is stopped counts nothing.
    pos.node_count = 0;
    EXPECT_EQ(quiesce(pos, WHITE_TO_MOVE, -50, 50, 0), 50);
    EXPECT_EQ(pos.node_count, 0);
}

} // namespace
