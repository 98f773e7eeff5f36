/*
 * Shares the frame's touches out among the enabled controls and answers named axis and button
 * reads from them and from the engine's input. Each read goes through Refresh, which works once
 * per frame: it keeps, drops or assigns fingers, then hands every live control its touch through
 * Track. The control turns that into a stick value, a look delta or button edges, which Axis and
 * Button collect through AxisValue and ButtonValue.
 */
#include "game/player/TouchInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace Strider {

namespace {
bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

// All four edges count as inside: min (10, 10) with size (100, 50) contains (110, 60). A negative
// size contains nothing.
bool TouchArea::Contains(Vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
}

void TouchArea::Fields(FieldVisitor& f) {
    f.Field("min", min);
    f.Field("size", size);
}

// ---------------------------------------------------------------- controls

void TouchControl::Fields(FieldVisitor& f) { f.Field("area", area); }

void TouchControl::OnEnable() {
    if (TouchInput* layer = GetWorld().GetSystem<TouchInput>())
        layer->Add(*this);
    else
        Log::Warning("Touch control " + Owner().Name() + " has no touch input layer in its world and stays idle");
}

// Once removed, the control gets no more Track calls from Refresh, so its finger and value must be
// reset here; a stick disabled while pushed would otherwise keep its last value.
void TouchControl::OnDisable() {
    if (TouchInput* layer = GetWorld().GetSystem<TouchInput>()) layer->Remove(*this);
    finger = -1;
    touched = false;
    // The finger is gone for this control: it lets go of what it held.
    Track(nullptr);
}

void TouchStick::Fields(FieldVisitor& f) {
    TouchControl::Fields(f);
    f.Field("horizontalAxis", horizontalAxis);
    f.Field("verticalAxis", verticalAxis);
    f.Field("radius", radius);
}

std::optional<float> TouchStick::AxisValue(std::string_view axis) const {
    if (axis == horizontalAxis) return value.x;
    if (axis == verticalAxis) return value.y;
    return std::nullopt;
}

// With radius 80, a finger 40 to the right of the origin gives (0.5, 0); one 160 to the right has
// length 2 and is scaled back to (1, 0). Scaling the whole vector keeps the direction.
void TouchStick::Track(const Touch* touch) {
    if (!touch || Lifted(*touch)) {
        value = Vec2(0);
        return;
    }
    if (touch->phase == TouchPhase::Began) origin = touch->position;
    // A radius of 0 or less would divide by zero or flip the axes, so such a stick stays at the
    // centre.
    const Vec2 offset = radius > 0 ? (touch->position - origin) / radius : Vec2(0);
    const float length = glm::length(offset);
    value = length > 1 ? offset / length : offset;
}

void TouchLookPad::Fields(FieldVisitor& f) {
    TouchControl::Fields(f);
    f.Field("xAxis", xAxis);
    f.Field("yAxis", yAxis);
    f.Field("sensitivity", sensitivity);
}

std::optional<float> TouchLookPad::AxisValue(std::string_view axis) const {
    if (axis == xAxis) return delta.x;
    if (axis == yAxis) return delta.y;
    return std::nullopt;
}

void TouchLookPad::Track(const Touch* touch) {
    if (!touch) {
        delta = Vec2(0);
        return;
    }
    // Without this the first delta of a new press would be the jump from where the previous finger
    // left off. A press therefore starts at 0, and 20 units of travel at sensitivity 0.1 then read
    // as 2.
    if (touch->phase == TouchPhase::Began) last = touch->position;
    delta = (touch->position - last) * sensitivity;
    last = touch->position;
}

void TouchButton::Fields(FieldVisitor& f) {
    TouchControl::Fields(f);
    f.Field("button", button);
}

std::optional<TouchButtonState> TouchButton::ButtonValue(std::string_view name) const {
    if (name != button) return std::nullopt;
    return state;
}

// The edges come from comparing with the state of the previous call, so this must run once per
// frame: a second call with the same touch would already turn down off.
void TouchButton::Track(const Touch* touch) {
    const bool wasHeld = state.held;
    state.held = touch && !Lifted(*touch);
    state.down = state.held && !wasHeld;
    state.up = !state.held && wasHeld;
}

// ---------------------------------------------------------------- the layer

void TouchInput::Add(TouchControl& control) {
    // A control listed twice would be tracked twice in a frame, which wipes a look pad's delta and
    // a button's down edge. New controls go to the end, and the order decides who gets a finger
    // first.
    if (std::find(controls.begin(), controls.end(), Ref<TouchControl>(control)) == controls.end()) controls.emplace_back(control);
}

void TouchInput::Remove(TouchControl& control) { std::erase(controls, Ref<TouchControl>(control)); }

void TouchInput::Refresh() {
    const std::uint64_t frame = world.GetTime().FrameCount();
    // Later reads in the same frame must find the results of the first, or the second reader of a
    // button would miss its press.
    if (frame == refreshedFrame) return;
    refreshedFrame = frame;
    const std::vector<Touch>& touches = world.GetInput().Touches();
    auto find = [&](int id) -> const Touch* {
        for (const Touch& t : touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };

    // Runs parallel to controls: owned[i] is the touch of controls[i]. The pointers lead into the
    // input's touch list and are used only within this call.
    std::vector<const Touch*> owned(controls.size(), nullptr);
    // A finger that vanished lets go of its control; one that begins again is a new press.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        TouchControl* c = controls[i].Get();
        if (!c || c->finger < 0) continue;
        const Touch* t = find(c->finger);
        if (t && t->phase != TouchPhase::Began) owned[i] = t;
        else c->finger = -1;
    }
    // A finger that begins goes to the first free control under it.
    for (const Touch& t : touches) {
        // Only a beginning touch is assigned, so a finger that went down elsewhere and slides onto
        // a control does not press it.
        if (t.phase != TouchPhase::Began) continue;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            TouchControl* c = controls[i].Get();
            // A control holds one finger at a time. A second finger on the same spot goes to the
            // next free control there, or to none.
            if (c && c->finger < 0 && c->area.Contains(t.position)) {
                c->finger = t.fingerId;
                owned[i] = &t;
                break;
            }
        }
    }
    // Controls without a finger are tracked as well, with nullptr; that is what returns a look pad
    // to 0 and ends a button's up edge after one frame.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        TouchControl* c = controls[i].Get();
        if (!c) continue;
        c->touched = owned[i] != nullptr;
        c->Track(owned[i]);
        // Let go only after Track, so the control has seen the lift; touched stays true until the
        // next refresh.
        if (owned[i] && Lifted(*owned[i])) c->finger = -1;
    }
}

