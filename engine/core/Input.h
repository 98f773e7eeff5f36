#pragma once
// Named input: axes (raw and smoothed), buttons (held, down, up) and keys, defined in project data.
// Everything is latched once at the start of a frame, so every reader sees the same edges.
// The desktop front end and the scripted source both feed it through the Set... calls.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class AxisSource { Keys, MouseX, MouseY };

struct AxisDefinition {
    std::string name;
    AxisSource source = AxisSource::Keys;
    std::string positiveKey, negativeKey, altPositiveKey, altNegativeKey;
    float gravity = 3;        // units per second back to 0
    float sensitivity = 3;    // units per second toward the target; the scale of mouse deltas
    float dead = 0.001f;
    bool snap = true;         // jump to 0 when the opposite direction is pressed
    bool invert = false;
};

struct ButtonDefinition {
    std::string name;
    std::vector<std::string> keys;
};

struct InputSettings {
    std::vector<AxisDefinition> axes;
    std::vector<ButtonDefinition> buttons;
    // The game's default bindings (keyboard and mouse).
    static InputSettings Defaults();
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    explicit Input(InputSettings settings = InputSettings::Defaults());

    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const;
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    bool HasAxis(std::string_view axis) const;
    bool HasButton(std::string_view button) const;
    const std::vector<Touch>& Touches() const { return latchedTouches; }

    bool CursorLocked() const { return cursorLocked; }
    void SetCursorLocked(bool value) { cursorLocked = value; }
    bool CursorVisible() const { return cursorVisible; }
    void SetCursorVisible(bool value) { cursorVisible = value; }

    // Feeding, between frames. Keys are lowercase names: "w", "space", "left shift", "mouse 0".
    void SetKey(std::string_view key, bool held);
    void AddMouseDelta(Vec2 delta) { pendingMouse += delta; }
    // Scripted values that replace what the keys give, until cleared.
    void SetAxisValue(std::string_view axis, float value);
    void ClearAxisValue(std::string_view axis);
    void SetButtonHeld(std::string_view button, bool held);
    void SetTouches(std::vector<Touch> touches) { pendingTouches = std::move(touches); }
    void ReleaseAll();
    // While paused (a full-screen ad holds the screen) every frame reads as if nothing were held:
    // what is fed meanwhile is dropped at each latch.
    void SetPaused(bool value) { paused = value; }
    bool Paused() const { return paused; }

    // Called by the world once at the start of each frame.
    void Latch(float realDeltaTime);

private:
    struct AxisState {
        AxisDefinition def;
        float raw = 0, smoothed = 0;
    };
    struct ButtonState {
        ButtonDefinition def;
        bool held = false, down = false, up = false;
    };
    const AxisState* FindAxis(std::string_view name) const;
    const ButtonState* FindButton(std::string_view name) const;
    void ReportUnknown(std::string_view kind, std::string_view name) const;
    bool KeyHeldPending(const std::string& key) const;

    std::vector<AxisState> axes;
    std::vector<ButtonState> buttons;
    std::set<std::string, std::less<>> pendingKeys, heldKeys, previousKeys;
    std::map<std::string, float, std::less<>> scriptedAxes;
    std::set<std::string, std::less<>> scriptedButtons;
    Vec2 pendingMouse{0}, latchedMouse{0};
    std::vector<Touch> pendingTouches, latchedTouches;
    bool cursorLocked = false, cursorVisible = true;
    bool paused = false;
    mutable std::set<std::string, std::less<>> reported;
};

}  // namespace Engine
