/*
 * Builds a navigation mesh from a triangle soup with Recast and answers nearest-point questions on
 * it with Detour. Build checks the input, then passes it through voxels, regions, contours and
 * polygons into a single Detour tile, and returns either a complete NavMesh or nullptr. The result
 * owns the Detour mesh, the query that reads it and the filter both lookups share. SamplePosition
 * measures straight-line distance within a radius, while FindNearest leaves the choice inside a
 * box to Detour.
 */
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace Engine {

// FindNearest returns a dtPolyRef as a NavPolyRef, so a size mismatch could cut references short.
static_assert(sizeof(NavPolyRef) == sizeof(dtPolyRef), "Detour is built with 32-bit polygon references");

namespace {

// Recast's own complaints reach the engine log.
class BuildContext final : public rcContext {
public:
    // The base constructor's true switches on both logging and timing; only the logging is wanted.
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    // Progress messages match neither category and are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        const std::string text = "Navigation build: " + std::string(message, static_cast<std::size_t>(length));
        if (category == RC_LOG_ERROR) Log::Error(text);
        else if (category == RC_LOG_WARNING) Log::Warning(text);
    }
};

// The free function is a template argument, so the deleter holds no state and each Recast object
// is released by its own function on every return path.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// How far from the mesh's bounds a sample point may lie (m).
constexpr float MaxSampleReach = 1.0e15f;

// Every polygon walks: Detour's default filter skips polygons whose flags are 0.
constexpr unsigned short WalkFlag = 1;

// Later steps index without checking and rely on this. The multiple-of-3 test comes first because
// TriangleCount rounds down. Every vertex must be finite, even one no triangle uses, since the
// grid bounds are taken over all of them. Geometry without triangles passes here; Build turns it
// away itself.
bool Valid(const NavGeometry& g) {
    if (g.indices.size() % 3 != 0) {
        Log::Error("Navigation build: the index count is not a multiple of 3");
        return false;
    }
    if (!g.areas.empty() && g.areas.size() != g.TriangleCount()) {
        Log::Error("Navigation build: the area list does not have one entry per triangle");
        return false;
    }
    if (std::any_of(g.indices.begin(), g.indices.end(), [&](std::uint32_t i) { return i >= g.vertices.size(); })) {
        Log::Error("Navigation build: a triangle names a vertex that does not exist");
        return false;
    }
    if (std::any_of(g.vertices.begin(), g.vertices.end(), [](const Vec3& v) { return !Math::IsFinite(v); })) {
        Log::Error("Navigation build: a vertex is not finite");
        return false;
    }
    // Detour keeps a polygon's area in 6 bits, so 63 is the largest mark it can hold.
    if (std::any_of(g.areas.begin(), g.areas.end(), [](std::uint8_t a) { return a > NavAreaLast; })) {
        Log::Error("Navigation build: an area mark is above 63");
        return false;
    }
    return true;
}

bool Valid(const NavigationSettings& s) {
    // Written as conditions that must hold, so a NaN in a compared value fails. Sizes used as
    // divisors must be above 0, while radius and climb may be 0. The upper limit on search nodes
    // comes from Detour's 16-bit node indices.
    const bool ok = s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 &&
                    s.agentMaxClimb >= 0 && s.maxPathPolygons > 0 && s.maxSearchNodes > 0 &&
                    s.maxSearchNodes <= 65535;
    if (!ok) Log::Error("Navigation build: the navigation settings are out of range");
    return ok;
}

// Gathers the polygon whose closest point is nearest in straight-line distance.
class NearestPoint final : public dtPolyQuery {
public:
    NearestPoint(const dtNavMeshQuery& query, const float* center) : query(query), center(center) {}
    // Detour may hand over the polygons in several batches, so the best one is carried in the
    // members from call to call. On equal distances the first polygon stays, and best remains 0 if
    // none could be measured.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query.closestPointOnPoly(refs[i], center, closest, nullptr))) continue;
            const float d = dtVdistSqr(center, closest);
            if (d < bestDistanceSqr) {
                bestDistanceSqr = d;
                best = refs[i];
                dtVcopy(bestPoint, closest);
            }
        }
    }
    const dtNavMeshQuery& query;
    const float* center;
    dtPolyRef best = 0;
    float bestPoint[3] = {0, 0, 0};
    float bestDistanceSqr = std::numeric_limits<float>::max();
};

