// Helpers of the rules tests: positions from FEN, moves from coordinate texts, texts back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/fen.h"
#include "core/game_end.h"
#include "core/rules.h"
#include "core/san.h"

namespace rules_test {

// The position of a FEN that must be sound; the start position (and a test failure) if not.
inline ChessPosition position_of(const char *fen) {
    ChessPosition position;
    set_start_position(position);
    const char *why = read_fen(fen, position);
    EXPECT_EQ(why, nullptr) << fen << ": " << why;
    return position;
}

inline std::string fen_of(const ChessPosition &position) {
    char text[FEN_TEXT_SIZE];
    write_fen(position, text, sizeof text);
    return text;
}

// A move named by coordinates ("e2e4", "a7a8n"); its flags are left 0.
inline ChessMove coordinate_move(const std::string &text) {
    ChessMove m;
    if (text.size() < 4) return m;
    m.from = static_cast<uint8_t>(10 * (text[1] - '1' + 2) + (text[0] - 'a' + 1));
    m.to = static_cast<uint8_t>(10 * (text[3] - '1' + 2) + (text[2] - 'a' + 1));
    if (text.size() > 4) {
        const Side mover = m.to / 10 == 9 ? Side::White : Side::Black;
        const char p = text[4];
        const PieceKind kind = p == 'q'   ? PieceKind::Queen
                               : p == 'r' ? PieceKind::Rook
                               : p == 'b' ? PieceKind::Bishop
                                          : PieceKind::Knight;
        m.promotion = static_cast<uint8_t>(code_of_kind(mover, kind));
    }
    return m;
}

inline std::string coordinates_of(ChessMove m) {
    char text[SAN_TEXT_SIZE];
    write_coordinate_move(m, text, sizeof text);
    return text;
}

inline std::string san_of(const ChessPosition &position, ChessMove m) {
    char text[SAN_TEXT_SIZE];
    write_san(position, m, text, sizeof text);
    return text;
}

// Plays coordinate moves separated by spaces; each must be legal.
inline void play_moves(ChessPosition &position, const std::string &moves) {
    std::size_t i = 0;
    while (i < moves.size()) {
        const std::size_t end = std::min(moves.find(' ', i), moves.size());
        const std::string text = moves.substr(i, end - i);
        i = end + 1;
        if (text.empty()) continue;
        ChessMove legal;
        ASSERT_TRUE(find_legal_move(position, coordinate_move(text), &legal))
            << text << " in " << fen_of(position);
        play_move(position, legal);
    }
}

// A test name made of a description's words: "a pinned knight stays" is APinnedKnightStays.
inline std::string words_as_name(const char *words) {
    std::string name;
    bool word_start = true;
    for (const char *c = words; *c; ++c) {
        if (*c == '\'') continue; // "rook's" is one word
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        const bool digit = *c >= '0' && *c <= '9';
        if (!letter && !digit) {
            word_start = true;
            continue;
        }
        name += word_start && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        word_start = false;
    }
    return name;
}

// Names the cases of a table by their descriptions (the member what).
struct NamedByWhat {
    template <class Info> std::string operator()(const Info &info) const {
        return words_as_name(info.param.what);
    }
};

} // namespace rules_test
