/*
 * Turns raw key, mouse, touch and scripted input into per-frame axis and button states. The
 * feeding calls write only pending or scripted state; Latch copies that into the latched sets,
 * then derives axes and buttons from them. The getters read just the latched results, so their
 * answers stay the same until the next Latch. Within Latch the order matters: keys are copied
 * first because axes and buttons are computed from the new held set.
 */
#include "engine/core/Input.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

// Key axes are filled by position: positive key, negative key, then the alternative pair. Mouse
// axes use sensitivity as a plain scale, so a delta of 20 reads as 2.
InputSettings InputSettings::Defaults() {
    InputSettings s;
    s.axes.push_back({"Horizontal", AxisSource::Keys, "d", "a", "right", "left"});
    s.axes.push_back({"Vertical", AxisSource::Keys, "w", "s", "up", "down"});
    AxisDefinition mouseX{"Mouse X", AxisSource::MouseX};
    mouseX.sensitivity = 0.1f;
    AxisDefinition mouseY{"Mouse Y", AxisSource::MouseY};
    mouseY.sensitivity = 0.1f;
    s.axes.push_back(mouseX);
    s.axes.push_back(mouseY);
    s.buttons.push_back({"Jump", {"space"}});
    s.buttons.push_back({"Sprint", {"left shift"}});
    s.buttons.push_back({"Crouch", {"left ctrl"}});
    s.buttons.push_back({"Crouch Toggle", {"c"}});
    s.buttons.push_back({"Pick Up", {"mouse 0"}});
    return s;
}

Input::Input(InputSettings settings) {
    for (auto& a : settings.axes) axes.push_back({std::move(a)});
    for (auto& b : settings.buttons) buttons.push_back({std::move(b)});
}

// The first match wins, so a second axis with the same name can never be read.
const Input::AxisState* Input::FindAxis(std::string_view name) const {
    for (const auto& a : axes)
        if (a.def.name == name) return &a;
    return nullptr;
}

const Input::ButtonState* Input::FindButton(std::string_view name) const {
    for (const auto& b : buttons)
        if (b.def.name == name) return &b;
    return nullptr;
}

// Getters may ask for the same missing name every frame, so each kind and name pair is logged
// once. The kind is part of the key, which lets an axis and a button that share a name both be
// reported.
void Input::ReportUnknown(std::string_view kind, std::string_view name) const {
    const std::string key = std::string(kind) + ":" + std::string(name);
    if (reported.insert(key).second) Log::Error(std::string(kind) + " " + std::string(name) + " is not set up");
}

float Input::GetAxis(std::string_view axis) const {
    if (const AxisState* a = FindAxis(axis)) return a->smoothed;
    ReportUnknown("Input Axis", axis);
    return 0;
}

float Input::GetAxisRaw(std::string_view axis) const {
    if (const AxisState* a = FindAxis(axis)) return a->raw;
    ReportUnknown("Input Axis", axis);
    return 0;
}

bool Input::GetButton(std::string_view button) const {
    if (const ButtonState* b = FindButton(button)) return b->held;
    ReportUnknown("Input Button", button);
    return false;
}

bool Input::GetButtonDown(std::string_view button) const {
    if (const ButtonState* b = FindButton(button)) return b->down;
    ReportUnknown("Input Button", button);
    return false;
}

bool Input::GetButtonUp(std::string_view button) const {
    if (const ButtonState* b = FindButton(button)) return b->up;
    ReportUnknown("Input Button", button);
    return false;
}

bool Input::GetKey(std::string_view key) const { return heldKeys.contains(key); }
// An edge is the difference between the last two latched sets, so it lasts exactly until the next
// Latch.
bool Input::GetKeyDown(std::string_view key) const { return heldKeys.contains(key) && !previousKeys.contains(key); }
bool Input::GetKeyUp(std::string_view key) const { return !heldKeys.contains(key) && previousKeys.contains(key); }
bool Input::HasAxis(std::string_view axis) const { return FindAxis(axis) != nullptr; }
bool Input::HasButton(std::string_view button) const { return FindButton(button) != nullptr; }

// Changes only the pending set; what counts is whether the key is in it when Latch runs.
void Input::SetKey(std::string_view key, bool held) {
    if (held)
        pendingKeys.emplace(key);
    else if (auto it = pendingKeys.find(key); it != pendingKeys.end())
        pendingKeys.erase(it);
}

