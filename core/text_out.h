// A bounded text that the FEN and move writers append to: it never writes past its size and
// counts the full length, so a caller can tell that the text was cut.
#pragma once

struct TextOut {
    char *text;     // the caller's buffer
    int size;       // its size in bytes, terminator included
    int length = 0; // characters appended so far, also those that did not fit

    void put(char c) {
        if (length < size - 1) text[length] = c;
        ++length;
    }
    void put(const char *s) {
        while (*s) put(*s++);
    }
    // Ends the text; returns the full length.
    int finish() {
        if (size > 0) text[length < size ? length : size - 1] = '\0';
        return length;
    }
};
