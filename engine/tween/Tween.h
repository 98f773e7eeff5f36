#pragma once
// Tweens: a value driven from where it stands to an end value over a duration, along an ease.
//
//     Tween swing = TweenRotation(door.GetTransform(), openRotation, 0.5f)
//                       .OnStart([&] { collider.SetEnabled(false); })
//                       .OnComplete([&] { collider.SetEnabled(true); });
//     co_await swing.WaitForCompletion();
//
// Tweens advance in the presentation step of the frame, in the order they were made, so the
// latest of several tweens on one property has the last word each frame. The start value is read
// at a tween's first update. A tween ends when it completes or is killed, and silently (no
// call-backs) when its target is destroyed. Sequences lay out intervals and tweens one after
// another; a tween inside a sequence is driven by its sequence only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SlotTable.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace Engine {

class TweenSystem;
class Transform;

// A handle to a tween or a sequence, passed by value. Every call on a handle whose tween has
// ended, or on an empty one, does nothing. The setters return the handle for chaining.
class Tween {
public:
    Tween() = default;

    // Set, whether or not the tween still runs (like a routine handle).
    explicit operator bool() const { return slot != 0; }
    void Clear() { *this = Tween(); }
    bool operator==(const Tween&) const = default;

    // Neither completed nor killed yet.
    bool IsActive() const;
    // OutQuad unless set.
    Tween SetEase(Ease ease) const;
    // True: real time, so the tween also runs while the time scale is 0. Ignored inside a sequence.
    Tween SetUpdate(bool independentOfTimeScale) const;
    // The object that KillTweens matches and whose destruction ends the tween silently.
    Tween SetTarget(Object& target) const;
    // Run at the first update (after the start value is read), and when the tween completes.
    Tween OnStart(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;

    // Sequences only, before they start: an interval, or a tween (which leaves the frame's own
    // driving for good), placed after what the sequence already holds.
    Tween AppendInterval(float seconds) const;
    Tween Append(Tween tween) const;

    // Ends the tween. Completing jumps to the end value first and runs the start call-back (if it
    // has not run) and the completion call-backs, those of a sequence's remaining tweens included.
    void Kill(bool complete = false) const;

    // A routine wait that ends at the first frame after the tween has completed or been killed.
    Awaiter WaitForCompletion() const;

private:
    friend class TweenSystem;
    Tween(std::uint32_t world, std::uint32_t slot, std::uint32_t generation)
        : worldSerial(world), slot(slot), generation(generation) {}
    TweenSystem* System() const;

    std::uint32_t worldSerial = 0;
    std::uint32_t slot = 0;   // 0: empty; slots are counted from 1
    std::uint32_t generation = 0;
};

// Drives the world's tweens in the presentation step. The application adds it at start-up
// (World::AddSystem<TweenSystem>()), before anything makes a tween.
class TweenSystem : public System {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // A float on any getter/setter pair; the target must own what the two touch.
    Tween Float(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                float duration);
    // The transform's world rotation, along the shorter arc.
    Tween Rotation(Transform& transform, const Quat& to, float duration);
    // An empty sequence without a target.
    Tween Sequence();

    // Ends every tween whose target is this object, in creation order. Tweens inside sequences are
    // left to their sequence; a sequence counts only when it was given this target. Returns how many.
    int Kill(const Object& target, bool complete = false);
    // Tweens that have neither completed nor been killed, sequences and their tweens included.
    std::size_t ActiveCount() const;

    void OnPresentation(float dt) override;

private:
    friend class Tween;
    struct Property;
    template <class T>
    struct ValueProperty;
    struct State;

    Tween Make(const Object& target, std::unique_ptr<Property> property, float duration);
    Tween Add(std::unique_ptr<State> state);
    State* Find(const Tween& handle) const;
    Tween HandleOf(std::uint32_t slot) const;
    void Advance(State& s, float time);
    void Begin(State& s);
    void Finish(State& s);
    void EndSilently(State& s);
    void KillState(State& s, bool complete);
    void Invoke(const std::function<void()>& callback);
    void Sweep();

    SlotTable<State> slots;              // slot 0 stays empty: it means "no tween"
    std::vector<std::uint32_t> order;    // tweens the frame drives, in creation order
    // Calls under way that may hold a tween's state; freeing waits until the outermost ends.
    int busy = 0;
};

// The same as the TweenSystem calls, on the target's world; an empty handle and an error line
// when that world has no TweenSystem.
Tween TweenFloat(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);
Tween TweenRotation(Transform& transform, const Quat& to, float duration);
Tween TweenSequence(World& world);
int KillTweens(const Object& target, bool complete = false);

}  // namespace Engine
