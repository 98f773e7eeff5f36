// A translation table: read into the world's localization, then every language it enables made
// current in turn and its terms translated.
#include <fstream>
#include <sstream>

#include "engine/localization/Localization.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    const std::filesystem::path file = Fuzz::WriteInput("fuzzed.tsv", data, size);
    Engine::WorldSettings settings;
    settings.dataFolder = Fuzz::Scratch() / "data";
    settings.systemLocale = "fr_FR.UTF-8";
    Engine::World world(settings);
    auto& localization = world.AddSystem<Engine::Localization>();
    localization.LoadTable(file);
    Fuzz::Check(localization.Languages().empty() == localization.CurrentLanguage().empty(),
                "a language is current exactly when one is enabled");
    // The first cell of every line, as a term to look up.
    std::istringstream lines{std::string(Fuzz::Text(data, size))};
    std::vector<std::string> terms;
    for (std::string line; std::getline(lines, line) && terms.size() < 64;) terms.push_back(line.substr(0, line.find('\t')));
    for (const std::string& language : std::vector<std::string>(localization.Languages())) {
        localization.SetCurrentLanguage(language);
        Fuzz::Check(localization.CurrentLanguage() == language, "an enabled language can be made current");
        for (const std::string& term : terms) {
            const std::string text = localization.Translate(term);
            Fuzz::Check(localization.HasTranslation(term) || text == term, "a term with no text reads as itself");
        }
    }
    return 0;
}
