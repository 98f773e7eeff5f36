// Stored preferences: values, persistence, atomic save and recovery from a damaged file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Exercises Preferences against real files in a temporary folder: typed values, saving, and
// loading of damaged, unreadable or out-of-range content. Most tests write with one Preferences
// object or a raw stream and load with a second object, so a passing check shows that the value
// went through the file and not just through memory. LogCapture is created before the object under
// test, so that messages logged while loading are counted too.
TEST(PreferencesTest, ValuesRoundTripThroughTheFile) {
    Testing::TempFolder folder;
    const auto file = folder.Path() / "prefs.jsonl";
    {
        Preferences p(file);
        p.SetInt("Difficulty", 2);
        p.SetFloat("Sensitivity", 7.25f);
        // JSON has no number for infinity, so this value checks that the stored form of a float
        // can carry it.
        p.SetFloat("Weird", INFINITY);
        p.SetString("GameMode", "Normal \"quoted\"\nline");
        p.SetInt("Gone", 1);
        p.DeleteKey("Gone");
        ASSERT_TRUE(p.Save());
    }
    Preferences p(file);
    EXPECT_EQ(p.GetInt("Difficulty"), 2);
    EXPECT_EQ(p.GetFloat("Sensitivity"), 7.25f);
    EXPECT_TRUE(std::isinf(p.GetFloat("Weird")));
    EXPECT_EQ(p.GetString("GameMode"), "Normal \"quoted\"\nline");
    EXPECT_FALSE(p.HasKey("Gone"));
    EXPECT_EQ(p.GetInt("Missing", 9), 9);
    EXPECT_EQ(p.GetInt("Sensitivity", 4), 4) << "a value of another type reads as the default";
    // The temporary file used by Save must not be left behind once it succeeds.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.jsonl.tmp"));
}

