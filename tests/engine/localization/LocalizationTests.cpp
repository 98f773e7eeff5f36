// Localization: the shipped tables, missing terms, broken lines, the current language and labels
// bound to terms.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/localization/LocalizedText.h"
#include "engine/localization/Localization.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Runs the localization system on the shipped tables and on tables written into a temporary
// folder. A test adds the system to a world, which loads the tables and picks the start language,
// then asks for terms and reads the log. Where a LogCapture is opened matters: before AddSystem it
// also sees what loading reports, after it only what the later calls report. The last tests follow
// the chosen language into a second world over the same data folder, and into a label that changes
// with it.
const std::filesystem::path kShipped = std::filesystem::path(VIGIL_ASSETS_DIR) / "localization";

std::filesystem::path WriteTable(const std::filesystem::path& folder, const std::string& name,
                                 const std::string& text) {
    // Created here because opening an ofstream makes the file but not the folders above it.
    std::filesystem::create_directories(folder);
    const auto file = folder / name;
    // Binary mode keeps every byte as given, so \r\n and the invalid UTF-8 reach the loader
    // unchanged on any platform. The temporary stream closes at the end of the statement, so the
    // file is complete when the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

TEST(LocalizationTest, ShippedTablesTranslateEveryTermTheGameAsksForInEveryLanguage) {
    Testing::TestWorld t;
    // Opened before the system is added, so a complaint of any level about a shipped table fails
    // the test, with its text as the message.
    LogCapture log;
    auto& l = t.world.AddSystem<Localization>(LocalizationSettings{kShipped});
    EXPECT_EQ(log.Entries().size(), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);
    ASSERT_GE(l.Languages().size(), 2u);
    EXPECT_EQ(l.Languages().front(), "English");
    // A copy, so the loop does not depend on what switching the language does to the system's own
    // list.
    const std::vector<std::string> languages = l.Languages();
    for (const std::string& language : languages) {
        l.SetCurrentLanguage(language);
        for (const char* term : {"DoorLocked", "notification1", "notification2", "notification3", "notification4",
                                 "notification5", "notification6"})
            EXPECT_TRUE(l.HasTranslation(term)) << term << " in " << language;
    }
    l.SetCurrentLanguage("English");
    EXPECT_EQ(l.Translate("DoorLocked"), "The door is locked.");
}

TEST(LocalizationTest, MissingTermGivesTheTermItselfWithOneWarningPerTerm) {
    Testing::TestWorld t;
    auto& l = t.world.AddSystem<Localization>(LocalizationSettings{kShipped});
    LogCapture log;
    EXPECT_EQ(l.Translate("PaperNote_Cellar"), "PaperNote_Cellar");
    EXPECT_EQ(l.Translate("PaperNote_Cellar"), "PaperNote_Cellar");
    EXPECT_EQ(l.Translate("Subtitle_Radio"), "Subtitle_Radio");
    EXPECT_EQ(l.Translate(""), "");
    // Four misses give two warnings: the repeated PaperNote_Cellar warns once, Subtitle_Radio
    // once, and the empty term gives an empty text without a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("PaperNote_Cellar"));
    // The free function takes a world that has no Localization system and still hands back the
    // term. The temporary world lives until the end of the full expression, so it is there for the
    // whole call.
    EXPECT_EQ(Translate(Testing::TestWorld().world, "DoorLocked"), "DoorLocked") << "a world without tables";
}

TEST(LocalizationTest, BrokenLinesAreReportedWithFileAndLineAndTheRestIsUsed) {
    Testing::TestWorld t;
    const auto folder = t.folder.Path() / "tables";
    const auto file = WriteTable(folder, "props.tsv",
                                 "# comment\r\n"
                                 "Term\tEnglish\tFrench\r\n"
                                 "Radio\tTurn it off!\tÉteins-la !\r\n"
                                 "NoTab\r\n"
                                 "TooMany\ta\tb\tc\r\n"
                                 "\tno term\r\n"
                                 "BadEscape\tline\\q\r\n"
                                 "Radio\tAgain\r\n"
                                 "\r\n"
                                 "Note\tFirst line\\nsecond\\ttabbed \\\\ done\r\n"
                                 "EnglishOnly\tOnly English\r\n"
                                 "Latin1\tcaf\xE9\r\n"
                                 "Overlong\t\xC0\xAF\r\n"
                                 "Surrogate\t\xED\xA0\x80\r\n"
                                 "Cut\tHalf a \xC3");
    LogCapture log;
    auto& l = t.world.AddSystem<Localization>(LocalizationSettings{folder});
    EXPECT_EQ(log.Count(LogLevel::Error), 9u);
    for (int line : {4, 5, 6, 7, 8, 12, 13, 14, 15})
        EXPECT_TRUE(log.Contains(file.string() + ":" + std::to_string(line) + ":")) << line;
    EXPECT_EQ(l.Translate("Radio"), "Turn it off!") << "the first text of a term stays";
    EXPECT_EQ(l.Translate("Note"), "First line\nsecond\ttabbed \\ done");
    EXPECT_FALSE(l.HasTranslation("BadEscape"));
    l.SetCurrentLanguage("French");
    EXPECT_EQ(l.Translate("Radio"), "Éteins-la !");
    EXPECT_EQ(l.Translate("EnglishOnly"), "EnglishOnly") << "an absent cell is no translation";
    for (const char* skipped : {"Latin1", "Overlong", "Surrogate", "Cut"}) EXPECT_FALSE(l.HasTranslation(skipped)) << skipped;
}

TEST(LocalizationTest, LastLineWithoutItsLineEndIsCutShort) {
    Testing::TestWorld t;
    auto& l = t.world.AddSystem<Localization>();
    LogCapture log;
    // Without a line end nobody can tell "Turn it o" from a whole text, so the line is dropped,
    // while the load still succeeds with the lines before it.
    const auto file = WriteTable(t.folder.Path(), "cut.tsv", "Term\tEnglish\nDoorLocked\tLocked\nRadio\tTurn it o");
    EXPECT_TRUE(l.LoadTable(file));
    EXPECT_TRUE(log.Contains(file.string() + ":3: the line is cut short (no line end)"));
    EXPECT_TRUE(l.HasTranslation("DoorLocked"));
    EXPECT_FALSE(l.HasTranslation("Radio"));
}

TEST(LocalizationTest, UnreadableOrHeaderlessTableIsRefused) {
    Testing::TestWorld t;
    auto& l = t.world.AddSystem<Localization>();
    LogCapture log;
    EXPECT_FALSE(l.LoadTable(t.folder.Path() / "missing.tsv"));
    EXPECT_FALSE(l.LoadTable(WriteTable(t.folder.Path(), "bad.tsv", "Key\tEnglish\nDoorLocked\tLocked\n")));
    // A language named twice would leave two columns for the same text, so the whole table is
    // refused and not just one line.
    EXPECT_FALSE(l.LoadTable(WriteTable(t.folder.Path(), "twice.tsv", "Term\tEnglish\tEnglish\n")));
    std::filesystem::create_directories(t.folder.Path() / "folder.tsv");
    EXPECT_FALSE(l.LoadTable(t.folder.Path() / "folder.tsv"));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains("folder.tsv is a directory, not a table"));
    // A refused table leaves nothing behind: the English column of bad.tsv does not show up as a
    // language, and with no languages the current one is empty.
    EXPECT_TRUE(l.Languages().empty());
    EXPECT_EQ(l.CurrentLanguage(), "");
}

