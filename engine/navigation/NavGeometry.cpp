#include "engine/navigation/NavGeometry.h"

namespace Engine {

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, std::uint8_t area) {
    // Keep the area list either empty (all walkable) or one entry per triangle.
    if (areas.empty() && area != NavAreaWalkable) areas.assign(TriangleCount(), NavAreaWalkable);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
    if (!areas.empty()) areas.push_back(area);
}

void NavGeometry::AddBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint8_t area) {
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            // u x v points along the face normal, so both triangles face out.
            Vec3 n(0), u(0), v(0);
            n[axis] = sign * halfExtents[axis];
            u[(axis + 1) % 3] = halfExtents[(axis + 1) % 3];
            v[(axis + 2) % 3] = halfExtents[(axis + 2) % 3];
            if (sign < 0) std::swap(u, v);
            const Vec3 p0 = center + rotation * (n - u - v), p1 = center + rotation * (n + u - v);
            const Vec3 p2 = center + rotation * (n + u + v), p3 = center + rotation * (n - u + v);
            AddTriangle(p0, p1, p2, area);
            AddTriangle(p0, p2, p3, area);
        }
    }
}

void NavGeometry::Append(const NavGeometry& other, const glm::mat4& toWorld) {
    if (areas.empty() && !other.areas.empty()) areas.assign(TriangleCount(), NavAreaWalkable);
    const auto offset = static_cast<std::uint32_t>(vertices.size());
    for (const Vec3& p : other.vertices) vertices.push_back(Vec3(toWorld * glm::vec4(p, 1)));
    // A mirroring transform turns the triangles inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0;
    for (std::size_t t = 0; t < other.TriangleCount(); ++t) {
        const std::uint32_t a = other.indices[3 * t], b = other.indices[3 * t + 1], c = other.indices[3 * t + 2];
        indices.insert(indices.end(), {offset + a, offset + (mirrored ? c : b), offset + (mirrored ? b : c)});
        if (!areas.empty()) areas.push_back(other.AreaOf(t));
    }
}

}  // namespace Engine
