#pragma once
// Which mesh a renderer beside it draws: a mesh asset, or one of the built-in shapes when no asset is
// named. Shapes are unit sized about the object's origin (a 1 m cube, a 1 m sphere, a capsule and a
// cylinder 2 m tall and 1 m wide, a 10 m plane facing up), then stretched by `size` and moved to
// `center`, so a shape can match its object's box collider without scaling the object.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/Mesh.h"

namespace Engine {

enum class PrimitiveMesh { None, Cube, Sphere, Capsule, Cylinder, Plane };

class MeshFilter : public Component {
public:
    AssetRef<Mesh> mesh;
    PrimitiveMesh primitive = PrimitiveMesh::None;
    Vec3 size{1};     // for shapes only
    Vec3 center{0};   // for shapes only

    void Fields(FieldVisitor& f) override {
        f.Field("mesh", mesh);
        f.Field("primitive", primitive);
        f.Field("size", size);
        f.Field("center", center);
    }
};

}  // namespace Engine