TEST(LocalizationTest, StartLanguageTable) {
    struct Case {
        const char* stored;   // nullptr: nothing stored
        const char* locale;
        const char* expected;
        std::size_t warnings;
    };
    // The order of choice is the stored language, then the one matching the system locale, then
    // English. Klingon is stored but not in the tables, so it costs one warning and de_DE decides;
    // a locale without a table falls back to English silently.
    const Case cases[] = {
        {"French", "de_DE.UTF-8", "French", 0},
        {"Klingon", "de_DE.UTF-8", "German", 1},
        {nullptr, "es_ES.UTF-8", "Spanish", 0},
        {nullptr, "ja_JP.UTF-8", "English", 0},
    };
    for (const Case& c : cases) {
        Engine::WorldSettings settings;
        settings.systemLocale = c.locale;
        Testing::TestWorld t(settings);
        // Stored before AddSystem, because the start language is chosen while the system is being
        // added.
        if (c.stored) t.world.GetPreferences().SetString("Localization.Language", c.stored);
        LogCapture log;
        auto& l = t.world.AddSystem<Localization>(LocalizationSettings{kShipped});
        EXPECT_EQ(l.CurrentLanguage(), c.expected) << (c.stored ? c.stored : "-") << " " << c.locale;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << (c.stored ? c.stored : "-");
    }
}

TEST(LocalizationTest, ChosenLanguageIsStoredAndUnknownOneRefused) {
    Testing::TempFolder data;
    Engine::WorldSettings settings;
    settings.dataFolder = data.Path();
    {
        Testing::TestWorld t(settings);
        auto& l = t.world.AddSystem<Localization>(LocalizationSettings{kShipped});
        l.SetCurrentLanguage("German");
        LogCapture log;
        // The refusal must leave both the current language and the stored one alone; the second
        // world below would otherwise not start in German.
        l.SetCurrentLanguage("Klingon");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(l.CurrentLanguage(), "German");
    }
    // The first world is gone by now and shares only the data folder with this one, so the choice
    // has to travel through that folder.
    Testing::TestWorld again(settings);
    EXPECT_EQ(again.world.AddSystem<Localization>(LocalizationSettings{kShipped}).CurrentLanguage(), "German");
}

TEST(LocalizationTest, BoundLabelFollowsItsTermAndTheLanguage) {
    Testing::TestWorld t;
    auto& l = t.world.AddSystem<Localization>(LocalizationSettings{kShipped});
    l.SetCurrentLanguage("English");
    GameObject& hud = t.world.CreateObject("LookAtLabel");
    auto& bound = hud.AddComponent<LocalizedText>();
    // No Text was added by hand: LocalizedText brings one along, and this dereference relies on
    // it.
    auto& label = *hud.GetComponent<Text>();
    bound.SetTerm("DoorLocked");
    EXPECT_EQ(label.text, "The door is locked.");

    l.SetCurrentLanguage("French");
    EXPECT_EQ(label.text, "La porte est verrouillée.");

    // An inactive label keeps its old text through the change to German and catches up when it is
    // activated, without another SetTerm.
    hud.SetActive(false);
    l.SetCurrentLanguage("German");
    EXPECT_EQ(label.text, "La porte est verrouillée.") << "a hidden label waits";
    hud.SetActive(true);
    EXPECT_EQ(label.text, "Die Tür ist verschlossen.");

    // Removed at once and not at a later frame, so the language change that follows happens with
    // the component already gone.
    t.world.DestroyImmediate(hud);
    l.SetCurrentLanguage("English");   // the destroyed label no longer listens
}

}  // namespace
