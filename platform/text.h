// Small text helpers shared by the dialogues.
#pragma once

// The leading integer of a line (after spaces, with an optional sign), clamped to the
// range of int; 0 when the line does not begin with a number.
int leading_integer(const char *text);
