#pragma once
// The game in a window: SDL2 for the window, input and focus, the OpenGL drawer, OpenAL sound.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

struct DesktopScreenshot {
    int frame = 0;
    std::filesystem::path file;
};

struct DesktopOptions {
    std::string scene;                  // empty: the project's first scene
    int frames = 0;                     // 0: until the window closes
    std::uint64_t seed = 1;
    std::filesystem::path input;        // an input script, or empty
    std::filesystem::path assets;
    std::filesystem::path data;         // the stored preferences' folder; empty: the user's data folder
    int width = 1280, height = 720;
    std::vector<DesktopScreenshot> screenshots;
};

// Called at the start of each frame, before the window's events are read: tests push events
// (SDL_PushEvent) and look at the world from here.
using DesktopFrameHook = std::function<void(int frame, Engine::World& world)>;

// Exit code: 0 after a run that loaded, 1 when the window, the project or the first scene failed.
int RunDesktop(const DesktopOptions& options, const DesktopFrameHook& hook = {});

struct SDL_Window;

// A window with a current OpenGL 3.3 core context. SDL itself stays up until the process ends
// (main quits it), so windows opened one after another share the display connection.
class DesktopWindow {
public:
    // nullptr, with one error line, when no window or context can be had.
    static std::unique_ptr<DesktopWindow> Open(int width, int height);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    void DrawableSize(int& width, int& height) const;

private:
    DesktopWindow() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
};
