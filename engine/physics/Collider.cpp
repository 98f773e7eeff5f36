/*
 * Turns the fields of collider components into Bullet shapes for the physics world and into
 * world-space triangles for navigation. A setter stores its value and calls ShapeChanged, which
 * refreshes a registered collider or tries again to register an enabled one that was left out.
 * BuildShape gives the shape with the object's scale worked in (a terrain ignores it), or logs the
 * reason and returns nullptr; ShapePose gives its place, and for a terrain relies on what
 * BuildShape stored. AppendTriangles works from the fields and the transform alone, so it needs
 * neither a built shape nor a registered collider.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Internal.h"

namespace Engine {

using namespace Detail;

namespace {

// The builders drop the result with the comma operator: `return Refuse(...), nullptr` logs first
// and then returns the null shape.
bool Refuse(const Collider& c, const std::string& what) {
    Log::Error(c.DisplayName() + ": " + what);
    return false;
}

// Infinity is greater than 0, so the sign test alone would let an overflowed radius through.
bool FinitePositive(float v) { return Math::IsFinite(v) && v > 0; }

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Shapes that read from arrays must own them: the asset may change or go while the shape lives.
struct MeshStorage {
    // Order matters: bvh points at array, and array at the data of the two vectors. Members are
    // destroyed last to first, so each user goes before what it reads.
    std::vector<int> indices;
    std::vector<btScalar> vertices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};
// A base rather than a member, because bases are built before members and the Bullet base needs
// the storage while it is being constructed.
struct MeshStorageHolder {
    std::unique_ptr<MeshStorage> storage;
};
// The holder must stay first in the base list: it is then built before the Bullet shape that reads
// from it and destroyed after it.
class OwnedMeshShape final : private MeshStorageHolder, public btScaledBvhTriangleMeshShape {
public:
    // By the time the second base is initialised `s` has been moved from, so the tree is reached
    // through the holder's `storage`.
    OwnedMeshShape(std::unique_ptr<MeshStorage> s, const btVector3& scale)
        : MeshStorageHolder{std::move(s)}, btScaledBvhTriangleMeshShape(storage->bvh.get(), scale) {}
};

struct HeightStorageHolder {
    std::vector<float> heights;
};
class OwnedHeightfieldShape final : private HeightStorageHolder, public btHeightfieldTerrainShape {
public:
    // The Bullet base keeps a pointer to the samples, so it gets `heights.data()` from the holder,
    // not from the moved `h`. Height scale 1 and up axis 1 (y) mean the samples are used as they
    // are, along y.
    OwnedHeightfieldShape(std::vector<float> h, int width, int length, float lo, float hi)
        : HeightStorageHolder{std::move(h)},
          btHeightfieldTerrainShape(width, length, heights.data(), 1.0f, lo, hi, 1, PHY_FLOAT, false) {}
};

void BoxGeometry(const Vec3& half, std::vector<Vec3>& v, std::vector<int>& idx) {
    // The bits of a corner's index choose its signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    // Faces wound so that (b - a) x (c - a) points out of the box.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Swapping the second and third corners gives the outward winding. The first face, 0 2 6 4,
    // becomes 0 6 2 and 0 4 6; from corner 0 the edges to 6 and 2 cross to -x, out of that side.
    for (const auto& f : faces) idx.insert(idx.end(), {f[0], f[2], f[1], f[0], f[3], f[2]});
}

// A capsule along y with its two sphere centres at +-halfSpan (0 gives a sphere), as rings.
void CapsuleGeometry(float radius, float halfSpan, std::vector<Vec3>& v, std::vector<int>& idx) {
    constexpr int Segments = 12, Rings = 8;   // rings from the top pole to the bottom one
    for (int r = 0; r <= Rings; ++r) {
        const float phi = Math::Pi * static_cast<float>(r) / Rings;
        // Rings 0 to 4 belong to the upper sphere and 5 to 8 to the lower one, so the band between
        // rings 4 and 5 spans the straight side.
        const float y = radius * std::cos(phi) + (r <= Rings / 2 ? halfSpan : -halfSpan);
        const float ring = radius * std::sin(phi);
        for (int s = 0; s < Segments; ++s) {
            const float theta = 2 * Math::Pi * static_cast<float>(s) / Segments;
            v.emplace_back(ring * std::cos(theta), y, ring * std::sin(theta));
        }
    }
    for (int r = 0; r < Rings; ++r)
        for (int s = 0; s < Segments; ++s) {
            // The modulo closes the ring: after segment 11 comes segment 0. The pole rings keep
            // all 12 points, which makes some triangles there without area but lets one formula
            // index the whole surface.
            const int a = r * Segments + s, b = r * Segments + (s + 1) % Segments;
            const int c = a + Segments, d = b + Segments;
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
}

// The turn that takes +y, along which CapsuleGeometry builds, onto the wanted axis.
Quat AxisRotation(Axis axis) {
    switch (axis) {
    case Axis::X: return Math::AngleAxis(-90, Vec3(0, 0, 1));
    case Axis::Z: return Math::AngleAxis(90, Vec3(1, 0, 0));
    case Axis::Y: break;
    }
    return Math::Identity();
}

}  // namespace

// The static is shared by all callers, so the first component to report speaks for the others in
// its world.
void Detail::ReportMissingWorld(const Component& c) {
    static std::uint32_t reportedWorld = 0;
    if (reportedWorld == c.WorldSerial()) return;
    reportedWorld = c.WorldSerial();
    Log::Error(c.DisplayName() + " needs a PhysicsWorld system in its world; physics does nothing without one");
}

// ---------------------------------------------------------------- Collider

Collider::Collider() = default;

// The derived part is already gone here, so removal must not depend on an override of BuildShape
// or ShapePose.
Collider::~Collider() {
    if (proxy && proxy->world) proxy->world->Remove(*this);
}

void Collider::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& value) {
    if (!Accept(*this, value, "centre")) return;
    center = value;
    ShapeChanged();
}

int Collider::Layer() const { return Owner().Layer(); }

// An unregistered body is passed over, so a disabled one on this object lets a parent's body take
// the collider. The walk is repeated on each call, since nothing is cached.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        for (Rigidbody* b : o->GetComponents<Rigidbody>())
            if (b->IsRegistered()) return b;
    return nullptr;
}

bool Collider::IsRegistered() const { return proxy && proxy->inWorld; }

void Collider::Fields(FieldVisitor& f) {
    f.Field("isTrigger", isTrigger);
    f.Field("center", center);
}

void Collider::OnEnable() {
    // The proxy is made before the world is looked up and outlives a disable. ShapeChanged needs
    // it to try the registration again later.
    if (!proxy) proxy = std::make_unique<ColliderProxy>(*this);
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) {
        ReportMissingWorld(*this);
        return;
    }
    physics->Internal().Add(*this);
}

void Collider::OnDisable() {
    if (proxy && proxy->world) proxy->world->Remove(*this);
}

// The centre is scaled, then turned, then moved. With centre (0, 1, 0), scale 2, a 90 degree turn
// about z and the object at (5, 0, 0), it goes to (0, 2, 0), then (-2, 0, 0), then (3, 0, 0).
// Scale is not returned, since the shape already contains it.
void Collider::ShapePose(const Transform& transform, Vec3& position, Quat& rotation) const {
    rotation = transform.Rotation();
    position = transform.Position() + rotation * (center * transform.LossyScale());
}

// `local` must already be scaled, because only rotation and position are applied here.
void Collider::AppendPosed(const std::vector<Vec3>& local, const std::vector<int>& localIndices, const Quat& turn,
                           std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Vec3 position;
    Quat rotation;
    ShapePose(GetTransform(), position, rotation);
    // `turn` is the right-hand factor, so it acts first, in the shape's own space.
    rotation = rotation * turn;
    // Taken before anything is added, as the lists may already hold other colliders' triangles:
    // with 8 vertices present, local index 3 becomes 11.
    const int base = static_cast<int>(vertices.size());
    for (const Vec3& v : local) vertices.push_back(position + rotation * v);
    for (int i : localIndices) indices.push_back(base + i);
}

// A collider never enabled has no proxy, and a disabled one fails the second test; for both, the
// new values simply wait for the next OnEnable.
void Collider::ShapeChanged() {
    if (proxy && proxy->world) {
        proxy->world->Refresh(*this);
    } else if (proxy && IsActiveAndEnabled()) {
        // Values that were unusable may be usable now.
        if (PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->Internal().Add(*this);
    }
}

// ---------------------------------------------------------------- BoxCollider

void BoxCollider::SetSize(const Vec3& value) {
    if (!Accept(*this, value, "size")) return;
    if (glm::any(glm::lessThan(value, Vec3(0)))) {
        Refuse(*this, "size refused: a side is negative");
        return;
    }
    // A side of zero gets this far; only negative ones are turned away above.
    size = value;
    ShapeChanged();
}

// Fields hands `size` to the visitor without going through SetSize, so its sign is tested again
// here.
std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    // A mirroring scale is fine; a negative size is a mistake in the data.
    if (glm::any(glm::lessThan(size, Vec3(0)))) return Refuse(*this, "box size has a negative side"), nullptr;
    // Size (2, 1, 1) at scale (-3, 1, 1) gives half extents (3, 0.5, 0.5).
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    if (!Math::IsFinite(half)) return Refuse(*this, "box size is not finite"), nullptr;
    // Bullet keeps a box as its half extents less the margin, so the margin must not exceed the
    // thinnest one: a box 0.004 thick gets 0.002 instead of 0.005.
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet rounds a box's edges by its margin; keep them nearly sharp.
    shape->setMargin(std::min(0.005f, std::min(half.x, std::min(half.y, half.z))));
    return shape;
}

void BoxCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    std::vector<Vec3> v;
    std::vector<int> idx;
    // The same half extents as in BuildShape, to keep the triangles on the shape's faces.
    BoxGeometry(glm::abs(size * GetTransform().LossyScale()) * 0.5f, v, idx);
    AppendPosed(v, idx, Math::Identity(), vertices, indices);
}

void BoxCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f.Field("size", size);
}

// ---------------------------------------------------------------- SphereCollider

void SphereCollider::SetRadius(float value) {
    if (!Accept(*this, value, "radius", Range::Positive)) return;
    radius = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    // A sphere cannot be stretched, so the largest scale axis wins: radius 0.5 at scale (1, -3, 2)
    // gives 1.5. A scale of zero on all axes gives 0 and is refused below.
    const float r = radius * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
    if (!FinitePositive(r)) return Refuse(*this, "sphere radius " + FormatNumber(r) + " is not a positive number"), nullptr;
    return std::make_unique<btSphereShape>(r);
}

void SphereCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Vec3 s = GetTransform().LossyScale();
    std::vector<Vec3> v;
    std::vector<int> idx;
    CapsuleGeometry(radius * std::max(MaxAbs(s.x, s.y), std::abs(s.z)), 0, v, idx);
    AppendPosed(v, idx, Math::Identity(), vertices, indices);
}

void SphereCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f.Field("radius", radius);
}

// ---------------------------------------------------------------- CapsuleCollider

void CapsuleCollider::SetRadius(float value) {
    if (!Accept(*this, value, "radius", Range::Positive)) return;
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    // Zero is allowed, and so is a height below twice the radius, because BuildShape clamps the
    // span.
    if (!Accept(*this, value, "height", Range::NotNegative)) return;
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
    direction = value;
    ShapeChanged();
}

namespace {
// Radius and height of a capsule at a scale: the radius takes the larger of the cross axes.
void ScaledCapsule(float radius, float height, Axis axis, const Vec3& scale, float& r, float& h) {
    // Radius 0.5 and height 2 along y at scale (1, 3, 2) give r = 1 and h = 6. For an axis value
    // outside the enum nothing is written, and the callers' zeros remain.
    const Vec3 s = glm::abs(scale);
    switch (axis) {
    case Axis::X: r = radius * std::max(s.y, s.z); h = height * s.x; break;
    case Axis::Y: r = radius * std::max(s.x, s.z); h = height * s.y; break;
    case Axis::Z: r = radius * std::max(s.x, s.y); h = height * s.z; break;
    }
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    float r = 0, h = 0;
    ScaledCapsule(radius, height, direction, scale, r, h);
    if (!FinitePositive(r) || !Math::IsFinite(h) || h < 0)
        return Refuse(*this, "capsule radius and height must be finite, the radius positive and the height 0 or more"), nullptr;
    // Bullet measures a capsule between its sphere centres, so both caps come off: r = 0.5 and h =
    // 2 leave 1, while h = 0.6 would leave -0.4 and is clamped to 0, a sphere.
    const float span = std::max(0.0f, h - 2 * r);
    switch (direction) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, span);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, span);
    case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(r, span);
}

void CapsuleCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    float r = 0, h = 0;
    ScaledCapsule(radius, height, direction, GetTransform().LossyScale(), r, h);
    std::vector<Vec3> v;
    std::vector<int> idx;
    // CapsuleGeometry wants half the distance between the sphere centres, hence the 0.5.
    CapsuleGeometry(r, std::max(0.0f, h - 2 * r) * 0.5f, v, idx);
    AppendPosed(v, idx, AxisRotation(direction), vertices, indices);
}

void CapsuleCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f.Field("radius", radius);
    f.Field("height", height);
    f.Field("direction", direction);
}

// ---------------------------------------------------------------- MeshCollider

void MeshCollider::SetMesh(AssetRef<Mesh> value) {
    // A null mesh is accepted here and reported by BuildShape. Setting the same mesh again still
    // refreshes, which matters because a built shape holds copies and does not follow the asset.
    mesh = std::move(value);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex == value) return;
    convex = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    if (!mesh) return Refuse(*this, "mesh collider has no mesh"), nullptr;
    if (const std::string problem = mesh->Problem(); !problem.empty())
        return Refuse(*this, "mesh " + mesh->path + " is unusable: " + problem), nullptr;
    if (!Math::IsFinite(scale)) return Refuse(*this, "object scale is not finite"), nullptr;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale goes into the points themselves. `false` puts off the bounds update for each
        // point, so the single recalcLocalAabb after the loop is required.
        for (const Vec3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.001f);
        return hull;
    }
    // The copies stay unscaled; the scale is applied by the outer shape. Moving the unique_ptr
    // later does not move the vectors, so the pointers taken below stay valid.
    auto storage = std::make_unique<MeshStorage>();
    storage->indices.assign(mesh->indices.begin(), mesh->indices.end());
    storage->vertices.reserve(mesh->vertices.size() * 3);
    // Each component is converted to btScalar, which may be float or double depending on how
    // Bullet is built.
    for (const Vec3& v : mesh->vertices) storage->vertices.insert(storage->vertices.end(), {v.x, v.y, v.z});
    // The raw data pointers are taken once both vectors are full; growing either afterwards would
    // leave them dangling. Strides are in bytes.
    storage->array = std::make_unique<btTriangleIndexVertexArray>(
        mesh->TriangleCount(), storage->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh->vertices.size()), storage->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    storage->bvh = std::make_unique<btBvhTriangleMeshShape>(storage->array.get(), true);
    return std::make_unique<OwnedMeshShape>(std::move(storage), ToBt(scale));
}

void MeshCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // Without a usable mesh nothing is added, and nothing is logged, unlike in BuildShape.
    if (!mesh || !mesh->Problem().empty()) return;
    const Transform& t = GetTransform();
    const int base = static_cast<int>(vertices.size());
    for (const Vec3& v : mesh->vertices) vertices.push_back(t.TransformPoint(v));
    for (std::uint32_t i : mesh->indices) indices.push_back(base + static_cast<int>(i));
}

void MeshCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f.Field("mesh", mesh);
    f.Field("convex", convex);
}

// ---------------------------------------------------------------- TerrainCollider

void TerrainCollider::SetTerrainData(AssetRef<TerrainData> value) {
    terrainData = std::move(value);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const Vec3& /*scale*/) const {
    if (!terrainData) return Refuse(*this, "terrain collider has no terrain data"), nullptr;
    if (const std::string problem = terrainData->Problem(); !problem.empty())
        return Refuse(*this, "terrain data " + terrainData->path + " is unusable: " + problem), nullptr;
    const TerrainData& d = *terrainData;
    // Both iterators are dereferenced, so `heights` must not be empty.
    const auto [lo, hi] = std::minmax_element(d.heights.begin(), d.heights.end());
    // Bullet centres a height field on its bounds.
    shapeOffset = Vec3(d.size.x * 0.5f, (*lo + *hi) * 0.5f, d.size.z * 0.5f);
    auto shape = std::make_unique<OwnedHeightfieldShape>(d.heights, d.heightmapWidth, d.heightmapHeight, *lo, *hi);
    // Bullet's grid cells are one unit wide, and n samples span n - 1 cells: 101 samples over a
    // size of 200 give a spacing of 2. Each side therefore needs at least two samples.
    shape->setLocalScaling(btVector3(d.size.x / static_cast<float>(d.heightmapWidth - 1), 1,
                                     d.size.z / static_cast<float>(d.heightmapHeight - 1)));
    return shape;
}

