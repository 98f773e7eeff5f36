/*
 * Logs a line about the player at a set interval, with its position, its state and the events
 * since the last line. Handlers subscribed at start collect event names in one string, which the
 * frame step prints and empties.
 */
#include "game/player/PlayerTrace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace Strider {

void PlayerTrace::Fields(FieldVisitor& f) {
    f.Field("player", player);
    f.Field("interval", interval);
}

void PlayerTrace::OnStart() {
    aired = player->OnAired.Subscribe([this] { Note("aired"); });
    landed = player->OnLanded.Subscribe([this](Vec3) { Note("landed"); });
    stepped = player->OnFootstep.Subscribe([this](const AssetRef<AudioClip>&, float, float) {
        const FootstepAsset::Data* surface = player->CurrentFootstepData();
        Note("step " + (surface ? surface->Name() : std::string("?")));
    });
}

// The handlers capture this object, so they must not outlive it. The player may already be gone,
// hence the test.
void PlayerTrace::OnDestroy() {
    if (Strider::Player* p = player.Get()) {
        p->OnAired.Unsubscribe(aired);
        p->OnLanded.Unsubscribe(landed);
        p->OnFootstep.Unsubscribe(stepped);
    }
}

void PlayerTrace::Note(const std::string& event) {
    if (!events.empty()) events += ' ';
    events += event;
}

void PlayerTrace::OnFrame() {
    untilNext -= GetTime().DeltaTime();
    if (untilNext > 0) return;
    // Adding the interval keeps the overshoot, so lines don't drift: with an interval of 1, -0.25
    // becomes 0.75.
    untilNext += interval;
    const Strider::Player& p = *player;
    const Vec3 at = p.GetTransform().Position();
    Log::Info("t " + FormatNumber(GetTime().GameTime()) + "  position (" + FormatNumber(at.x) + ", " + FormatNumber(at.y) +
              ", " + FormatNumber(at.z) + ")" + (p.IsGrounded() ? "  grounded" : "  airborne") +
              (p.IsCrouching() ? "  crouching" : "") + (events.empty() ? "" : "  events: " + events));
    events.clear();
}

}  // namespace Strider
