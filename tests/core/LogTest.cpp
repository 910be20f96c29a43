// Log lines keep the paths they name whole: a long path is never cut, and a text too long for a
// line loses whole words at its end. A value's control characters and damaged bytes are escaped,
// so one call is always one line.
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"

namespace {

TEST(LogTest, LongPathsStayWholeAndOverlongTextIsCutBetweenWords) {
    engine::setLogStderrEnabled(false);
    engine::clearLogLines();
    const std::string path = "/home/player/" + std::string(3000, 'p') + "/progress.db";
    engine::logf(engine::LogLevel::Warning, "store",
                 "%s is damaged; set aside as %s.damaged-1, starting over", path.c_str(), path.c_str());
    EXPECT_EQ(engine::takeLogLines(),
              "store: " + path + " is damaged; set aside as " + path + ".damaged-1, starting over");

    std::string words;
    for (int k = 0; words.size() < 20000; ++k) words += "word" + std::to_string(k) + " ";
    engine::log(engine::LogLevel::Info, "store", words);
    const std::string line = engine::takeLogLines();
    ASSERT_TRUE(line.ends_with(" [...]")) << line.substr(line.size() - 40);
    const std::string kept = line.substr(7, line.size() - 7 - 6);
    EXPECT_TRUE(words.starts_with(kept + " ")) << "the cut falls between two words";
    engine::setLogStderrEnabled(true);
}

// A key name or a path from outside may hold anything; what reaches the ring and standard error
// is one line of valid UTF-8 that still shows what the value held.
TEST(LogTest, ControlCharactersAndInvalidUtf8AreEscapedSoOneCallIsOneLine) {
    engine::setLogStderrEnabled(false);
    struct Case {
        std::string value;
        std::string logged;
    } cases[] = {
        {"Jump\n[warning] store: forged", "Jump\\n[warning] store: forged"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul\0bell\a", 9), "nul\\u0000bell\\u0007"},
        {"esc\x1b[31m del\x7f", "esc\\u001B[31m del\\u007F"},
        {"\xC2\x85next line", "\\u0085next line"},  // C1 NEL, valid UTF-8
        {"\xE2\x80\xA8sep", "\\u2028sep"},          // line separator
        {"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8E\xAE",
         "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8E\xAE"},  // kept as is
        {"bad\xFF"
         "byte",
         "bad\\xFFbyte"},
        {"stray\x80", "stray\\x80"},
        {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
        {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
        {"cut\xE2\x9C", "cut\\xE2\\x9C"},
        {"beyond\xF4\x90\x80\x80", "beyond\\xF4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) {
        engine::clearLogLines();
        engine::log(engine::LogLevel::Warning, "settings", "key '" + c.value + "' is unknown");
        engine::log(engine::LogLevel::Warning, "settings", c.value);
        EXPECT_EQ(engine::takeLogLines(),
                  "settings: key '" + c.logged + "' is unknown | settings: " + c.logged)
            << c.logged;
    }
    engine::setLogStderrEnabled(true);

    // Standard error too: one call, one line.
    testing::internal::CaptureStderr();
    engine::logWarning("settings", "first\nsecond\r\nthird");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[warning] settings: first\\nsecond\\r\\nthird\n");
}

}  // namespace
