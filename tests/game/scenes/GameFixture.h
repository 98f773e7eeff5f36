#pragma once
// Plays the real game headless through the runner's session, as ./scripts/run.sh does, with an
// input script of the test's own, and keeps the log and the trace for the test to read. The test
// may also reach into the world between frames, as a player's hands would.
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/headless/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/GameTrace.h"
#include "support/TestWorld.h"

namespace Testing {

class GamePlay {
public:
    // Starts `scene` (the project's first when empty) with the script text given, after `stored`
    // has written what an earlier run would have left in the preferences.
    explicit GamePlay(const std::string& scene, const std::string& script = {},
                      const std::function<void(Engine::Preferences&)>& stored = {}) {
        if (stored) {
            Engine::Preferences preferences(folder.Path() / "data" / "preferences.jsonl");
            stored(preferences);
            preferences.Save();
        }
        RunOptions options;
        options.scene = scene;
        options.assets = VIGIL_ASSETS_DIR;
        options.data = folder.Path() / "data";
        if (!script.empty()) {
            options.input = folder.Path() / "input.txt";
            std::ofstream(options.input) << script;
        }
        session = std::make_unique<GameSession>(options);
    }

    bool Loaded() const { return session->Loaded(); }
    Engine::World& World() { return session->GetWorld(); }
    void Seconds(float seconds) {
        for (int i = static_cast<int>(seconds * 60 + 0.5f); i > 0; --i) session->Step();
    }
    // The text of the first active label of that name.
    std::string Label(std::string_view name) {
        const Engine::GameObject* o = World().Find(name);
        const Engine::Text* t = o ? o->GetComponent<Engine::Text>() : nullptr;
        return t ? t->text : "<no label " + std::string(name) + ">";
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const Engine::LogEntry& e : log.Entries())
            if (e.level == Engine::LogLevel::Error) out.push_back(e.text);
        return out;
    }
    bool Logged(std::string_view fragment) const { return log.Contains(fragment); }
    std::vector<std::map<std::string, std::string>> Trace() const {
        std::vector<std::map<std::string, std::string>> out;
        for (const Engine::LogEntry& e : log.Entries())
            if (auto fields = GameTrace::Parse(e.text); !fields.empty()) out.push_back(std::move(fields));
        return out;
    }
    // The latest trace line's field, or empty.
    std::string Now(const std::string& field) const {
        const auto trace = Trace();
        if (trace.empty()) return {};
        const auto it = trace.back().find(field);
        return it == trace.back().end() ? std::string() : it->second;
    }
    // Whether some trace line so far had `field` reading `value` (for "panels": naming it).
    bool Seen(const std::string& field, const std::string& value) const {
        for (const auto& t : Trace())
            if (auto it = t.find(field); it != t.end() && (it->second == value || (field == "panels" && Names(it->second, value))))
                return true;
        return false;
    }
    static bool Names(const std::string& list, const std::string& name) {
        return (", " + list + ", ").find(", " + name + ", ") != std::string::npos;
    }

private:
    TempFolder folder;
    Engine::LogCapture log;
    std::unique_ptr<GameSession> session;
};

}  // namespace Testing
