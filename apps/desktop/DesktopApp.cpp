/*
 * Runs the game in an SDL window. RunDesktop opens the window, starts the drawer, loads an
 * optional input script, starts the session with DesktopView as one of its systems, and hands them
 * all to DesktopLoop. Each pass of the loop turns SDL events and the script into engine input,
 * then steps the world. The loop makes no draw call of its own: DesktopView draws from OnRender,
 * and the loop only reads the pixels for screenshots and swaps the buffers.
 */
#include "apps/desktop/DesktopApp.h"

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <map>
#include <set>
#include <optional>
#include <thread>

#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlDrawer.h"
#include "engine/scene/InputScript.h"
#include "engine/ui/UiDraw.h"
#include "game/GameInstance.h"
#include "game/player/Player.h"
#include "game/player/TouchInput.h"

namespace {

// Engine key names are SDL's in lower case ("w", "space", "left shift").
std::string KeyName(SDL_Keycode key) {
    // SDL keeps ownership of the returned text and may overwrite it on the next call, hence the
    // copy. A key without a name gives an empty string.
    std::string name = SDL_GetKeyName(key);
    // tolower is undefined for negative values, which bytes of a non-ASCII name are where char is
    // signed, so each goes through unsigned char first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// SDL numbers left, middle and right 1, 2 and 3, while the engine's order is left, right, middle,
// so those three are mapped by hand. Further buttons just drop by one: SDL's button 4 becomes
// "mouse 3".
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
    DesktopView(Engine::World& world, Engine::Gl::Drawer& drawer, SDL_Window* window, const Engine::UiSettings& ui)
        : Engine::System(world), drawer(drawer), window(window), ui(ui) {}

    void OnRender() override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // A window without height would divide by zero, so the aspect falls back to square.
        const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
        const Engine::RenderFrame frame = Engine::BuildRenderFrame(world, aspect, world.GetTime().DeltaTime());
        const Engine::Vec2 screen(static_cast<float>(w), static_cast<float>(h));
        Engine::UiDrawList list = Engine::BuildUiDrawList(world, screen, ui);
        // The controls are appended after the game's own items, and only where SDL reports a touch
        // device.
        if (SDL_GetNumTouchDevices() > 0) AddTouchControls(list, screen);
        drawer.Draw(frame, list, w, h);
    }

private:
    // The on-screen stick, pad and buttons, faint over the view, with the buttons' names.
    void AddTouchControls(Engine::UiDrawList& list, Engine::Vec2 screen) const {
        // Drawable pixels per reference unit, separately for each axis. A 960 by 540 drawable with
        // a 1920 by 1080 reference gives 0.5 on both.
        const Engine::Vec2 scale = screen / ui.referenceResolution;
        for (const Strider::TouchControl* control : world.FindObjectsOfType<Strider::TouchControl>()) {
            if (!control->IsActiveAndEnabled()) continue;
            const Strider::TouchArea& a = control->area;
            Engine::UiDrawItem quad;
            // Areas are measured from the bottom left, draw items from the top left, so the top
            // edge is the reference height less the area's upper edge. With height 1080, min.y 100
            // and size.y 200 the top is 780, which a scale of 0.5 turns into 390; the bottom edge
            // is then 490.
            quad.quad.min = Engine::Vec2(a.min.x, ui.referenceResolution.y - a.min.y - a.size.y) * scale;
            quad.quad.max = quad.quad.min + a.size * scale;
            const bool held = control->Finger() >= 0;
            quad.quad.color = Engine::Color{1, 1, 1, held ? 0.25f : 0.1f};
            list.items.push_back(quad);
            if (const auto* button = dynamic_cast<const Strider::TouchButton*>(control)) {
                Engine::UiDrawItem label;
                label.isText = true;
                label.text = {quad.quad.min, quad.quad.max, button->button, 28 * scale.y, 0.5f, 0.5f, Engine::Color{1, 1, 1, 0.6f}};
                list.items.push_back(label);
            }
        }
    }


    Engine::Gl::Drawer& drawer;
    SDL_Window* window;
    Engine::UiSettings ui;
};

