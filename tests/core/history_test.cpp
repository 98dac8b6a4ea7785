// The position history: position strings, recording, the repetition test and take-back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/game_moves.h"
#include "core/history.h"
#include "core/print.h"
#include "platform/doubles.h"
#include "search/timecontrol.h"
#include "tests/support/diagram.h"
#include "tests/support/test_engine.h"
#include "ui/move_entry.h"
#include "ui/program_state.h"
#include "ui/take_back.h"

namespace {

using test_support::clear_playing_squares;

std::string position_string(Engine &pos) {
    char text[POSITION_TEXT_SIZE];
    build_position_string(pos, text, sizeof text);
    return text;
}

// The 64 playing squares in ascending order.
std::vector<int> playing_squares() {
    std::vector<int> squares;
    for (int s = 21; s <= 98; ++s)
        if (is_playing_square(s)) squares.push_back(s);
    return squares;
}

class HistoryTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        set_up_initial_position(pos);
        rebuild_piece_lists(pos);
    }
    PlatformDoubles platform;
};

TEST_F(HistoryTest, PositionStrings) {
    clear_playing_squares(pos);
    pos.board[25] = WHITE_KING;
    pos.board[95] = BLACK_KING;
    EXPECT_EQ(position_string(pos), "%25M70V");

    set_up_initial_position(pos);
    std::string initial = position_string(pos);
    EXPECT_EQ(initial.size(), 67u);
    EXPECT_EQ(initial.substr(0, 13), "%21I1J1K1L1M1");
    EXPECT_EQ(initial.substr(initial.size() - 6), "1T1S1R");
}

TEST_F(HistoryTest, BuildIntoSmallBufferStaysInsideIt) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    int length = build_position_string(pos, text, 5);
    EXPECT_EQ(length, 67);
    EXPECT_STREQ(text, "%21I");
    EXPECT_EQ(text[5], 'x');
}

TEST_F(HistoryTest, FiveHundredAndOneRecordsDropTheOldest) {
    // Position i: the two kings and a White rook on the i % 62-th free square, a Black
    // knight on the i / 62-th: every position is different.
    std::vector<int> free_squares;
    for (int s : playing_squares())
        if (s != 25 && s != 95) free_squares.push_back(s);
    auto set_position = [&](int i) {
        clear_playing_squares(pos);
        pos.board[25] = WHITE_KING;
        pos.board[95] = BLACK_KING;
        pos.board[free_squares[i % 62]] = WHITE_ROOK;
        int knight = free_squares[61 - i / 62];
        if (pos.board[knight] == 0) pos.board[knight] = BLACK_KNIGHT;
    };
    std::vector<std::string> recorded;
    for (int i = 0; i < 501; ++i) {
        set_position(i);
        recorded.push_back(position_string(pos));
        record_position(pos);
    }
    EXPECT_EQ(pos.position_history_count, 500);
    EXPECT_EQ(std::string(pos.position_history[1]), recorded[1]);
    EXPECT_EQ(std::string(pos.position_history[500]), recorded[500]);
    EXPECT_STREQ(pos.position_history[0], "");

    // Recording goes on dropping one entry at a time.
    set_position(0);
    record_position(pos);
    EXPECT_EQ(pos.position_history_count, 500);
    EXPECT_EQ(std::string(pos.position_history[1]), recorded[2]);
    EXPECT_EQ(std::string(pos.position_history[500]), recorded[0]);
}

TEST_F(HistoryTest, RecordKeepsAnIndexFromOutsideTheArrayInside) {
    for (int start : {-7, 501, 100000}) {
        pos.position_history_count = start;
        record_position(pos);
        EXPECT_GE(pos.position_history_count, 1);
        EXPECT_LE(pos.position_history_count, 500);
        EXPECT_EQ(std::string(pos.position_history[pos.position_history_count]),
                  position_string(pos));
    }
}

// Both sides take a knight out and back: the program's knight going out again repeats.
TEST_F(HistoryTest, KnightOutAndBackIsARepetition) {
    play_program_move(pos, 27, 46); // g1f3
    record_position(pos);
    EXPECT_EQ(position_repeated(pos), 0); // the newest snapshot itself is not compared
    play_human_move(pos, 97, 76);         // g8f6
    play_program_move(pos, 46, 27);       // f3g1
    record_position(pos);
    play_human_move(pos, 76, 97); // f6g8
    EXPECT_EQ(position_repeated(pos), 0);

    play_program_move(pos, 27, 46); // the root search tries g1f3 again
    EXPECT_EQ(position_repeated(pos), 1);
    play_program_move(pos, 46, 27);
    play_program_move(pos, 27, 48); // g1h3 leads somewhere new
    EXPECT_EQ(position_repeated(pos), 0);
}

TEST_F(HistoryTest, RepetitionLooksBackThirtyOneEntries) {
    std::string target = position_string(pos);
    struct Case {
        int newer_entries; // entries recorded after the one that matches
        int repeated;
    };
    const Case cases[] = {{1, 1}, {31, 1}, {32, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newer_entries);
        clear_position_history(pos);
        set_up_initial_position(pos);
        record_position(pos);
        for (int i = 0; i < c.newer_entries; ++i) {
            clear_playing_squares(pos);
            pos.board[21 + i % 8 + 10 * (i / 8)] = WHITE_KING;
            record_position(pos);
        }
        set_up_initial_position(pos);
        EXPECT_EQ(position_repeated(pos), c.repeated);
    }
}

