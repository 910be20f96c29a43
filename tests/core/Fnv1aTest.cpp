#include "core/Fnv1a.h"

#include <gtest/gtest.h>

#include <string>

using engine::Fnv1a32;
using engine::Fnv1a64;

// The published FNV-1a values: saves, browser items and baked navigation files carry these hashes,
// so a change to the arithmetic would make every stored file look damaged.
TEST(Fnv1aTest, MatchesThePublishedValues) {
    struct Case {
        const char* text;
        std::uint32_t h32;
        std::uint64_t h64;
    };
    for (const Case& c :
         {Case{"", 0x811c9dc5u, 0xcbf29ce484222325ull}, Case{"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
          Case{"foobar", 0xbf9cf968u, 0x85944171f73967e8ull}}) {
        EXPECT_EQ(Fnv1a32().add(c.text).value(), c.h32) << c.text;
        EXPECT_EQ(Fnv1a64().add(c.text).value(), c.h64) << c.text;
        const std::string text = c.text;
        EXPECT_EQ(Fnv1a32().add(reinterpret_cast<const unsigned char*>(text.data()), text.size()).value(),
                  c.h32);
    }
}

TEST(Fnv1aTest, PartsFedInTurnHashAsOneText) {
    EXPECT_EQ(Fnv1a64().add("foo").add("bar").value(), Fnv1a64().add("foobar").value());
    // A separator keeps different splits of the same bytes apart.
    EXPECT_NE(Fnv1a64().add("ab").add(0xff).add("c").value(), Fnv1a64().add("a").add(0xff).add("bc").value());
}
