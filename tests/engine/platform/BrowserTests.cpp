// Links: only web links open, and the desktop opener gets the link as one argument, no shell.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// The first test gives Browser links to refuse and to accept, and reads what reached its recording
// opener. The second starts a real script through SystemBrowser and learns from the file it writes
// how many arguments arrived and what the first one was.
TEST(BrowserTest, OnlyWebLinksAreOpened) {
    Testing::TestWorld t;
    auto& browser = t.world.AddSystem<Browser>();
    const auto& recorded = static_cast<RecordingLinkOpener&>(browser.Opener());
    for (const char* refused : {"", "ftp://example.com", "javascript:alert(1)", "file:///etc/passwd", "http://",
                                "https:///path", "http:/example.com", "mailto:me@example.com", "http://a b.com",
                                "https://example.com/\nnext", "-https://example.com"}) {
        // A fresh capture for each link ties the single expected error to that link.
        LogCapture log;
        EXPECT_FALSE(browser.OpenLink(refused)) << refused;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << refused;
    }
    EXPECT_TRUE(recorded.Opened().empty());
    // Upper-case schemes pass, and characters with a meaning to a shell are kept as they are.
    for (const char* link : {"https://chat.example.com/invite/Ab12", "HTTP://Example.com", "http://x.y/?q=a;b&c=$(id)"})
        EXPECT_TRUE(browser.OpenLink(link)) << link;
    EXPECT_EQ(recorded.Opened().size(), 3u);
    EXPECT_EQ(recorded.Opened().back(), "http://x.y/?q=a;b&c=$(id)");
}

TEST(BrowserTest, SystemOpenerGetsTheLinkAsItsOnlyArgument) {
    Testing::TempFolder folder;
    const auto script = folder.Path() / "opener";
    const auto out = folder.Path() / "args";
    {
        // The script writes to a temporary name and renames it when done, so once the awaited file
        // exists it is complete.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \""
                              << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    }
    // A file made by a stream has no execute permission, and without it the script could not
    // start.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    SystemBrowser opener(script.string());
    // A shell would run the touch commands in this link and leave a file named pwned.
    const std::string link = "https://x.y/?a=1;touch${IFS}pwned&b=$(touch pwned)'\"";
    ASSERT_TRUE(opener.Open(link));
    // The script runs as its own process, so the test polls for up to 500 times 10 ms, about 5
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, link);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    LogCapture log;
    EXPECT_FALSE(SystemBrowser((folder.Path() / "no-such-opener").string()).Open("https://x.y"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
