/*
 * Works out the user's language and data folder from a locale string and environment variables,
 * treating a variable that is set but empty like one that is absent.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <utility>

namespace Engine {

Application::Application(std::filesystem::path folder, std::string locale)
    : dataFolder(std::move(folder)), systemLanguage(LanguageFromLocale(locale)) {}

std::string Application::LanguageFromLocale(std::string_view locale) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"en", "English"}, {"fr", "French"},     {"de", "German"},   {"es", "Spanish"},  {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"},   {"zh", "Chinese"},
        {"ar", "Arabic"},  {"tr", "Turkish"},    {"pl", "Polish"},   {"nl", "Dutch"},    {"id", "Indonesian"},
        {"vi", "Vietnamese"}, {"th", "Thai"},    {"hi", "Hindi"},    {"uk", "Ukrainian"}, {"sv", "Swedish"},
    };
    // Cuts region, encoding and modifier: "pt_BR.UTF-8" becomes "pt" and gives Portuguese. A
    // locale without a separator is used whole, so "C" ends as Unknown. The match is
    // case-sensitive.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.-@"));
    for (const auto& [c, name] : names)
        if (code == c) return std::string(name);
    return "Unknown";
}

std::filesystem::path Application::DefaultDataFolder() {
    if (const char* d = std::getenv("FERNCLAW_VIGIL_DATA"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "FernclawVigil";
    // Follows the XDG default for when XDG_DATA_HOME is not set; without a home folder either, the
    // working directory serves.
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/FernclawVigil";
    return std::filesystem::current_path() / "userdata";
}

std::string Application::EnvironmentLocale() {
    // The order matters: LC_ALL overrides the others, and LANG is the general fallback.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

}  // namespace Engine
