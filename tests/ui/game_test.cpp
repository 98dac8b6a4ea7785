// Whole games in-process: the scripted console types the human's lines, the manual clock
// makes every search end after the same number of clock readings.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <string>

#include "tests/support/test_engine.h"
#include "tests/ui/game_fixture.h"

namespace {

TEST_F(StartupGame, ExitWhileThinkingAfterTheThirdMoveWritesTheRecord) {
    // Two ponder hits by Enter, then exit while the program thinks after its third move.
    int status = play({}, "n\n1\n", {types("\n"), types("\n"), types("exit\n")});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count("You're playing "), 2) << output();
    EXPECT_EQ(moves_shown(), 3);
    EXPECT_EQ(pos.move_number, 4) << "thinking on the human's time counts the next move";
    std::string expected = TAGS_WHITE;
    for (int i = 1; i <= 2; ++i) {
        expected +=
            std::to_string(i) + ". " + computer_move_text[i] + " " + human_move_text[i] + "\n";
        EXPECT_EQ(std::strlen(computer_move_text[i]), 4u);
        EXPECT_EQ(std::strlen(human_move_text[i]), 4u);
    }
    expected += std::string("3. ") + computer_move_text[3] + " \n4.  \n";
    EXPECT_EQ(record(), expected);
    // One rising chime after each of the three moves.
    std::basic_string<int> chime{600, 800, 900, 1000, 0};
    EXPECT_EQ(doubles.speaker_double.tones, chime + chime + chime);
    EXPECT_EQ(doubles.speaker_double.waited, 3 * 1000);
}

TEST_F(StartupGame, EnterPlaysTheAssumedMoveAndTheSearchGoesOnAsTheProgramsOwn) {
    play({}, "n\n1\n", {types("\n")});
    ASSERT_EQ(assumed_at_reply.size(), 1u);
    const std::string assumed = assumed_at_reply[0];
    ASSERT_FALSE(assumed.empty()) << output();
    std::string hit = "\nPlease enter your move (or just enter to play " + assumed + ")\n" +
                      "You're playing " + assumed + "? Ok..\n";
    std::size_t at = output().find(hit);
    ASSERT_NE(at, std::string::npos) << output();
    // The program's next move follows without another prompt for the human's move.
    std::size_t next_move = output().find("\n>>>> My move is ", at);
    EXPECT_NE(next_move, std::string::npos);
    EXPECT_EQ(output().find("\nPlease enter your move\n", at), std::string::npos);
    EXPECT_EQ(human_move_text[1], assumed);
    EXPECT_EQ(std::strlen(computer_move_text[2]), 4u);
}

TEST_F(StartupGame, TypingTheAssumedMoveIsAPonderHitToo) {
    play({}, "n\n1\n", {types_assumed()});
    ASSERT_EQ(assumed_at_reply.size(), 1u);
    ASSERT_FALSE(assumed_at_reply[0].empty());
    EXPECT_EQ(count("You're playing "), 0);
    EXPECT_EQ(human_move_text[1], assumed_at_reply[0]);
    EXPECT_EQ(moves_shown(), 2) << "the hit's search played the second move";
    EXPECT_EQ(count("\nPlease enter your move\n"), 0);
}

TEST_F(StartupGame, ADifferentMoveStopsTheSearchAndIsPlayed) {
    play({}, "n\n1\n", {types("g8h6\n")});
    ASSERT_EQ(assumed_at_reply.size(), 1u);
    ASSERT_NE(assumed_at_reply[0], "g8h6") << "the test needs another assumed move";
    EXPECT_EQ(std::string(human_move_text[1]), "g8h6");
    EXPECT_EQ(count("You're playing "), 0);
    EXPECT_EQ(moves_shown(), 2) << "the program answered the typed move";
}

TEST_F(StartupGame, UndoWhileItThinksTakesBackAMovePair) {
    // Move 1, the human's reply, move 2; then undo while it thinks: the board after move 1
    // is shown, and the human plays another reply to it.
    play({}, "n\n1\n", {types("g8h6\n"), types("undo\nb8a6\n"), types("exit\n")});
    std::size_t undo = output().find("\nPlease enter your move\n");
    ASSERT_NE(undo, std::string::npos);
    EXPECT_EQ(std::string(human_move_text[1]), "b8a6") << "the new reply replaced the old";
    EXPECT_EQ(moves_shown(), 3);
    // The board shown by the take-back has the knight back on g8 and nothing on h6.
    ASSERT_GE(undo, 210u);
    std::string picture = output().substr(undo - 210, 210); // ten lines of 20 and a line end
    EXPECT_NE(picture.find("  r n b q k b n r   \n"), std::string::npos) << picture;
}