// The grid's size is worked out in double: a float cell count past the int range is undefined in Recast.
bool GridFits(const NavGeometry& g, const NavigationSettings& s) {
    // Inverted start values, so the first vertex sets both corners.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& v : g.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The grid lies in the x-z plane; height does not count. For example, 100 m by 50 m at a cell
    // size of 0.25 gives 400 x 200 = 80000 cells.
    const double columns = std::ceil((double(hi.x) - lo.x) / s.cellSize), rows = std::ceil((double(hi.z) - lo.z) / s.cellSize);
    if (columns * rows <= s.maxGridCells) return true;

    // The widest objects, which are what usually went wrong.
    struct Extent {
        const std::string* name;
        float size;
    };
    std::vector<Extent> extents;
    std::size_t first = 0;
    for (const NavSource& source : g.sources) {
        Vec3 a(std::numeric_limits<float>::max()), b(std::numeric_limits<float>::lowest());
        // Covers the triangles from first up to this source's end, three indices each: after an
        // end of 4, an end of 10 covers triangles 4 to 9, indices 12 to 29. The end is capped at
        // the real triangle count to keep the index in range.
        for (std::size_t i = 3 * first; i < 3 * std::min(source.triangleEnd, g.TriangleCount()); ++i) {
            a = glm::min(a, g.vertices[g.indices[i]]);
            b = glm::max(b, g.vertices[g.indices[i]]);
        }
        if (source.triangleEnd > first) extents.push_back({&source.name, std::max(b.x - a.x, b.z - a.z)});
        // Never moves back, so an entry whose end lies before an earlier one covers nothing.
        first = std::max(first, source.triangleEnd);
    }
    std::stable_sort(extents.begin(), extents.end(), [](const Extent& x, const Extent& y) { return x.size > y.size; });
    std::string largest;
    // Names three objects at most; without sources the text stays empty and the message ends at
    // the limit.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, extents.size()); ++i)
        largest += (i ? ", " : "; the widest objects: ") + *extents[i].name + " (" + FormatNumber(extents[i].size) + " m)";
    Log::Error("Navigation build: the geometry spans " + FormatNumber(hi.x - lo.x) + " x " + FormatNumber(hi.z - lo.z) +
               " m, a grid of " + FormatNumber(static_cast<float>(columns)) + " x " + FormatNumber(static_cast<float>(rows)) +
               " cells, above the limit of " + FormatNumber(static_cast<float>(s.maxGridCells)) + " cells" + largest);
    return false;
}

// The voxel grid's configuration, in cells, for the agent of the settings.
rcConfig Configure(const NavigationSettings& s, const std::vector<float>& vertices) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Roundings go against the agent: height and radius up, climb down. With cells 0.2 high, a
    // height of 1.7 becomes 9 cells (1.8) and a climb of 0.5 becomes 2 cells (0.4), so the mesh
    // does not promise room or steps the agent cannot manage.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // A length below one cell becomes 0, which Recast takes as no limit on edge length.
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region areas are counted in cells: 2 square metres at a cell size of 0.5 is 2 / 0.25 = 8
    // cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    // Detour refuses a mesh whose polygons may have more vertices than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    rcCalcBounds(vertices.data(), static_cast<int>(vertices.size() / 3), cfg.bmin, cfg.bmax);
    // Needs the bounds from the line above. The resulting height is the cell count along z, not a
    // vertical size.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The walkable voxels, shrunk by the agent's radius and split into regions.
CompactHeightfield Voxelize(rcContext& ctx, const rcConfig& cfg, const NavGeometry& geometry,
                            const std::vector<float>& vertices) {
    const std::vector<int> triangles(geometry.indices.begin(), geometry.indices.end());
    const int nv = static_cast<int>(geometry.vertices.size());
    const int nt = static_cast<int>(geometry.TriangleCount());
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt));
    for (std::size_t t = 0; t < areas.size(); ++t) areas[t] = geometry.AreaOf(t);
    // Sets the area of too steep triangles to 0 and leaves the other marks alone. Such triangles
    // are still rasterized, so they block the way without being walkable.
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), nv, triangles.data(), nt, areas.data());

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, vertices.data(), nv, triangles.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return nullptr;
    // The order matters: this filter makes low steps within the climb walkable again, and the next
    // two remove ledges and places without headroom. Run later, it could undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    // Each step works on the result of the one before. Eroding first keeps regions to where the
    // agent's centre fits, and the regions are grown from the distance field. The border size is 0
    // because the mesh is one tile without neighbours.
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;
    return compact;
}

