// The game in a real window, in a virtual display: what is drawn, what a click reaches, focus and
// the frame-rate cap. Pixels are probed at layout positions, never compared with stored pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>

#include "apps/desktop/DesktopApp.h"
#include "engine/core/GameObject.h"
#include "engine/render/gl/GlDrawer.h"
#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    float Brightness(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return (rgba[i] + rgba[i + 1] + rgba[i + 2]) / (3.0f * 255.0f);
    }
    // Mean brightness of a square around a point.
    float MeanBrightness(int cx, int cy, int half) const {
        float sum = 0;
        int n = 0;
        for (int y = std::max(cy - half, 0); y < std::min(cy + half, height); ++y)
            for (int x = std::max(cx - half, 0); x < std::min(cx + half, width); ++x, ++n) sum += Brightness(x, y);
        return n ? sum / static_cast<float>(n) : 0;
    }
    bool Uniform() const {
        for (std::size_t i = 4; i < rgba.size(); ++i)
            if (rgba[i] != rgba[i % 4]) return false;
        return true;
    }
};

struct DesktopRun {
    Testing::TempFolder data;
    DesktopOptions options;

    DesktopRun(std::string scene, int frames) {
        options.assets = VIGIL_ASSETS_DIR;
        options.data = data.Path();
        options.scene = std::move(scene);
        options.frames = frames;
        options.width = 640;
        options.height = 360;
    }
    std::filesystem::path Shot(int frame) {
        const std::filesystem::path file = data.Path() / ("frame" + std::to_string(frame) + ".png");
        options.screenshots.push_back({frame, file});
        return file;
    }
    int Run(const DesktopFrameHook& hook = {}) { return RunDesktop(options, hook); }
};

// The object at a path of names from a root.
Engine::GameObject* At(const Engine::World& world, std::string_view path) {
    const std::vector<Engine::GameObject*>* level = &world.Roots();
    Engine::GameObject* found = nullptr;
    while (!path.empty()) {
        const std::string_view name = path.substr(0, path.find('/'));
        path = name.size() < path.size() ? path.substr(name.size() + 1) : std::string_view();
        found = nullptr;
        for (Engine::GameObject* o : *level)
            if (!o->IsDestroyed() && o->Name() == name) found = o;
        if (!found) return nullptr;
        level = &found->Children();
    }
    return found;
}

Picture Read(const std::filesystem::path& file) {
    Picture p;
    EXPECT_TRUE(Engine::Gl::ReadPng(file, p.width, p.height, p.rgba)) << file;
    return p;
}

TEST(DesktopTest, ANightFrameIsDrawnAndTheFlashlightBrightensTheMiddleOfTheView) {
    DesktopRun run("Gameplay", 320);
    const std::filesystem::path off = run.Shot(200), on = run.Shot(310);
    ASSERT_EQ(run.Run([&](int frame, Engine::World& world) {
        // The flashlight's HUD toggle, as a player presses it.
        if (frame == 210) At(world, "HUD/GameplayUI/FlashlightToggle")->GetComponent<Engine::Toggle>()->Press();
    }), 0);
    const Picture dark = Read(off), lit = Read(on);
    EXPECT_FALSE(dark.Uniform()) << "the level is drawn over the sky";
    // The middle of the view, down where the beam meets the ground ahead.
    EXPECT_GT(lit.MeanBrightness(320, 240, 60), dark.MeanBrightness(320, 240, 60) * 1.1f);
}

TEST(DesktopTest, AFrameRateCapPacesTheFrames) {
    DesktopRun run("Sandbox", 31);
    std::chrono::steady_clock::time_point first;
    const int code = run.Run([&](int frame, Engine::World& world) {
        if (frame == 0) world.GetApplication().SetTargetFrameRate(30);
        if (frame == 1) first = std::chrono::steady_clock::now();
    });
    ASSERT_EQ(code, 0);
    const double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count() / 30;
    EXPECT_GE(mean, 1.0 / 30 - 0.0005);
}

TEST(DesktopTest, FocusFollowsTheWindowsEvents) {
    DesktopRun run("Sandbox", 4);
    std::vector<bool> seen;
    ASSERT_EQ(run.Run([&](int frame, Engine::World& world) {
        seen.push_back(world.GetApplication().Focused());
        if (frame == 1) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        }
    }), 0);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false}));
}

}  // namespace
