#pragma once
// Position, rotation and scale of an object relative to its parent. World values are composed
// from the parent chain on each query; scenes are small and this keeps the transform simple.
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& Owner() const { return *owner; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p) {
        localPosition = p;
        Changed();
    }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q) {
        localRotation = glm::normalize(q);
        Changed();
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s) {
        localScale = s;
        Changed();
    }
    // The world's scene version at this transform's last change, its parent's change included
    // (0 before any): its world pose is the same while neither it nor an ancestor's has grown.
    std::uint64_t Version() const { return version; }
    Vec3 LocalEulerAngles() const { return Math::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Math::Euler(e)); }

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Math::Euler(e)); }
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

private:
    friend class GameObject;
    void Changed();

    GameObject* owner;
    Vec3 localPosition{0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1};
    std::uint64_t version = 0;
};

}  // namespace Engine
