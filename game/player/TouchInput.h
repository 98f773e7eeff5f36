#pragma once
// The touch-controls input layer. On-screen controls answer named axes and buttons: a stick, a look
// pad and buttons, each owning the finger that began on it until that finger lifts, wherever it
// wanders meanwhile. Names no touched control answers come from the engine's named input, so the
// keyboard, the mouse and scripted input keep working beside the controls. The layer also sets the
// cursor's lock and visibility.
//
// The layer is a system of the world (World::AddSystem<TouchInput>()); the controls are components
// that join it while they are enabled. Its readers take the world, and a world without the layer
// reads the engine's named input alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace Strider {

// A rectangle on the screen, in the coordinates of Engine::Touch positions.
struct TouchArea {
    Engine::Vec2 min{0};
    Engine::Vec2 size{0};

    bool Contains(Engine::Vec2 point) const;
    void Fields(Engine::FieldVisitor& f);
};

// Held, pressed this frame, released this frame.
struct TouchButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

// Base of the on-screen controls.
class TouchControl : public Engine::Component {
public:
    TouchArea area;

    void Fields(Engine::FieldVisitor& f) override;
    // The finger this control owns, or -1.
    int Finger() const { return finger; }
    // The value of an axis the control answers, nullopt for other names.
    virtual std::optional<float> AxisValue(std::string_view /*axis*/) const { return std::nullopt; }
    virtual std::optional<TouchButtonState> ButtonValue(std::string_view /*button*/) const { return std::nullopt; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Once per frame of the layer: the owned finger as it is this frame, or nullptr without one.
    // A finger that began this frame has phase Began, one that lifted Ended or Canceled.
    virtual void Track(const Engine::Touch* touch) = 0;

private:
    friend class TouchInput;
    int finger = -1;
    bool touched = false;   // had a finger in the layer's last frame, the frame it lifted included
};

// A floating stick: its centre is where the finger went down, and the finger's offset from it,
// divided by `radius` and limited to length 1, gives the two axes (x right, y up).
class TouchStick final : public TouchControl {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 80;

    void Fields(Engine::FieldVisitor& f) override;
    std::optional<float> AxisValue(std::string_view axis) const override;
    Engine::Vec2 Value() const { return value; }

protected:
    void Track(const Engine::Touch* touch) override;

private:
    Engine::Vec2 origin{0};
    Engine::Vec2 value{0};
};

// A look pad: the finger's travel since the last frame, times `sensitivity`, as per-frame deltas,
// the way the engine's mouse axes report the mouse.
class TouchLookPad final : public TouchControl {
public:
    std::string xAxis = "Mouse X";
    std::string yAxis = "Mouse Y";
    float sensitivity = 0.1f;

    void Fields(Engine::FieldVisitor& f) override;
    std::optional<float> AxisValue(std::string_view axis) const override;

protected:
    void Track(const Engine::Touch* touch) override;

private:
    Engine::Vec2 last{0};
    Engine::Vec2 delta{0};
};

// A button, held while its finger is down.
class TouchButton final : public TouchControl {
public:
    std::string button = "Jump";

    void Fields(Engine::FieldVisitor& f) override;
    std::optional<TouchButtonState> ButtonValue(std::string_view name) const override;

protected:
    void Track(const Engine::Touch* touch) override;

private:
    TouchButtonState state;
};

class TouchInput final : public Engine::System {
public:
    explicit TouchInput(Engine::World& world) : Engine::System(world) {}

    // Smoothed and raw values; a touched control gives the same value for both.
    static float GetAxis(Engine::World& world, std::string_view axis);
    static float GetAxisRaw(Engine::World& world, std::string_view axis);
    static bool GetButton(Engine::World& world, std::string_view button);
    static bool GetButtonDown(Engine::World& world, std::string_view button);
    static bool GetButtonUp(Engine::World& world, std::string_view button);
    // The same for a reader that keeps the world's layer, which lasts as long as the world; with
    // nullptr they read the engine's named input alone.
    static float GetAxis(Engine::World& world, TouchInput* layer, std::string_view axis);
    static float GetAxisRaw(Engine::World& world, TouchInput* layer, std::string_view axis);
    static bool GetButton(Engine::World& world, TouchInput* layer, std::string_view button);
    static bool GetButtonDown(Engine::World& world, TouchInput* layer, std::string_view button);
    static bool GetButtonUp(Engine::World& world, TouchInput* layer, std::string_view button);
    static void SetCursorLocked(Engine::World& world, bool locked);
    static void SetCursorVisible(Engine::World& world, bool visible);

    void Add(TouchControl& control);
    void Remove(TouchControl& control);

    // A frame that nothing read still has its fingers shared out, so no press is missed.
    void OnEndOfFrame() override { Refresh(); }

private:
    // The fingers are shared out once per frame, at the first read.
    void Refresh();
    float Axis(std::string_view axis, bool raw);
    TouchButtonState Button(std::string_view button);

    std::vector<Engine::Ref<TouchControl>> controls;
    std::uint64_t refreshedFrame = 0;
};

}  // namespace Strider