// Fingers as the touch layer wants them: positions from the bottom left in pixels of the layout's
// reference resolution (the controls' areas are laid out in them), with phases.
class Fingers {
public:
    // SDL gives finger positions as fractions of the window from the top left. With a 1920 by 1080
    // reference, (0.25, 0.25) becomes (480, 810). Events between two calls of Take fold into one
    // entry per finger.
    void Event(const SDL_TouchFingerEvent& e, Engine::Vec2 reference) {
        const Engine::Vec2 p(e.x * reference.x, (1 - e.y) * reference.y);
        const int id = static_cast<int>(e.fingerId);
        Engine::Touch& t = fingers[id];
        t.fingerId = id;
        if (e.type == SDL_FINGERDOWN) {
            t.phase = Engine::TouchPhase::Began;
            t.deltaPosition = Engine::Vec2(0);
        } else {
            // Deltas add up until Take clears them: moves from x 100 to 110 and on to 125 give 25.
            // This reads the old position, so it must run before the position is overwritten
            // below.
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
            // The copy handed out keeps this frame's phase and movement. The stored touch is reset
            // so that a finger resting through the next frame isn't reported as moving again,
            // which is why Take must be called just once a frame.
            t.phase = Engine::TouchPhase::Stationary;
            t.deltaPosition = Engine::Vec2(0);
            ++it;
        }
        return out;
    }

private:
    std::map<int, Engine::Touch> fingers;
};

// Keeps the input state that lasts from frame to frame. Options, window, drawer and session are
// borrowed from RunDesktop and must outlive the loop; the script is owned.
class DesktopLoop {
public:
    DesktopLoop(const DesktopOptions& options, SDL_Window* window, Engine::Gl::Drawer& drawer, GameInstance& session,
                std::optional<Engine::InputScript> script)
        : options(options), window(window), drawer(drawer), session(session), script(std::move(script)) {}

    void Run(const DesktopFrameHook& hook) {
        Engine::World& world = session.World();
        const auto started = std::chrono::steady_clock::now();
        auto last = started;
        for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
            if (hook) hook(frame, world);
            // Checked before the step, so closing the window skips that frame's step. A quit the
            // game requests during a step is seen on the next pass, after the hook and the events.
            if (!HandleEvents() || world.GetApplication().QuitRequested()) break;
            world.GetInput().SetTouches(fingers.Take());
            // The script runs on wall-clock time since the loop began, not on frame count, and is
            // applied after the real events and touches.
            if (script) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                script->Apply(world, elapsed, session.Project().ui);
            }
            UpdateCursor();
            const int cap = world.GetApplication().TargetFrameRate();
            if (cap != capApplied) {
                // A cap paces the frames itself; uncapped frames follow the display.
                SDL_GL_SetSwapInterval(cap > 0 ? 0 : 1);
                capApplied = cap;
            }
            const auto now = std::chrono::steady_clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A clock that has not advanced since the last pass would give a zero step, so a
            // sixtieth of a second stands in.
            world.Step(dt > 0 ? dt : 1.0f / 60.0f);
            // Must come before the swap, after which the contents of the back buffer are
            // undefined.
            TakeScreenshots(frame);
            SDL_GL_SwapWindow(window);
            // The deadline counts from before the step, so work is part of the frame's time: a cap
            // of 50 allows 20 ms, and a step of 12 ms leaves 8 to sleep. A deadline already past
            // returns at once.
            if (cap > 0)
                std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(1.0 / cap)));
        }
        world.Quit();
    }

