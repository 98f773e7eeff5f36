// The game in a real window, in a virtual display: what is drawn, what a click reaches, focus and
// the frame-rate cap. Pixels are probed at layout positions, never compared with stored pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>

#include "apps/desktop/DesktopApp.h"
#include "engine/core/GameObject.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/render/gl/GlDrawer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

namespace {

// Pixels lie row by row from the top, four bytes each in the order red, green, blue, alpha, so
// layout positions from WindowRect index it directly.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The mean of red, green and blue, scaled to 0 to 1, with alpha left out. The point must lie
    // inside the picture. At width 640 the pixel (2, 1) starts at byte (640 + 2) * 4 = 2568.
    float Brightness(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return (rgba[i] + rgba[i + 1] + rgba[i + 2]) / (3.0f * 255.0f);
    }
    // Mean brightness of a square around a point.
    float MeanBrightness(int cx, int cy, int half) const {
        // The square is clipped to the picture and its right and lower edges are exclusive: half
        // 60 around (320, 240) in 640 by 360 covers x 260 to 379 and y 180 to 299, 14400 pixels.
        float sum = 0;
        int n = 0;
        for (int y = std::max(cy - half, 0); y < std::min(cy + half, height); ++y)
            for (int x = std::max(cx - half, 0); x < std::min(cx + half, width); ++x, ++n) sum += Brightness(x, y);
        // A square wholly outside the picture holds no pixel and gives 0 instead of a division by
        // zero.
        return n ? sum / static_cast<float>(n) : 0;
    }
    // Compares each byte with the same channel of the first pixel, which i % 4 selects. A single
    // pixel counts as uniform.
    bool Uniform() const {
        for (std::size_t i = 4; i < rgba.size(); ++i)
            if (rgba[i] != rgba[i % 4]) return false;
        return true;
    }
};

// One run of the app on a data folder of its own. Options and shots have to be set before Run,
// which hands them over as they stand.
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
    // Only queues the request and returns the path; the picture can be read there once Run has
    // returned.
    std::filesystem::path Shot(int frame) {
        const std::filesystem::path file = data.Path() / ("frame" + std::to_string(frame) + ".png");
        options.screenshots.push_back({frame, file});
        return file;
    }
    int Run(const DesktopFrameHook& hook = {}) { return RunDesktop(options, hook); }
};

// The object at a path of names from a root.
Engine::GameObject* At(const Engine::World& world, std::string_view path) {
    // Goes down one level for each name. Among living siblings of the same name the last one wins;
    // an unknown name or an empty path gives nullptr.
    const std::vector<Engine::GameObject*>* level = &world.Roots();
    Engine::GameObject* found = nullptr;
    while (!path.empty()) {
        const std::string_view name = path.substr(0, path.find('/'));
        // When the name is all that is left, the rest becomes empty and the loop ends; otherwise
        // the name and its slash are cut off.
        path = name.size() < path.size() ? path.substr(name.size() + 1) : std::string_view();
        found = nullptr;
        for (Engine::GameObject* o : *level)
            if (!o->IsDestroyed() && o->Name() == name) found = o;
        if (!found) return nullptr;
        level = &found->Children();
    }
    return found;
}

// A widget's rectangle in window pixels from the top left.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
};

// The object must have a RectTransform. Layout y grows upwards and pixel y downwards, so the top
// comes from max.y: with a reference height of 1080 and a window of 360, a max.y of 900 gives
// (1080 - 900) / 3 = 60.
PixelRect WindowRect(const Engine::GameObject& o, const Engine::UiSettings& ui, int width, int height) {
    const Engine::Rect r = o.GetComponent<Engine::RectTransform>()->ScreenRect(ui.referenceResolution);
    const float sx = static_cast<float>(width) / ui.referenceResolution.x, sy = static_cast<float>(height) / ui.referenceResolution.y;
    return {static_cast<int>(r.min.x * sx), static_cast<int>((ui.referenceResolution.y - r.max.y) * sy),
            static_cast<int>(r.max.x * sx), static_cast<int>((ui.referenceResolution.y - r.min.y) * sy)};
}

SDL_Event Click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

Picture Read(const std::filesystem::path& file) {
    Picture p;
    EXPECT_TRUE(Engine::Gl::ReadPng(file, p.width, p.height, p.rgba)) << file;
    return p;
}

