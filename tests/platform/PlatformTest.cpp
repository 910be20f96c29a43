#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/Log.h"

namespace fs = std::filesystem;
using engine::Platform;

namespace {

class PlatformTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::setLogStderrEnabled(false);
        engine::clearLogLines();
        Platform::get().setUrlOpenerEnabled(false);
    }
    void TearDown() override {
        Platform::get().setUrlOpenerEnabled(false);
        engine::setLogStderrEnabled(true);
    }
};

TEST_F(PlatformTest, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/shop?item=3&ref=$(id);x'y", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.brawler.game", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help", false},
        {" https://example.com", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--version", false},
        {"", false},
    };
    Platform& p = Platform::get();
    const std::string before = "https://before.example";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        p.openUrl(before);
        engine::clearLogLines();
        EXPECT_EQ(p.openUrl(c.url), c.opened);
        const std::string log = engine::takeLogLines();
        EXPECT_EQ(p.lastOpenedUrl(), c.opened ? c.url : before);
        if (c.opened) {
            EXPECT_EQ(log, std::string("platform: open url ") + c.url);
        } else {
            EXPECT_EQ(log.rfind("platform: refused to open url ", 0), 0u) << log;
        }
    }
}

// The opener gets the address as exactly one argument, shell characters and all.
TEST_F(PlatformTest, OpenerReceivesTheAddressAsOneArgument) {
    char tmpl[] = "/tmp/brawler-platform-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path out = dir / "args";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part'\nmv '"
               << out.string() << ".part' '" << out.string() << "'\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    const std::string url =
        "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ");`id`'\"&x=1";
    Platform& p = Platform::get();
    p.setUrlOpenerEnabled(true);
    p.openUrl(url);
    setenv("PATH", savedPath.c_str(), 1);

    // Waits for the opener to finish; the bound only keeps a broken run from hanging.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    const std::string got{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(got, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_EQ(p.lastOpenedUrl(), url);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// An opener that starts but finds nothing to open the address with is reported afterwards, once.
TEST_F(PlatformTest, AnOpenerThatGivesUpIsReportedOnce) {
    char tmpl[] = "/tmp/brawler-platform-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nexit 3\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    Platform& p = Platform::get();
    p.setUrlOpenerEnabled(true);
    const std::string url = "market://details?id=com.brawler.game";
    EXPECT_TRUE(p.openUrl(url));
    setenv("PATH", savedPath.c_str(), 1);

    std::string failed;
    // Waits for the opener to exit; the bound only keeps a broken run from hanging.
    for (int i = 0; i < 500 && !p.takeOpenFailure(failed); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(failed, url);
    EXPECT_NE(engine::takeLogLines().find("platform: could not open url " + url), std::string::npos);
    EXPECT_FALSE(p.takeOpenFailure(failed));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
