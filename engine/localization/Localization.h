#pragma once
// Translation tables, the enabled languages and the current language.
//
// Tables are tab-separated text files (*.tsv) in one folder, read in name order. The first line
// names the languages, every further line gives a term and its texts:
//
//     Term	English	French
//     DoorLocked	The door is locked.	La porte est verrouillée.
//
// Blank lines and lines starting with '#' are skipped; in a text, \n is a line break, \t a tab and
// \\ a backslash; an empty cell means no translation. A broken line is reported with its file and
// line and skipped; the rest of the file is used. The enabled languages are the languages the
// tables name, in the order they first appear.
//
// The current language is stored in the preferences (LocalizationSettings::preferenceKey). At
// start it is the stored one if it is enabled, else the system language if it is enabled, else
// the first enabled language.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {

struct LocalizationSettings {
    std::filesystem::path folder;                        // the tables; empty: none yet
    std::string preferenceKey = "Localization.Language";
};

class Localization : public System {
public:
    explicit Localization(World& world, LocalizationSettings settings = {});

    // The world's localization, or nullptr when it has none.
    static Localization* Find(const World& world);

    // Adds a table file; false (with an error line) when it cannot be read at all.
    bool LoadTable(const std::filesystem::path& file);

    const std::vector<std::string>& Languages() const { return languages; }
    bool IsEnabled(std::string_view language) const;
    const std::string& CurrentLanguage() const { return current; }
    // Stores the choice and retranslates every bound label. A language that is not enabled is
    // refused with a warning and the current one stays.
    void SetCurrentLanguage(std::string_view language);

    // The term's text in the current language. A term without one gives the term itself, with
    // one warning per term.
    std::string Translate(std::string_view term) const;
    bool HasTranslation(std::string_view term) const;

    // Raised after the current language changes.
    Event<> languageChanged;

private:
    bool ReadTable(const std::filesystem::path& file);
    void AddLanguage(const std::string& language);
    void ChooseStartLanguage();

    LocalizationSettings settings;
    std::vector<std::string> languages;
    std::string current;
    // term -> language -> text
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms;
    mutable std::set<std::string, std::less<>> warned;
};

// The term in the world's current language; the term itself when the world has no localization.
std::string Translate(const World& world, std::string_view term);

}  // namespace Engine
