// corv_referee: plays games between two UCI engines with a real clock, as a GUI would, and
// checks every move by the rules of chess. Each move's time is measured from the go to its
// bestmove; a move that is not legal, or a clock that falls below zero, loses the game.
//
//   corv_referee ENGINE_A ENGINE_B GAMES BASE_MS INCREMENT_MS [SKILL_OF_B]
//   corv_referee ENGINE_A ENGINE_B GAMES BASE_MS INCREMENT_MS [SKILL_OF_B]
//                [-a NAME=VALUE]... [-b NAME=VALUE]... [-first N]
//   corv_referee --mating STARTS_FILE ENGINE_A ENGINE_B A_MOVETIME_MS B_MOVETIME_MS
//
// A plays White in the even games. SKILL_OF_B sets B's "Skill Level" (an engine that has
// it); -a and -b set any option of A or B (after the handshake, in the order given), and
// -first N numbers the games from N, so that parallel runs start from other openings.
// Prints one line per game and a summary of A's time use per move.
// The mating mode plays one game from each FEN of the file (one a line, # comments), A to
// move first at a fixed time per move, and prints how each ended and after how many of A's
// moves; its exit status is 0 only when A mated from every start.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/game_end.h"
#include "core/rules.h"
#include "tests/match/mating_game.h"
#include "tests/uci/uci_process.h"
#include "uci/game.h"

