// The frame-rate and language settings: the cap applied at start and on a pick, and the language
// chosen on the first run from the device, kept on later runs and changed from the dropdown.
#include <gtest/gtest.h>

#include <optional>

#include "MenuWorld.h"
#include "engine/core/GameObject.h"

using namespace Engine;
using namespace MenuTesting;

namespace {

// A dropdown, with a placeholder label when asked, and the setting that drives it.
template <class Setting>
Setting& Place(MenuWorld& w, Ref<Dropdown>& dropdown, bool placeholder = false) {
    GameObject& object = w.t.world.CreateObject("Dropdown");
    // Handed back through the parameter. The caller still has to assign it to the setting's own
    // field, and to do so before the first frame, when the setting reads it.
    dropdown = &object.AddComponent<Dropdown>();
    if (placeholder) {
        Text& label = w.t.world.CreateObject("Placeholder", &object).AddComponent<Text>();
        label.text = "Choose";
        dropdown->placeholder = &label;
    }
    // The setting shares the dropdown's object and has not started yet, so a test can still fill
    // its fields and the preferences.
    return object.AddComponent<Setting>();
}

TEST(FrameRate, StoredCapIsAppliedAtStartAndShownInTheDropdown) {
    struct Case {
        // Empty means that the key is not written at all, which is how a first run looks.
        std::optional<int> stored;
        bool placeholder;
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {std::nullopt, false, "No saved FPS preference found. Defaulting to 60 FPS.", "60 FPS"},
        {120, false, "Applying saved FPS setting: 120", "120 FPS"},
        {30, false, "Applying saved FPS setting: 30", "30 FPS"},
        // Only a store changed from outside holds another cap: applied as it is, and no option shown.
        {45, true, "Applying saved FPS setting: 45", "Choose"},
        {45, false, "Applying saved FPS setting: 45", "30 FPS"},
    };
    for (const Case& c : cases) {
        MenuWorld w;
        if (c.stored) w.Prefs().SetInt("SelectedFPS", *c.stored);
        Ref<Dropdown> dropdown;
        Place<FPSDropdown>(w, dropdown, c.placeholder).fpsDropdown = dropdown;
        // Capture starts before the first frame, so entry 0 is the line written when the setting
        // starts.
        LogCapture log;
        w.t.Frames(1);
        const int cap = c.stored.value_or(60);
        EXPECT_EQ(w.t.world.GetApplication().TargetFrameRate(), cap) << c.line;
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(log.Entries()[0].text, c.line);
        // For the stored 45 no option matches: the label shows the placeholder's text if there is
        // one, otherwise the first option, 30 FPS, although the cap stays at 45.
        EXPECT_EQ(dropdown->ShownText(), c.shown) << c.line;
        EXPECT_EQ(dropdown->Options().size(), 3u);
        EXPECT_EQ(w.Prefs().GetInt("SelectedFPS"), cap) << "nothing stored but the first start's default";
        if (!c.stored) {
            // Read from the file again, so the default of 60 must have been saved and not just set
            // in memory.
            EXPECT_EQ(w.Saved().GetInt("SelectedFPS"), 60) << "and saved";
        }
    }
}

TEST(FrameRate, PickIsAppliedStoredAndLoggedAndNoOptionChangesNothing) {
    MenuWorld w;
    // 45 matches no option, so the dropdown starts on its placeholder and picking option 0 is a
    // real change.
    w.Prefs().SetInt("SelectedFPS", 45);
    Ref<Dropdown> dropdown;
    Place<FPSDropdown>(w, dropdown, true).fpsDropdown = dropdown;
    w.t.Frames(1);
    LogCapture log;
    dropdown->SetValue(0);
    EXPECT_EQ(w.t.world.GetApplication().TargetFrameRate(), 30);
    EXPECT_EQ(w.Saved().GetInt("SelectedFPS"), 30);
    EXPECT_TRUE(log.Contains("FPS set to: 30"));

    // Cleared so that the warning counted below can only come from the pick of -1.
    log.Clear();
    dropdown->SetValue(-1);   // back to the placeholder, which names no rate
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(w.t.world.GetApplication().TargetFrameRate(), 30);
    EXPECT_EQ(w.Saved().GetInt("SelectedFPS"), 30);
}

TEST(Language, FirstRunTakesTheDeviceLanguageWhenEnabledElseEnglish) {
    struct Case {
        const char* locale;
        const char* chosen;
    };
    // The table has French, English and Spanish. Spanish is matched from the device, German has no
    // column and "xx" names no known language, so both fall back to English.
    const Case cases[] = {{"es_ES.UTF-8", "Spanish"}, {"de_DE.UTF-8", "English"}, {"xx", "English"}};
    for (const Case& c : cases) {
        MenuWorld w(0, c.locale);
        Ref<Dropdown> dropdown;
        Place<LanguageDropdown>(w, dropdown).languageDropdown = dropdown;
        w.t.Frames(1);
        EXPECT_EQ(w.localization->CurrentLanguage(), c.chosen) << c.locale;
        EXPECT_EQ(dropdown->ShownText(), c.chosen) << c.locale;
        // One option for each language column of the table.
        EXPECT_EQ(dropdown->Options().size(), 3u);
        EXPECT_EQ(w.Saved().GetInt("LanguageInitialized"), 1);
    }
}

TEST(Language, LaterRunsKeepTheLanguageTheLocalizationStored) {
    MenuWorld w(0, "es_ES.UTF-8");
    // French differs from both the device's Spanish and the English fallback, so the check below
    // can only pass if the stored choice was kept.
    w.localization->SetCurrentLanguage("French");
    // Marks the first run as done; without it the setting would choose from the device again.
    w.Prefs().SetInt("LanguageInitialized", 1);
    Ref<Dropdown> dropdown;
    Place<LanguageDropdown>(w, dropdown).languageDropdown = dropdown;
    w.t.Frames(1);
    EXPECT_EQ(w.localization->CurrentLanguage(), "French") << "the device is not asked again";
    EXPECT_EQ(dropdown->ShownText(), "French");
}

TEST(Language, PickChangesTheLanguageAndAnIndexWithoutAnOptionChangesNothing) {
    MenuWorld w;
    Ref<Dropdown> dropdown;
    LanguageDropdown& setting = Place<LanguageDropdown>(w, dropdown);
    setting.languageDropdown = dropdown;
    w.t.Frames(1);
    ASSERT_EQ(w.localization->CurrentLanguage(), "English");
    // Options follow the order of the table's columns: French 0, English 1, Spanish 2.
    dropdown->SetValue(2);
    EXPECT_EQ(w.localization->CurrentLanguage(), "Spanish");

    LogCapture log;
    // With three options the last index is 2, so 3 is just past the end and -1 just before the
    // start. Each call logs one warning and leaves Spanish in place.
    setting.ChangeLanguage(3);   // as a scene binding might
    setting.ChangeLanguage(-1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(w.localization->CurrentLanguage(), "Spanish");
}

}  // namespace
