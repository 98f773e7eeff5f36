// Desktop front end: the game in a window, drawn with OpenGL, heard through OpenAL, played with
// keyboard, mouse and touch.
//
//     vigil_desktop [--scene NAME] [--frames N] [--seed S] [--input FILE] [--assets DIR] [--data DIR]
//                   [--size WxH] [--screenshot FRAME:FILE]...
//
// --frames ends the run after N frames (0: run until the window closes). --screenshot writes the
// frame with that number as a PNG file; it may be given several times.
#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/OpenALBackend.h"
#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlDrawer.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "game/GameSetup.h"
#include "game/player/Player.h"

namespace {

struct Screenshot {
    int frame = 0;
    std::string file;
};

struct Options {
    std::string scene;
    int frames = 0;
    std::uint64_t seed = 1;
    std::string input;
    std::string assets = VIGIL_ASSETS_DIR;
    std::string data;
    int width = 1280, height = 720;
    std::vector<Screenshot> screenshots;
};

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            std::cerr << flag << " needs a value\n";
            return std::nullopt;
        }
        const std::string_view value = argv[i + 1];
        bool ok = true;
        if (flag == "--scene") o.scene = value;
        else if (flag == "--frames") ok = ParseNumber(value, o.frames) && o.frames >= 0;
        else if (flag == "--seed") ok = ParseNumber(value, o.seed);
        else if (flag == "--input") o.input = value;
        else if (flag == "--assets") o.assets = value;
        else if (flag == "--data") o.data = value;
        else if (flag == "--size") {
            const std::size_t x = value.find('x');
            ok = x != std::string_view::npos && ParseNumber(value.substr(0, x), o.width) &&
                 ParseNumber(value.substr(x + 1), o.height) && o.width > 0 && o.height > 0;
        } else if (flag == "--screenshot") {
            const std::size_t colon = value.find(':');
            Screenshot s;
            ok = colon != std::string_view::npos && ParseNumber(value.substr(0, colon), s.frame) && s.frame >= 0 &&
                 colon + 1 < value.size();
            if (ok) {
                s.file = value.substr(colon + 1);
                o.screenshots.push_back(s);
            }
        } else {
            std::cerr << "unknown option " << flag << "\n";
            return std::nullopt;
        }
        if (!ok) {
            std::cerr << flag << ": bad value " << value << "\n";
            return std::nullopt;
        }
    }
    return o;
}

void LogToStandardOutput() {
    Engine::Log::SetSink([](const Engine::LogEntry& e) {
        switch (e.level) {
            case Engine::LogLevel::Info: std::cout << e.text << "\n"; break;
            case Engine::LogLevel::Warning: std::cout << "Warning: " << e.text << "\n"; break;
            case Engine::LogLevel::Error: std::cout << "Error: " << e.text << "\n"; break;
        }
    });
}

// Engine key names are SDL's in lower case ("w", "space", "left shift").
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string MouseButtonName(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return "mouse 0";
        case SDL_BUTTON_RIGHT: return "mouse 1";
        case SDL_BUTTON_MIDDLE: return "mouse 2";
        default: return "mouse " + std::to_string(button - 1);
    }
}

// Draws the world at the frame's render point.
class DesktopView final : public Engine::System {
public:
    DesktopView(Engine::World& world, Engine::Gl::Drawer& drawer, SDL_Window* window)
        : Engine::System(world), drawer(drawer), window(window) {}

    void OnRender() override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
        const Engine::RenderFrame frame = Engine::BuildRenderFrame(world, aspect, world.GetTime().DeltaTime());
        drawer.Draw(frame, Engine::UiDrawList{}, w, h);
    }

private:
    Engine::Gl::Drawer& drawer;
    SDL_Window* window;
};

