#pragma once
// A triangle mesh asset: vertices, one triangle list, and sub-meshes as consecutive ranges of that
// list (a renderer gives each sub-mesh its own material). Triangle i is indices[3i .. 3i+2]; its
// front, the side ray casts hit, is where (b - a) x (c - a) points.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace Engine {

class Mesh : public Asset {
public:
    struct SubMesh {
        int indexStart = 0;
        int indexCount = 0;
        void Fields(FieldVisitor& f) {
            f.Field("indexStart", indexStart);
            f.Field("indexCount", indexCount);
        }
    };

    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    // Empty means one sub-mesh over the whole list.
    std::vector<SubMesh> subMeshes;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // The sub-mesh that holds a triangle of the whole list, or -1 when none does.
    int SubMeshOfTriangle(int triangleIndex) const;
    // Empty when the mesh is usable; otherwise what is wrong with it.
    std::string Problem() const;

    // As a JSON data asset: {"vertices": [[x, y, z], ...], "indices": [0, 1, 2, ...], "subMeshes": [...]}.
    // A negative index wraps to a huge one, which Problem() reports as past the vertices.
    void Fields(FieldVisitor& f) {
        f.Field("vertices", vertices);
        std::vector<int> list(indices.begin(), indices.end());
        f.Field("indices", list);
        indices.assign(list.begin(), list.end());
        f.Field("subMeshes", subMeshes);
    }
};

}  // namespace Engine