TEST_F(StartupGame, TwoUndosInARowGoBackTwoProgramMoves) {
    // After three program moves, undo, undo: the human replies to move 1 again.
    play({}, "n\n1\n", {types("g8h6\n"), types("h6g8\n"), types("undo\nundo\nb8c6\n")});
    EXPECT_EQ(std::string(human_move_text[1]), "b8c6");
    EXPECT_EQ(count("\nPlease enter your move\n"), 2);
}

TEST_F(StartupGame, UndoAfterTheProgramsFirstMoveCannotGoBack) {
    play({}, "n\n1\n", {types("undo\ng8h6\n")});
    std::size_t refused = output().find("couldn't undo a move - at start of game\n");
    ASSERT_NE(refused, std::string::npos);
    EXPECT_EQ(output().find("\nPlease enter your move\n", refused), refused + 40);
    EXPECT_EQ(std::string(human_move_text[1]), "g8h6");
    EXPECT_EQ(moves_shown(), 2);
}

TEST_F(StartupGame, WhileInTheBookNothingIsAssumed) {
    std::filesystem::copy_file(std::string(CORV_SOURCE_DIR) + "/book.txt", dir.path / "book.txt");
    play({}, "n\n1\n", {types("\ne7e5\n")});
    ASSERT_EQ(assumed_at_reply.size(), 1u);
    EXPECT_EQ(assumed_at_reply[0], "");
    std::size_t prompt = output().find("\nPlease enter your move (or just enter to play ?)\n");
    ASSERT_NE(prompt, std::string::npos);
    // The empty line names no move: refused, and the next line is read without a prompt.
    EXPECT_EQ(output().find("Corv says: Illegal!!\n", prompt), prompt + 50);
    EXPECT_EQ(count("You're playing "), 0);
    EXPECT_EQ(std::string(human_move_text[1]), "e7e5");
}

TEST_F(StartupGame, IllegalMovesWhileItThinksAreAnsweredAndTheNextLineRead) {
    play({}, "n\n1\n", {types("e7e2\nhelp\ng8h6\n")});
    EXPECT_EQ(count("Corv says: Illegal!!\n"), 1) << "help gives no complaint";
    EXPECT_NE(output().find("For kingside castling, enter O-O\n"), std::string::npos);
    EXPECT_EQ(std::string(human_move_text[1]), "g8h6");
}

TEST_F(StartupGame, AsBlackTheHumanMovesFirstAndHisMoveIsEntryOne) {
    int status = play({"black"}, "n\n1\ne2e4\n", {types("exit\n")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pos.computer_colour, 2);
    std::size_t prompt = output().find("\nPlease enter your move\n");
    ASSERT_NE(prompt, std::string::npos);
    EXPECT_NE(output().rfind("  R N B K Q B N R   \n", prompt), std::string::npos)
        << "the board is shown before the first prompt";
    EXPECT_EQ(record(), TAGS_BLACK + "1. e2e4 " + computer_move_text[1] + "\n2.  \n");
}

TEST_F(StartupGame, SeveralMovesAsBlack) {
    play({"black"}, "n\n1\ne2e4\n", {types("\n"), types("a2a3\n"), types("\n")});
    ASSERT_EQ(assumed_at_reply.size(), 3u);
    ASSERT_NE(assumed_at_reply[1], "a2a3") << "the test needs another assumed move";
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(std::strlen(human_move_text[i]), 4u) << i;
        EXPECT_EQ(std::strlen(computer_move_text[i]), 4u) << i;
    }
    EXPECT_EQ(std::string(human_move_text[1]), "e2e4");
    EXPECT_EQ(std::string(human_move_text[2]), assumed_at_reply[0]);
    EXPECT_EQ(std::string(human_move_text[3]), "a2a3");
    EXPECT_EQ(std::string(human_move_text[4]), assumed_at_reply[2]);
}

TEST_F(StartupGame, FirstPromptRefusesIllegalMovesAndHelpQuietly) {
    play({"black"}, "n\n1\ne2e5\nhelp\ne2e4\n", {});
    std::size_t help = output().find("\nEnter moves in algebraic notation, e.g e2e4\n");
    ASSERT_NE(help, std::string::npos);
    EXPECT_EQ(count("Illegal move.\n"), 1);
    EXPECT_EQ(output().find("Illegal move.\n", help), std::string::npos);
    EXPECT_EQ(std::string(human_move_text[1]), "e2e4");
}