TEST(DesktopTest, TheMenusPlayButtonIsDrawnInItsColourAndAClickOnItReachesTheNight) {
    DesktopRun run("Menu", 400);
    const std::filesystem::path shot = run.Shot(5);
    PixelRect play;
    Engine::Color colour;
    bool reachedGameplay = false;
    // The order of frames matters: rectangle and colour are taken at frame 1, the picture at frame
    // 5 and the click comes at frame 10, so the shot shows the button before it is pressed.
    ASSERT_EQ(run.Run([&](int frame, Engine::World& world) {
        if (frame == 1) {
            Engine::GameObject* button = At(world, "Canvas/MainPanel/PlayButton");
            ASSERT_NE(button, nullptr);
            play = WindowRect(*button, Engine::UiSettings{}, 640, 360);
            colour = button->GetComponent<Engine::Image>()->color;
        }
        if (frame == 10) {
            // Off the label, just inside the button's lower left corner.
            SDL_Event down = Click(SDL_MOUSEBUTTONDOWN, play.left + 4, play.bottom - 4), up = Click(SDL_MOUSEBUTTONUP, play.left + 4, play.bottom - 4);
            SDL_PushEvent(&down);
            SDL_PushEvent(&up);
        }
        if (frame > 10) reachedGameplay = reachedGameplay || world.GetSystem<Engine::SceneManager>()->ActiveScene() == "Gameplay";
    }), 0);
    const Picture p = Read(shot);
    // The button's colour over whatever lies behind it: within its alpha of the colour itself.
    const int x = play.left + 4, y = play.bottom - 4;
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
    // Blending gives colour * a + behind * (1 - a), which is at most 1 - a away from the colour.
    // Two byte steps come on top: an alpha of 0.8 allows about 0.208.
    const float tolerance = (1 - colour.a) + 2.0f / 255;
    EXPECT_NEAR(p.rgba[i] / 255.0f, colour.r, tolerance);
    EXPECT_NEAR(p.rgba[i + 1] / 255.0f, colour.g, tolerance);
    EXPECT_NEAR(p.rgba[i + 2] / 255.0f, colour.b, tolerance);
    EXPECT_TRUE(reachedGameplay);
}

TEST(DesktopTest, ABrokenFontIsReportedAndTheGameRunsOnWithoutText) {
    // The game's assets with a font file cut short.
    Testing::TempFolder assets;
    // Everything except the fonts is linked. The font is copied instead, because resizing it
    // through a link would cut the game's own file.
    for (const auto& entry : std::filesystem::directory_iterator(VIGIL_ASSETS_DIR))
        if (entry.path().filename() != "fonts") std::filesystem::create_directory_symlink(entry.path(), assets.Path() / entry.path().filename());
    std::filesystem::create_directory(assets.Path() / "fonts");
    std::filesystem::copy_file(std::filesystem::path(VIGIL_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf", assets.Path() / "fonts" / "DejaVuSans.ttf");
    std::filesystem::resize_file(assets.Path() / "fonts" / "DejaVuSans.ttf", 4096);
    DesktopRun run("Menu", 20);
    run.options.assets = assets.Path();
    Engine::LogCapture log;
    EXPECT_EQ(run.Run(), 0);
    // Exactly one report over the whole run of 20 frames: a message repeated in each frame would
    // fail here.
    EXPECT_EQ(log.CountContaining("could not be read (its cmap table runs past the end); texts are not drawn"), 1u);
}

TEST(DesktopTest, ANightFrameIsDrawnAndTheFlashlightBrightensTheMiddleOfTheView) {
    DesktopRun run("Gameplay", 320);
    const std::filesystem::path off = run.Shot(200), on = run.Shot(310);
    ASSERT_EQ(run.Run([&](int frame, Engine::World& world) {
        // The flashlight's HUD toggle, as a player presses it.
        if (frame == 210) At(world, "HUD/GameplayUI/FlashlightToggle")->GetComponent<Engine::Toggle>()->Press();
    }), 0);
    // Both pictures come from one run, with the toggle pressed at frame 210 between them. The
    // light has to raise the mean by more than a tenth, say from 0.20 to above 0.22.
    const Picture dark = Read(off), lit = Read(on);
    EXPECT_FALSE(dark.Uniform()) << "the level is drawn over the sky";
    // The middle of the view, down where the beam meets the ground ahead.
    EXPECT_GT(lit.MeanBrightness(320, 240, 60), dark.MeanBrightness(320, 240, 60) * 1.1f);
}

TEST(DesktopTest, LosingFocusSchedulesTheSixReturnReminders) {
    DesktopRun run("Menu", 8);
    std::size_t pending = 0;
    ASSERT_EQ(run.Run([&](int frame, Engine::World& world) {
        if (frame == 3) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        }
        // The pushed event waits in SDL's queue until the app polls it, so the count is taken a
        // few frames after the push and not in the same hook call.
        if (frame == 6) pending = world.GetSystem<Engine::LocalNotifications>()->Pending().size();
    }), 0);
    EXPECT_EQ(pending, 6u);
}

TEST(DesktopTest, AFrameRateCapPacesTheFrames) {
    DesktopRun run("Sandbox", 31);
    std::chrono::steady_clock::time_point first;
    const int code = run.Run([&](int frame, Engine::World& world) {
        if (frame == 0) world.GetApplication().SetTargetFrameRate(30);
        if (frame == 1) first = std::chrono::steady_clock::now();
    });
    ASSERT_EQ(code, 0);
    // The cap is set at frame 0 and the clock starts at frame 1, which leaves frames 1 to 30,
    // hence the 30. Closing down falls inside the measured time too and can only lengthen the
    // mean.
    const double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count() / 30;
    // Only a lower bound, so a slow machine does not fail: the mean must reach about 32.8 of the
    // nominal 33.3 milliseconds.
    EXPECT_GE(mean, 1.0 / 30 - 0.0005);
}

TEST(DesktopTest, FocusFollowsTheWindowsEvents) {
    DesktopRun run("Sandbox", 4);
    std::vector<bool> seen;
    ASSERT_EQ(run.Run([&](int frame, Engine::World& world) {
        // Read before the push below, so frame 1 still records true and the change shows from
        // frame 2 on.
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