// `shapeOffset` comes from the last BuildShape, so that must run first. A 100 by 100 terrain with
// heights from 2 to 10 is placed at (50, 6, 50) from the object.
void TerrainCollider::ShapePose(const Transform& transform, Vec3& position, Quat& rotation) const {
    rotation = Math::Identity();
    position = transform.Position() + shapeOffset;
}

void TerrainCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    if (!terrainData || !terrainData->Problem().empty()) return;
    const TerrainData& d = *terrainData;
    // Sample (0, 0) lies at the object's own x and z, so no centring offset is needed here.
    const Vec3 origin = GetTransform().Position();
    const float dx = d.size.x / static_cast<float>(d.heightmapWidth - 1);
    const float dz = d.size.z / static_cast<float>(d.heightmapHeight - 1);
    const int base = static_cast<int>(vertices.size());
    // Rows run along x with z outside, the order that the index formula below counts on.
    for (int z = 0; z < d.heightmapHeight; ++z)
        for (int x = 0; x < d.heightmapWidth; ++x)
            vertices.push_back(origin + Vec3(static_cast<float>(x) * dx, d.Height(x, z), static_cast<float>(z) * dz));
    for (int z = 0; z + 1 < d.heightmapHeight; ++z)
        for (int x = 0; x + 1 < d.heightmapWidth; ++x) {
            // At width 3 and base 0, the cell x = 0, z = 1 has a = 3, b = 4, c = 6, e = 7, giving
            // triangles 3 6 4 and 4 6 7, split along the edge from b to c.
            const int a = base + z * d.heightmapWidth + x, b = a + 1, c = a + d.heightmapWidth, e = c + 1;
            // Up-facing: (b - a) x (c - a) points to +y for a, c, b.
            indices.insert(indices.end(), {a, c, b, b, c, e});
        }
}

// Collider::Fields is not called, so `isTrigger` and `center` are not visited for a terrain.
void TerrainCollider::Fields(FieldVisitor& f) {
    f.Field("terrainData", terrainData);
}

}  // namespace Engine
