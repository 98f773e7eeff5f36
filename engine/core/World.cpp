/*
 * Runs a world: registers objects in a slot table, drives their call-backs through the frame,
 * resumes coroutines and destroys in stages. A handle holds a world serial and a slot id, so it
 * resolves through the serial table to a world and then to a live object. Step leads the frame
 * from starts through physics steps, frame call-backs, routines, systems and late call-backs to
 * EndOfFrame. Destruction marks first, then runs call-backs, detaches and frees last, so raw
 * pointers in the walks outlive the call-backs. Call-backs may add or destroy objects during a
 * walk, hence the indexes, snapshots and swapped batches.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <unordered_set>
#include <utility>

namespace Engine {

// One started coroutine and the point its current wait is measured from. Setting finished only
// marks it; SweepRoutines later destroys the coroutine and drops the entry.
struct RoutineState {
    std::uint64_t id = 0;
    RefBase owner;
    const Component* ownerRaw = nullptr;  // identity only, for stopping by owner
    std::coroutine_handle<Routine::promise_type> handle;
    // Set while the coroutine body is on the call stack. A sweep must pass over it then, since
    // only a suspended coroutine may be destroyed.
    bool running = false;
    bool finished = false;    // finished or stopped
    std::uint64_t waitFrame = 0;
    std::uint64_t waitPhysicsStep = 0;
    double accumulated = 0;
};

namespace {
// Indexed by serial. Entries are only appended or set to null, so a serial is not handed out twice
// and an old handle cannot reach a newer world.
std::vector<World*>& Worlds() {
    static std::vector<World*> worlds{nullptr};  // serial 0 is "no world"
    return worlds;
}
}  // namespace

// ---------------------------------------------------------------- handles

RefBase::RefBase(const Object* object) {
    if (object && !object->IsDestroyed()) {
        worldSerial = object->WorldSerial();
        id = object->Id();
    }
}

// Gives null for an empty handle, a world that is gone, a slot since reused and an object already
// marked destroyed.
Object* RefBase::Resolve() const {
    if (worldSerial == 0) return nullptr;
    const World* w = World::FromSerial(worldSerial);
    return w ? w->Lookup(id) : nullptr;
}

void RefBase::ThrowDead() const {
    throw DeadHandleError(IsEmpty() ? "dereferenced an empty handle" : "dereferenced a handle to a destroyed object");
}

World* World::FromSerial(std::uint32_t s) {
    auto& worlds = Worlds();
    return s < worlds.size() ? worlds[s] : nullptr;
}

bool World::IsAlive(SlotId id) const { return Lookup(id) != nullptr; }

// The generation must match, so the id of a freed object does not find whatever took its slot. An
// object that is marked but not yet freed counts as absent too.
Object* World::Lookup(SlotId id) const {
    Object* o = objects.Find(id.index, id.generation);
    return o && !o->destroyed ? o : nullptr;
}

// ---------------------------------------------------------------- construction

World::World(WorldSettings settings)
    : input(std::move(settings.input)),
      random(settings.seed),
      application(settings.dataFolder.empty() ? Application::DefaultDataFolder() : settings.dataFolder,
                  settings.systemLocale.empty() ? Application::EnvironmentLocale() : settings.systemLocale) {
    auto& worlds = Worlds();
    // The serial is the index this world is about to take: the first world gets 1, because entry 0
    // is already filled.
    serial = static_cast<std::uint32_t>(worlds.size());
    worlds.push_back(this);
    time.fixedStep = settings.time.fixedStep;
    time.maxFrameTime = settings.time.maxFrameTime;
    // Built here and not in the initialiser list because it needs the data folder from the
    // finished application member.
    preferences = std::make_unique<Preferences>(application.DataFolder() / "preferences.jsonl");
}

World::~World() {
    // Everything gets its disable and destroy call-backs, then memory goes, then the systems.
    std::vector<GameObject*> all = roots;
    // Walks a copy, since each immediate destroy takes its object out of roots.
    for (GameObject* r : all) DestroyImmediate(*r);
    FreePending();
    // A coroutine handle does not free its coroutine by itself, so each one is destroyed by hand
    // before the states go.
    for (auto& r : routines)
        if (r->handle) r->handle.destroy();
    routines.clear();
    // Saved after the destroy call-backs, so that values they store are still written.
    preferences->Save();
    while (!systems.empty()) systems.pop_back();
    // Cleared last, so handles into this world can still be looked up while call-backs run and
    // systems are taken down.
    Worlds()[serial] = nullptr;
}

// The slot table takes ownership here; the lists of roots, children and components hold plain
// pointers. The generation is read after the insert, when the slot is settled.
void World::Register(Object* o) {
    const std::uint32_t index = objects.Insert(std::unique_ptr<Object>(o));
    o->world = this;
    o->worldSerial = serial;
    o->id = SlotId{index, objects.Generation(index)};
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto* o = new GameObject(std::move(name));
    Register(o);
    // A destroyed parent is treated like none, and the new object becomes a root.
    if (parent && !parent->IsDestroyed()) {
        o->parent = parent;
        parent->children.push_back(o);
    } else {
        roots.push_back(o);
    }
    return *o;
}

// Registration, owner and list entry all come before the refresh, because OnCreate and OnEnable
// may run inside it and can already look the component up.
void World::AttachComponent(GameObject& object, std::unique_ptr<Component> component, std::string typeName) {
    Component* c = component.release();
    Register(c);
    c->owner = &object;
    c->typeName = std::move(typeName);
    object.components.push_back(c);
    ++object.componentsVersion;
    RefreshComponent(*c);
}

// Moves the object to the end of its new sibling list, or of the roots for a null parent. It does
// not refresh activation.
void World::Reparent(GameObject& o, GameObject* parent) {
    auto& from = o.parent ? o.parent->children : roots;
    std::erase(from, &o);
    o.parent = parent;
    (parent ? parent->children : roots).push_back(&o);
}

// ---------------------------------------------------------------- activation

void World::Awaken(GameObject& root) {
    // A count, not a flag: after two suspends and one resume it is still 1, and nothing is
    // awakened.
    if (suspended > 0) return;
    Refresh(root);
}

void World::Refresh(GameObject& o) {
    if (suspended > 0 || o.IsDestroyed()) return;
    // Snapshots: an immediate destroy inside a call-back takes its component out of the list, and
    // components added meanwhile were refreshed as they were attached.
    const std::vector<Component*> own = o.components;
    for (Component* c : own) RefreshComponent(*c);
    const std::vector<GameObject*> kids = o.children;
    // Checked again for each child, as a call-back of an earlier one may have destroyed it or
    // moved it elsewhere.
    for (GameObject* k : kids)
        if (!k->IsDestroyed() && k->parent == &o) Refresh(*k);
}

// Brings a component in line with its enabled flag and its object's activity. The created and live
// flags make repeated calls harmless. A disabled component on an active object gets OnCreate but
// no OnEnable until it is enabled.
void World::RefreshComponent(Component& c) {
    if (suspended > 0 || c.destroyed) return;
    GameObject& o = *c.owner;
    if (o.ActiveInHierarchy() && !c.created) {
        // Set before the call, so a refresh triggered from inside OnCreate does not run it a
        // second time.
        c.created = true;
        Guard(c, "OnCreate", [&] { c.OnCreate(); });
        if (c.destroyed) return;
    }
    // Read afresh, because OnCreate may have deactivated or destroyed the object.
    const bool active = o.ActiveInHierarchy() && !o.IsDestroyed();
    const bool want = active && c.enabled;
    if (want && !c.live) {
        c.live = true;
        // Stays set when the component is disabled, so enabling it again adds no second entry. The
        // walks skip entries that are not live.
        if (!c.listed) {
            c.listed = true;
            physicsList.push_back(&c);
            frameList.push_back(&c);
            lateList.push_back(&c);
        }
        if (!c.started) pendingStart.push_back(&c);
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!want && c.live) {
        c.live = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Deactivating the object stops the routines of its components; disabling one does not.
    if (!active && c.created) StopRoutines(c);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object& target, float delaySeconds) {
    if (target.destroyed) return;
    if (delaySeconds > 0) {
        // Kept as a handle, not a pointer: the target may be destroyed and freed by other means
        // before the delay runs out.
        delayed.push_back({RefBase(&target), delaySeconds});
        return;
    }
    MarkDestroyed(target);
    pendingDestroy.push_back(&target);
}

// Marks the whole subtree at once, so handles to children and components stop resolving before the
// first call-back runs.
void World::MarkDestroyed(Object& o) {
    if (o.destroyed) return;
    o.destroyed = true;
    if (auto* g = dynamic_cast<GameObject*>(&o)) {
        for (Component* c : g->components) c->destroyed = true;
        for (GameObject* k : g->children) MarkDestroyed(*k);
    }
}

// An object's components go before its children. Flags are cleared before each call, so a child
// destroyed alongside its parent gets its call-backs once. A component that was never created gets
// no OnDestroy.
void World::RunDestroyCallbacks(Object& o) {
    if (auto* c = dynamic_cast<Component*>(&o)) {
        StopRoutines(*c);
        if (c->live) {
            c->live = false;
            Guard(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        if (c->created) {
            c->created = false;
            Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        return;
    }
    auto& g = static_cast<GameObject&>(o);
    for (std::size_t i = 0; i < g.components.size(); ++i) RunDestroyCallbacks(*g.components[i]);
    const std::vector<GameObject*> kids = g.children;
    for (GameObject* k : kids) RunDestroyCallbacks(*k);
}

// Unlinks only the target itself. Its children and components stay attached to it, and FreePending
// finds them from there.
void World::Detach(Object& o) {
    if (auto* c = dynamic_cast<Component*>(&o)) {
        std::erase(c->owner->components, c);
        ++c->owner->componentsVersion;
        pendingFree.push_back(c);
        return;
    }
    auto& g = static_cast<GameObject&>(o);
    auto& siblings = g.parent ? g.parent->children : roots;
    std::erase(siblings, &g);
    g.parent = nullptr;
    pendingFree.push_back(&g);
}

void World::DestroyImmediate(Object& target) {
    // Must be read before marking, or every target would look as if it had been destroyed earlier.
    const bool already = target.destroyed;
    MarkDestroyed(target);
    if (already) return;  // a deferred destroy of it is pending and will run its call-backs
    RunDestroyCallbacks(target);
    Detach(target);
}

void World::DestroyScene() {
    const std::vector<GameObject*> all = roots;
    for (GameObject* r : all)
        if (!r->persistent && !r->destroyed) DestroyImmediate(*r);
}

// Gathers every pointer first, then prunes the walk lists, and erases last, because both earlier
// steps read the objects. Detach has unlinked each queued entry from its parent, so the walk does
// not meet it again from above.
void World::FreePending() {
    // A freed object frees its whole subtree and its components.
    std::vector<Object*> queue;
    queue.swap(pendingFree);
    std::vector<Object*> order;
    std::vector<Object*> stack(queue.begin(), queue.end());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            for (Component* c : g->components) order.push_back(c);
            for (GameObject* k : g->children) stack.push_back(k);
        }
    }
    std::unordered_set<const Component*> freed;
    for (Object* o : order)
        if (auto* c = dynamic_cast<Component*>(o)) freed.insert(c);
    if (!freed.empty()) {
        auto gone = [&](Component* c) { return freed.contains(c); };
        std::erase_if(physicsList, gone);
        std::erase_if(frameList, gone);
        std::erase_if(lateList, gone);
        std::erase_if(pendingStart, gone);
    }
    for (Object* o : order) objects.Erase(o->id.index);
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // Release hands the coroutine over to this function, which must from here on either store it
    // or destroy it.
    auto h = routine.Release();
    if (!h) return {};
    if (owner.destroyed || !owner.owner->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + owner.owner->Name() + "' is inactive!");
        h.destroy();
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId++;
    state->owner = RefBase(&owner);
    state->ownerRaw = &owner;
    state->handle = h;
    h.promise().state = state.get();
    RoutineState& s = *state;
    routineById[s.id] = &s;
    // States are held by pointer, so growth of the vector moves neither s nor the entries in
    // routineById.
    routines.push_back(std::move(state));
    // Made before the first resume, because the sweep below may already free s if the routine ends
    // without waiting.
    const RoutineHandle handle{serial, s.id};
    ResumeRoutine(s);
    // During the routine phase the index walk in ResumeRoutines is under way; erasing here would
    // shift its entries. That phase sweeps when it ends.
    if (!inRoutinePhase) SweepRoutines();
    return handle;
}

// Runs the coroutine up to its next wait or its end. An exception kept in the promise is logged
// and ends the routine. If it goes on, the wait is measured from the counters stored here.
void World::ResumeRoutine(RoutineState& s) {
    s.running = true;
    s.handle.resume();
    s.running = false;
    auto& promise = s.handle.promise();
    if (promise.error) {
        const Component* c = static_cast<const Component*>(s.owner.Resolve());
        if (c)
            LogException(*c, "routine", promise.error);
        else
            Log::Error("Exception in a routine whose owner is gone");
        promise.error = nullptr;
        s.finished = true;
    }
    if (s.handle.done()) s.finished = true;
    if (!s.finished) {
        s.waitFrame = time.frameCount;
        s.waitPhysicsStep = physicsStepCount;
        s.accumulated = 0;
    }
}

void World::StopRoutine(const RoutineHandle& handle) {
    // Ids start at 1 in each world, so the same id from another world must not match.
    if (handle.worldSerial != serial) return;
    auto it = routineById.find(handle.id);
    if (it == routineById.end()) return;
    it->second->finished = true;  // a running routine runs on to its next wait, then never resumes
}

// Compares addresses because this also runs for owners already marked destroyed, whose handles no
// longer resolve.
void World::StopRoutines(const Component& owner) {
    for (auto& r : routines)
        if (r->ownerRaw == &owner) r->finished = true;
}

bool World::IsRoutineRunning(const RoutineHandle& handle) const {
    if (handle.worldSerial != serial) return false;
    auto it = routineById.find(handle.id);
    return it != routineById.end() && !it->second->finished;
}

std::size_t World::RunningRoutineCount() const {
    std::size_t n = 0;
    for (const auto& r : routines) n += !r->finished;
    return n;
}

// Timed waits add this frame's time on each check, so a routine must be checked only once per
// frame.
bool World::WaitSatisfied(RoutineState& s, bool physicsStep) {
    const WaitRequest& w = s.handle.promise().wait;
    // Step raises the count before resuming. A wait begun in OnPhysicsStep at count 5 therefore
    // ends after that same step, when the count is 6.
    if (physicsStep) return w.kind == WaitKind::PhysicsStep && physicsStepCount > s.waitPhysicsStep;
    // Needs a later frame: a wait begun in OnFrame of frame 7 is not met by the routine phase of
    // frame 7, but can be in frame 8.
    if (w.kind == WaitKind::PhysicsStep || time.frameCount <= s.waitFrame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            s.accumulated += time.deltaTime;
            // With 0.02 s frames a wait of 0.05 s adds up 0.02, 0.04, 0.06 and ends on the third.
            // While scaled time stands still, only an amount of zero or less passes.
            return w.amount <= 0 || (time.deltaTime > 0 && s.accumulated >= w.amount);
        case WaitKind::RealSeconds:
            s.accumulated += time.unscaledDeltaTime;
            return w.amount <= 0 || s.accumulated >= w.amount;
        case WaitKind::Until:
        case WaitKind::While: {
            bool value = false;
            const Component* c = static_cast<const Component*>(s.owner.Resolve());
            try {
                value = w.condition ? w.condition() : true;
            } catch (...) {
                if (c) LogException(*c, "routine condition", std::current_exception());
                // Without this a throwing condition would be tried, and logged, again on every
                // frame.
                s.finished = true;
                return false;
            }
            return w.kind == WaitKind::Until ? value : !value;
        }
        case WaitKind::Routine:
            return !IsRoutineRunning(w.routine);
        case WaitKind::PhysicsStep:
            return false;
    }
    return false;
}

void World::ResumeRoutines(bool physicsStep) {
    inRoutinePhase = true;
    // Fixed up front: routines started during the pass are appended, and have already run to their
    // first wait.
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines[i];
        if (s.finished) continue;
        if (!s.owner.Resolve()) {
            s.finished = true;
            continue;
        }
        // The second test matters because a wait condition may itself stop this routine.
        if (WaitSatisfied(s, physicsStep) && !s.finished) ResumeRoutine(s);
    }
    inRoutinePhase = false;
    SweepRoutines();
}

void World::SweepRoutines() {
    std::erase_if(routines, [this](std::unique_ptr<RoutineState>& r) {
        if (!r->finished || r->running) return false;
        routineById.erase(r->id);
        r->handle.destroy();
        return true;
    });
}

// ---------------------------------------------------------------- the frame

void World::RunStarts() {
    if (pendingStart.empty()) return;
    std::vector<Component*> batch;
    // Components enabled by an OnStart go into the emptied list and wait for the next RunStarts
    // call.
    batch.swap(pendingStart);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        // Disabling and enabling before the start queues a component twice; the started flag drops
        // the extra entry.
        if (c->destroyed || c->started) continue;
        if (!c->live) {
            pendingStart.push_back(c);  // starts when first enabled
            continue;
        }
        c->started = true;
        Guard(*c, "OnStart", [&] { c->OnStart(); });
    }
}

void World::Step(float realDeltaTime) {
    // Negative and NaN times both fail the comparison and become 0. The cap below limits how many
    // physics steps a long stall can cause.
    float real = realDeltaTime > 0 ? realDeltaTime : 0;
    real = std::min(real, time.maxFrameTime);
    time.unscaledDeltaTime = real;
    time.deltaTime = real * time.timeScale;
    time.gameTime += time.deltaTime;
    time.realTime += real;
    ++time.frameCount;

    input.Latch(real);
    RunStarts();

    physicsAccumulator += time.deltaTime;
    const double step = time.fixedStep;
    // A tiny tolerance keeps 0.02 s of frame time from losing a step to rounding.
    while (time.deltaTime > 0 && physicsAccumulator + 1e-7 >= step) {
        // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and
        // leaves 0.01 for the next frame.
        physicsAccumulator -= step;
        time.inPhysicsStep = true;
        RunStarts();
        // The size is taken once, so components listed during the walk wait for the next one.
        // Entries leave the lists only in EndOfFrame, which keeps the indexes valid.
        for (std::size_t i = 0, n = physicsList.size(); i < n; ++i) {
            Component* c = physicsList[i];
            if (!c || !c->live || !c->started || c->destroyed) continue;
            if (c->noPhysicsStep) {
                pruneLists = true;
                continue;
            }
            Guard(*c, "OnPhysicsStep", [&] { c->OnPhysicsStep(); });
        }
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnPhysicsStep(time.fixedStep);
        ++physicsStepCount;
        ResumeRoutines(true);
        time.inPhysicsStep = false;
    }
    // The rounding tolerance can let a step take slightly more than was there, which leaves a tiny
    // negative rest.
    if (physicsAccumulator < 0) physicsAccumulator = 0;

    RunStarts();
    for (std::size_t i = 0, n = frameList.size(); i < n; ++i) {
        Component* c = frameList[i];
        if (!c || !c->live || !c->started || c->destroyed) continue;
        if (c->noFrame) {
            pruneLists = true;
            continue;
        }
        Guard(*c, "OnFrame", [&] { c->OnFrame(); });
    }
    ResumeRoutines(false);
    // Index loops: a system added during the frame (a scene load) must not invalidate the walk.
    if (time.deltaTime > 0)
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnNavigation(time.deltaTime);
    // Runs even when scaled time stands still, then with a delta of 0, unlike navigation above.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnPresentation(time.deltaTime);
    for (std::size_t i = 0, n = lateList.size(); i < n; ++i) {
        Component* c = lateList[i];
        if (!c || !c->live || !c->started || c->destroyed) continue;
        if (c->noLateFrame) {
            pruneLists = true;
            continue;
        }
        Guard(*c, "OnLateFrame", [&] { c->OnLateFrame(); });
    }
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnRender();
    EndOfFrame();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnEndOfFrame();
}

void World::EndOfFrame() {
    // Delayed destroys count scaled time; those that are due become deferred destroys.
    for (std::size_t i = 0; i < delayed.size();) {
        delayed[i].remaining -= time.deltaTime;
        if (delayed[i].remaining <= 0) {
            // A target that is already gone is dropped. One that is due joins pendingDestroy and
            // is handled by the loop below in this same frame.
            if (Object* o = delayed[i].target.Resolve()) Destroy(*o);
            delayed.erase(delayed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Destroy call-backs may destroy more; run until nothing is pending.
    while (!pendingDestroy.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroy);
        for (Object* o : batch) {
            RunDestroyCallbacks(*o);
            Detach(*o);
        }
    }
    // Before the freeing, so that locals of a stopped routine are destroyed while its owner's
    // memory still exists.
    SweepRoutines();
    FreePending();
    // A component whose step is the empty default never has it called again: out of that walk, so
    // that a level of colliders costs the frame nothing. The rest keep their order.
    if (std::exchange(pruneLists, false)) {
        std::erase_if(physicsList, [](const Component* c) { return c->noPhysicsStep; });
        std::erase_if(frameList, [](const Component* c) { return c->noFrame; });
        std::erase_if(lateList, [](const Component* c) { return c->noLateFrame; });
    }
}

void World::SetFocus(bool focused) {
    // Only changes reach the components, so a focus loss reported twice schedules nothing twice.
    // The first report always counts: at launch nothing is known yet.
    if (application.focusKnown && application.focused == focused) return;
    application.focusKnown = true;
    application.focused = focused;
    std::vector<Component*> all;
    // Gathered before any call-back runs. The pointers stay good because a destroy only marks and
    // detaches, which the check below picks up.
    for (GameObject* r : roots) Collect(r, all, false, false);
    for (Component* c : all) {
        if (!c->live || c->destroyed) continue;
        Guard(*c, "OnFocus", [&] { c->OnFocus(focused); });
    }
    if (!focused) preferences->Save();
}

void World::Quit() {
    // Closing the game while it has focus is the last focus loss of the run.
    if (application.focused) SetFocus(false);
    preferences->Save();
    application.Quit();
}

// ---------------------------------------------------------------- finding

GameObject* World::FindFirst(const std::function<bool(const GameObject&)>& match) const {
    // Depth-first in hierarchy order, active objects only, stopping at the first match.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an inactive object skips its subtree, as its children are never pushed. That is
        // why its own flag is enough here: its ancestors have already passed.
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        if (match(*o)) return o;
        // Pushed in reverse, so the first child ends on top of the stack and is visited next.
        stack.insert(stack.end(), o->Children().rbegin(), o->Children().rend());
    }
    return nullptr;
}

GameObject* World::Find(std::string_view name) const {
    return FindFirst([name](const GameObject& o) { return o.Name() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirst([tag](const GameObject& o) { return o.CompareTag(tag); });
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : FindObjectsOfType<GameObject>())
        if (o->CompareTag(tag)) out.push_back(o);
    return out;
}

// Falls back to the raw type name when demangling fails. The demangled buffer comes from malloc
// and must go back through free, which accepts null. "Engine::Door" becomes "Door".
std::string Detail::Demangle(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    // "Engine::" adds nothing in a log line.
    if (out.rfind("Engine::", 0) == 0) out.erase(0, 8);
    return out;
}

void World::LogException(const Component& c, const char* what, std::exception_ptr e) {
    std::string message = "unknown exception";
    try {
        // Rethrowing is how the stored exception gets a type that can be caught. Anything not
        // derived from std::exception keeps the default message.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        message = ex.what();
    } catch (...) {
    }
    Log::Error("Exception in " + c.DisplayName() + " " + what + ": " + message);
}

}  // namespace Engine
