/*
 * Checks that key, pad axis and pad button codes survive the trip to their names and back, and how
 * names that match nothing are answered.
 */
#include "input/InputCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine::input {
namespace {

// Bindings are written by name, so every code needs its own name and must read back as itself.
template <typename E, typename NameFn, typename FromFn>
void expectRoundTrip(E count, NameFn name, FromFn from, int first) {
    std::set<std::string> seen;
    for (int i = first; i < static_cast<int>(count); ++i) {
        const E code = static_cast<E>(i);
        const std::string text(name(code));
        // insert() reports false when the text was already in the set, which is how two codes
        // sharing a name are caught.
        EXPECT_TRUE(seen.insert(text).second) << "duplicate name " << text;
        EXPECT_EQ(from(text), code) << text;
    }
}

TEST(InputCodesTest, EveryCodeRoundTripsThroughItsName) {
    // Keys start at 1, which leaves out code 0; the pad enums start at 0.
    expectRoundTrip(Key::Count, keyName, keyFromName, 1);
    expectRoundTrip(PadAxis::Count, padAxisName, padAxisFromName, 0);
    expectRoundTrip(PadButton::Count, padButtonName, padButtonFromName, 0);
    EXPECT_EQ(keyName(Key::Digit7), "Digit7");
    EXPECT_EQ(keyName(Key::F11), "F11");
}

TEST(InputCodesTest, NamesMatchWithoutCaseAndUnknownNamesAreRefused) {
    EXPECT_EQ(keyFromName("space"), Key::Space);
    EXPECT_EQ(keyFromName("BACKQUOTE"), Key::Backquote);
    EXPECT_EQ(keyFromName("Spacebar"), Key::Unknown);
    EXPECT_EQ(keyFromName(""), Key::Unknown);
    EXPECT_EQ(padButtonFromName("dpadup"), PadButton::DpadUp);
    // The pad lookups answer Count for a name they don't know, where keys answer Unknown.
    EXPECT_EQ(padButtonFromName("Z"), PadButton::Count);
    EXPECT_EQ(padAxisFromName("LeftZ"), PadAxis::Count);
    EXPECT_EQ(keyName(static_cast<Key>(9999)), "Unknown");
}

}  // namespace
}  // namespace engine::input
