// One game from a set-up position between two UCI engines, as the referee plays it: engine A
// moves first, every move is checked by the rules, and the game ends at a mate, a draw by the
// rules (stalemate, fifty moves, too little material, threefold repetition) or a move limit.
// The mating tests and the referee's mating mode share it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/game_end.h"
#include "core/rules.h"
#include "tests/uci/uci_process.h"
#include "uci/game.h"

namespace mating {

// How a game from a set-up position ended.
struct Outcome {
    bool a_mates = false; // engine A gave mate
    int a_moves = 0;      // moves A played
    std::string how;      // "A mates", "stalemate", "fifty moves", ...
};

// Seconds an engine may take for one move before it counts as hung.
constexpr int MOVE_WAIT_SECONDS = 120;
// A game this many moves of A long ends undecided.
constexpr int MOVE_LIMIT = 150;

// Starts a new game in the engine and waits until it is ready.
inline bool new_game(UciProcess &engine) {
    engine.send("ucinewgame");
    engine.send("isready");
    return engine.wait_for("readyok", nullptr, MOVE_WAIT_SECONDS);
}

// Plays the game from fen, A to move first. a_go and b_go are the go commands of A and B
// ("go depth 12", "go movetime 500").
inline Outcome play_from(UciProcess &a, UciProcess &b, const std::string &fen,
                         const std::string &a_go, const std::string &b_go) {
    Outcome result;
    ChessPosition position;
    if (read_fen(fen, position) != nullptr) {
        result.how = "the start is no position";
        return result;
    }
    if (!new_game(a) || !new_game(b)) {
        result.how = "an engine is not ready";
        return result;
    }
    std::vector<PositionIdentity> seen{position_identity(position)};
    std::string moves;
    for (int ply = 0; ply < 2 * MOVE_LIMIT; ++ply) {
        const bool a_moves = ply % 2 == 0;
        UciProcess &mover = a_moves ? a : b;
        const std::string who = a_moves ? "A" : "B";
        mover.send("position fen " + fen + (moves.empty() ? "" : " moves" + moves));
        mover.send(a_moves ? a_go : b_go);
        std::vector<std::string> lines;
        if (!mover.wait_for("bestmove ", &lines, MOVE_WAIT_SECONDS)) {
            result.how = who + " sent no move";
            return result;
        }
        std::istringstream words(lines.back());
        std::string word, move;
        words >> word >> move;
        ChessMove legal;
        if (read_protocol_move(position, move, legal) != MoveText::Legal) {
            result.how = who + " played the illegal move " + move;
            return result;
        }
        play_move(position, legal);
        moves += " " + move;
        if (a_moves) ++result.a_moves;
        seen.push_back(position_identity(position));
        switch (game_end(position)) {
        case GameEnd::Checkmate:
            result.a_mates = a_moves;
            result.how = who + " mates";
            return result;
        case GameEnd::Stalemate: result.how = "stalemate"; return result;
        case GameEnd::FiftyMoves: result.how = "fifty moves"; return result;
        case GameEnd::InsufficientMaterial: result.how = "no mating material"; return result;
        case GameEnd::None: break;
        }
        if (count_occurrences(seen.data(), static_cast<int>(seen.size()), seen.back()) >= 3) {
            result.how = "threefold repetition";
            return result;
        }
    }
    result.how = "move limit";
    return result;
}

} // namespace mating