private:
    // False when the window was closed.
    bool HandleEvents() {
        Engine::World& world = session.World();
        Engine::Input& input = world.GetInput();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // Only noted here, so the rest of the queue is still handled before the loop ends.
                case SDL_QUIT: open = false; break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Auto-repeat is dropped, so a held key counts as a single press until its
                    // release.
                    if (e.key.repeat) break;
                    const std::string key = KeyName(e.key.keysym.sym);
                    if (e.type == SDL_KEYDOWN) {
                        if (e.key.keysym.sym == SDLK_ESCAPE) cursorFreed = true;
                        Engine::PressKeyBoundWidgets(world, key);
                    }
                    input.SetKey(key, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    // SDL also sends made-up mouse events for touches. The finger cases below
                    // handle those, and taking both would act on one tap twice.
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    // With the cursor free, a click goes to the widget under it; a click that hits
                    // none captures the cursor again.
                    if (down && e.button.button == SDL_BUTTON_LEFT && !SDL_GetRelativeMouseMode()) {
                        const Engine::Vec2 at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                        if (Engine::ClickAt(world, at, Screen(w, h), session.Project().ui)) {
                            // Leaving the case here keeps the press from SetKey, so the game does
                            // not see a click meant for a widget.
                            swallowedButton = true;
                            break;
                        }
                        // No break follows: the click that recaptures the cursor also reaches the
                        // game as "mouse 0".
                        cursorFreed = false;
                    }
                    if (!down && swallowedButton && e.button.button == SDL_BUTTON_LEFT) {
                        swallowedButton = false;
                        break;
                    }
                    input.SetKey(MouseButtonName(e.button.button), down);
                    break;
                }
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !SDL_GetRelativeMouseMode()) break;
                    // Screen y grows downwards; looking up is positive.
                    input.AddMouseDelta(Engine::Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)));
                    break;
                case SDL_FINGERDOWN:
                    // A tap on a widget presses it; other fingers go to the on-screen controls.
                    if (Engine::ClickAt(world, Engine::Vec2(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)),
                                        Screen(w, h), session.Project().ui)) {
                        // Remembered until the finger lifts, so that its motion and release stay
                        // away from the on-screen controls, which never saw it go down.
                        tappedFingers.insert(e.tfinger.fingerId);
                        break;
                    }
                    fingers.Event(e.tfinger, session.Project().ui.referenceResolution);
                    break;
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    if (tappedFingers.count(e.tfinger.fingerId)) {
                        if (e.type == SDL_FINGERUP) tappedFingers.erase(e.tfinger.fingerId);
                        break;
                    }
                    fingers.Event(e.tfinger, session.Project().ui.referenceResolution);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.SetFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.SetFocus(false);
                    break;
                default: break;
            }
        }
        return open;
    }

    static Engine::Vec2 Screen(int w, int h) { return Engine::Vec2(static_cast<float>(w), static_cast<float>(h)); }

    // The cursor is held while the game asks for it and the player can look around.
    void UpdateCursor() {
        Engine::World& world = session.World();
        const Strider::Player* player = world.FindObjectOfType<Strider::Player>();
        // The player is null in a scene without one, and the cursor then stays free. The line
        // below compares with SDL's own state, so the mode is switched only on a change.
        const bool capture = world.GetInput().CursorLocked() && !cursorFreed && player && player->IsActiveAndEnabled();
        if (capture != static_cast<bool>(SDL_GetRelativeMouseMode())) SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    }

    void TakeScreenshots(int frame) {
        for (const DesktopScreenshot& s : options.screenshots) {
            // Frames count from 0, so a run of 10 frames can capture 0 to 9. Several entries may
            // name the same frame.
            if (s.frame != frame) continue;
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            if (!Engine::Gl::WritePng(s.file, w, h, drawer.ReadPixels(w, h)))
                Engine::Log::Error("Screenshot " + s.file.string() + " could not be written");
        }
    }

    const DesktopOptions& options;
    SDL_Window* window;
    Engine::Gl::Drawer& drawer;
    GameInstance& session;
    std::optional<Engine::InputScript> script;
    Fingers fingers;
    bool cursorFreed = false;   // Escape frees the cursor until the next click
    bool swallowedButton = false;   // the left button's press went to a widget, so its release does too
    std::set<SDL_FingerID> tappedFingers;
    int capApplied = 0;
};

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error(std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL needs the context attributes set before the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The constructor is private, so make_unique cannot reach it. On a failure below, the
    // destructor frees whatever was already made.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow);
    w->window = SDL_CreateWindow("Fernclaw Vigil", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    w->context = w->window ? SDL_GL_CreateContext(w->window) : nullptr;
    if (!w->context) {
        Engine::Log::Error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
        return nullptr;
    }
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
}

void DesktopWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

int RunDesktop(const DesktopOptions& options, const DesktopFrameHook& hook) {
    // Declared first so that it is destroyed last: the session goes first, then the drawer, both
    // while the GL context still exists.
    const std::unique_ptr<DesktopWindow> w = DesktopWindow::Open(options.width, options.height);
    if (!w) return 1;
    Engine::Gl::Drawer drawer(options.assets);
    if (std::string error; !drawer.Init(&error)) {
        Engine::Log::Error("The drawer cannot start: " + error);
        return 1;
    }
    std::optional<Engine::InputScript> script;
    if (!options.input.empty()) {
        script = Engine::InputScript::Load(options.input);
        if (!script) return 1;
    }

    GameInstanceOptions sessionOptions;
    sessionOptions.assets = options.assets;
    sessionOptions.data = options.data;
    sessionOptions.seed = options.seed;
    sessionOptions.scene = options.scene;
    std::string audioError;
    // A missing sound device is not fatal: the session starts with null audio and the reason is
    // logged as information, not as an error.
    sessionOptions.audio = Engine::OpenALBackend::Open(&audioError);
    if (!sessionOptions.audio) Engine::Log::Info("No sound device (" + audioError + "): the game runs silent");
    std::unique_ptr<GameInstance> session = GameInstance::Start(
        std::move(sessionOptions), [&](Engine::World& world, const Engine::ProjectSettings& project) {
            world.AddSystem<DesktopView>(drawer, w->Handle(), project.ui);
    });
    if (!session) return 1;
    DesktopLoop(options, w->Handle(), drawer, *session, std::move(script)).Run(hook);
    return 0;
}