TEST(PreferencesTest, DamagedFileIsSetAsideAndEverythingReadableIsKept) {
    Testing::TempFolder folder;
    const auto file = folder.Path() / "prefs.jsonl";
    {
        Preferences p(file);
        p.SetInt("CurrentNight", 4);
        p.SetString("GameMode", "SpecificEnemy");
        p.SetInt("UserID", 12345678);
        p.Save();
    }
    {
        std::ofstream out(file, std::ios::app);
        out << "{\"k\": \"Broken\", \"i\": \n";   // cut off mid-write
        out << "garbage\n";
    }
    LogCapture log;
    Preferences p(file);
    // Two bad lines were appended, but the warning is given once for the file.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(p.GetInt("CurrentNight"), 4);
    EXPECT_EQ(p.GetString("GameMode"), "SpecificEnemy");
    EXPECT_EQ(p.GetInt("UserID"), 12345678);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs.jsonl.damaged"));
    // This save writes the kept values to a sound file, which is why the next load gives no
    // warning.
    ASSERT_TRUE(p.Save());
    LogCapture again;
    Preferences clean(file);
    EXPECT_EQ(again.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(clean.GetInt("CurrentNight"), 4);
}

TEST(PreferencesTest, FileThatCannotBeReadIsNeverReplacedAndComesInOnceItCanBe) {
    Testing::TempFolder folder;
    const auto file = folder.Path() / "prefs.jsonl";
    const std::string stored = "{\"k\": \"CurrentNight\", \"i\": 4}\n{\"k\": \"GameMode\", \"s\": \"SpecificEnemy\"}\n"
                               "{\"k\": \"Sensitivity\", \"f\": \"3\"}\n{\"k\": \"UserID\", \"i\": 12345678}\n";
    // A directory in its place, and where the tests do not run as root a file without read rights.
    std::filesystem::create_directories(file);
    // Entry 0 works the other way round from the later one: the directory already blocks the path,
    // so its function clears the block and is called only when the file should become readable.
    // Entry 1 puts its own block in place.
    std::vector<std::function<void()>> blockers{[&] { std::filesystem::remove_all(file); }};
    // Root may read a file whatever its permission bits say, so the second case would not block
    // anything there.
    if (::geteuid() != 0) {
        blockers.push_back([&] {
            std::ofstream(file) << stored;
            std::filesystem::permissions(file, std::filesystem::perms::none);
        });
    }
    for (std::size_t i = 0; i < blockers.size(); ++i) {
        if (i > 0) blockers[i]();
        LogCapture log;
        Preferences p(file);
        p.SetInt("CurrentNight", 5);
        p.SetString("Localization.Language", "French");
        EXPECT_FALSE(p.Save());
        EXPECT_FALSE(p.Save());
        // Loading and two failed saves together log a single error, so repeated saves don't flood
        // the log.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << i;
        EXPECT_TRUE(log.Contains(file.string() + " cannot be read")) << log.Entries().back().text;
        EXPECT_EQ(p.GetInt("CurrentNight"), 5) << "what is in memory stays";

        // Readable again: what it holds comes in under this run's values.
        if (i == 0) {
            blockers[0]();
            std::ofstream(file) << stored;
        } else {
            std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        // This save first takes in the stored values and then lays this run's over them:
        // CurrentNight is 5, not the stored 4, while GameMode, which this run never set, comes
        // from the file.
        ASSERT_TRUE(p.Save());
        Preferences again(file);
        EXPECT_EQ(again.GetInt("CurrentNight"), 5);
        EXPECT_EQ(again.GetString("GameMode"), "SpecificEnemy");
        EXPECT_EQ(again.GetFloat("Sensitivity"), 3);
        EXPECT_EQ(again.GetInt("UserID"), 12345678);
        EXPECT_EQ(again.GetString("Localization.Language"), "French");
    }
}

TEST(PreferencesTest, WholeNumberTooLargeForAnIntReadsAsAbsentAndStaysInTheFile) {
    Testing::TempFolder folder;
    const auto file = folder.Path() / "prefs.jsonl";
    // 4294967296 is 2^32, and cutting it to 32 bits would give 0. -3000000000 lies below the
    // lowest int, and 2147483647 is the largest value that still fits.
    std::ofstream(file) << "{\"k\": \"Big\", \"i\": 4294967296}\n{\"k\": \"Low\", \"i\": -3000000000}\n"
                           "{\"k\": \"Edge\", \"i\": 2147483647}\n";
    {
        LogCapture log;
        Preferences p(file);
        EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
        EXPECT_TRUE(log.Contains("\"Big\" is too large for an int"));
        EXPECT_TRUE(log.Contains("\"Low\" is too large for an int"));
        EXPECT_FALSE(p.HasKey("Big"));
        EXPECT_EQ(p.GetInt("Big", 7), 7);
        EXPECT_EQ(p.GetInt("Edge"), 2147483647);
        p.SetInt("Low", 1);   // a value set now replaces the one that could not be read
        ASSERT_TRUE(p.Save());
    }
    // The raw text is read because Preferences reports Big as absent even though its number must
    // still be stored.
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("4294967296"), std::string::npos);
    // Searched without the minus sign; the old number must be gone, since Low was set again before
    // saving.
    EXPECT_EQ(text.find("3000000000"), std::string::npos);
    Preferences p(file);
    EXPECT_EQ(p.GetInt("Low"), 1);
    EXPECT_FALSE(p.HasKey("Big"));
}

TEST(PreferencesTest, WorldSavesOnQuit) {
    Testing::TempFolder folder;
    {
        WorldSettings s;
        s.dataFolder = folder.Path();
        World w(s);
        w.GetPreferences().SetInt("LanguageInitialized", 1);
        // The test never calls Save itself; Quit has to write the file that is opened below.
        w.Quit();
        EXPECT_TRUE(w.GetApplication().QuitRequested());
    }
    Preferences p(folder.Path() / "preferences.jsonl");
    EXPECT_EQ(p.GetInt("LanguageInitialized"), 1);
}

}  // namespace
