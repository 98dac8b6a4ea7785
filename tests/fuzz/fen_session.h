// One run of the rules' text readers on arbitrary bytes, shared by the FEN fuzz target and
// the test that replays its corpus: the first line is read as a FEN (the start position
// when it is refused), every further line as a move text played when legal. Returns false
// when an invariant breaks:
// - a FEN read writes back to a FEN that reads to the same position;
// - a move read is one of the legal moves, with its flags, and its SAN reads back to it;
// - after each move the position is one that settle_position accepts unchanged;
// - a text that reads to no move leaves the position as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/fen.h"
#include "core/game_end.h"
#include "core/rules.h"
#include "core/san.h"

namespace fuzz {

constexpr int FEN_SESSION_MAX_LINES = 64;

namespace fen_run {

inline bool same_position(const ChessPosition &a, const ChessPosition &b) {
    return std::memcmp(a.board, b.board, sizeof a.board) == 0 && a.side_to_move == b.side_to_move &&
           a.castling == b.castling && a.en_passant == b.en_passant &&
           a.halfmove_clock == b.halfmove_clock && a.fullmove_number == b.fullmove_number &&
           a.king[0] == b.king[0] && a.king[1] == b.king[1];
}

// The position's FEN reads back to the same position.
inline bool fen_reads_back(const ChessPosition &position) {
    char text[FEN_TEXT_SIZE];
    const int length = write_fen(position, text, sizeof text);
    if (length <= 0 || length >= FEN_TEXT_SIZE) return false;
    ChessPosition reread;
    if (read_fen(std::string_view(text, static_cast<std::size_t>(length)), reread) != nullptr)
        return false;
    return same_position(reread, position);
}

// The move read is legal, and its SAN and coordinates read back to it.
inline bool move_sound(const ChessPosition &position, ChessMove move) {
    ChessMove legal;
    if (!find_legal_move(position, move, &legal) || !(legal == move)) return false;
    char text[SAN_TEXT_SIZE];
    ChessMove again;
    if (write_san(position, move, text, sizeof text) <= 0) return false;
    if (read_move_text(position, text, again) != MoveReading::Legal || !(again == move))
        return false;
    write_coordinate_move(move, text, sizeof text);
    return read_move_text(position, text, again) == MoveReading::Legal && again == move;
}

} // namespace fen_run

inline bool run_fen_session(const uint8_t *data, std::size_t size) {
    using namespace fen_run;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::size_t line_end = input.find('\n');
    if (line_end == std::string_view::npos) line_end = input.size();

    // 1. The first line as a FEN; a refused one leaves the position untouched.
    ChessPosition position;
    set_start_position(position);
    const ChessPosition start = position;
    if (read_fen(input.substr(0, line_end), position) != nullptr) {
        if (!same_position(position, start)) return false;
    } else if (!fen_reads_back(position)) {
        return false;
    }

    // 2. Each further line as a move text.
    std::size_t at = line_end;
    for (int lines = 0; at < input.size() && lines < FEN_SESSION_MAX_LINES; ++lines) {
        ++at; // past the '\n'
        std::size_t end = input.find('\n', at);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view text = input.substr(at, end - at);
        at = end;
        ChessMove move{};
        const ChessPosition before = position;
        if (read_move_text(position, text, move) != MoveReading::Legal) {
            if (!same_position(position, before)) return false;
            continue;
        }
        if (!move_sound(position, move)) return false;
        play_move(position, move);
        ChessPosition settled = position;
        if (settle_position(settled) != nullptr || !same_position(settled, position)) return false;
        if (!fen_reads_back(position)) return false;
        (void)game_end(position);
        (void)position_identity(position);
    }
    return true;
}

} // namespace fuzz
