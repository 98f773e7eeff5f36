/*
 * Maps triangles to sub-meshes and checks that a mesh's vertices, indices and sub-mesh ranges fit
 * together, the mapping relying on the consecutive ranges that the check demands.
 */
#include "engine/physics/Mesh.h"

namespace Engine {

int Mesh::SubMeshOfTriangle(int triangleIndex) const {
    if (triangleIndex < 0 || triangleIndex >= TriangleCount()) return -1;
    if (subMeshes.empty()) return 0;
    long t = static_cast<long>(triangleIndex) * 3;
    // Takes each count off in turn: with counts 6 and 9, triangle 3 starts at index 9, is past the
    // first 6, leaves 3 and so lies in sub-mesh 1.
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        if (t < subMeshes[s].indexCount) return static_cast<int>(s);
        t -= subMeshes[s].indexCount;
    }
    return -1;
}

std::string Mesh::Problem() const {
    if (indices.empty()) return "it has no triangles";
    if (indices.size() % 3 != 0) return "its index count is not a multiple of 3";
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) return "index " + std::to_string(i) + " is past its " + std::to_string(vertices.size()) + " vertices";
    for (const Vec3& v : vertices)
        if (!Math::IsFinite(v)) return "a vertex is not finite";
    long next = 0;
    for (const SubMesh& s : subMeshes) {
        if (s.indexStart != next || s.indexCount < 0 || s.indexCount % 3 != 0)
            return "its sub-meshes are not consecutive whole triangles";
        next += s.indexCount;
    }
    if (!subMeshes.empty() && next != static_cast<long>(indices.size())) return "its sub-meshes do not cover its triangles";
    return {};
}

}  // namespace Engine