void Input::SetAxisValue(std::string_view axis, float value) {
    if (!FindAxis(axis)) {
        ReportUnknown("Input Axis", axis);
        return;
    }
    // NaN and infinity are stored as 0, because Latch passes a scripted value straight to
    // GetAxisRaw.
    scriptedAxes.insert_or_assign(std::string(axis), std::isfinite(value) ? value : 0.0f);
}

void Input::ClearAxisValue(std::string_view axis) {
    if (auto it = scriptedAxes.find(axis); it != scriptedAxes.end()) scriptedAxes.erase(it);
}

// A scripted hold is added to the keys rather than replacing them: passing false removes the
// scripted hold, but a bound key that is down still holds the button.
void Input::SetButtonHeld(std::string_view button, bool held) {
    if (!FindButton(button)) {
        ReportUnknown("Input Button", button);
        return;
    }
    if (held)
        scriptedButtons.emplace(button);
    else if (auto it = scriptedButtons.find(button); it != scriptedButtons.end())
        scriptedButtons.erase(it);
}

// Empties what has been fed, not what is latched. Readers see the release after the next Latch,
// where a held button gets its up edge. Mouse movement is left alone, so Latch clears it
// separately when paused.
void Input::ReleaseAll() {
    pendingKeys.clear();
    scriptedAxes.clear();
    scriptedButtons.clear();
    pendingTouches.clear();
}

// Tests the latched set, so within Latch it must run after heldKeys is updated. An empty name
// marks an unbound slot and never counts as held.
bool Input::KeyHeldPending(const std::string& key) const { return !key.empty() && heldKeys.contains(key); }

void Input::Latch(float dt) {
    // Must come before the copies below, so that nothing fed during the pause reaches a reader. A
    // key held across the pause has to be fed again afterwards.
    if (paused) {
        ReleaseAll();
        pendingMouse = Vec2(0);
    }
    // Saved before heldKeys is overwritten; the other way round both sets would be equal and no
    // key edge would ever show.
    previousKeys = heldKeys;
    heldKeys = pendingKeys;
    latchedMouse = pendingMouse;
    pendingMouse = Vec2(0);
    latchedTouches = pendingTouches;
    // Touches that ended are reported once.
    std::erase_if(pendingTouches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Ages the remaining touches for the next frame: unless SetTouches supplies new ones, a finger
    // that began or moved now rests and has no delta.
    for (auto& t : pendingTouches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }

    for (auto& a : axes) {
        const AxisDefinition& d = a.def;
        const float sign = d.invert ? -1.0f : 1.0f;
        // Mouse deltas already cover one frame, so they are neither smoothed nor scaled by dt. A
        // scripted value is taken as given, without sensitivity or inversion.
        if (d.source != AxisSource::Keys) {
            const float delta = d.source == AxisSource::MouseX ? latchedMouse.x : latchedMouse.y;
            a.raw = a.smoothed = delta * d.sensitivity * sign;
            if (auto it = scriptedAxes.find(d.name); it != scriptedAxes.end()) a.raw = a.smoothed = it->second;
            continue;
        }
        float target = 0;
        if (auto it = scriptedAxes.find(d.name); it != scriptedAxes.end()) {
            target = it->second;
        } else {
            const bool pos = KeyHeldPending(d.positiveKey) || KeyHeldPending(d.altPositiveKey);
            const bool neg = KeyHeldPending(d.negativeKey) || KeyHeldPending(d.altNegativeKey);
            // Opposite keys cancel: with both held the target is 1 - 1 = 0, and the axis falls
            // back at the gravity rate.
            target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
            target *= sign;
        }
        a.raw = target;
        float v = a.smoothed;
        if (target != 0) {
            // With sensitivity 3 and dt 0.02 a step is 0.06. Going from -0.6 toward 1, snap gives
            // 0.06 at once; without it the value would be -0.54.
            if (d.snap && v * target < 0) v = 0;
            v = Math::MoveTowards(v, target, d.sensitivity * dt);
        } else {
            v = Math::MoveTowards(v, 0.0f, d.gravity * dt);
        }
        // Applies only with no input. Otherwise a first step smaller than dead would be wiped each
        // frame and the axis could never start to rise.
        if (std::fabs(v) < d.dead && target == 0) v = 0;
        a.smoothed = v;
    }

    for (auto& b : buttons) {
        // All sources are merged before edges are taken, so switching from one bound key to
        // another without a gap gives no second down edge.
        bool held = scriptedButtons.contains(b.def.name);
        for (const auto& k : b.def.keys) held = held || heldKeys.contains(k);
        // Both edges compare against the previous frame's held, so held is written last.
        b.down = held && !b.held;
        b.up = !held && b.held;
        b.held = held;
    }
}

}  // namespace Engine
