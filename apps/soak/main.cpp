// Soak run: plays many nights of the night level in a row through the headless runner's session,
// the way a player would end them, and reports memory and every error line.
//
//     vigil_soak [--nights N] [--seed S] [--dt SECONDS] [--assets DIR] [--data DIR]
//
// Nights end in turn by the clock (the player hides on the water tower until 6 AM), by the doll
// quota (the player walks up to each doll, looks at it and presses E) and by the clock after a
// catch (the player waits in the open for the night's predator, then revives for a rewarded ad);
// each is followed by the next-night button, or, once every unlock is owned, by the next night
// itself. Memory is the process's resident set, read at the start,
// after the first night and at the end. Exits with 0 when every night was played without an error
// line, 1 when the game did not load or a night did not end as planned, 2 for bad options, 3 when
// an error line was written.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "apps/CommandLine.h"
#include "apps/headless/Runner.h"
#include "engine/ads/AdMediation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Widgets.h"
#include "game/night/DollObject.h"
#include "game/night/GameManager.h"
#include "game/player/Player.h"

namespace {

struct SoakOptions {
    RunOptions run;
    int nights = 1000;
};

std::optional<SoakOptions> ParseOptions(int argc, char** argv) {
    using CommandLine::ParseNumber;
    SoakOptions o;
    o.run.scene = "Gameplay";
    o.run.assets = VIGIL_ASSETS_DIR;
    o.run.traceInterval = 0;
    const bool ok = CommandLine::ParseFlags(argc, argv, [&o](std::string_view flag, std::string_view value) -> std::optional<bool> {
        if (flag == "--nights") return ParseNumber(value, o.nights) && o.nights > 0;
        if (flag == "--seed") return ParseNumber(value, o.run.seed);
        if (flag == "--dt") return ParseNumber(value, o.run.dt) && o.run.dt > 0 && std::isfinite(o.run.dt);
        if (flag == "--assets") o.run.assets = value;
        else if (flag == "--data") o.run.data = value;
        else return std::nullopt;
        return true;
    });
    return ok ? std::optional<SoakOptions>(o) : std::nullopt;
}

// The resident set in kB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

enum class Ending { Clock, Dolls, Catch };
const char* NameOf(Ending e) { return e == Ending::Clock ? "clock" : e == Ending::Dolls ? "dolls" : "catch"; }

class Soak {
public:
    // Catches on nights that were to end otherwise: the player was found where he hid or while
    // he collected dolls.
    int unplannedCatches = 0;

    explicit Soak(const RunOptions& options) : session(options), dt(options.dt) {}
    bool Loaded() const { return session.Loaded(); }

    // Plays the current night to its end and presses the next-night button; false (with an error
    // line saying what did not happen) when the night went otherwise.
    bool PlayNight(int night, Ending ending) {
        Seconds(1);
        if (ending == Ending::Catch) {
            if (!WaitFor([&] { return Shown("DeathPanel"); }, 130)) return Failed(night, "no predator caught the player");
            if (!Revive()) return Failed(night, "the revive did not bring the player back");
        }
        if (ending == Ending::Dolls) {
            while (!Shown("NextNightButton") && !Shown("DeathPanel") && CollectNextDoll()) {}
        }
        // A predator that finds the player after all is met as a player would: revive and hide.
        // Once every unlock is owned the night goes on to the next by itself, without the button.
        bool hide = true;
        for (float waited = 0; !Shown("NextNightButton") && StoredNight() == night; waited += 0.25f) {
            if (waited > 900) return Failed(night, "the night did not end");
            if (Shown("DeathPanel")) {
                ++unplannedCatches;
                if (!Revive()) return Failed(night, "the revive did not bring the player back");
                hide = true;
            }
            if (hide) Hide();
            hide = false;
            Seconds(0.25f);
        }
        // The button shows before it takes input, while the unlock panels come in.
        if (StoredNight() == night && !WaitFor([&] { return Press("NextNightButton"); }, 30))
            return Failed(night, "the next-night button did not take the press");
        if (!WaitFor([&] { return StoredNight() > night; }, 10)) return Failed(night, "the next night did not begin");
        if (StoredNight() != night + 1) return Failed(night, "the game went on to night " + std::to_string(StoredNight()));
        return true;
    }

private:
    Engine::World& World() { return session.GetWorld(); }
    Strider::Player* ThePlayer() { return World().FindObjectOfType<Strider::Player>(); }
public:
    // The night the game is at, as it stores it.
    int StoredNight() { return World().GetPreferences().GetInt(GameManager::NightPreferenceKey, 1); }

private:

