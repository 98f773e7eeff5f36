#include "engine/navigation/StaticGeometry.h"

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

NavGeometry CollectStaticGeometry(const PhysicsWorld& physics, std::uint32_t layerMask) {
    TriangleSoup soup = physics.StaticGeometry(layerMask);
    NavGeometry geometry;
    geometry.vertices = std::move(soup.vertices);
    // A negative index turns into one that no vertex has, which the build refuses with an error.
    geometry.indices.assign(soup.indices.begin(), soup.indices.end());
    for (TriangleSoup::Source& s : soup.sources) geometry.sources.push_back({std::move(s.object), s.indexEnd / 3});
    return geometry;
}

}  // namespace Engine