// Fingers as the touch layer wants them: positions in pixels from the bottom left, with phases.
class Fingers {
public:
    void Event(const SDL_TouchFingerEvent& e, int width, int height) {
        const Engine::Vec2 p(e.x * static_cast<float>(width), (1 - e.y) * static_cast<float>(height));
        const int id = static_cast<int>(e.fingerId);
        Engine::Touch& t = fingers[id];
        t.fingerId = id;
        if (e.type == SDL_FINGERDOWN) {
            t.phase = Engine::TouchPhase::Began;
            t.deltaPosition = Engine::Vec2(0);
        } else {
            t.deltaPosition += p - t.position;
            t.phase = e.type == SDL_FINGERUP ? Engine::TouchPhase::Ended : Engine::TouchPhase::Moved;
        }
        t.position = p;
    }
    // This frame's touches; lifted fingers are reported once, then forgotten.
    std::vector<Engine::Touch> Take() {
        std::vector<Engine::Touch> out;
        for (auto it = fingers.begin(); it != fingers.end();) {
            out.push_back(it->second);
            Engine::Touch& t = it->second;
            if (t.phase == Engine::TouchPhase::Ended) {
                it = fingers.erase(it);
                continue;
            }
            t.phase = Engine::TouchPhase::Stationary;
            t.deltaPosition = Engine::Vec2(0);
            ++it;
        }
        return out;
    }

private:
    std::map<int, Engine::Touch> fingers;
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: vigil_desktop [--scene NAME] [--frames N] [--seed S] [--input FILE] [--assets DIR]"
                     " [--data DIR] [--size WxH] [--screenshot FRAME:FILE]...\n";
        return 2;
    }
    LogToStandardOutput();

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "no window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Fernclaw Vigil", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options->width,
                                          options->height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::cerr << "no OpenGL 3.3 context: " << SDL_GetError() << "\n";
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    int exitCode = 0;
    {
        Engine::Gl::Drawer drawer(options->assets);
        std::string error;
        if (!drawer.Init(&error)) {
            std::cerr << error << "\n";
            exitCode = 1;
        } else {
            exitCode = 0;
        }
        // The run itself; kept in a scope so the world goes before the context.
        if (exitCode == 0) {
            const std::filesystem::path assetsFolder = options->assets;
            const std::optional<Engine::ProjectSettings> project = Engine::ProjectSettings::Load(assetsFolder / "project.json");
            std::optional<Engine::InputScript> script;
            if (!options->input.empty()) script = Engine::InputScript::Load(options->input);
            if (!project || (!options->input.empty() && !script)) {
                exitCode = 1;
            } else {
                std::string audioError;
                std::unique_ptr<Engine::OpenALBackend> audio = Engine::OpenALBackend::Open(&audioError);
                if (!audio) Engine::Log::Info("No sound device (" + audioError + "): the game runs silent");

                Engine::AssetDatabase assets(assetsFolder);
                Engine::ComponentRegistry components;
                RegisterGameTypes(components, assets);
                Engine::WorldSettings settings;
                project->ApplyTo(settings);
                settings.seed = options->seed;
                settings.dataFolder = options->data;
                Engine::World world(settings);
                AddGameSystems(world, assets, components, *project, std::move(audio));
                world.AddSystem<DesktopView>(drawer, window);
                Engine::SceneManager* scenes = world.GetSystem<Engine::SceneManager>();
                const std::string first = !options->scene.empty() ? options->scene
                                          : project->scenes.empty() ? std::string()
                                                                    : project->scenes.front().name;
                if (!first.empty() && !scenes->LoadSceneNow(first)) {
                    exitCode = 1;
                } else {
                    world.SetFocus(true);
                    Fingers fingers;
                    bool cursorFreed = false;   // Escape frees the cursor until a click on the view
                    int capApplied = 0;
                    auto last = std::chrono::steady_clock::now();
                    const auto started = last;
                    for (int frame = 0; options->frames == 0 || frame < options->frames; ++frame) {
                        int w = 0, h = 0;
                        SDL_GetWindowSize(window, &w, &h);
                        SDL_Event e;
                        bool quit = false;
                        while (SDL_PollEvent(&e)) {
                            Engine::Input& input = world.GetInput();
                            switch (e.type) {
                                case SDL_QUIT: quit = true; break;
                                case SDL_KEYDOWN:
                                case SDL_KEYUP:
                                    if (e.key.repeat) break;
                                    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) cursorFreed = true;
                                    input.SetKey(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                                    break;
                                case SDL_MOUSEBUTTONDOWN:
                                case SDL_MOUSEBUTTONUP:
                                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                                    if (e.type == SDL_MOUSEBUTTONDOWN) cursorFreed = false;
                                    input.SetKey(MouseButtonName(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                                    break;
                                case SDL_MOUSEMOTION:
                                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                                    if (SDL_GetRelativeMouseMode())
                                        input.AddMouseDelta(Engine::Vec2(static_cast<float>(e.motion.xrel),
                                                                         static_cast<float>(-e.motion.yrel)));
                                    break;
                                case SDL_FINGERDOWN:
                                case SDL_FINGERMOTION:
                                case SDL_FINGERUP: fingers.Event(e.tfinger, w, h); break;
                                case SDL_WINDOWEVENT:
                                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.SetFocus(true);
                                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.SetFocus(false);
                                    break;
                                default: break;
                            }
                        }
                        if (quit || world.GetApplication().QuitRequested()) break;
                        world.GetInput().SetTouches(fingers.Take());
                        if (script) {
                            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                            script->Apply(world, elapsed, project->ui);
                        }

                        // The cursor is held while the game asks for it and the player can look.
                        const Strider::Player* player = world.FindObjectOfType<Strider::Player>();
                        const bool capture = world.GetInput().CursorLocked() && !cursorFreed && player &&
                                             player->IsActiveAndEnabled();
                        if (capture != static_cast<bool>(SDL_GetRelativeMouseMode()))
                            SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);

                        const int cap = world.GetApplication().TargetFrameRate();
                        if (cap != capApplied) {
                            SDL_GL_SetSwapInterval(cap > 0 ? 0 : 1);
                            capApplied = cap;
                        }
                        const auto now = std::chrono::steady_clock::now();
                        const float dt = std::chrono::duration<float>(now - last).count();
                        last = now;
                        world.Step(dt > 0 ? dt : 1.0f / 60.0f);
                        for (const Screenshot& s : options->screenshots) {
                            if (s.frame != frame) continue;
                            int pw = 0, ph = 0;
                            SDL_GL_GetDrawableSize(window, &pw, &ph);
                            if (!Engine::Gl::WritePng(s.file, pw, ph, drawer.ReadPixels(pw, ph)))
                                Engine::Log::Error("Screenshot " + s.file + " could not be written");
                        }
                        SDL_GL_SwapWindow(window);
                        if (cap > 0) {
                            const auto due = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(1.0 / cap));
                            std::this_thread::sleep_until(due);
                        }
                    }
                    world.Quit();
                }
            }
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}
