// The leading integer of a typed line.
#include <gtest/gtest.h>

#include <string>

#include <climits>

#include "platform/text.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

// Checks leading_integer against a table of texts and the int each must give. Every row becomes
// one test, run on a fresh fixture whose SetUp resets the engine's state before the call. A null
// pointer has a separate test that makes the same preparation itself.
struct LeadingIntegerCase {
    const char *name;
    const char *text;
    int expected;
};

// GoogleTest finds this by argument type and prints the row's name instead of the struct's raw
// bytes.
void PrintTo(const LeadingIntegerCase &c, std::ostream *os) { *os << c.name; }

class PlatformLeadingInteger : public ::testing::TestWithParam<LeadingIntegerCase> {
  public:
    TestEngine test_engine;
    // Bound to the member above, so test_engine must stay declared first.
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
};

TEST_P(PlatformLeadingInteger, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(leading_integer(GetParam().text), GetParam().expected) << GetParam().text;
}

// Reading stops at the first character that is no digit, so "20 seconds" gives 20. Zero is also
// the answer when no number starts the text, as for "- 5", so a result of 0 does not prove that a
// 0 was typed. The limits are written for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    PlatformLines, PlatformLeadingInteger,
    ::testing::Values(
        LeadingIntegerCase{"number alone", "45", 45},
        LeadingIntegerCase{"number and words", "20 seconds", 20},
        LeadingIntegerCase{"leading spaces", "  7", 7},
        LeadingIntegerCase{"leading tab", "\t12", 12}, LeadingIntegerCase{"minus sign", "-3", -3},
        LeadingIntegerCase{"plus sign", "+8", 8}, LeadingIntegerCase{"zero", "0", 0},
        LeadingIntegerCase{"empty text", "", 0}, LeadingIntegerCase{"letters", "abc", 0},
        LeadingIntegerCase{"sign apart from the digits", "- 5", 0},
        LeadingIntegerCase{"letter before the digits", "x12", 0},
        // The range of int is kept at both ends, far past it too.
        LeadingIntegerCase{"largest int", "2147483647", INT_MAX},
        LeadingIntegerCase{"one above the largest", "2147483648", INT_MAX},
        LeadingIntegerCase{"smallest int", "-2147483648", INT_MIN},
        LeadingIntegerCase{"one below the smallest", "-2147483649", INT_MIN},
        LeadingIntegerCase{"far above the range", "99999999999999999999999999", INT_MAX},
        LeadingIntegerCase{"far below the range", "-99999999999999999999999999", INT_MIN}),
    test_support::CaseName());

TEST(PlatformLeadingIntegerNull, NoTextIsZero) {
    TestEngine test_engine;
    Engine &pos = test_engine.engine;
    reset_program_state(pos);
    EXPECT_EQ(leading_integer(nullptr), 0);
}

} // namespace