TEST_F(StartupGame, EscapeEndsTheProgramsOwnSearch) {
    play({}, "n\n1\n\x1b", {types("exit\n")});
    std::size_t escape = output().find("\nEscape - search aborted\n");
    ASSERT_NE(escape, std::string::npos);
    EXPECT_NE(output().find("\n>>>> My move is ", escape), std::string::npos);
    EXPECT_EQ(std::strlen(computer_move_text[1]), 4u) << "the last full result is played";
}

TEST_F(StartupGame, APonderHitAfterALongThinkPlaysAtOnce) {
    // The human took five seconds, more than the second per move.
    before_reply = [&] { doubles.clock_double.reading += 5 * 91; };
    play({}, "n\n1\n", {types("\n")});
    std::size_t at = output().find("? Ok..\nmaking move straight away..\n");
    ASSERT_NE(at, std::string::npos) << output();
    EXPECT_NE(output().find("\n>>>> My move is ", at), std::string::npos);
}

TEST_F(StartupGame, AnUnderPromotionOfTheAssumedMoveIsNoHit) {
    // The human's pawn on g2 promotes; the program's king is far away. The pawn on a7 keeps
    // the knight's side able to mate, so that the game goes on.
    play({}, set_up({{"a1", "wk"}, {"h8", "bk"}, {"g2", "bp"}, {"a7", "bp"}}, 0),
         {types_assumed("n")});
    ASSERT_EQ(assumed_at_reply.size(), 1u);
    ASSERT_EQ(assumed_at_reply[0], "g2g1") << output();
    EXPECT_EQ(count("You're playing "), 0);
    EXPECT_EQ(std::string(human_move_text[1]), "g2g1n") << "the record names the knight";
    EXPECT_EQ(last_picture_square("g1"), 'n') << "the typed promotion is played, a knight";
}

