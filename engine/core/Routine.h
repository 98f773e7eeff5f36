#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the world.
//
//     Routine Blink() {
//         while (true) { light.SetEnabled(!light.Enabled()); co_await Wait::Seconds(0.5f); }
//     }
//     RoutineHandle h = StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait when started. Waits: next frame, scaled
// seconds, real seconds, next physics step, until/while a condition, another routine's end.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace Engine {

class World;
struct RoutineState;

// A plain value naming a started routine; stays set after the routine ends until cleared.
struct RoutineHandle {
    std::uint32_t worldSerial = 0;
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    void Clear() { *this = RoutineHandle(); }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, PhysicsStep, Until, While, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double amount = 0;
    std::function<bool()> condition;
    RoutineHandle routine;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        WaitRequest wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        std::exception_ptr error;
    };

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

// The awaitable that every wait is.
struct Awaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

namespace Wait {
inline Awaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}, {}}}; }
// Scaled seconds: never ends while the time scale is 0; n <= 0 still waits one frame.
inline Awaiter Seconds(float seconds) { return {{WaitKind::Seconds, seconds, {}, {}}}; }
inline Awaiter RealSeconds(float seconds) { return {{WaitKind::RealSeconds, seconds, {}, {}}}; }
inline Awaiter PhysicsStep() { return {{WaitKind::PhysicsStep, 0, {}, {}}}; }
// Checked once a frame, from the next frame on.
inline Awaiter Until(std::function<bool()> condition) { return {{WaitKind::Until, 0, std::move(condition), {}}}; }
inline Awaiter While(std::function<bool()> condition) { return {{WaitKind::While, 0, std::move(condition), {}}}; }
inline Awaiter For(RoutineHandle routine) { return {{WaitKind::Routine, 0, {}, routine}}; }
}  // namespace Wait

}  // namespace Engine
