/*
 * Gives each test a world whose data goes to a randomly named folder, removed on destruction,
 * unless the caller's settings name another; an empty locale likewise becomes US English.
 */
#pragma once
// A world in a temporary data folder, stepped at a fixed 1/60 s.
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/World.h"

namespace Testing {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("vigil-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // With an error code, a failed removal is ignored rather than thrown out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

inline constexpr float kFrame = 1.0f / 60.0f;

struct TestWorld {
    // Must stay declared before world: its path is read while world is constructed, and it is
    // destroyed after it.
    TempFolder folder;
    Engine::World world;

    explicit TestWorld(Engine::WorldSettings settings = {}) : world(WithFolder(std::move(settings), folder)) {}

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }

private:
    static Engine::WorldSettings WithFolder(Engine::WorldSettings s, const TempFolder& f) {
        if (s.dataFolder.empty()) s.dataFolder = f.Path();
        if (s.systemLocale.empty()) s.systemLocale = "en_US.UTF-8";
        return s;
    }
};

}  // namespace Testing