// The record names the piece of an under-promotion as the keyboard reads it; a queen's
// promotion keeps the plain move text.
TEST_F(StartupGame, APromotionTypedAtThePromptTakesTheLetter) {
    const struct {
        const char *typed, *recorded;
        char piece;
    } cases[] = {{"g2g1r", "g2g1r", 'r'},
                 {"g2g1B", "g2g1b", 'b'},
                 {"g1=N", "g2g1n", 'n'},
                 {"g2g1q", "g2g1", 'q'},
                 {"g2g1", "g2g1", 'q'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        // The human moves first (odd move number with the program playing White); his pawn
        // on a7 keeps the game going after a minor piece's promotion.
        play({},
             set_up({{"a1", "wk"}, {"h8", "bk"}, {"g2", "bp"}, {"a7", "bp"}}, 1) + c.typed + "\n",
             {});
        EXPECT_EQ(std::string(human_move_text[1]), c.recorded);
        EXPECT_EQ(last_picture_square("g1"), c.piece);
        EXPECT_NE(record().find(std::string("\n1.  ") + c.recorded + "\n"), std::string::npos)
            << record();
    }
}

// Set-ups that no game can reach are refused with their reason, and the dialogue is asked
// again; answered n, it leaves the usual position, which is played and recorded.
TEST_F(StartupGame, ASetUpThatNoGameCanReachIsRefusedAndAskedAgain) {
    const struct {
        std::vector<std::pair<std::string, std::string>> pieces;
        const char *reason;
    } cases[] = {
        {{{"a1", "wk"}, {"b3", "bq"}, {"h8", "bk"}, {"f8", "bk"}},
         "Black must have exactly one king"},
        {{{"b3", "bq"}, {"h8", "bk"}}, "White must have exactly one king"},
        {{{"a1", "wk"}, {"h8", "bk"}, {"c8", "wp"}}, "a pawn stands on the first or last rank"},
        {{{"a1", "wk"}, {"h8", "bk"}, {"h1", "bp"}}, "a pawn stands on the first or last rank"},
        {{{"a1", "wk"}, {"h8", "bk"}, {"h1", "wq"}}, "the side not to move is in check"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        TearDown();
        SetUp();
        std::filesystem::remove("chess.pgn");
        // The program would move first (move number 0); the seconds answer follows 'n'.
        std::string input = set_up(c.pieces, 0);
        input.replace(input.size() - 2, 2, "n\n1\n");
        EXPECT_EQ(play({}, input, {types("exit\n")}), 0);
        const std::string refusal =
            std::string("This position cannot be played: ") + c.reason + ".\n";
        EXPECT_NE(output().find(refusal + "Setup a position? (y/n)\n"), std::string::npos)
            << output().substr(0, 6000);
        EXPECT_EQ(count("This position cannot be played"), 1);
        EXPECT_TRUE(referee_holds_game);
        EXPECT_EQ(pgn().find("[FEN"), std::string::npos) << pgn();
        EXPECT_EQ(record().substr(0, TAGS_WHITE.size() + 3), TAGS_WHITE + "1. ");
    }
}

TEST_F(StartupGame, AMoveTypedLateInTheThinkingOnTheHumansTimeIsPlayed) {
    // With the pawns blocked the search on the human's time deepens at once; his move comes
    // once its iteration 24 is complete, so the poll reads it in iteration 25, where the
    // search once asked for the move again and read the next line over it.
    reply_iteration = 24;
    const std::string pieces = set_up(
        {{"a1", "wk"}, {"a4", "wp"}, {"h4", "wp"}, {"a5", "bp"}, {"h5", "bp"}, {"h8", "bk"}}, 41);
    EXPECT_EQ(play({}, pieces + "h8g8\n", {types("g8h8\n"), types("h8g8\n")}), 0);
    EXPECT_EQ(count("\nPlease enter your move\n"), 1) << "only the first prompt asks plainly";
    EXPECT_EQ(count("Illegal"), 0) << output();
    EXPECT_EQ(std::string(human_move_text[41]), "h8g8");
    EXPECT_EQ(std::string(human_move_text[42]), "g8h8");
    EXPECT_EQ(std::string(human_move_text[43]), "h8g8");
    EXPECT_EQ(moves_shown(), 3) << "every typed move was answered";
}

// The human's mate taken back with the program as Black: the record keeps the moves before
// it and loses only the mate, and chess.pgn replays to the position after them.
TEST_F(StartupGame, TakingBackTheHumansMateAsWhiteLeavesTheMovesBeforeIt) {
    // The human's king on b6 and rook on h1 against the program's king on a8, the human to
    // move (an even number with the program playing Black). After h1h2 the program's only
    // move is a8b8, and h2h8 mates.
    const std::string start = set_up({{"b6", "wk"}, {"h1", "wr"}, {"a8", "bk"}}, 0) + "h1h2\n";
    EXPECT_EQ(play({"black"}, start, {types("h2h8\nundo\nexit\n")}), 0);
    EXPECT_NE(output().find("Checkmate! White wins.\n"), std::string::npos) << output();
    EXPECT_EQ(record(), TAGS_BLACK + "1. h1h2 a8b8\n");
    EXPECT_EQ(pos.move_number, 1);
    const std::string game = pgn();
    EXPECT_NE(game.find("[FEN \"k7/8/1K6/8/8/8/8/7R w - - 0 1\"]\n"), std::string::npos) << game;
    EXPECT_NE(game.find("\n1. Rh2 Kb8 *\n"), std::string::npos) << game;
    EXPECT_EQ(game.find("Rh8"), std::string::npos) << game;
}

// The last line of the record, without its line end.
std::string last_record_line(const std::string &record) {
    const std::string text = record.substr(0, record.size() - 1); // without the last line end
    return text.substr(text.rfind('\n') + 1);
}

TEST_F(StartupGame, TheGameEndsAfterTheProgramsMove512AndTheHumansReply) {
    // From move number 510 the program plays moves 511 and 512; the human's knight replies.
    // The game then ends as exit ends it: the record is written.
    int status = play({}, set_up({{"a1", "wk"}, {"h8", "bk"}, {"b8", "bn"}, {"a7", "bp"}}, 510),
                      {types("b8c6\n"), types("c6b8\n")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pos.move_number, 512);
    EXPECT_EQ(moves_shown(), 2);
    EXPECT_EQ(std::string(human_move_text[512]), "c6b8");
    EXPECT_EQ(last_record_line(record()), std::string("512. ") + computer_move_text[512] + " c6b8");
}

TEST_F(StartupGame, APonderHitAfterMove512EndsInsteadOfPlayingMove513) {
    int status = play({}, set_up({{"a1", "wk"}, {"h8", "bk"}, {"b8", "bn"}, {"a7", "bp"}}, 510),
                      {types("b8c6\n"), types("\n")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(moves_shown(), 2) << output().substr(output().size() - 2000);
    EXPECT_EQ(count("You're playing "), 1);
    EXPECT_EQ(pos.move_number, 513) << "the hit counted the move that was not played";
    // The record has room for 512 moves: the hit's reply is its last text.
    EXPECT_EQ(last_record_line(record()),
              std::string("512. ") + computer_move_text[512] + " " + human_move_text[512]);
}

// A reply that is no line but a signal, sent while the program thinks on the human's time.
Reply signals(int signal_number) {
    return [signal_number](const std::string &) {
        raise(signal_number);
        return std::string();
    };
}

TEST_F(StartupGame, AStopSignalWhileItThinksOnTheHumansTimeEndsTheGameAsExitDoes) {
    play({}, "n\n1\n", {types("\n"), types("exit\n")});
    const std::string exit_record = record(), exit_output = output();
    ASSERT_EQ(exit_record.substr(0, TAGS_WHITE.size()), TAGS_WHITE);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        SCOPED_TRACE(signal_number);
        TearDown();
        SetUp();
        std::filesystem::remove("chess.txt");
        EXPECT_EQ(play({}, "n\n1\n", {types("\n"), signals(signal_number)}), 0);
        EXPECT_EQ(record(), exit_record);
        EXPECT_EQ(output(), exit_output);
    }
}

TEST_F(StartupGame, AStopSignalDuringTheProgramsOwnSearchEndsTheGameBeforeItsMove) {
    // The second move's search is stopped after its third iteration.
    own_iteration = [&] {
        if (moves_shown() == 1 && pos.DMAX == 4) raise(SIGINT);
    };
    EXPECT_EQ(play({}, "n\n1\n", {types("g8h6\n")}), 0);
    EXPECT_EQ(moves_shown(), 1);
    const std::string end = "Writing moves to file \"chess.txt\"\n";
    ASSERT_GE(output().size(), end.size());
    EXPECT_EQ(output().substr(output().size() - end.size()), end);
    EXPECT_EQ(record(), TAGS_WHITE + "1. " + computer_move_text[1] + " g8h6\n2.  \n");
}

// The tournament build with the operator delay 20 thinks 159 seconds up to move 40, 99 from
// move 41 and 39 from move 71. A game set up before a stage change, with the human's replies.
class TournamentStages : public StartupGame {
  protected:
    // think_seconds of the next count program moves after the set-up move number start.
    std::vector<int> think_seconds_from(int start, std::vector<Reply> human_replies, int count) {
        TearDown();
        SetUp();
        doubles.clock_double.step_per_reading = 200; // long searches end after a few polls
        // The time of the move just played, read while the program thinks on the human's time.
        std::vector<int> seconds;
        before_reply = [&] { seconds.push_back(pos.think_seconds); };
        std::string input = set_up({{"a1", "wk"}, {"h8", "bk"}, {"b8", "bn"}, {"a7", "bp"}}, start);
        input.replace(input.rfind("1\n"), 2, "20\n");
        play({}, input, std::move(human_replies), TimeControl::Tournament);
        before_reply = nullptr;
        seconds.resize(count);
        return seconds;
    }
};

TEST_F(TournamentStages, ApplyAfterAPonderHitToo) {
    // The human's second and third replies are ponder hits (Enter plays the assumed move),
    // so moves 41 and 71 are reached by a hit.
    for (auto [start, expected] : {std::pair{38, std::vector<int>{159, 159, 99, 99}},
                                   std::pair{68, std::vector<int>{99, 99, 39, 39}}}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(think_seconds_from(start, {types("b8c6\n"), types("\n"), types("\n")}, 4),
                  expected);
        EXPECT_EQ(count("You're playing "), 2) << "the last two replies were ponder hits";
        EXPECT_EQ(pos.max_time, 159);
    }
}

TEST_F(TournamentStages, ThinkLessInLaterStages) {
    for (auto [start, expected] : {std::pair{38, std::vector<int>{159, 159, 99}},
                                   std::pair{68, std::vector<int>{99, 99, 39}}}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(think_seconds_from(start, {types("b8c6\n"), types("c6b8\n"), types("b8c6\n")}, 3),
                  expected);
        EXPECT_EQ(pos.max_time, 159);
    }
}

} // namespace