// Polygons over the regions, with their height detail.
bool Polygonize(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& compact, rcPolyMesh& polys,
                rcPolyMeshDetail& detail) {
    ContourSet contours(rcAllocContourSet());
    // Runs left to right and stops at the first failure. Contours trace the regions and are turned
    // into convex polygons; the detail step goes back to the compact heightfield for surface
    // heights, so that must still be alive.
    return contours && rcBuildContours(&ctx, compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
           rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, polys) &&
           rcBuildPolyMeshDetail(&ctx, polys, compact, cfg.detailSampleDist, cfg.detailSampleMaxError, detail);
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

// Defined where Detour's headers are included, since destroying the members needs complete types.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavigationSettings& s) {
    // Settings and indices must be known good before GridFits divides by the cell size and looks
    // up vertices. Empty geometry gives nullptr without an error line.
    if (!Valid(geometry) || !Valid(s) || geometry.Empty()) return nullptr;
    BuildContext ctx;
    std::vector<float> vertices;
    vertices.reserve(geometry.vertices.size() * 3);
    for (const Vec3& v : geometry.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    // Must precede Configure, where Recast converts the grid size to int.
    if (!GridFits(geometry, s)) return nullptr;
    const rcConfig cfg = Configure(s, vertices);
    CompactHeightfield compact = Voxelize(ctx, cfg, geometry, vertices);
    PolyMesh polys(rcAllocPolyMesh());
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    // Also ends here when nothing is walkable, for instance when all triangles are too steep.
    if (!compact || !polys || !detail || !Polygonize(ctx, cfg, *compact, *polys, *detail) || polys->npolys == 0)
        return nullptr;
    // Recast leaves the flags at 0, with which the filter would pass over every polygon.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = WalkFlag;

    // The pointers are only borrowed: dtCreateNavMeshData copies what they name into one block, so
    // the Recast objects may go when Build returns. Fields left at zero mean no off-mesh
    // connections and tile 0, 0.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // In world units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // Voxels put every surface up to one cell height above where it is; half a cell down centres
    // that error on the true surface.
    const float halfCell = 0.5f * cfg.ch;
    // Detail vertices are in world coordinates and are moved one by one. Polygon vertices are cell
    // counts from bmin, so lowering bmin below moves them by the same amount; the two must stay in
    // step.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= halfCell;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.bmin[1] -= halfCell;
    params.bmax[1] -= halfCell;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Lets queryPolygons skip polygons outside its box instead of testing each one.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation build: the mesh is too large for one tile (" + FormatNumber(polys->nverts) + " vertices)");
        return nullptr;
    }
    std::unique_ptr<NavMesh> result(new NavMesh());
    result->mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh frees the block once it has accepted it. Until then it
    // belongs to this function, hence the dtFree on failure.
    if (!result->mesh || dtStatusFailed(result->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("Navigation build: Detour refused the mesh data");
        return nullptr;
    }
    result->query.reset(dtAllocNavMeshQuery());
    if (!result->query || dtStatusFailed(result->query->init(result->mesh.get(), s.maxSearchNodes))) {
        Log::Error("Navigation build: the mesh query could not be made");
        return nullptr;
    }
    result->filter = std::make_unique<dtQueryFilter>();
    result->polygonCount = polys->npolys;
    // These bounds include the half-cell shift and span the voxelized geometry, walkable or not.
    // SamplePosition trims its search to them.
    result->boundsMin = glm::make_vec3(params.bmin);
    result->boundsMax = glm::make_vec3(params.bmax);
    return result;
}

bool NavMesh::SamplePosition(const Vec3& point, NavHit& hit, float maxDistance) const {
    // Written this way round to refuse a NaN as well as a negative distance. When the result is
    // false, hit is left untouched.
    if (!(maxDistance >= 0)) return false;
    // Detour squares distances in floats, which overflow for a point some 1e19 m out and then
    // crash its nearest-point search.
    if (glm::any(glm::greaterThan(glm::abs(point - glm::clamp(point, boundsMin, boundsMax)), Vec3(MaxSampleReach)))) {
        Log::Warning("Navigation: the sample point is too far from the mesh to search; nothing is sampled");
        return false;
    }
    // The search box, cut down to the mesh: Detour's work grows with the box, and a distance may
    // be unbounded.
    const Vec3 lo = glm::max(point - maxDistance, boundsMin), hi = glm::min(point + maxDistance, boundsMax);
    // The box misses the mesh's bounds on some axis, so nothing can lie within maxDistance.
    if (glm::any(glm::greaterThan(lo, hi))) return false;
    // For example, a point at height 5 with distance 2 spans 3 to 7; with the mesh ending at 4
    // that leaves 3 to 4, so centre 3.5 and half extent 0.5.
    const Vec3 boxCenter = 0.5f * (lo + hi), boxExtents = 0.5f * (hi - lo);
    // Distances are taken from the point itself, not from the centre of the trimmed box.
    NearestPoint nearest(*query, glm::value_ptr(point));
    query->queryPolygons(glm::value_ptr(boxCenter), glm::value_ptr(boxExtents), filter.get(), &nearest);
    // The box reaches further than the radius: with distance 2 its corner is about 3.46 away, so
    // the true distance is checked again.
    if (!nearest.best || nearest.bestDistanceSqr > maxDistance * maxDistance) return false;
    hit.position = glm::make_vec3(nearest.bestPoint);
    hit.distance = std::sqrt(nearest.bestDistanceSqr);
    return true;
}

// Returns 0, Detour's null reference, when the box holds no polygon, and then leaves nearest
// unchanged. Detour favours a polygon the point stands over, within the climb height, so the
// answer can differ from SamplePosition's.
NavPolyRef NavMesh::FindNearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const {
    dtPolyRef ref = 0;
    float closest[3];
    if (dtStatusFailed(query->findNearestPoly(glm::value_ptr(point), glm::value_ptr(halfExtents), filter.get(), &ref,
                                              closest)) ||
        !ref)
        return 0;
    nearest = glm::make_vec3(closest);
    return ref;
}

}  // namespace Engine
