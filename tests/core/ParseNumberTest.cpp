/*
 * Runs tables of words through parseNumber for signed, unsigned and floating types, checking both
 * the returned flag and what is left in the output variable.
 */
#include "core/ParseNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using engine::parseNumber;

namespace {

// The expected value is held as a double for all types and cast to the tested one; the values used
// here convert exactly.
struct WordCase {
    const char* word;
    bool ok;
    double value;  // when ok
};

// Each failing word must leave the previous value in place: callers keep their default.
template <typename T>
void expectCases(std::initializer_list<WordCase> cases) {
    for (const WordCase& c : cases) {
        // 7 is the expected result of no row, so a failed parse that writes anything, even 0, is
        // noticed.
        T out = static_cast<T>(7);
        EXPECT_EQ(parseNumber(c.word, out), c.ok) << "'" << c.word << "'";
        EXPECT_EQ(out, c.ok ? static_cast<T>(c.value) : static_cast<T>(7)) << "'" << c.word << "'";
    }
}

}  // namespace

// One leading sign is accepted, spaces and trailing characters are not. The last two words lie
// just outside the 32-bit range of -2147483648 to 2147483647.
TEST(ParseNumberTest, IntegersTakeTheWholeWordOrNothing) {
    expectCases<std::int32_t>({{"12", true, 12},
                               {"+12", true, 12},
                               {"-3", true, -3},
                               {"0", true, 0},
                               {"", false, 0},
                               {"+", false, 0},
                               {"+-3", false, 0},
                               {"12x", false, 0},
                               {" 12", false, 0},
                               {"1.5", false, 0},
                               {"2147483648", false, 0},
                               {"-2147483649", false, 0}});
    // The first word is 2^32, too big for 32 bits; the last is 2^64, one more than the type holds.
    expectCases<std::uint64_t>(
        {{"4294967296", true, 4294967296.0}, {"-1", false, 0}, {"18446744073709551616", false, 0}});
}

// 1e40 is a valid number but above the float maximum of about 3.4e38, so it is refused instead of
// becoming infinity.
TEST(ParseNumberTest, RealNumbersMustBeFinite) {
    expectCases<float>({{"0.25", true, 0.25},
                        {"+0.5", true, 0.5},
                        {"-2", true, -2},
                        {"1e3", true, 1000},
                        {"inf", false, 0},
                        {"nan", false, 0},
                        {"1e40", false, 0},
                        {"0.5s", false, 0},
                        {".", false, 0}});
}
