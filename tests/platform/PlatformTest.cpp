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
        std::error_code ec;
        if (!openerDir_.empty()) fs::remove_all(openerDir_, ec);
    }

    // A folder of the test's own, for a stand-in opener and what it leaves behind.
    const fs::path& openerDir() {
        if (openerDir_.empty()) {
            char tmpl[] = "/tmp/brawler-platform-XXXXXX";
            if (mkdtemp(tmpl)) openerDir_ = tmpl;
            EXPECT_FALSE(openerDir_.empty()) << "no temporary folder";
        }
        return openerDir_;
    }
    // An xdg-open there that runs `script` (shell).
    void useOpener(const std::string& script) {
        std::ofstream(openerDir() / "xdg-open") << "#!/bin/sh\n" << script;
        chmod((openerDir() / "xdg-open").c_str(), 0755);
    }
    // Opens `url` with that opener first on the PATH while the opener starts.
    bool openWithOpener(const std::string& url) {
        const char* oldPath = std::getenv("PATH");
        const std::string savedPath = oldPath ? oldPath : "";
        setenv("PATH", (openerDir().string() + ":" + savedPath).c_str(), 1);
        Platform& p = Platform::get();
        p.setUrlOpenerEnabled(true);
        const bool opened = p.openUrl(url);
        setenv("PATH", savedPath.c_str(), 1);
        return opened;
    }

  private:
    fs::path openerDir_;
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
    const fs::path dir = openerDir();
    ASSERT_FALSE(dir.empty());
    const fs::path out = dir / "args";
    useOpener("printf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".part'\nmv '" + out.string() + ".part' '" +
              out.string() + "'\n");
    const std::string url =
        "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ");`id`'\"&x=1";
    Platform& p = Platform::get();
    openWithOpener(url);

    // Waits for the opener to finish; the bound only keeps a broken run from hanging.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    const std::string got{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(got, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_EQ(p.lastOpenedUrl(), url);
}

// An opener that starts but finds nothing to open the address with is reported afterwards, once.
TEST_F(PlatformTest, AnOpenerThatGivesUpIsReportedOnce) {
    ASSERT_FALSE(openerDir().empty());
    useOpener("exit 3\n");
    Platform& p = Platform::get();
    const std::string url = "market://details?id=com.brawler.game";
    EXPECT_TRUE(openWithOpener(url));

    std::string failed;
    // Waits for the opener to exit; the bound only keeps a broken run from hanging.
    for (int i = 0; i < 500 && !p.takeOpenFailure(failed); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(failed, url);
    EXPECT_NE(engine::takeLogLines().find("platform: could not open url " + url), std::string::npos);
    EXPECT_FALSE(p.takeOpenFailure(failed));
}

}  // namespace
