#pragma once
// The application as the game sees it: focus, the frame-rate cap, the system language, quit,
// and the user's data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Application {
public:
    Application(std::filesystem::path dataFolder, std::string systemLocale);

    bool Focused() const { return focused; }
    // Frames per second; 0 or less means uncapped.
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    // An English language name ("English", "French", ...) or "Unknown".
    const std::string& SystemLanguage() const { return systemLanguage; }
    void SetSystemLocale(std::string_view locale) { systemLanguage = LanguageFromLocale(locale); }
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    const std::filesystem::path& DataFolder() const { return dataFolder; }

    // "fr_FR.UTF-8" -> "French".
    static std::string LanguageFromLocale(std::string_view locale);
    // $FERNCLAW_VIGIL_DATA, else the XDG data folder of the user.
    static std::filesystem::path DefaultDataFolder();
    // The locale of the environment (LC_ALL, LC_MESSAGES, LANG).
    static std::string EnvironmentLocale();

private:
    friend class World;
    std::filesystem::path dataFolder;
    std::string systemLanguage;
    int targetFrameRate = -1;
    bool focused = false;
    bool focusKnown = false;   // false until the first focus report
    bool quitRequested = false;
};

}  // namespace Engine
