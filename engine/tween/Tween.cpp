/*
 * Runs tweens and sequences, each a State in a slot table that callers reach through Tween
 * handles. OnPresentation advances the top-level ones in the order they were made; Advance begins,
 * applies and finishes a tween, and for a sequence hands the time down to its children. An ended
 * state is only marked at first. Sweep frees it once the busy count is back at 0, so State
 * pointers on the stack hold while call-backs run. Handles are resolved anew on each call, and a
 * stale one finds nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {

// What a value tween drives: reads its start value once, then writes the eased blend.
struct TweenSystem::Property {
    virtual ~Property() = default;
    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
};

namespace {

// t is not clamped, so an overshooting ease carries through: from 10 to 20 at 1.1 gives 21.
float Blend(float a, float b, float t) { return a + (b - a) * t; }
// Not Math::Slerp: back and elastic eases go past the ends, and slerp extrapolates there.
Quat Blend(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// Tweens run outside any component's call-back boundary, so they keep their own.
template <class F>
bool Guarded(const char* what, F&& f) {
    // The result tells the caller whether to go on: a failed getter or setter ends its tween,
    // whereas Invoke ignores it, so a failed call-back does not.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in a tween ") + what);
    }
    return false;
}

}  // namespace

template <class T>
struct TweenSystem::ValueProperty final : Property {
    std::function<T()> get;
    std::function<void(T)> set;
    T from{}, to{};
    ValueProperty(std::function<T()> g, std::function<void(T)> s, T end)
        : get(std::move(g)), set(std::move(s)), to(end) {}
    // Begin calls this, not the code that makes the tween, so inside a sequence the start value is
    // whatever the earlier steps left behind.
    void Capture() override { from = get(); }
    void Apply(float eased) override { set(Blend(from, to, eased)); }
};

struct TweenSystem::State {
    // Steps are laid end to end: start is the sequence's duration at the moment of appending, and
    // a step ends where the next one starts.
    struct Step {
        float start = 0;
        std::uint32_t child = 0;   // 0: an interval
    };
    RefBase target;
    // Separates a tween without a target, such as a new sequence, from one whose target has been
    // destroyed; Advance ends the latter.
    bool hasTarget = false;
    std::unique_ptr<Property> property;   // empty for a sequence
    std::vector<Step> steps;
    float duration = 0;
    float elapsed = 0;
    // Without effect on a sequence itself, since its children apply their own eases to the time
    // they are given.
    Ease ease = Ease::OutQuad;
    // Read only for top-level tweens; a child runs on the clock of its sequence.
    bool realTime = false;
    bool started = false;
    bool ended = false;
    // A slot index, with 0 for none; slot 0 is left out of every walk and lookup here.
    std::uint32_t parent = 0;   // the sequence that drives this tween
    std::function<void()> onStart, onComplete;

    bool IsSequence() const { return !property; }
};

// ---------------------------------------------------------------- the handle

TweenSystem* Tween::System() const {
    // The handle holds the world's serial instead of a pointer, so each call has to cope with a
    // world that is no longer found.
    World* w = World::FromSerial(worldSerial);
    return w ? w->GetSystem<TweenSystem>() : nullptr;
}

bool Tween::IsActive() const {
    TweenSystem* s = System();
    TweenSystem::State* state = s ? s->Find(*this) : nullptr;
    // An ended tween may still sit in its slot until the next Sweep, and counts as inactive. That
    // includes the time inside its own onComplete.
    return state && !state->ended;
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenSystem* s = System())
        if (auto* state = s->Find(*this)) state->ease = ease;
    return *this;
}

Tween Tween::SetUpdate(bool independentOfTimeScale) const {
    if (TweenSystem* s = System())
        if (auto* state = s->Find(*this)) state->realTime = independentOfTimeScale;
    return *this;
}

Tween Tween::SetTarget(Object& target) const {
    if (TweenSystem* s = System())
        if (auto* state = s->Find(*this)) {
            // Changes what Kill matches and whose destruction ends the tween; the getter and
            // setter keep driving what they drove before.
            state->target = RefBase(&target);
            state->hasTarget = true;
        }
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    // Replaces an earlier call-back instead of adding to it. Once Begin has run, a new one here
    // has no effect.
    if (TweenSystem* s = System())
        if (auto* state = s->Find(*this)) state->onStart = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenSystem* s = System())
        if (auto* state = s->Find(*this)) state->onComplete = std::move(callback);
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    TweenSystem* s = System();
    auto* state = s ? s->Find(*this) : nullptr;
    if (!state || state->ended) return *this;
    if (!state->IsSequence() || state->started || state->parent != 0) {
        Log::Error("An interval can only be appended to a sequence that has not started and is in no sequence");
        return *this;
    }
    // An interval is a step without a child. A 1 s tween, an interval of 0.5 and a 2 s tween give
    // starts 0, 1 and 1.5 and a duration of 3.5.
    state->steps.push_back({state->duration, 0});
    state->duration += seconds > 0 ? seconds : 0;   // NaN too
    return *this;
}

Tween Tween::Append(Tween tween) const {
    TweenSystem* s = System();
    auto* state = s ? s->Find(*this) : nullptr;
    if (!state || state->ended) return *this;
    auto* child = s->Find(tween);
    // A sequence inside another is laid out already, and refusing it also rules out cycles.
    if (!state->IsSequence() || state->started || state->parent != 0) {
        Log::Error("A tween can only be appended to a sequence that has not started and is in no sequence");
        return *this;
    }
    if (!child || child->ended || child->started || child->parent != 0 || child == state) {
        Log::Error("Only a tween that has not started and is in no sequence can be appended to a sequence");
        return *this;
    }
    // From here on the child is skipped by OnPresentation and by Kill, and only its sequence moves
    // it.
    child->parent = slot;
    state->steps.push_back({state->duration, tween.slot});
    // The sum stays right because a child sequence can no longer grow: both append methods refuse
    // one that has a parent.
    state->duration += child->duration;
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenSystem* s = System();
    auto* state = s ? s->Find(*this) : nullptr;
    if (!state || state->ended) return;
    if (state->parent != 0) {
        Log::Warning("A tween inside a sequence is driven by its sequence; kill the sequence instead");
        return;
    }
    // While busy is above 0 nothing is freed. A Kill made from a call-back only lowers the count
    // again, and the outermost call sweeps, so no caller up the stack loses its State.
    ++s->busy;
    s->KillState(*state, complete);
    if (--s->busy == 0) s->Sweep();
}

Awaiter Tween::WaitForCompletion() const {
    // The condition also holds for a killed tween and for a stale or empty handle, so waiting on
    // those does not hang.
    return Wait::Until([handle = *this] { return !handle.IsActive(); });
}

// ---------------------------------------------------------------- the system

TweenSystem::TweenSystem(World& w) : System(w), slots(1) {}

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Float(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                         float duration) {
    return Make(target, std::make_unique<ValueProperty<float>>(std::move(getter), std::move(setter), to), duration);
}

Tween TweenSystem::Rotation(Transform& transform, const Quat& to, float duration) {
    Transform* t = &transform;
    return Make(transform.Owner(),
                std::make_unique<ValueProperty<Quat>>([t] { return t->Rotation(); },
                                                      [t](Quat q) { t->SetRotation(q); }, to),
                duration);
}

// Having no property is what makes a State a sequence. One with no steps has duration 0 and
// finishes on its first advance.
Tween TweenSystem::Sequence() { return Add(std::make_unique<State>()); }

Tween TweenSystem::Make(const Object& target, std::unique_ptr<Property> property, float duration) {
    // A tween on a target that is already gone would end silently at once.
    if (target.IsDestroyed()) return {};
    auto state = std::make_unique<State>();
    state->target = RefBase(&target);
    state->hasTarget = true;
    state->property = std::move(property);
    state->duration = duration > 0 ? duration : 0;   // NaN too
    return Add(std::move(state));
}

Tween TweenSystem::Add(std::unique_ptr<State> state) {
    const std::uint32_t index = slots.Insert(std::move(state));
    order.push_back(index);
    return HandleOf(index);
}

Tween TweenSystem::HandleOf(std::uint32_t index) const {
    return Tween(world.Serial(), index, slots.Generation(index));
}

TweenSystem::State* TweenSystem::Find(const Tween& h) const {
    if (h.worldSerial != world.Serial() || h.slot == 0) return nullptr;
    // The generation has to match as well, so that a handle to a freed tween does not reach a
    // later one in the same slot.
    return slots.Find(h.slot, h.generation);
}

int TweenSystem::Kill(const Object& target, bool complete) {
    const RefBase ref(&target);
    if (ref.IsEmpty()) return 0;
    int killed = 0;
    ++busy;
    // Completing a tween can run call-backs that add to order. The copy limits the walk to tweens
    // present at the call, and each state is looked up afresh because an earlier call-back may
    // have ended it.
    const std::vector<std::uint32_t> snapshot = order;
    for (std::uint32_t index : snapshot) {
        State* s = slots.At(index);
        // Children are passed over even if their target matches; they end with their sequence and
        // are not counted.
        if (!s || s->ended || s->parent != 0 || !s->hasTarget || !(s->target == ref)) continue;
        KillState(*s, complete);
        ++killed;
    }
    if (--busy == 0) Sweep();
    return killed;
}

std::size_t TweenSystem::ActiveCount() const {
    // Children count too: a sequence of two tweens adds three until the first of them ends.
    std::size_t n = 0;
    for (std::uint32_t i = 1; i < slots.Size(); ++i)
        if (const State* s = slots.At(i)) n += !s->ended;
    return n;
}

void TweenSystem::OnPresentation(float dt) {
    const float realDt = world.GetTime().UnscaledDeltaTime();
    ++busy;
    // Tweens made by call-backs during this loop wait for the next frame.
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Indexed afresh each time, as a call-back may grow order and move its storage; busy keeps
        // Sweep from shortening it meanwhile.
        State* s = slots.At(order[i]);
        if (!s || s->ended || s->parent != 0) continue;
        Advance(*s, s->elapsed + (s->realTime ? realDt : dt));
    }
    if (--busy == 0) Sweep();
}

// time is absolute, measured from this tween's own start, not a step to add. That lets a sequence
// set its children directly and lets KillState jump to the end.
void TweenSystem::Advance(State& s, float time) {
    if (s.ended) return;
    // A destroyed target ends the tween without its onComplete, and a sequence's children with it.
    if (s.hasTarget && !s.target) {
        EndSilently(s);
        return;
    }
    if (!s.started) {
        Begin(s);
        // A throwing getter, or an onStart that kills this tween, may have ended it.
        if (s.ended) return;
    }
    s.elapsed = std::clamp(time, 0.0f, s.duration);
    // A long frame may cross several steps. With starts 0, 1 (an interval) and 1.5, a jump from
    // 0.9 to 1.6 brings the first child to its full duration, passes the interval and gives the
    // last child 0.1. Children that have ended return at once.
    if (s.IsSequence()) {
        // Steps lie one after another, so the first one not yet reached ends the walk.
        for (std::size_t i = 0; i < s.steps.size() && !s.ended; ++i) {
            const State::Step step = s.steps[i];
            if (s.elapsed < step.start) break;
            if (step.child == 0) continue;
            // Past the step's end the tween is done: elapsed - start may round to just short of it.
            const float end = i + 1 < s.steps.size() ? s.steps[i + 1].start : s.duration;
            if (State* child = slots.At(step.child))
                Advance(*child, s.elapsed >= end ? child->duration : s.elapsed - step.start);
        }
    } else {
        // A duration of 0 counts as complete, so the setter still writes the end value once.
        const float t = s.duration > 0 ? s.elapsed / s.duration : 1;
        if (!Guarded("setter", [&] { s.property->Apply(EaseValue(s.ease, t)); })) EndSilently(s);
    }
    // Checked again because the setter or a child's call-back may have killed this tween. A
    // sequence gets here after its children, so its onComplete follows theirs.
    if (!s.ended && s.elapsed >= s.duration) Finish(s);
}

void TweenSystem::Begin(State& s) {
    // Set before any outside code runs, so that an onStart which completes this tween through Kill
    // does not begin it a second time.
    s.started = true;
    if (s.property && !Guarded("getter", [&] { s.property->Capture(); })) {
        EndSilently(s);
        return;
    }
    Invoke(s.onStart);
}

void TweenSystem::Finish(State& s) {
    // Marked before the call-back, so a Kill from inside onComplete finds the tween ended and
    // cannot complete it twice.
    s.ended = true;
    Invoke(s.onComplete);
}

// Marks the whole tree below a sequence as ended and runs no call-backs. Children left unmarked
// would keep counting as active and could not be freed by Sweep.
void TweenSystem::EndSilently(State& s) {
    s.ended = true;
    for (const State::Step& step : s.steps)
        if (step.child != 0)
            if (State* child = slots.At(step.child)) EndSilently(*child);
}

void TweenSystem::KillState(State& s, bool complete) {
    // Applies the end value and runs the remaining start and completion call-backs, children
    // included. Without complete, the driven values stay where they are.
    if (complete) Advance(s, s.duration);
    EndSilently(s);
}

void TweenSystem::Invoke(const std::function<void()>& callback) {
    if (!callback) return;
    // A copy: the call-back may replace itself through its own handle.
    std::function<void()> f = callback;
    Guarded("call-back", f);
}

void TweenSystem::Sweep() {
    // A tween inside a sequence is freed with its sequence, which may still name it.
    auto freeable = [this](std::uint32_t index) {
        const State* s = slots.At(index);
        if (!s || !s->ended) return false;
        // Climbs through nested sequences: one ancestor that is still running keeps the tween in
        // its slot.
        for (std::uint32_t p = s->parent; p != 0; p = slots.At(p)->parent)
            if (!slots.At(p)->ended) return false;
        return true;
    };
    // Collected first and erased afterwards, because freeable looks up a child's ancestors, and
    // erasing on the way could remove one it still needs.
    std::vector<std::uint32_t> gone;
    for (std::uint32_t i = 1; i < slots.Size(); ++i)
        if (freeable(i)) gone.push_back(i);
    for (std::uint32_t i : gone) slots.Erase(i);
    // Comes after the erasing, so that order holds no index of a freed slot; if that slot were
    // filled again, the new tween would be listed and advanced twice. Children go as well, since
    // their sequence drives them.
    std::erase_if(order, [this](std::uint32_t index) {
        const State* s = slots.At(index);
        return !s || s->ended || s->parent != 0;
    });
}

// ---------------------------------------------------------------- shortcuts

namespace {

// Not added here on first use: that could happen while the world walks its systems.
TweenSystem* SystemOf(World& world) {
    TweenSystem* s = world.GetSystem<TweenSystem>();
    if (!s) Log::Error("No tween runs in a world without a TweenSystem");
    return s;
}

}  // namespace

Tween TweenFloat(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    TweenSystem* s = SystemOf(target.GetWorld());
    return s ? s->Float(target, std::move(getter), std::move(setter), to, duration) : Tween();
}

Tween TweenRotation(Transform& transform, const Quat& to, float duration) {
    TweenSystem* s = SystemOf(transform.Owner().GetWorld());
    return s ? s->Rotation(transform, to, duration) : Tween();
}

Tween TweenSequence(World& world) {
    TweenSystem* s = SystemOf(world);
    return s ? s->Sequence() : Tween();
}

int KillTweens(const Object& target, bool complete) {
    // A destroyed target is not asked for its world. A missing TweenSystem means that there is
    // nothing to kill, so unlike the shortcuts above this logs no error.
    TweenSystem* s = target.IsDestroyed() ? nullptr : target.GetWorld().GetSystem<TweenSystem>();
    return s ? s->Kill(target, complete) : 0;
}

}  // namespace Engine
