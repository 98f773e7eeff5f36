#pragma once
// Project settings, read from assets/project.json: layer names and which layers collide, the
// physics step and gravity, whether queries hit triggers, the named input, the scene list and the
// UI's reference resolution.
// A plain struct; what the file leaves out keeps the default written here.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/PhysicsSettings.h"
#include "engine/ui/Layout.h"

namespace Engine {

struct WorldSettings;

struct SceneEntry {
    std::string name;   // as code loads it: "Menu"
    std::string file;   // relative to the assets folder: "Scenes/Menu.json"
};

struct ProjectSettings {
    static constexpr int LayerCount = LayerMask::LayerCount;

    // Layer names, which layers collide, gravity and whether queries report trigger volumes.
    PhysicsSettings physics;
    TimeSettings time;                  // the physics step and the frame-time clamp
    InputSettings input = InputSettings::Defaults();
    std::vector<SceneEntry> scenes;     // the first one starts the game
    UiSettings ui;                      // the screen the UI is laid out for

    const SceneEntry* FindScene(std::string_view name) const;
    // Copies the time and input parts into the settings a world is made with.
    void ApplyTo(WorldSettings& settings) const;

    // Reads a project file. A file that cannot be read or does not fit: one error naming the file
    // and the field, and nothing.
    static std::optional<ProjectSettings> Load(const std::filesystem::path& file);
    static std::optional<ProjectSettings> Parse(std::string_view text, std::string_view fileName);
};

}  // namespace Engine
