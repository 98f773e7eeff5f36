#pragma once
// Serialized fields. A component (or a plain record) declares its fields once, in a Fields method
// beside their defaults:
//
//     float speed = 3.5f;
//     Ref<GameObject> target;
//     void Fields(FieldVisitor& f) override { f.Field("speed", speed); f.Field("target", target); }
//
// Scene loading walks that method with a reader; a field the data leaves out keeps its default.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Log.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class GameObject;
class SceneEventBase;

// A loaded data asset: audio clip, material, footstep table... Shared by everything that names it.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;
};

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> p) : ptr(std::move(p)) {}  // NOLINT
    T* Get() const { return static_cast<T*>(ptr.get()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return ptr != nullptr; }
    std::shared_ptr<Asset>& Erased() { return ptr; }

private:
    std::shared_ptr<Asset> ptr;
};

struct RefType {
    const char* typeName;
    bool isComponent;
    bool (*accepts)(const Object*);
};

struct AssetType {
    const char* typeName;
    bool (*accepts)(const Asset*);
};

template <class T>
concept HasFields = requires(T& t, class FieldVisitor& v) { t.Fields(v); };

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vec2& v) = 0;
    virtual void Field(std::string_view name, Vec3& v) = 0;
    // Rotations are written as Euler angles in degrees.
    virtual void Field(std::string_view name, Quat& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, Curve& v) = 0;
    virtual void Field(std::string_view name, LayerMask& v) = 0;
    virtual void ReferenceField(std::string_view name, RefBase& ref, const RefType& type) = 0;
    virtual void AssetField(std::string_view name, std::shared_ptr<Asset>& asset, const AssetType& type) = 0;
    virtual void EventField(std::string_view name, SceneEventBase& event) = 0;

    // A nested record; false when the data has nothing for it.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // A list: count comes in as the current size and goes out as the size the data gives.
    // Elements are visited between BeginElement and EndElement with an empty name.
    virtual bool BeginList(std::string_view name, std::size_t& count) = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;

    // A field with a range: a value outside it is brought to the nearer end, and the reader is told.
    template <class T>
        requires std::is_arithmetic_v<T>
    void Field(std::string_view name, T& value, T low, T high) {
        Field(name, value);
        if (value < low || value > high) {
            const T given = value;
            value = value < low ? low : high;
            OutOfRange(name, FormatNumber(given), FormatNumber(value));
        }
    }
    // A ranged field was brought into its range; readers of data report it.
    virtual void OutOfRange(std::string_view /*name*/, const std::string& /*given*/, const std::string& /*used*/) {}

    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int i = static_cast<int>(value);
        Field(name, i);
        value = static_cast<E>(i);
    }

    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        static const RefType type{typeid(T).name(), std::is_base_of_v<Component, T>,
                                  [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }};
        ReferenceField(name, ref, type);
    }

    template <class T>
    void Field(std::string_view name, AssetRef<T>& ref) {
        static const AssetType type{typeid(T).name(), [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }};
        AssetField(name, ref.Erased(), type);
    }

    template <class T>
        requires HasFields<T>
    void Field(std::string_view name, T& record) {
        if (BeginRecord(name)) {
            record.Fields(*this);
            EndRecord();
        }
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        std::size_t count = list.size();
        if (!BeginList(name, count)) return;
        list.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            BeginElement(i);
            Field(std::string_view{}, list[i]);
            EndElement();
        }
        EndList();
    }
};

}  // namespace Engine
