// Log lines keep the paths they name whole: a long path is never cut, and a text too long for a
// line loses whole words at its end.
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

}  // namespace
