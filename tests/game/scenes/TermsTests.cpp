// Every localization term the game's code and its scenes name has a text in every language the
// project enables.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/localization/Localization.h"
#include "engine/scene/DataReader.h"
#include "support/TestWorld.h"

namespace {

// The terms the game's code asks for by name.
const std::set<std::string> kCodeTerms = {"DoorLocked",    "notification1", "notification2", "notification3",
                                          "notification4", "notification5", "notification6"};
// Scene and prefab fields whose text is a term.
const std::set<std::string> kTermFields = {"term", "localizationKey", "lockedPhraseKey", "termToDisplay"};

// Walks the JSON tree depth first and descends into a field's value even when its key matched, so
// terms nested at any depth are found. Empty strings and non-string values are passed over:
// {"term": "", "child": {"term": "Play"}} adds just "Play".
void CollectTerms(const Engine::Data::Json& value, std::set<std::string>& out) {
    if (value.is_object()) {
        for (const auto& [key, v] : value.items()) {
            if (kTermFields.count(key) && v.is_string() && !v.get<std::string>().empty()) out.insert(v.get<std::string>());
            CollectTerms(v, out);
        }
    } else if (value.is_array()) {
        for (const auto& v : value) CollectTerms(v, out);
    }
}

// Both folders must exist, since this directory iterator throws when it cannot open its root. A
// term used in several files is kept once, by the set.
std::set<std::string> SceneTerms() {
    std::set<std::string> terms;
    const std::filesystem::path assets = VIGIL_ASSETS_DIR;
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder))
            if (entry.path().extension() == ".json")
                CollectTerms(Engine::Data::ParseFile(entry.path(), entry.path().filename().string()), terms);
    return terms;
}

TEST(Terms, EveryTermHasATextInEveryEnabledLanguage) {
    Testing::TestWorld t;
    auto& localization = t.world.AddSystem<Engine::Localization>(
        Engine::LocalizationSettings{std::filesystem::path(VIGIL_ASSETS_DIR) / "localization"});
    // Stops the test here on a short list, because the loop below would pass without checking
    // anything if there were no languages.
    ASSERT_GE(localization.Languages().size(), 2u);

    std::set<std::string> terms = SceneTerms();
    // Counted before the code's own terms go in: those seven alone would exceed 5 and hide a scan
    // that found nothing.
    EXPECT_GT(terms.size(), 5u) << "the scenes name their labels' terms";
    terms.insert(kCodeTerms.begin(), kCodeTerms.end());
    for (const std::string& language : localization.Languages()) {
        // HasTranslation is given no language, so the current one has to be switched first. EXPECT
        // lets the loops run on, so one run reports each missing pair.
        localization.SetCurrentLanguage(language);
        for (const std::string& term : terms) EXPECT_TRUE(localization.HasTranslation(term)) << term << " in " << language;
    }
}

}  // namespace
