/*
 * Fills a dropdown from the localization's language list and turns a pick into the current
 * language. OnStart settles the first-run language before building the list, because the selected
 * row is looked up from the current language. Picks, whether from the widget or by message, end in
 * ChangeLanguage, which finds the language by the option's text rather than by its place in the
 * localization's list.
 */
#include "game/menu/LanguageDropdown.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/localization/Localization.h"

using namespace Engine;

namespace {

constexpr std::string_view InitializedKey = "LanguageInitialized";
constexpr std::string_view FallbackLanguage = "English";

// The dropdown works on the tables; a world without them has no languages to offer.
Localization* LocalizationOf(const World& world) {
    Localization* localization = Localization::Find(world);
    if (!localization) Log::Error("LanguageDropdown: the world has no localization");
    return localization;
}

}  // namespace

const MessageTable* LanguageDropdown::Messages() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid.
    static const MessageTable table =
        MessageTable::Of<LanguageDropdown>({{"ChangeLanguage", &LanguageDropdown::ChangeLanguage}});
    return &table;
}

void LanguageDropdown::OnStart() {
    Localization* localization = LocalizationOf(GetWorld());
    if (!localization) return;
    const std::vector<std::string>& languages = localization->Languages();
    Preferences& prefs = GetWorld().GetPreferences();
    // Only the key's presence counts; its value is not read here. Once it is stored, this block is
    // skipped and the localization's current language stands.
    if (!prefs.HasKey(InitializedKey)) {
        const std::string& device = GetWorld().GetApplication().SystemLanguage();
        // With English and German enabled, a French device finds no match and gets the fallback.
        const bool enabled = std::find(languages.begin(), languages.end(), device) != languages.end();
        localization->SetCurrentLanguage(enabled ? std::string_view(device) : FallbackLanguage);
        prefs.SetInt(InitializedKey, 1);
        prefs.Save();
    }

    Dropdown& dropdown = *languageDropdown;
    // Emptied in place: the value the scene gave stays until a language is found.
    dropdown.Options().clear();
    dropdown.AddOptions(languages);
    // With English, German, French listed and French current, the distance from the start is 2, so
    // row 2 is selected.
    const auto current = std::find(languages.begin(), languages.end(), localization->CurrentLanguage());
    if (current != languages.end()) dropdown.SetValue(static_cast<int>(current - languages.begin()));
    dropdown.RefreshShownValue();
    // Added after SetValue, so filling the list cannot reach ChangeLanguage through this listener.
    dropdown.onValueChanged.AddListener([self = Ref<LanguageDropdown>(this)](int value) {
        if (LanguageDropdown* language = self.Get()) language->ChangeLanguage(value);
    });
}

void LanguageDropdown::ChangeLanguage(int dropdownValue) {
    const Dropdown& dropdown = *languageDropdown;
    // With three options, 0 to 2 pass; -1 and 3 are logged and change nothing.
    if (dropdownValue < 0 || static_cast<std::size_t>(dropdownValue) >= dropdown.Options().size()) {
        Log::Warning("LanguageDropdown: no language option " + std::to_string(dropdownValue) + "; the language stays");
        return;
    }
    if (Localization* localization = LocalizationOf(GetWorld()))
        localization->SetCurrentLanguage(dropdown.Options()[static_cast<std::size_t>(dropdownValue)].text);
}