// A set-up board with many pieces gives a string longer than an entry.
class HistoryLongStringTest : public HistoryTest {
  protected:
    // 38 pieces whose string is exactly 79 characters: %21N, 10P (on 31), then 36 pieces
    // one or three squares apart, each written with a one-digit distance.
    void set_board_of_79_characters() {
        clear_playing_squares(pos);
        pos.board[21] = WHITE_PAWN;
        pos.board[31] = WHITE_KNIGHT;
        int placed = 0;
        for (int s = 32; placed < 36; ++s) {
            if (!is_playing_square(s)) continue;
            pos.board[s] = placed % 2 ? BLACK_PAWN : WHITE_PAWN;
            last_square = s;
            ++placed;
        }
    }
    // The same board with one piece more after the last: 81 characters.
    void set_board_of_81_characters() {
        set_board_of_79_characters();
        pos.board[last_square + 1] = BLACK_KNIGHT;
    }
    int last_square = 0;
};

TEST_F(HistoryLongStringTest, StringsAreMeasured) {
    set_board_of_79_characters();
    char text[POSITION_TEXT_SIZE];
    EXPECT_EQ(build_position_string(pos, text, sizeof text), 79);
    set_board_of_81_characters();
    EXPECT_EQ(build_position_string(pos, text, sizeof text), 81);
    EXPECT_EQ(std::strlen(text), 79u);
}

TEST_F(HistoryLongStringTest, OnlyAStringThatFitsIsARepetition) {
    struct Case {
        const char *name;
        bool recorded_long, current_long;
        int repeated;
    };
    const Case cases[] = {
        {"FitsExactly", false, false, 1},
        {"CutEntryAgainstItsOwnPrefix", true, false, 0},
        {"CutEntryAgainstTheSameBoard", true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clear_position_history(pos);
        if (c.recorded_long)
            set_board_of_81_characters();
        else
            set_board_of_79_characters();
        record_position(pos);
        EXPECT_EQ(std::strlen(pos.position_history[1]), 79u);
        set_up_initial_position(pos);
        record_position(pos);
        if (c.current_long)
            set_board_of_81_characters();
        else
            set_board_of_79_characters();
        EXPECT_EQ(position_repeated(pos), c.repeated);
    }
}

TEST_F(HistoryLongStringTest, TakeBackToACutEntryWritesOnlyPlayingSquares) {
    set_board_of_81_characters();
    record_position(pos);
    set_up_initial_position(pos);
    record_position(pos);
    int frame_before[BOARD_SIZE];
    std::memcpy(frame_before, pos.board, sizeof pos.board);

    take_back_moves(pos);
    int restored = 0;
    for (int s = 0; s < BOARD_SIZE; ++s) {
        if (is_playing_square(s))
            restored += pos.board[s] != 0;
        else
            EXPECT_EQ(pos.board[s], frame_before[s]) << s;
    }
    EXPECT_EQ(restored, 38); // the piece beyond the cut is lost, nothing else
    int after[BOARD_SIZE];
    std::memcpy(after, pos.board, sizeof pos.board);
    set_board_of_79_characters();
    EXPECT_EQ(std::memcmp(after, pos.board, sizeof pos.board), 0);
}

TEST_F(HistoryTest, TakeBackAtTheStartOfTheGame) {
    // The program moved first: its first move is the only snapshot.
    play_program_move(pos, 35, 55);
    record_position(pos);
    pos.move_number = 1;
    pos.time_pot = 12.5;
    int before[BOARD_SIZE];
    std::memcpy(before, pos.board, sizeof pos.board);
    pos.quiet = 1; // the message is written whatever quiet says

    take_back_moves(pos);
    EXPECT_EQ(platform.console_double.out, "couldn't undo a move - at start of game\n");
    EXPECT_EQ(std::memcmp(before, pos.board, sizeof pos.board), 0);
    EXPECT_EQ(pos.position_history_count, 1);
    EXPECT_EQ(pos.move_number, 1);
    EXPECT_EQ(pos.time_pot, 12.5);
}

TEST_F(HistoryTest, TakeBackRestoresThePositionAfterTheProgramsPreviousMove) {
    // The human moved first: the initial position is the first snapshot.
    record_position(pos);
    int initial[BOARD_SIZE];
    std::memcpy(initial, pos.board, sizeof pos.board);
    play_human_move(pos, 85, 65); // the human's e7e5
    pos.move_number = 1;
    play_program_move(pos, 35, 55);
    record_position(pos);
    play_human_move(pos, 92, 73);
    pos.time_pot = 3.0;
    pos.quiet = 1; // as while the program thinks on the human's time
    human_legal_count = 0;

    take_back_moves(pos);
    EXPECT_EQ(std::memcmp(initial, pos.board, sizeof pos.board), 0);
    EXPECT_EQ(pos.position_history_count, 1);
    EXPECT_EQ(pos.move_number, 0);
    EXPECT_EQ(pos.time_pot, 0.0);
    EXPECT_EQ(pos.quiet, 1);
    // The board is shown although quiet is set, and the human's moves are rebuilt.
    EXPECT_NE(platform.console_double.out.find("  r n b q k b n r   \n"), std::string::npos);
    EXPECT_EQ(human_legal_count, 20);
    EXPECT_EQ(pos.black_king_square, 95);

    // The next take-back finds no snapshot before the first.
    platform.console_double.out.clear();
    take_back_moves(pos);
    EXPECT_EQ(platform.console_double.out, "couldn't undo a move - at start of game\n");
    EXPECT_EQ(pos.move_number, 0);
}

} // namespace
