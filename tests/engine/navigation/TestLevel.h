#pragma once
// Small levels for the navigation tests: a floor whose top lies at y = 0, and what stands on it.
#include "engine/navigation/NavGeometry.h"

namespace Testing {

// A square floor from -half to +half along x and z.
inline Engine::NavGeometry Floor(float half = 10) {
    Engine::NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {half, 0.5f, half});
    return g;
}

// The floor with a wall across x = 0 that leaves a gap only at the far +z end, and a separate
// island beyond +x that no walk reaches.
inline Engine::NavGeometry WalledFloorWithIsland() {
    Engine::NavGeometry g = Floor();
    g.AddBox({0, 1.5f, -2}, {0.25f, 1.5f, 8});     // from z = -10 to z = 6
    g.AddBox({16, -0.5f, 0}, {2, 0.5f, 2});         // x from 14 to 18
    return g;
}

}  // namespace Testing
