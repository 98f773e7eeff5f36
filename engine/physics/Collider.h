#pragma once
// Colliders: the shapes an object has in the physics world. A collider joins the world when it is
// enabled on an active object and leaves it when disabled or destroyed. It follows its object's
// transform (see docs/physics.md for when a moved transform is seen), and belongs to the nearest
// Rigidbody on its object or above it; without one it is static.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/TerrainData.h"

class btCollisionShape;

namespace Engine {

class Collider;
class Rigidbody;
class PhysicsWorld;
class Transform;

namespace Detail {
struct ColliderProxy;
}

// A component on a collider's object that wants trigger call-backs derives from this as well as
// from Component. The calls come per physics step: enter on the first step of an overlap, stay on
// every step of it (the first included), exit when it ends.
class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

enum class Axis { X, Y, Z };

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    // Offset of the shape in the object's local space.
    Vec3 Center() const { return center; }
    void SetCenter(const Vec3& value);
    int Layer() const;
    // The nearest enabled Rigidbody on this object or its parents, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider is part of a physics world.
    bool IsRegistered() const;

    // The collider's surface in world space, as triangles whose (b - a) x (c - a) points out of it,
    // for the navigation mesh.
    virtual void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

    void Fields(FieldVisitor& f) override;

protected:
    Collider();
    void OnEnable() final;
    void OnDisable() final;

    // The shape at the object's scale, or nullptr after logging why its values are unusable.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    // Where the shape sits in the world for the object's transform.
    virtual void ShapePose(const Transform& transform, Vec3& position, Quat& rotation) const;
    // Rebuilds the shape with the new values (at once when registered).
    void ShapeChanged();
    // Appends triangles given about the shape's centre, turned by `turn` and then posed as the shape.
    void AppendPosed(const std::vector<Vec3>& local, const std::vector<int>& localIndices, const Quat& turn,
                     std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    bool isTrigger = false;
    Vec3 center{0};

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterMover;
    std::unique_ptr<Detail::ColliderProxy> proxy;
};

class BoxCollider final : public Collider {
public:
    Vec3 Size() const { return size; }
    void SetSize(const Vec3& value);
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    void Fields(FieldVisitor& f) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

private:
    Vec3 size{1};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    void Fields(FieldVisitor& f) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

private:
    float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);
    // End to end, caps included; below twice the radius the capsule is a sphere.
    float Height() const { return height; }
    void SetHeight(float value);
    Axis Direction() const { return direction; }
    void SetDirection(Axis value);
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    void Fields(FieldVisitor& f) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

private:
    float radius = 0.5f;
    float height = 2;
    Axis direction = Axis::Y;
};

// A triangle mesh; hits report the triangle's index within the whole mesh. A convex one is the
// mesh's hull (for bodies that move).
class MeshCollider final : public Collider {
public:
    const AssetRef<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(AssetRef<Mesh> value);
    bool Convex() const { return convex; }
    void SetConvex(bool value);
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    void Fields(FieldVisitor& f) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

private:
    AssetRef<Mesh> mesh;
    bool convex = false;
};

// A height field. It lies from the object's position along +x and +z, unrotated and unscaled;
// its centre is not used.
class TerrainCollider final : public Collider {
public:
    const AssetRef<TerrainData>& GetTerrainData() const { return terrainData; }
    void SetTerrainData(AssetRef<TerrainData> value);
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    void Fields(FieldVisitor& f) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    void ShapePose(const Transform& transform, Vec3& position, Quat& rotation) const override;

private:
    AssetRef<TerrainData> terrainData;
    mutable Vec3 shapeOffset{0};   // from the object's position to the shape's centre, set with the shape
};

}  // namespace Engine
