#pragma once
// A navigation mesh built with Recast from a triangle soup, and the Detour queries over it.
// One mesh serves one agent size: the settings below.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/navigation/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

struct NavigationSettings {
    // The agent the mesh is built for.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;          // degrees
    // Voxels: finer cells follow walls more closely and build more slowly.
    float cellSize = 0.2f;
    float cellHeight = 0.05f;   // the mesh lies within half of it of the true surface
    // Islands smaller than this are dropped; regions smaller than the merge area join a neighbour (m²).
    float minRegionArea = 2.0f;
    float mergeRegionArea = 16.0f;
    float edgeMaxLength = 12.0f;           // longest polygon edge along a wall
    float edgeMaxError = 1.3f;             // how far a simplified wall edge may stray (cells)
    // Height detail: sample spacing and the largest height error left (m).
    float detailSampleDistance = 1.2f;
    float detailSampleMaxError = 0.05f;
    // The build refuses a voxel grid of more columns than this (4096 x 4096: 819 m square at the
    // default cell size), which would take gigabytes; the world then has no mesh.
    double maxGridCells = 4096.0 * 4096.0;
    // Queries.
    int maxPathPolygons = 1024;            // longest corridor an agent keeps
    int maxSearchNodes = 4096;             // nodes one path search may open
    // Half extents of the box in which an agent finds the mesh when it is placed or warped, and
    // in which a destination must have a mesh point to be accepted.
    Vec3 placementExtents{2.0f, 2.5f, 2.0f};
};

// The answer of a nearest-point query.
struct NavHit {
    Vec3 position{0};
    float distance = 0;
};

using NavPolyRef = std::uint32_t;

class NavMesh {
public:
    // nullptr when nothing in the geometry is walkable (or the geometry is malformed, which is logged).
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavigationSettings& settings);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The nearest mesh point over all areas whose straight-line distance is within maxDistance.
    // A point more than 1e15 m outside the mesh's bounds is refused with a warning.
    bool SamplePosition(const Vec3& point, NavHit& hit, float maxDistance) const;
    // The polygon nearest to a point within a box of half extents; 0 when there is none.
    NavPolyRef FindNearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const;
    int PolygonCount() const { return polygonCount; }

    // Detour itself, for the agents and for measurements against the raw calls.
    dtNavMeshQuery& Query() const { return *query; }
    const dtQueryFilter& Filter() const { return *filter; }

private:
    NavMesh() = default;
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtQueryFilter> filter;
    int polygonCount = 0;
    Vec3 boundsMin{0}, boundsMax{0};
};

}  // namespace Engine
