#pragma once
// An agent that walks its object along the navigation mesh. It steers toward the next corner of
// the string-pulled path, speeds up and brakes at its acceleration (braking so that it comes to
// rest at the end), turns toward its heading at its angular speed, and stays on the mesh surface.
//
// A destination is accepted at once and planned at the next navigation step: until then the path
// is pending. An unreachable destination gives a partial path that ends at the nearest reachable
// point. The agent needs the world's NavigationSystem, added before the agent is enabled.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class NavigationSystem;

enum class NavPathStatus { Complete, Partial, Invalid };

class NavMeshAgent final : public Component {
public:
    static constexpr std::string_view TypeNameText = "NavMeshAgent";
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;           // top speed along the path (m/s)
    float angularSpeed = 120;     // turn rate toward the heading (degrees/s)
    float acceleration = 8;       // speeding up and braking (m/s²)
    float stoppingDistance = 0;   // comes to rest within this distance of the path's end
    void Fields(FieldVisitor& f) override;

    // False when the point is not finite (with a warning), when the agent is not on the mesh (with
    // an error), or when no mesh point lies near the point.
    bool SetDestination(const Vec3& target);
    // Where the agent is heading: the requested point on the mesh, and once the path exists its
    // end (for a partial path, the nearest reachable point). Its own position when it has no path.
    Vec3 Destination() const { return destination; }
    // Stopping keeps the path: the agent brakes at its acceleration and resumes the path later.
    void Stop() { stopped = true; }
    void Resume() { stopped = false; }
    bool IsStopped() const { return stopped; }
    // Moves the object to the nearest mesh point and drops the path. On an inactive object it only
    // moves the object, which joins the mesh there when it is activated. False when no mesh point
    // is near (the object still moves) or the point is not finite (with a warning).
    bool Warp(const Vec3& position);
    // Drops the path (and a pending one); the agent brakes to a stop where it is.
    void ResetPath();

    bool PathPending() const { return pending; }
    bool HasPath() const { return hasPath; }
    NavPathStatus PathStatus() const { return hasPath ? status : NavPathStatus::Invalid; }
    // Along the whole path from the agent to its end; 0 without a path.
    float RemainingDistance() const { return hasPath ? remaining : 0.0f; }
    Vec3 Velocity() const { return velocity; }
    // The agent goes on from this velocity (zero stops it dead).
    void SetVelocity(const Vec3& value);
    bool IsOnNavMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    struct Path;   // Detour's corridor and the straight path along it

    // Places the agent on the mesh at the nearest point to `at`; off the mesh when there is none.
    void Join(const Vec3& at);
    // Joins again where the object stands (the mesh changed, or the object was moved from
    // outside) and plans the old destination anew.
    void Rejoin();
    void Step(float dt);
    void Plan();
    bool Move(float dt);
    void Turn(float dt);
    void RefreshRemaining();

    NavigationSystem* system = nullptr;   // set while enabled
    std::unique_ptr<Path> path;
    bool onMesh = false;
    Vec3 position{0};                     // where the agent last put its object
    Vec3 velocity{0};
    Vec3 destination{0};
    Vec3 requested{0};
    float remaining = 0;
    NavPathStatus status = NavPathStatus::Invalid;
    bool stopped = false;
    bool pending = false;
    bool hasPath = false;
};

}  // namespace Engine
