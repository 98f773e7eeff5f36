#pragma once
// The trace of a headless run: every `interval` real seconds one log line of what the game shows,
// written on one line:
//
//     trace 12.5 | scene Gameplay | night 1 | hour 2 AM | dolls 1/5 | enemy TrexAI Chasing
//         | enemyAt 8, 0, -2 | player 3, 0, -4 | panels ConfigPanel
//
// fields separated by " | ", each its name, a space and its value. A field whose source is not in
// the scene is left out, so the trace of any scene shows what that scene has: the game's own
// fields are read through the components' serialized fields (a label a manager names, an enemy's
// state), by their registered type names, and need no link to those components' code. The night
// manager's labels count whether shown or not. Panels are the objects with a RectTransform whose
// names end in "Panel", shown when active (and not faded out by a canvas group of their own).
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

class GameTrace final : public Engine::System {
public:
    GameTrace(Engine::World& world, float interval) : Engine::System(world), interval(interval) {}

    void OnEndOfFrame() override;
    // The fields as they stand now, in trace order.
    std::vector<std::pair<std::string, std::string>> Fields() const;
    // Splits a trace line back into its fields; empty for a line that is not a trace line.
    static std::map<std::string, std::string> Parse(std::string_view line);

private:
    float interval;
    float untilNext = 0;
};