    void Seconds(float seconds) {
        for (int i = static_cast<int>(std::lround(seconds / dt)); i > 0; --i) session.Step();
    }
    template <class Done>
    bool WaitFor(Done done, float seconds) {
        for (float waited = 0; waited < seconds; waited += 0.25f) {
            if (done()) return true;
            Seconds(0.25f);
        }
        return done();
    }
    // An active object of that name (its button, when it has one, able to take a press).
    bool Shown(std::string_view name) {
        const Engine::GameObject* o = World().Find(name);
        return o && o->ActiveInHierarchy();
    }
    bool Press(std::string_view name) {
        Engine::GameObject* o = World().Find(name);
        Engine::Button* button = o ? o->GetComponent<Engine::Button>() : nullptr;
        return button && button->Press();
    }
    // On the water tower's deck, off the ground both predators walk and higher than they reach.
    // The farmhouse is no hiding place from the dinosaur: its doors do not bar a path.
    void Hide() {
        if (Strider::Player* p = ThePlayer()) p->TeleportTo({26, 5.3f, -17.3f});
    }
    bool Revive() {
        if (!WaitFor([&] { return Press("RestartButton"); }, 10)) return false;
        Seconds(0.2f);
        auto* ads = World().GetSystem<Engine::Ads::AdMediation>();
        if (!ads || !ads->Showing()) return false;
        ads->FinishAd();
        Seconds(1);
        return !Shown("DeathPanel");
    }
    // Walks up to a doll, looks at it and presses E; false when no doll is left.
    bool CollectNextDoll() {
        const std::vector<DollObject*> dolls = World().FindObjectsOfType<DollObject>();
        Strider::Player* player = ThePlayer();
        if (dolls.empty() || !player) return false;
        const Engine::Vec3 doll = dolls.front()->GetTransform().Position();
        player->TeleportTo(doll + Engine::Vec3(0, -0.1f, -1.2f));
        Seconds(2 * dt);
        const Engine::Vec3 to = doll - player->Main().Camera()->GetTransform().Position();
        const Engine::Vec2 look{glm::degrees(std::atan2(to.x, to.z)), glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)))};
        player->SetLookAngles(look);
        player->SetTargetLookAngles(look);
        Seconds(0.2f);   // the look ray samples ten times a second
        World().GetInput().SetKey("e", true);
        Seconds(dt);
        World().GetInput().SetKey("e", false);
        Seconds(0.5f);   // past the ray's cooldown
        return true;
    }
    bool Failed(int night, std::string_view what) {
        const Engine::GameObject* hour = World().Find("HourText");
        const Engine::Text* text = hour ? hour->GetComponent<Engine::Text>() : nullptr;
        Engine::Log::Error("soak: night " + std::to_string(night) + ": " + std::string(what) + " (clock " +
                           (text ? text->text : "not shown") + (Shown("DeathPanel") ? ", caught" : "") + ")");
        return false;
    }

    GameSession session;
    float dt;
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<SoakOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: vigil_soak [--nights N] [--seed S] [--dt SECONDS] [--assets DIR] [--data DIR]\n";
        return 2;
    }
    int errors = 0;
    const Engine::Log::Sink previous = Engine::Log::SetSink([&](const Engine::LogEntry& e) {
        if (e.level != Engine::LogLevel::Error) return;
        ++errors;
        std::cout << "Error: " << e.text << std::endl;
    });
    int played = 0, unplannedCatches = 0, reached = 0;
    long start = 0, afterFirst = 0, end = 0;
    {
        Soak soak(options->run);
        if (!soak.Loaded()) return 1;
        start = afterFirst = ResidentKb();
        // Nights by the game's own count, so that a night the game skipped shows in the summary.
        for (int night = soak.StoredNight(); night <= options->nights; night = soak.StoredNight()) {
            const Ending ending = night % 3 == 1 ? Ending::Clock : night % 3 == 2 ? Ending::Dolls : Ending::Catch;
            if (!soak.PlayNight(night, ending)) break;
            ++played;
            if (night == 1) afterFirst = ResidentKb();
            if (night % 50 == 0) std::cout << "night " << night << " (" << NameOf(ending) << ") rss " << ResidentKb() << " kB" << std::endl;
        }
        end = ResidentKb();
        unplannedCatches = soak.unplannedCatches;
        reached = soak.StoredNight();
    }
    // The counting sink refers to this function's locals: nothing written after it returns may reach it.
    Engine::Log::SetSink(previous);
    std::cout << "nights played: " << played << " of " << options->nights << ", the game at night " << reached << "\n"
              << "memory (resident): start " << start << " kB, after the first night " << afterFirst << " kB, end " << end
              << " kB, growth after the first night " << (afterFirst > 0 ? 100.0 * double(end - afterFirst) / double(afterFirst) : 0)
              << " %\n"
              << "catches on nights meant to end otherwise: " << unplannedCatches << "\n"
              << "error lines: " << errors << std::endl;
    return played < options->nights ? 1 : errors > 0 ? 3 : 0;
}
