// Strength levels: the options, the rating scale, the seeded draw among the root lines, what
// a limited level shows, the full strength left as it is, and no level dropping its queen.
#include <set>
#include <sstream>

#include "tests/support/test_engine.h"
#include "tests/uci/uci_fixture.h"
#include "uci/strength.h"

namespace uci_test {
namespace {

// ---- the options ------------------------------------------------------------------------

struct StrengthOptionCase {
    const char *label;
    std::vector<std::string> lines;
    int level;        // the level of the next search
    std::string said; // what the front end answered, "" for nothing
};

void PrintTo(const StrengthOptionCase &c, std::ostream *os) { *os << c.label; }

std::string elo_line(int elo) { return "setoption name UCI_Elo value " + std::to_string(elo); }

const StrengthOptionCase strength_option_cases[] = {
    {"the default is the full strength", {}, FULL_SKILL, ""},
    {"a skill level", {"setoption name Skill Level value 7"}, 7, ""},
    {"the name in any case", {"setoption name skill LEVEL value 3"}, 3, ""},
    {"a skill level above the range",
     {"setoption name Skill Level value 25"},
     FULL_SKILL,
     "info string Skill Level is from 0 to 20: it is 20\n"},
    {"a skill level below the range",
     {"setoption name Skill Level value -4"},
     0,
     "info string Skill Level is from 0 to 20: it is 0\n"},
    {"a skill level that is no number",
     {"setoption name Skill Level value 5", "setoption name Skill Level value strong"},
     5,
     "info string Skill Level needs a whole number from 0 to 20: it stays 5\n"},
    {"the rating counts only with UCI_LimitStrength", {elo_line(lowest_elo())}, FULL_SKILL, ""},
    {"the lowest rating is level 0",
     {"setoption name UCI_LimitStrength value true", elo_line(lowest_elo())},
     0,
     ""},
    {"the highest rating is the full strength",
     {"setoption name UCI_LimitStrength value true", elo_line(highest_elo())},
     FULL_SKILL,
     ""},
    {"with UCI_LimitStrength the rating overrides the skill level",
     {"setoption name Skill Level value 3", "setoption name UCI_LimitStrength value true",
      elo_line(elo_of_level(12))},
     12,
     ""},
    {"without it again the skill level counts",
     {"setoption name Skill Level value 3", "setoption name UCI_LimitStrength value true",
      elo_line(elo_of_level(12)), "setoption name UCI_LimitStrength value false"},
     3,
     ""},
    {"a rating below the range is the lowest",
     {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 10"},
     0,
     "info string UCI_Elo is from " + std::to_string(lowest_elo()) + " to " +
         std::to_string(highest_elo()) + ": it is " + std::to_string(lowest_elo()) + "\n"},
    {"UCI_LimitStrength is true or false",
     {"setoption name UCI_LimitStrength value yes"},
     FULL_SKILL,
     "info string UCI_LimitStrength needs the value true or false\n"},
};

class StrengthOptions : public UciSession,
                        public ::testing::WithParamInterface<StrengthOptionCase> {};

TEST_P(StrengthOptions, ChooseTheLevelOrSayWhatWasWrong) {
    const StrengthOptionCase &c = GetParam();
    std::string said;
    for (const std::string &line : c.lines) said += run({line});
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(strength_level(), c.level);
}

INSTANTIATE_TEST_SUITE_P(Uci, StrengthOptions, ::testing::ValuesIn(strength_option_cases));

// The scale rises with the level, every level's rating chooses that level, and every level
// below the full strength searches at least two plies, which see a simple capture of the
// queen, with a spread below what a queen given for a minor piece loses.
TEST(StrengthScale, RisesWithTheLevelAndEveryPlanSeesAQueenCapture) {
    constexpr int QUEEN_FOR_A_MINOR_PIECE = 950 - 330;
    for (int level = 0; level < SKILL_LEVELS; ++level) {
        SCOPED_TRACE(level);
        if (level > 0) { EXPECT_GT(elo_of_level(level), elo_of_level(level - 1)); }
        EXPECT_EQ(level_of_elo(elo_of_level(level)), level);
        const StrengthPlan plan = plan_of_level(level);
        if (level == FULL_SKILL) {
            EXPECT_EQ(plan.depth, 0);
            continue;
        }
        EXPECT_GE(plan.depth, 2);
        EXPECT_GE(plan.lines, 2);
        EXPECT_LT(plan.spread, QUEEN_FOR_A_MINOR_PIECE);
    }
}

// ---- the draw ---------------------------------------------------------------------------

struct DrawCase {
    const char *label;
    std::vector<int> scores; // best first
    int spread;
    std::set<int> drawable; // the lines that can be drawn; the others never are
};

void PrintTo(const DrawCase &c, std::ostream *os) { *os << c.label; }

const DrawCase draw_cases[] = {
    {"no spread plays the best line", {40, 35, 30}, 0, {0}},
    {"lines within the spread are drawn", {40, 35, 30, -20}, 100, {0, 1, 2, 3}},
    {"a line the spread below the best never is", {40, 0, -60, -900}, 100, {0, 1}},
    {"a queen's loss is never drawn", {150, 120, -750, -760}, 540, {0, 1}},
    {"equal lines are all drawn", {0, 0, 0, 0}, 10, {0, 1, 2, 3}},
    {"mate scores are lines like the others", {9800, 9793, 100}, 20, {0, 1}},
};

class StrengthDraw : public ::testing::TestWithParam<DrawCase> {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;
};

TEST_P(StrengthDraw, DrawsOnlyLinesWithinTheSpread) {
    const DrawCase &c = GetParam();
    constexpr int DRAWS = 400;
    seed_strength(1);
    std::set<int> drawn;
    for (int k = 0; k < DRAWS; ++k)
        drawn.insert(draw_line(c.scores.data(), static_cast<int>(c.scores.size()), c.spread));
    EXPECT_EQ(drawn, c.drawable);
}

INSTANTIATE_TEST_SUITE_P(Uci, StrengthDraw, ::testing::ValuesIn(draw_cases));

TEST(StrengthDraw, TheSameSeedDrawsTheSameLines) {
    const int scores[] = {30, 20, 10, 0};
    std::vector<int> first, second;
    for (std::vector<int> *run : {&first, &second}) {
        seed_strength(42);
        for (int k = 0; k < 50; ++k) run->push_back(draw_line(scores, 4, 200));
    }
    EXPECT_EQ(first, second);
}

// ---- what a limited level plays and shows -----------------------------------------------

// The words "multipv" in the text, and the first move of its last info line with a line.
int multipv_words(const std::string &text) {
    int count = 0;
    for (std::size_t at = text.find("multipv"); at != std::string::npos;
         at = text.find("multipv", at + 1))
        ++count;
    return count;
}
std::string last_line_first_move(const std::string &text) {
    std::string move;
    for (const std::string &line : lines_starting(text, "info depth")) {
        const std::size_t at = line.find(" pv ");
        if (at == std::string::npos) continue;
        std::istringstream words(line.substr(at + 4));
        words >> move;
    }
    return move;
}

const std::string OPEN_POSITION = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5";

using LimitedLevel = UciSession;

// The choice varies with the seed, repeats with it, is shown as the last line, and the GUI
// sees only the one line it asked for.
TEST_F(LimitedLevel, DrawsAMoveByTheSeedAndShowsItsLineLast) {
    run({"setoption name Skill Level value 2"});
    std::set<std::string> played;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::string moves[2];
        for (std::string &move : moves) {
            seed_strength(seed);
            const std::string out = run({"ucinewgame", OPEN_POSITION, "go depth 10"});
            move = last_bestmove(out);
            EXPECT_EQ(last_line_first_move(out), move) << out;
            EXPECT_EQ(multipv_words(out), 0) << out;
            // The level's own depth, not the go's.
            EXPECT_TRUE(
                lines_starting(out, "info depth " + std::to_string(plan_of_level(2).depth + 1))
                    .empty())
                << out;
        }
        EXPECT_EQ(moves[0], moves[1]);
        played.insert(moves[0]);
    }
    EXPECT_GE(played.size(), 2u);
}

// With MultiPV the GUI sees its lines, numbered, and the last one shown is the move played.
TEST_F(LimitedLevel, ShowsTheLinesTheGuiAskedFor) {
    seed_strength(3);
    const std::string out = run({"setoption name Skill Level value 0",
                                 "setoption name MultiPV value 2", OPEN_POSITION, "go depth 3"});
    for (const std::string &line : lines_starting(out, "info depth 1 "))
        EXPECT_NE(line.find("multipv"), std::string::npos) << line;
    EXPECT_EQ(lines_starting(out, "info depth 1 ").size(), 2u) << out;
    EXPECT_EQ(last_line_first_move(out), last_bestmove(out)) << out;
}

// The full strength, whatever the rating says while UCI_LimitStrength is off, searches and
// shows exactly what the default does.
TEST_F(LimitedLevel, TheFullStrengthSearchesAsTheDefault) {
    clock_now = 0;
    const std::string plain = run({"ucinewgame", OPEN_POSITION, "go depth 6"});
    clock_now = 0;
    const std::string full =
        run({"ucinewgame", "setoption name UCI_Elo value 1500",
             "setoption name Skill Level value 20", OPEN_POSITION, "go depth 6"});
    EXPECT_EQ(full, plain);
    clock_now = 0;
    const std::string rated = run({"ucinewgame", "setoption name UCI_LimitStrength value true",
                                   elo_line(highest_elo()), OPEN_POSITION, "go depth 6"});
    EXPECT_EQ(rated, plain);
}

// ---- no level drops its queen -----------------------------------------------------------

struct QueenDropCase {
    const char *label;
    const char *fen;
    std::set<std::string> drops; // queen moves to a square where it is simply taken
};

void PrintTo(const QueenDropCase &c, std::ostream *os) { *os << c.label; }

const QueenDropCase queen_drop_cases[] = {
    {"white in the opening",
     "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
     {"f3a3", "f3f4", "f3g4", "f3h5", "f3f6"}},
    {"black in the opening",
     "rnb1kbnr/pppp1ppp/5q2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R b KQkq - 3 3",
     {"f6f3", "f6h4", "f6f5", "f6g5", "f6a6"}},
    {"white's queen attacked by a knight",
     "4k3/8/3r4/8/2n5/8/3Q4/4K3 w - - 0 1",
     {"d2b2", "d2e3", "d2d4", "d2a5", "d2d5", "d2h6", "d2d3"}},
    {"black's queen attacked by a knight",
     "r1b1kbnr/pppp1ppp/2n5/4p1q1/4P3/3P1N2/PPP2PPP/RNBQKB1R b KQkq - 1 4",
     {"g5c1", "g5d2", "g5g2", "g5e3", "g5g3", "g5f4", "g5h4", "g5f5", "g5h6"}},
};

class QueenSafety : public UciSession, public ::testing::WithParamInterface<QueenDropCase> {};

// Every level, the lowest too, with a few seeds of the draw. The searches go 3 plies deep at
// most (a level's own depth sees at least as much) to keep the sanitizer runs short.
TEST_P(QueenSafety, NoLevelPlaysAMoveThatDropsTheQueen) {
    const QueenDropCase &c = GetParam();
    constexpr std::uint64_t SEEDS = 3;
    for (int level = 0; level < FULL_SKILL; ++level) {
        for (std::uint64_t seed = 1; seed <= SEEDS; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            seed_strength(seed * 1000 + static_cast<std::uint64_t>(level));
            const std::string out =
                run({"ucinewgame", "setoption name Skill Level value " + std::to_string(level),
                     std::string("position fen ") + c.fen, "go depth 3"});
            const std::string move = last_bestmove(out);
            EXPECT_FALSE(move.empty()) << out;
            EXPECT_EQ(c.drops.count(move), 0u) << out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Uci, QueenSafety, ::testing::ValuesIn(queen_drop_cases));

} // namespace
} // namespace uci_test
