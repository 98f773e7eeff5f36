// Stored preferences: values, persistence, atomic save and recovery from a damaged file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "support/TestWorld.h"

using namespace Engine;

namespace {

TEST(PreferencesTest, ValuesRoundTripThroughTheFile) {
    Testing::TempFolder folder;
    const auto file = folder.Path() / "prefs.jsonl";
    {
        Preferences p(file);
        p.SetInt("Difficulty", 2);
        p.SetFloat("Sensitivity", 7.25f);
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
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(p.GetInt("CurrentNight"), 4);
    EXPECT_EQ(p.GetString("GameMode"), "SpecificEnemy");
    EXPECT_EQ(p.GetInt("UserID"), 12345678);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs.jsonl.damaged"));
    ASSERT_TRUE(p.Save());
    LogCapture again;
    Preferences clean(file);
    EXPECT_EQ(again.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(clean.GetInt("CurrentNight"), 4);
}

TEST(PreferencesTest, WorldSavesOnQuit) {
    Testing::TempFolder folder;
    {
        WorldSettings s;
        s.dataFolder = folder.Path();
        World w(s);
        w.GetPreferences().SetInt("LanguageInitialized", 1);
        w.Quit();
        EXPECT_TRUE(w.GetApplication().QuitRequested());
    }
    Preferences p(folder.Path() / "preferences.jsonl");
    EXPECT_EQ(p.GetInt("LanguageInitialized"), 1);
}

}  // namespace
