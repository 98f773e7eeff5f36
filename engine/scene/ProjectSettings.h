#pragma once
// Project settings, read from assets/project.json: layer names and which layers collide, the
// physics step and gravity, whether queries hit triggers, the named input and the scene list.
// A plain struct; what the file leaves out keeps the default written here.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Engine {

struct WorldSettings;

struct SceneEntry {
    std::string name;   // as code loads it: "Menu"
    std::string file;   // relative to the assets folder: "Scenes/Menu.json"
};

struct ProjectSettings {
    static constexpr int LayerCount = 32;

    // Unnamed layers are empty strings.
    std::array<std::string, LayerCount> layers = {"Default", "", "Ignore Raycast"};
    // Bit j of row i: layers i and j collide. Kept symmetric; every pair collides by default.
    std::array<std::uint32_t, LayerCount> layerCollisions = AllLayersCollide();
    TimeSettings time;                  // the physics step and the frame-time clamp
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = false;    // whether ray and sphere casts report trigger volumes
    InputSettings input = InputSettings::Defaults();
    std::vector<SceneEntry> scenes;     // the first one starts the game

    // The layer's index, or -1 when no layer has that name.
    int LayerIndex(std::string_view name) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    const SceneEntry* FindScene(std::string_view name) const;
    // Copies the time and input parts into the settings a world is made with.
    void ApplyTo(WorldSettings& settings) const;

    // Reads a project file. A file that cannot be read or does not fit: one error naming the file
    // and the field, and nothing.
    static std::optional<ProjectSettings> Load(const std::filesystem::path& file);
    static std::optional<ProjectSettings> Parse(std::string_view text, std::string_view fileName);

    static std::array<std::uint32_t, LayerCount> AllLayersCollide();
};

}  // namespace Engine