namespace {

// Short openings, so that the games differ; each is played before the engines take over.
const char *const OPENINGS[] = {
    "",
    "e2e4 e7e5",
    "d2d4 d7d5",
    "e2e4 c7c5",
    "c2c4 e7e5",
    "g1f3 d7d5 g2g3",
    "e2e4 e7e6 d2d4 d7d5",
    "d2d4 g8f6 c2c4 e7e6",
    "e2e4 c7c6 d2d4 d7d5 e4e5",
    "b1c3 d7d5 e2e4 d5e4",
};
constexpr int PLY_LIMIT = 400; // a game this long is a draw
constexpr int WAIT_SECONDS = 60;

struct Contestant {
    std::string name;
    UciProcess *process;
    std::vector<std::string> options; // NAME=VALUE, set after the handshake
};

bool handshake(Contestant &e, int skill) {
    e.process->send("uci");
    if (!e.process->wait_for("uciok", nullptr, WAIT_SECONDS)) return false;
    if (skill >= 0) e.process->send("setoption name Skill Level value " + std::to_string(skill));
    for (const std::string &option : e.options) {
        const std::size_t equals = option.find('=');
        if (equals == std::string::npos)
            e.process->send("setoption name " + option);
        else
            e.process->send("setoption name " + option.substr(0, equals) + " value " +
                            option.substr(equals + 1));
    }
    e.process->send("isready");
    return e.process->wait_for("readyok", nullptr, WAIT_SECONDS);
}

struct Stats {
    std::vector<long long> move_ms; // A's time per move
    long long lowest_clock = 1LL << 60;
    int games = 0, wins = 0, draws = 0, losses = 0, time_losses = 0, illegal = 0;
};

// Plays one game; returns 1, 0 or -1 for A, and fills A's statistics.
int play_game(Contestant &a, Contestant &b, bool a_white, long long base, long long increment,
              const char *opening, Stats &stats, std::string &how) {
    ChessPosition position;
    set_start_position(position);
    std::string moves;
    std::istringstream book(opening);
    for (std::string m; book >> m;) {
        ChessMove legal;
        if (read_protocol_move(position, m, legal) != MoveText::Legal) break;
        play_move(position, legal);
        moves += " " + m;
    }
    std::vector<PositionIdentity> seen{position_identity(position)};
    long long clock[2] = {base, base}; // White, Black
    for (Contestant *e : {&a, &b}) {
        e->process->send("ucinewgame");
        e->process->send("isready");
        e->process->wait_for("readyok", nullptr, WAIT_SECONDS);
    }
    for (int ply = 0; ply < PLY_LIMIT; ++ply) {
        const int side = position.side_to_move == Side::White ? 0 : 1;
        const bool a_moves = (side == 0) == a_white;
        Contestant &mover = a_moves ? a : b;
        const int sign = a_moves ? 1 : -1;
        mover.process->send("position startpos" +
                            (moves.empty() ? std::string() : " moves" + moves));
        char go[160];
        std::snprintf(go, sizeof go, "go wtime %lld btime %lld winc %lld binc %lld", clock[0],
                      clock[1], increment, increment);
        const auto start = std::chrono::steady_clock::now();
        mover.process->send(go);
        std::vector<std::string> lines;
        if (!mover.process->wait_for("bestmove ", &lines, WAIT_SECONDS)) {
            how = mover.name + " sent no move";
            return -sign;
        }
        const long long used = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
        clock[side] -= used;
        if (a_moves) {
            stats.move_ms.push_back(used);
            stats.lowest_clock = std::min(stats.lowest_clock, clock[side]);
        }
        if (clock[side] < 0) {
            if (a_moves) ++stats.time_losses;
            how = mover.name + " lost on time";
            return -sign;
        }
        clock[side] += increment;
        std::istringstream words(lines.back());
        std::string word, move;
        words >> word >> move;
        ChessMove legal;
        if (read_protocol_move(position, move, legal) != MoveText::Legal) {
            if (a_moves) ++stats.illegal;
            how = mover.name + " played the illegal move " + move;
            return -sign;
        }
        play_move(position, legal);
        moves += " " + move;
        seen.push_back(position_identity(position));
        switch (game_end(position)) {
        case GameEnd::Checkmate: how = mover.name + " mates"; return sign;
        case GameEnd::Stalemate: how = "stalemate"; return 0;
        case GameEnd::FiftyMoves: how = "fifty moves"; return 0;
        case GameEnd::InsufficientMaterial: how = "no mating material"; return 0;
        case GameEnd::None: break;
        }
        if (count_occurrences(seen.data(), static_cast<int>(seen.size()), seen.back()) >= 3) {
            how = "threefold repetition";
            return 0;
        }
    }
    how = "move limit";
    return 0;
}

// The mating mode: every start of the file to its end.
int play_mating_starts(int argc, char **argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: corv_referee --mating STARTS_FILE ENGINE_A ENGINE_B "
                             "A_MOVETIME_MS B_MOVETIME_MS\n");
        return 2;
    }
    std::ifstream file(argv[2]);
    std::vector<std::string> starts;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') starts.push_back(line);
    if (starts.empty()) {
        std::fprintf(stderr, "corv_referee: no start position in %s\n", argv[2]);
        return 2;
    }
    UciProcess pa(argv[3]), pb(argv[4]);
    Contestant a{"A", &pa, {}}, b{"B", &pb, {}};
    if (!pa.running() || !pb.running() || !handshake(a, -1) || !handshake(b, -1)) {
        std::fprintf(stderr, "corv_referee: the engines do not start\n");
        return 2;
    }
    a.process->send("setoption name OwnBook value false");
    const std::string a_go = std::string("go movetime ") + argv[5];
    const std::string b_go = std::string("go movetime ") + argv[6];
    int mates = 0, longest = 0, total_moves = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const mating::Outcome game = mating::play_from(pa, pb, starts[k], a_go, b_go);
        if (game.a_mates) {
            ++mates;
            total_moves += game.a_moves;
            longest = std::max(longest, game.a_moves);
        }
        std::printf("start %zu: %s: %s after %d moves of A\n", k + 1, starts[k].c_str(),
                    game.how.c_str(), game.a_moves);
        std::fflush(stdout);
        if (!pa.running() || !pb.running()) break;
    }
    std::printf("starts %zu: A mates in %d", starts.size(), mates);
    if (mates > 0) std::printf(", %d moves on average, %d at most", total_moves / mates, longest);
    std::printf("\n");
    a.process->send("quit");
    b.process->send("quit");
    pa.wait_exit(10);
    pb.wait_exit(10);
    return mates == static_cast<int>(starts.size()) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    const char *usage = "usage: corv_referee ENGINE_A ENGINE_B GAMES BASE_MS INCREMENT_MS "
                        "[SKILL_OF_B] [-a NAME=VALUE]... [-b NAME=VALUE]... [-first N]\n";
    if (argc > 1 && std::string(argv[1]) == "--mating") return play_mating_starts(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const int games = std::atoi(argv[3]);
    const long long base = std::atoll(argv[4]), increment = std::atoll(argv[5]);
    int skill = -1, first = 1;
    std::vector<std::string> a_options{"OwnBook=true"}, b_options;
    for (int i = 6; i < argc; ++i) {
        const std::string word = argv[i];
        if ((word == "-a" || word == "-b" || word == "-first") && i + 1 >= argc) {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
        if (word == "-a")
            a_options.push_back(argv[++i]);
        else if (word == "-b")
            b_options.push_back(argv[++i]);
        else if (word == "-first")
            first = std::max(1, std::atoi(argv[++i]));
        else
            skill = std::atoi(argv[i]);
    }
    UciProcess pa(argv[1]), pb(argv[2]);
    Contestant a{"A", &pa, a_options}, b{"B", &pb, b_options};
    if (!pa.running() || !pb.running() || !handshake(a, -1) || !handshake(b, skill)) {
        std::fprintf(stderr, "corv_referee: the engines do not start\n");
        return 2;
    }
    Stats stats;
    for (int g = first - 1; g < first - 1 + games; ++g) {
        const bool a_white = g % 2 == 0;
        const char *opening = OPENINGS[(g / 2) % (sizeof OPENINGS / sizeof *OPENINGS)];
        std::string how;
        const int result = play_game(a, b, a_white, base, increment, opening, stats, how);
        ++stats.games;
        if (result > 0) ++stats.wins;
        if (result == 0) ++stats.draws;
        if (result < 0) ++stats.losses;
        std::printf("game %d: A plays %s, opening '%s': %s (%s)\n", g + 1,
                    a_white ? "White" : "Black", opening,
                    result > 0   ? "A wins"
                    : result < 0 ? "B wins"
                                 : "draw",
                    how.c_str());
        std::fflush(stdout);
        if (!pa.running() || !pb.running()) break;
    }
    std::vector<long long> t = stats.move_ms;
    std::sort(t.begin(), t.end());
    long long sum = 0;
    for (long long v : t) sum += v;
    std::printf("games %d: A +%d =%d -%d; A's time losses %d, illegal moves %d\n", stats.games,
                stats.wins, stats.draws, stats.losses, stats.time_losses, stats.illegal);
    if (!t.empty())
        std::printf("A's moves %zu: time per move mean %lld ms, median %lld, 90%% %lld, max %lld; "
                    "lowest clock %lld ms\n",
                    t.size(), sum / static_cast<long long>(t.size()), t[t.size() / 2],
                    t[t.size() * 9 / 10], t.back(), stats.lowest_clock);
    a.process->send("quit");
    b.process->send("quit");
    pa.wait_exit(10);
    pb.wait_exit(10);
    return stats.time_losses + stats.illegal == 0 ? 0 : 1;
}
