// Looking the board up in the compiled book and choosing one of its moves.
#include <string>

#include "core/print.h"
#include "search/root.h"
#include "search/timecontrol.h"
#include "tests/book/book_fixture.h"
#include "tests/support/test_engine.h"

namespace book_test {
namespace {

class BookLookup : public BookFixture {
  protected:
    // Compiles a source for the colour and puts the initial position back on the board.
    void compile_source(int colour, const std::string &source) {
        set_up_tables(colour);
        scratch.write("book.txt", source);
        compile_book(pos);
        set_up_initial_position(pos);
        pos.castling_allowed = 1;
    }
    // A compiled book of the colour written directly, the tables set up for it.
    void write_compiled(int colour, const std::string &text) {
        set_up_tables(colour);
        scratch.write(colour == 1 ? "book.w" : "book.b", text);
    }
    // Key and move lines of one pair.
    static std::string pair(const std::string &key, const std::string &move) {
        return key + "\n" + move + "\n";
    }
    void clear_output() { doubles->console_double.out.clear(); }
};

TEST_F(BookLookup, TwoVariationsThroughAPositionGiveTwoCandidates) {
    compile_source(1, "e2e4 e7e5\n!\ne2e4 c7c5\n");
    pos.best_move = Move{0, 0};
    EXPECT_EQ(book_lookup(pos, pos.best_move), 1);
    ASSERT_EQ(pos.book_candidate_count, 2);
    EXPECT_EQ(pos.book_candidates[0], (Move{35, 55}));
    EXPECT_EQ(pos.book_candidates[1], (Move{35, 55}));
    EXPECT_EQ(pos.best_move, (Move{35, 55}));
    EXPECT_EQ(pos.book_misses_left, 2); // a hit costs nothing
    EXPECT_EQ(output(), "hash is 384677552\nOPENED\nFOUND IN BOOK....\nChoosing one move from 2\n");
}

TEST_F(BookLookup, MissesCountDown) {
    compile_source(1, "e2e4 e7e5\ng1f3 b8c6\n");
    // One line through the position: found, but the program searches instead.
    EXPECT_EQ(book_lookup(pos, pos.best_move), 0);
    EXPECT_EQ(pos.book_misses_left, 1);
    EXPECT_EQ(output(), "hash is 384677552\nOPENED\nFOUND IN BOOK....\n"
                        "- only one line found. searching instead..\n");
    // A position the book does not hold.
    clear_output();
    play_human_move(pos, 34, 44);
    const std::string key = board_key(pos);
    EXPECT_EQ(book_lookup(pos, pos.best_move), 0);
    EXPECT_EQ(pos.book_misses_left, 0);
    EXPECT_EQ(output(), "hash is " + key + "\nOPENED\nNOT found in book!\n");
}

TEST_F(BookLookup, MissingCompiledBookLeavesTheBook) {
    set_up_tables(1);
    scratch.write("book.b", pair(board_key(pos), "e2e4") +
                                pair(board_key(pos), "d2d4")); // the other colour's
    EXPECT_EQ(book_lookup(pos, pos.best_move), 0);
    EXPECT_EQ(pos.book_misses_left, 0);
    EXPECT_EQ(output(), "\n NO BOOK!\n");
}

TEST_F(BookLookup, MessagesFollowQuiet) {
    compile_source(1, "e2e4 e7e5\n!\nd2d4 d7d5\n");
    pos.quiet = 1;
    EXPECT_EQ(book_lookup(pos, pos.best_move), 1);
    EXPECT_EQ(output(), "");
}

TEST_F(BookLookup, CandidatesInFileOrderAndTheSameSecondGivesTheSameChoice) {
    set_up_tables(1);
    const std::string key = board_key(pos);
    write_compiled(1,
                   pair(key, "e2e4") + pair(key, "d2d4") + pair(key, "c2c4") + pair("17", "g1f3"));
    const long seconds[] = {0, 1, 12345, 32760, 32761, 32761 + 12345, 1700000000};
    for (long now : seconds) {
        SCOPED_TRACE(now);
        set_fixed_calendar(now);
        ASSERT_EQ(book_lookup(pos, pos.best_move), 1);
        ASSERT_EQ(pos.book_candidate_count, 3);
        EXPECT_EQ(pos.book_candidates[0], (Move{35, 55}));
        EXPECT_EQ(pos.book_candidates[1], (Move{34, 54}));
        EXPECT_EQ(pos.book_candidates[2], (Move{33, 53}));
        const Move first = pos.best_move;
        ASSERT_EQ(book_lookup(pos, pos.best_move), 1);
        EXPECT_EQ(pos.best_move, first);
        // The generator is seeded from the calendar modulo 32761.
        seed_random(static_cast<unsigned>(now % 32761));
        EXPECT_EQ(pos.best_move, pos.book_candidates[next_random() % 3]);
    }
    // A second later the seed differs; over a few seconds every candidate is chosen.
    bool chosen[3] = {false, false, false};
    for (long now = 100; now < 160; ++now) {
        set_fixed_calendar(now);
        book_lookup(pos, pos.best_move);
        for (int i = 0; i < 3; ++i)
            if (pos.best_move == pos.book_candidates[i]) chosen[i] = true;
    }
    EXPECT_TRUE(chosen[0] && chosen[1] && chosen[2]);
}

TEST_F(BookLookup, CastlingMoveLinesGiveTheProgramsCodes) {
    struct Case {
        int colour;
        const char *text;
        Move expected;
    };
    const Case cases[] = {
        {1, "O-O", {CASTLE_E1_G1, CASTLE_E1_G1}},
        {1, "O-O-O", {CASTLE_E1_C1, CASTLE_E1_C1}},
        {2, "O-O", {CASTLE_D1_B1, CASTLE_D1_B1}},
        {2, "O-O-O", {CASTLE_D1_F1, CASTLE_D1_F1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.colour) + " " + c.text);
        set_up_tables(c.colour);
        const std::string key = board_key(pos);
        write_compiled(c.colour, pair(key, c.text) + pair(key, c.text));
        ASSERT_EQ(book_lookup(pos, pos.best_move), 1);
        EXPECT_EQ(pos.best_move, c.expected);
    }
}

TEST_F(BookLookup, BlackBookMoveLineIsReadUpToItsFirstBlank) {
    compile_source(2, "e2e4 e7e5  ; the open game\n!\ne2e4 e7e5\n");
    play_human_move(pos, 84, 64); // the human's 1. e2e4 on the turned board
    ASSERT_EQ(book_lookup(pos, pos.best_move), 1);
    ASSERT_EQ(pos.book_candidate_count, 2);
    EXPECT_EQ(pos.book_candidates[0], (Move{34, 54}));
    EXPECT_EQ(pos.book_candidates[1], (Move{34, 54}));
}

TEST_F(BookLookup, DamagedCompiledBookIsReadWithoutHarm) {
    set_up_tables(1);
    const std::string key = board_key(pos);
    const std::string text = pair("garbage", "e2e4") +                  // not a number: 0
                             pair("99999999999999999999999", "d2d4") +  // saturates
                             pair("-99999999999999999999999", "c2c4") + // saturates
                             pair("  " + key + " and more", "g1f3") +   // leading number
                             pair(key, std::string(3000, 'x')) +        // long move line
                             std::string(2500, '7') + "\n" +            // long number line
                             key + "\n";                                // no move line
    write_compiled(1, text);
    // The long move line is read in pieces, so the pairs after it shift by one line each.
    EXPECT_EQ(book_lookup(pos, pos.best_move), 1);
    ASSERT_EQ(pos.book_candidate_count, 2);
    EXPECT_EQ(pos.book_candidates[0], (Move{27, 46}));

    // Nothing but empty lines and NUL bytes.
    write_compiled(1, std::string("\n\n\0\0\n", 5));
    EXPECT_EQ(book_lookup(pos, pos.best_move), 0);
}

TEST_F(BookLookup, CandidateListIsBounded) {
    set_up_tables(1);
    const std::string key = board_key(pos);
    std::string text;
    for (int i = 0; i < BOOK_CANDIDATES_SIZE + 100; ++i) text += pair(key, "e2e4");
    text += pair(key, "d2d4");
    write_compiled(1, text);
    ASSERT_EQ(book_lookup(pos, pos.best_move), 1);
    EXPECT_EQ(pos.book_candidate_count, BOOK_CANDIDATES_SIZE);
    EXPECT_EQ(pos.best_move, (Move{35, 55}));
    EXPECT_NE(output().find("Choosing one move from 256\n"), std::string::npos);
}

// After two misses the root search no longer asks the book, even when it would now answer.
TEST_F(BookLookup, TwoMissesEndTheLookupsOfTheGame) {
    compile_source(1, "e2e4 e7e5\ng1f3 b8c6\n");
    pos.think_seconds = 10;
    pos.max_search_depth = 1;
    compute_move(pos);
    EXPECT_EQ(pos.book_misses_left, 1);
    compute_move(pos);
    EXPECT_EQ(pos.book_misses_left, 0);
    EXPECT_NE(output().find("- only one line found"), std::string::npos);

    const std::string key = board_key(pos);
    scratch.write("book.w", pair(key, "a2a3") + pair(key, "a2a3"));
    clear_output();
    compute_move(pos);
    EXPECT_EQ(output().find("OPENED"), std::string::npos);
    EXPECT_EQ(output().find("NO BOOK"), std::string::npos);
    EXPECT_EQ(pos.book_misses_left, 0);
}

} // namespace
} // namespace book_test
