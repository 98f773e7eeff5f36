/*
 * Decides from the contacts of the last move whether the player hangs on a ladder, stands on one
 * or has just left it, and rewrites the frame's movement to match. ClimbingStep does this from the
 * Player's event and keeps the previous state to detect the moment of leaving. DoLadderSteps later
 * reads the same state to time the step sounds.
 */
#include "game/player/Modules/LadderModule.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/player/Audio.h"
#include "game/player/FootstepOverride.h"

using namespace Engine;

namespace Strider::Modules {

namespace {
constexpr Vec3 Up{0, 1, 0};
constexpr Vec3 Down{0, -1, 0};
}  // namespace

void LadderModule::Fields(FieldVisitor& f) {
    PlayerModule::Fields(f);
    f.Field("LadderLayerMask", LadderLayerMask);
    f.Field("ClimbSpeed", ClimbSpeed);
    f.Field("ClimbStepTimer", ClimbStepTimer);
    f.Field("GrabForceMultiplier", GrabForceMultiplier);
    f.Field("GrabDuration", GrabDuration);
}

void LadderModule::Initialize() {
    stepTimer = 0;
    // The Player may outlive the module.
    Player().BeforeFinalMovement.Subscribe([self = Ref<LadderModule>(this)](Vec3) {
        if (LadderModule* module = self.Get()) module->ClimbingStep();
    });
}

void LadderModule::AfterUpdate() { DoLadderSteps(); }

void LadderModule::ClimbingStep() {
    // The subscription stays while the module is disabled, so the call has to be refused here.
    if (!Enabled()) return;
    Strider::Player& player = Player();
    const CharacterMover& mover = *player.CharacterController();
    const float dt = GetTime().DeltaTime();

    const ControllerHit* contact = nullptr;
    for (const ControllerHit& hit : player.ColliderHits()) {
        if (const Collider* c = hit.collider.Get(); c && LayerMask::Contains(LadderLayerMask, c->Owner().Layer())) {
            contact = &hit;
            break;
        }
    }
    const Vec3 n = contact ? contact->normal : Vec3(0);
    // The normal may tilt by about 0.6 degrees from the horizontal at most (its sine is 0.01), so
    // a sloping face is not climbed.
    onLadder = contact && HasFlag(mover.Flags(), CollisionFlags::Sides) && std::fabs(glm::dot(n, Up)) <= 0.01f;
    onTopOfLadder = contact && HasFlag(mover.Flags(), CollisionFlags::Below);

    // Must come before impulseMovement is rewritten below: it uses the input of the last climbing
    // frame.
    if (oldOnLadder && !onLadder) player.AddImpulse(impulseMovement * mover.Radius() * 4.0f);

    if (onLadder) {
        currentLadderCollider = contact->collider;
        // Touching a ladder's side again ends the pull.
        grabTime = 0;
        // In the air the capsule is held against the ladder.
        const Vec3 base = mover.IsGrounded() ? Vec3(0) : -n * ClimbSpeed * 0.75f;
        const Vec3 local = Math::ClampMagnitude(Vec3(GetCurrentAxis("Horizontal"), 0, GetCurrentAxis("Vertical")), 1);
        const Transform& transform = player.GetTransform();
        const Vec3 w = transform.Rotation() * (local * transform.LossyScale());
        impulseMovement = w;
        const float into = glm::dot(n, w);
        const float k = 1 - std::fabs(into);
        // With n = (0, 0, -1) and w = (0, 0, 1), into is -1 and k is 0, so the climb is straight
        // up; w = (1, 0, 0) gives into 0 and a sideways climb. Normalizing makes a half-pressed
        // stick climb at the full ClimbSpeed.
        const Vec3 climb = Math::Normalized(Vec3(w.x * k, glm::length(w) * -into, w.z * k));
        if (GetButtonDown(player.Controls().JumpButton())) player.SetFinalMovement(n * player.Movement().Jump().Power());
        else player.SetFinalMovement(base + climb * ClimbSpeed);
    } else if (!onTopOfLadder && oldOnTopOfLadder && !player.IsJumping() && !mover.IsGrounded()) {
        // Walked off the top: pull back toward the ladder's side.
        RaycastHit below;
        const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
        if (physics && physics->SphereCast(mover.WorldCenter(), player.RadiusWithSkinWidth(), Down, below, Infinity,
                                           QueryFilter{LadderLayerMask, TriggerRule::UseSetting, &mover})) {
            // Only the level part of the normal counts: (0.6, 0.8, 0) gives h = (1, 0, 0) and a
            // pull along -x.
            const Vec3 h = Math::Normalized(Vec3(below.normal.x, 0, below.normal.z));
            grabVelocity = -h * glm::length(player.Velocity()) * GrabForceMultiplier;
            grabTime = GrabDuration;
        }
    }

    if (grabTime > 0) {
        // Scaled by the frame time, the pull acts as an acceleration: 15 adds 0.3 in a frame of
        // 0.02 s.
        player.SetFinalMovement(player.FinalMovement() + grabVelocity * dt);
        grabTime -= dt;
    }
    oldOnLadder = onLadder;
    oldOnTopOfLadder = onTopOfLadder;
}

void LadderModule::DoLadderSteps() {
    // A step timer of 0 would make a step due every frame.
    if (!onLadder || ClimbStepTimer == 0) return;
    if (stepTimer <= 0) {
        EmitLadderSound();
        // The same value is added here and divides the rate below: at speed 3, a value of 1 gives
        // 3 steps per second and a value of 2 gives 0.75.
        stepTimer += ClimbStepTimer;
    } else {
        stepTimer -= glm::length(Player().Velocity()) / ClimbStepTimer * GetTime().DeltaTime();
    }
}

const FootstepAsset::Data* LadderModule::LadderFootstepData() {
    const FootstepAsset& asset = *Player().Footstep().Asset();
    const Collider* ladder = currentLadderCollider.Get();
    if (!ladder) return Player().CurrentFootstepData();
    // Unlike the ground, a ladder's override has no fallback.
    if (const auto* surface = ladder->Owner().GetComponent<FootstepOverride>()) return asset.GetData(surface->FootstepOverrideName());
    const auto* renderer = ladder->Owner().GetComponent<MeshRenderer>();
    const Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    if (!material) return Player().CurrentFootstepData();
    if (const FootstepAsset::Data* data = asset.GetData(material)) return data;
    if (const FootstepAsset::Data* data = asset.GetData(TextureRef{material->mainTexture})) return data;
    return Player().CurrentFootstepData();
}

void LadderModule::EmitLadderSound() {
    const FootstepSettings& settings = Player().Footstep();
    // The asset must be tested first, since LadderFootstepData dereferences it.
    if (settings.GlobalVolume() <= 0 || !settings.Asset()) return;
    const FootstepAsset::Data* data = LadderFootstepData();
    if (!data) throw MissingFootstepDataError();
    const AssetRef<AudioClip> clip = data->GetRandomFootstep(GetRandom());
    const float volume = settings.Asset()->WalkVolume();
    if (volume <= 0) return;
    const float pitch = data->GetRandomPitch(GetRandom());
    PlayFootstepSound(settings, clip, Player().GetTransform(), volume * settings.GlobalVolume(), pitch);
}

}  // namespace Strider::Modules