float TouchInput::Axis(std::string_view axis, bool raw) {
    Refresh();
    bool answered = false;
    for (const auto& ref : controls) {
        const TouchControl* c = ref.Get();
        if (!c) continue;
        if (const auto value = c->AxisValue(axis)) {
            // The first touched control wins outright, even with a value of 0: a stick held at its
            // centre masks the keyboard on that axis.
            if (c->touched) return *value;
            answered = true;
        }
    }
    Input& input = world.GetInput();
    // A name only the controls know is quietly 0 while untouched.
    if (answered && !input.HasAxis(axis)) return 0;
    return raw ? input.GetAxisRaw(axis) : input.GetAxis(axis);
}

// Unlike axes, buttons are merged: held, down and up are each true if any source says so.
// Releasing the on-screen button while the key is still down thus gives up and held together.
TouchButtonState TouchInput::Button(std::string_view button) {
    Refresh();
    TouchButtonState s;
    bool answered = false;
    for (const auto& ref : controls) {
        const TouchControl* c = ref.Get();
        if (!c) continue;
        if (const auto b = c->ButtonValue(button)) {
            answered = true;
            s.held |= b->held;
            s.down |= b->down;
            s.up |= b->up;
        }
    }
    Input& input = world.GetInput();
    // The engine is asked when no control knows the name or when it knows the name itself; a name
    // that only controls answer is not passed on.
    if (!answered || input.HasButton(button)) {
        s.held |= input.GetButton(button);
        s.down |= input.GetButtonDown(button);
        s.up |= input.GetButtonUp(button);
    }
    return s;
}

// This group looks the layer up on every call and forwards to the overloads below, which take the
// pointer directly.
float TouchInput::GetAxis(World& world, std::string_view axis) { return GetAxis(world, world.GetSystem<TouchInput>(), axis); }

float TouchInput::GetAxisRaw(World& world, std::string_view axis) {
    return GetAxisRaw(world, world.GetSystem<TouchInput>(), axis);
}

bool TouchInput::GetButton(World& world, std::string_view button) {
    return GetButton(world, world.GetSystem<TouchInput>(), button);
}

bool TouchInput::GetButtonDown(World& world, std::string_view button) {
    return GetButtonDown(world, world.GetSystem<TouchInput>(), button);
}

bool TouchInput::GetButtonUp(World& world, std::string_view button) {
    return GetButtonUp(world, world.GetSystem<TouchInput>(), button);
}

float TouchInput::GetAxis(World& world, TouchInput* layer, std::string_view axis) {
    return layer ? layer->Axis(axis, false) : world.GetInput().GetAxis(axis);
}

float TouchInput::GetAxisRaw(World& world, TouchInput* layer, std::string_view axis) {
    return layer ? layer->Axis(axis, true) : world.GetInput().GetAxisRaw(axis);
}

bool TouchInput::GetButton(World& world, TouchInput* layer, std::string_view button) {
    return layer ? layer->Button(button).held : world.GetInput().GetButton(button);
}

bool TouchInput::GetButtonDown(World& world, TouchInput* layer, std::string_view button) {
    return layer ? layer->Button(button).down : world.GetInput().GetButtonDown(button);
}

bool TouchInput::GetButtonUp(World& world, TouchInput* layer, std::string_view button) {
    return layer ? layer->Button(button).up : world.GetInput().GetButtonUp(button);
}

// The cursor calls go straight to the engine's input and work the same with or without a layer.
void TouchInput::SetCursorLocked(World& world, bool locked) { world.GetInput().SetCursorLocked(locked); }
void TouchInput::SetCursorVisible(World& world, bool visible) { world.GetInput().SetCursorVisible(visible); }

}  // namespace Strider
