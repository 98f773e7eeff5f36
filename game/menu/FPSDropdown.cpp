#include "game/menu/FPSDropdown.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {
constexpr int DefaultFps = 60;
}

void FPSDropdown::OnStart() {
    InitializeFPSSetting();
    InitializeFPSDropdown();
}

void FPSDropdown::InitializeFPSSetting() {
    Preferences& prefs = GetWorld().GetPreferences();
    Application& app = GetWorld().GetApplication();
    if (!prefs.HasKey(fpsPrefKey)) {
        app.SetTargetFrameRate(DefaultFps);
        prefs.SetInt(fpsPrefKey, DefaultFps);
        prefs.Save();
        Log::Info("No saved FPS preference found. Defaulting to 60 FPS.");
        return;
    }
    // Whatever is stored, also a cap that is not one of the options (the front end reads 0 or
    // less as uncapped).
    const int stored = prefs.GetInt(fpsPrefKey, DefaultFps);
    app.SetTargetFrameRate(stored);
    Log::Info("Applying saved FPS setting: " + FormatNumber(stored));
}

void FPSDropdown::InitializeFPSDropdown() {
    Dropdown& dropdown = *fpsDropdown;
    dropdown.ClearOptions();
    std::vector<std::string> texts;
    for (int fps : fpsOptions) texts.push_back(std::to_string(fps) + " FPS");
    dropdown.AddOptions(texts);
    const int selected = GetWorld().GetPreferences().GetInt(fpsPrefKey, GetWorld().GetApplication().TargetFrameRate());
    const auto at = std::find(fpsOptions.begin(), fpsOptions.end(), selected);
    // -1 for a cap that is not an option: the placeholder shows, or the first option without one.
    dropdown.SetValue(at == fpsOptions.end() ? -1 : static_cast<int>(at - fpsOptions.begin()));
    dropdown.RefreshShownValue();
    // Added last, so that nothing set above is stored.
    dropdown.onValueChanged.AddListener([self = Ref<FPSDropdown>(this)](int index) {
        if (FPSDropdown* fps = self.Get()) fps->OnFPSSelected(index);
    });
}

void FPSDropdown::OnFPSSelected(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= fpsOptions.size()) {
        Log::Warning("FPSDropdown: no frame-rate option " + std::to_string(index) + "; the cap stays");
        return;
    }
    const int rate = fpsOptions[static_cast<std::size_t>(index)];
    GetWorld().GetApplication().SetTargetFrameRate(rate);
    Preferences& prefs = GetWorld().GetPreferences();
    prefs.SetInt(fpsPrefKey, rate);
    prefs.Save();
    Log::Info("FPS set to: " + FormatNumber(rate));
}
