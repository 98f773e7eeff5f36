// The navigation mesh of a 100 x 100 m level with obstacles: how long it takes to build, and what
// the agent's path request and remaining-distance query cost next to the Detour calls they make.
// Goals: the build under 100 ms; the agent at most 1.2 times the raw calls.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMeshQuery.h>

#include <chrono>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "support/NavLevel.h"

using namespace Engine;

namespace {

using Bench::BenchSettings;
using Bench::Level;

const std::vector<std::pair<Vec3, Vec3>>& Trips() {
    static const std::vector<std::pair<Vec3, Vec3>> trips{
        {{-47, 0, -47}, {47, 0, 47}}, {{-47, 0, 47}, {47, 0, -47}}, {{-30, 0, 0}, {30, 0, 2}}, {{3, 0, -45}, {-2, 0, 45}}};
    return trips;
}

void BM_BuildLevel(benchmark::State& state) {
    const NavGeometry level = Level();
    const NavigationSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Build(level, settings);
        polygons = mesh ? mesh->PolygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

// One path request and remaining-distance read through the agent, then the same trip with the
// raw Detour calls: nearest polygons, findPath, findStraightPath. Both are timed in the same run.
void BM_AgentPathAgainstRawDetour(benchmark::State& state) {
    World world(BenchSettings());
    auto& nav = world.AddSystem<NavigationSystem>();
    nav.Build(Level());
    auto& agent = world.CreateObject("Walker").AddComponent<NavMeshAgent>();
    agent.Stop();   // plans without walking, so each step costs only the request and the read

    const NavMesh& mesh = *nav.Mesh();
    const dtNavMeshQuery& query = mesh.Query();
    const float* extents = glm::value_ptr(nav.Settings().placementExtents);
    const int maxPath = nav.Settings().maxPathPolygons;
    std::vector<dtPolyRef> polys(static_cast<std::size_t>(maxPath));
    std::vector<float> straight(3 * (static_cast<std::size_t>(maxPath) + 2));

    using Clock = std::chrono::steady_clock;
    Clock::duration agentTime{}, rawTime{};
    std::size_t trip = 0;
    for (auto _ : state) {
        const auto& [from, to] = Trips()[trip++ % Trips().size()];
        agent.Warp(from);

        auto start = Clock::now();
        agent.SetDestination(to);
        nav.OnNavigation(1.0f / 60);
        benchmark::DoNotOptimize(agent.RemainingDistance());
        agentTime += Clock::now() - start;

        start = Clock::now();
        dtPolyRef startRef = 0, endRef = 0;
        float startPos[3], endPos[3];
        query.findNearestPoly(glm::value_ptr(from), extents, &mesh.Filter(), &startRef, startPos);
        query.findNearestPoly(glm::value_ptr(to), extents, &mesh.Filter(), &endRef, endPos);
        int count = 0, corners = 0;
        query.findPath(startRef, endRef, startPos, endPos, &mesh.Filter(), polys.data(), &count, maxPath);
        query.findStraightPath(startPos, endPos, polys.data(), count, straight.data(), nullptr, nullptr, &corners,
                               static_cast<int>(straight.size() / 3));
        float length = 0;
        for (int i = 1; i < corners; ++i)
            length += glm::distance(glm::make_vec3(&straight[3 * i - 3]), glm::make_vec3(&straight[3 * i]));
        benchmark::DoNotOptimize(length);
        rawTime += Clock::now() - start;
    }
    const auto perTrip = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["agent_us"] = perTrip(agentTime);
    state.counters["raw_us"] = perTrip(rawTime);
    state.counters["agent_over_raw"] = perTrip(agentTime) / perTrip(rawTime);
}
BENCHMARK(BM_AgentPathAgainstRawDetour)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    World world(BenchSettings());
    auto& nav = world.AddSystem<NavigationSystem>();
    nav.Build(Level());
    Random random(7);
    NavHit hit;
    for (auto _ : state) {
        const Vec3 p(random.Range(-50.0f, 50.0f), 0, random.Range(-50.0f, 50.0f));
        benchmark::DoNotOptimize(nav.SamplePosition(p, hit, 10));
    }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
