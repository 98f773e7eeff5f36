#pragma once
// Everything the world owns (objects and components) is an Object, reached from outside through
// weak handles: Ref<T> holds a world serial, a slot index and a generation. A Ref never dangles:
// it reports absent once its target is destroyed, or once its world is gone.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

class World;

struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// Thrown when a dead handle is dereferenced; the call-back boundary catches and logs it.
class DeadHandleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    World& GetWorld() const { return *world; }
    std::uint32_t WorldSerial() const { return worldSerial; }
    SlotId Id() const { return id; }
    // True from the moment a destroy takes effect.
    bool IsDestroyed() const { return destroyed; }
    virtual std::string DisplayName() const = 0;

private:
    friend class World;
    World* world = nullptr;
    std::uint32_t worldSerial = 0;
    SlotId id;
    bool destroyed = false;
};

// The untyped part of a handle; scene data writes references through it.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object);

    explicit operator bool() const { return Resolve() != nullptr; }
    // The live target, or nullptr.
    Object* Resolve() const;
    void Reset() { *this = RefBase(); }
    void Assign(const Object* object) { *this = RefBase(object); }
    bool IsEmpty() const { return worldSerial == 0; }
    bool operator==(const RefBase& other) const {
        return worldSerial == other.worldSerial && id.index == other.id.index && id.generation == other.id.generation;
    }

protected:
    [[noreturn]] void ThrowDead() const;

private:
    std::uint32_t worldSerial = 0;
    SlotId id;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* object) : RefBase(object) {}   // NOLINT: implicit on purpose, like a pointer
    Ref(T& object) : RefBase(&object) {}  // NOLINT
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : RefBase(other.Get()) {}  // NOLINT

    T* Get() const { return static_cast<T*>(Resolve()); }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    // A handle of another type to the same target, empty when the target is not a U.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) ThrowDead();
        return *p;
    }
};

}  // namespace Engine
