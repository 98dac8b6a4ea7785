// The opening book: "book.txt" is replayed once into a file of key and move pairs for the
// program's colour, which every lookup then scans for the current position.
#include "book/book.h"
#include "book/engine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game_moves.h"
#include "core/move_text.h"
#include "core/print.h"
#include "platform/calendar.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "search/keys.h"

namespace {

// Longest move text kept for parsing; the parser reads at most five characters of it.
constexpr int MOVE_TOKEN_SIZE = 16;

// Closes a file on every way out, an end of the program thrown by the parser included.
struct OpenFile {
    std::FILE *file;
    explicit OpenFile(std::FILE *f) : file(f) {}
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    ~OpenFile() { close(); }
    void close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    // Closes a file that was written: 0 when every write and the close succeeded.
    int close_written() {
        int error = close_written_file(file);
        file = nullptr;
        return error;
    }
};

// The compiled book of the program's colour.
const char *compiled_book_name(Engine &pos) {
    return pos.compiled_book_path[pos.computer_colour == 1 ? 0 : 1];
}

bool ends_move_text(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Copies the move text at the start of text, up to the first blank or the line's end.
void copy_move_token(const char *text, char (&token)[MOVE_TOKEN_SIZE]) {
    int n = 0;
    while (n < MOVE_TOKEN_SIZE - 1 && !ends_move_text(text[n])) {
        token[n] = text[n];
        ++n;
    }
    token[n] = '\0';
}

// True for what a book line may hold: a castling word of this colour (codes 1 and 2, or 3
// and 4 on the turned board) or a coordinate move between two playing squares.
bool is_book_move(Engine &pos, Move m) {
    const int short_code = pos.computer_colour == 1 ? CASTLE_E8_G8 : CASTLE_D8_B8;
    const int long_code = pos.computer_colour == 1 ? CASTLE_E8_C8 : CASTLE_D8_F8;
    if (m.from == m.to) return m.from == short_code || m.from == long_code;
    return is_playing_square(m.from) && is_playing_square(m.to);
}

// The human castling codes 1 to 4 become the program's 129 to 132.
Move as_program_move(Move m) {
    if (m.from <= 4) m.from += 128;
    return m;
}

// The leading decimal number of a line; 0 when there is none, saturated when it overflows.
long long leading_number(const char *line) { return std::strtoll(line, nullptr, 10); }

} // namespace

void compile_book(Engine &pos) {
    // 1. A compiled book that exists is never rebuilt. Only a regular file counts: a FIFO,
    // a device or a directory of that name means no book.
    const char *name = compiled_book_name(pos);
    if (std::FILE *existing = open_regular_for_reading(name)) {
        std::fclose(existing);
        return;
    }
    // 2. No source: no book.
    OpenFile source(open_regular_for_reading("book.txt"));
    if (!source.file) return;
    // 3. The compiled file cannot be created: no book for this run. It is made new, so that
    // nothing of that name (a FIFO, a device, a link) is ever written through.
    OpenFile out(create_new_file(name));
    if (!out.file) return;
    // 4. Replay the source; a failed write (a full disk) or a stop request ends it unfinished.
    bool whole = compile_book_source(pos, source.file, out.file) == BookReplay::Whole;
    const int write_error = errno;
    // 5. Close both files. A book not written whole is removed, so that the next run
    // compiles it again instead of using a part of it for ever.
    int error = out.close_written();
    if (error != 0) whole = false;
    if (whole) return;
    std::remove(name);
    if ((error == 0 || error == EIO) && write_error != 0) error = write_error;
    give_up_book(pos, name, error);
}

void give_up_book(Engine &pos, const char *name, int error) {
    // The replay stopped somewhere in the book: the game starts from the usual position.
    set_up_initial_position(pos);
    rebuild_piece_lists(pos);
    compute_keys(pos);
    pos.book_misses_left = 0;
    // A stop request ends the game at once; anything else is said here, once.
    if (stop_requested()) return;
    print_error("Couldn't write the compiled book \"%s\": %s. Playing without a book.\n", name,
                std::strerror(error != 0 ? error : EIO));
}

BookReplay compile_book_source(Engine &pos, std::FILE *source, std::FILE *out, bool (*give_way)()) {
    char line[BOOK_LINE_SIZE];
    while (std::fgets(line, sizeof line, source)) {
        if (line[0] == '!')
            set_up_initial_position(pos);
        else
            compile_book_line(pos, line, out);
        if (std::ferror(out) || stop_requested()) return BookReplay::Failed;
        if (give_way != nullptr && give_way()) return BookReplay::GaveWay;
    }
    return std::ferror(source) ? BookReplay::Failed : BookReplay::Whole;
}

void compile_book_line(Engine &pos, const char *line, std::FILE *out) {
    // A line must start with White's move and hold Black's after its first run of spaces;
    // anything else is skipped whole, so that no pair is written for it.
    if (line[0] == ' ') return;
    const char *space = std::strchr(line, ' ');
    if (!space) return;
    const char *black_text = space;
    while (*black_text == ' ') ++black_text;

    char white_token[MOVE_TOKEN_SIZE], black_token[MOVE_TOKEN_SIZE];
    copy_move_token(line, white_token);
    copy_move_token(black_text, black_token);
    const Move white = parse_move_text(pos, white_token);
    const int white_promotion = pos.promotion_piece;
    if (!is_book_move(pos, white)) return;
    const Move black = parse_move_text(pos, black_token);
    const int black_promotion = pos.promotion_piece;
    if (!is_book_move(pos, black)) return;

    if (pos.computer_colour == 1) {
        // 1. The program plays White: key of the position before White's move.
        compute_keys(pos);
        std::fprintf(out, "%ld\n", static_cast<long>(key_low(pos.position_key)));
        // 2. White's move, its castling raised to the program's codes.
        pos.promotion_piece = white_promotion;
        const Move program = as_program_move(white);
        play_human_move(pos, program.from, program.to);
        // 3. Black's move, the human's castling codes kept.
        pos.promotion_piece = black_promotion;
        play_human_move(pos, black.from, black.to);
        // 4. White's move text.
        std::fprintf(out, "%s\n", white_token);
    } else {
        // 1. The program plays Black: White's move is the human's.
        pos.promotion_piece = white_promotion;
        play_human_move(pos, white.from, white.to);
        // 2. Key of the position after White's move.
        compute_keys(pos);
        std::fprintf(out, "%ld\n", static_cast<long>(key_low(pos.position_key)));
        // 3. Black's move, its castling raised to the program's codes.
        pos.promotion_piece = black_promotion;
        const Move program = as_program_move(black);
        play_human_move(pos, program.from, program.to);
        // 4. The rest of the line from Black's move on, always closed by a newline so that
        //    the pairs stay aligned.
        std::fputs(black_text, out);
        const std::size_t length = std::strlen(black_text);
        if (length == 0 || black_text[length - 1] != '\n') std::fputc('\n', out);
    }
}

int book_lookup(Engine &pos, Move &chosen) {
    // 1. Seed from the calendar; empty the candidate list.
    seed_random(static_cast<unsigned>(calendar_seconds() % 32761));
    pos.book_candidate_count = 0;
    // 2. No compiled book: leave the book for the rest of the game.
    OpenFile file(open_regular_for_reading(compiled_book_name(pos)));
    if (!file.file) {
        print(pos, "\n NO BOOK!\n");
        pos.book_misses_left = 0;
        return 0;
    }
    // 3. The key of the position to look up.
    compute_keys(pos);
    const long key = key_low(pos.position_key);
    print(pos, "hash is %ld\n", key);
    print(pos, "OPENED\n");
    // 4. Collect the moves of every pair whose key matches, in file order.
    char number_line[BOOK_LINE_SIZE], move_line[BOOK_LINE_SIZE];
    while (std::fgets(number_line, sizeof number_line, file.file)) {
        if (!std::fgets(move_line, sizeof move_line, file.file)) break;
        if (leading_number(number_line) != key) continue;
        char token[MOVE_TOKEN_SIZE];
        copy_move_token(move_line, token);
        Move m = parse_move_text(pos, token);
        if (m.from <= 9) m.from += 128;
        if (m.to <= 9) m.to += 128;
        if (pos.book_candidate_count < BOOK_CANDIDATES_SIZE)
            pos.book_candidates[pos.book_candidate_count++] = m;
    }
    // 5. Close the file.
    file.close();
    // 6. Not in the book.
    if (pos.book_candidate_count == 0) {
        print(pos, "NOT found in book!\n");
        --pos.book_misses_left;
        return 0;
    }
    // 7. In the book.
    print(pos, "FOUND IN BOOK....\n");
    // 8. A position only one line reaches counts as a miss.
    if (pos.book_candidate_count == 1) {
        print(pos, "- only one line found. searching instead..\n");
        --pos.book_misses_left;
        return 0;
    }
    // 9. Choose one candidate at random.
    print(pos, "Choosing one move from %d\n", pos.book_candidate_count);
    chosen = pos.book_candidates[next_random() % pos.book_candidate_count];
    return 1;
}
