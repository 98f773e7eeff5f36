#pragma once
// The triangle soup a navigation mesh is built from: the scene's static geometry, gathered once
// at scene load. Triangles are wound so that cross(b - a, c - a) points out of the solid (up for
// a floor); a floor wound the other way counts as too steep to walk on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// Area marks, one per triangle. 0 blocks without ever being walked on (a prop's top); 1 to 63
// name walkable areas. Queries in this engine search all areas.
inline constexpr std::uint8_t NavAreaBlocked = 0;
inline constexpr std::uint8_t NavAreaWalkable = 1;
inline constexpr std::uint8_t NavAreaLast = 63;

// Whose triangles these are, for errors: an entry covers the triangles from the previous entry's end
// up to its own.
struct NavSource {
    std::string name;
    std::size_t triangleEnd;
};

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;   // three per triangle
    std::vector<std::uint8_t> areas;      // one per triangle; empty: every triangle is NavAreaWalkable
    std::vector<NavSource> sources;       // may be empty, or end before the last triangle

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, std::uint8_t area = NavAreaWalkable);
    // A box of the given half extents, placed by a rotation and a centre.
    void AddBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Math::Identity(),
                std::uint8_t area = NavAreaWalkable);
    // Triangles of another soup, transformed by a matrix (a collider's world pose and scale).
    void Append(const NavGeometry& other, const glm::mat4& toWorld = glm::mat4(1));
    // The area of triangle i, reading the empty list as all walkable.
    std::uint8_t AreaOf(std::size_t triangle) const { return areas.empty() ? NavAreaWalkable : areas[triangle]; }
};

}  // namespace Engine
