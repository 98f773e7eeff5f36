/*
 * Drives a first-person character: each frame turns input into look angles and a movement vector,
 * moves the capsule, and derives camera height, head bob and footstep sounds from the outcome. The
 * grounded and the airborne step both leave their result in finalMovement, which a shared tail
 * offers to listeners and hands to the mover. Contacts reported during that move are collected by
 * OnControllerHit and feed the platform carry of the next frame. The old... fields hold the state
 * from before the latest move, so that landings and takeoffs can be told by comparison. Modules
 * run before and after these steps and can hook into the events between them.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Audio.h"
#include "game/player/FootstepAsset.h"
#include "game/player/PlayerModule.h"
#include "game/player/TouchInput.h"

using namespace Engine;

namespace Strider {

namespace {

constexpr Vec3 Up{0, 1, 0};
constexpr Vec3 Down{0, -1, 0};
constexpr const char* SensitivityKey = "Sensitivity";
constexpr float DefaultSensitivity = 5;
// The height blend stops a few float steps short of the standing height; that close, the player
// has stood up and nothing above can hold a crouch any more, as when the blend lands.
constexpr float StoodUp = 1e-5f;

// Directions of the collision nudges, shared by every player.
const std::array<Vec3, 6> continuousCollisionSweepVectors{
    Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)};

bool NonZero(const Vec3& v) { return glm::dot(v, v) > 0; }
Vec3 Blend(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
float Blend(float a, float b, float t) { return a + (b - a) * t; }
Vec3 LimitToLength1(const Vec3& v) { return glm::length(v) > 1 ? Math::Normalized(v) : v; }

// Modules in component order, sorted in place by execution order; equal orders keep their order.
void SortByExecutionOrder(std::vector<PlayerModule*>& modules) {
    const auto earlier = [](const PlayerModule* a, const PlayerModule* b) { return a->ExecutionOrder() < b->ExecutionOrder(); };
    // Mostly in order already; the stable sort would take a buffer for nothing twice a frame.
    if (!std::is_sorted(modules.begin(), modules.end(), earlier)) std::stable_sort(modules.begin(), modules.end(), earlier);
}

}  // namespace

Player::Player()
    : mainSettings(*this),
      cameraExtraSettings(*this),
      headBobSettings(*this),
      controlSettings(*this),
      collisionSettings(*this),
      movementSettings(*this),
      footstepSettings(*this) {}

// ---------------------------------------------------------------- public operations

void Player::TeleportTo(const Vec3& position, bool resetVelocity) {
    GetTransform().SetPosition(position);
    if (!resetVelocity) return;
    finalMovement = Vec3(0);
    kinematicMovement = Vec3(0);
    kinematicAngles = Vec3(0);
}

// With a slider set, DoMouse overwrites this value with the slider's in each frame, and the
// slider's value is what gets saved. Without one the value given here holds and nothing is saved.
void Player::OnMouseSensitivityChanged(float value) {
    controlSettings.mouseSensitivity = value;
    SaveSensitivy();
}

void Player::SaveSensitivy() {
    // Not written to disk here: the store saves on its own schedule.
    if (Slider* slider = sensitivitySlider.Get()) GetWorld().GetPreferences().SetFloat(SensitivityKey, slider->Value());
}

void Player::LoadSensitivy() {
    Slider* slider = sensitivitySlider.Get();
    if (!slider) return;
    const float stored = GetWorld().GetPreferences().GetFloat(SensitivityKey, DefaultSensitivity);
    // A damaged store must not turn the view into NaN.
    slider->SetValue(std::isfinite(stored) ? stored : DefaultSensitivity);
}

const MessageTable* Player::Messages() const {
    static const MessageTable table = MessageTable::Of<Player>({
        {"OnMouseSensitivityChanged", &Player::OnMouseSensitivityChanged},
        {"SaveSensitivy", &Player::SaveSensitivy},
        {"LoadSensitivy", &Player::LoadSensitivy},
    });
    return &table;
}

void Player::Fields(FieldVisitor& f) {
    f.Field("sensitivitySlider", sensitivitySlider);
    f.Field("mainSettings", mainSettings);
    f.Field("cameraExtraSettings", cameraExtraSettings);
    f.Field("headBobSettings", headBobSettings);
    f.Field("controlSettings", controlSettings);
    f.Field("collisionSettings", collisionSettings);
    f.Field("movementSettings", movementSettings);
    f.Field("footstepSettings", footstepSettings);
    f.Field("LookTarget", LookTarget);
}

// ---------------------------------------------------------------- the mover's values

CharacterMover& Player::Mover() const { return *characterController; }

float Player::MinMoveDistance() const { return Mover().MinMoveDistance(); }
void Player::SetMinMoveDistance(float value) { Mover().SetMinMoveDistance(value); }
float Player::Radius() const { return Mover().Radius(); }
void Player::SetRadius(float value) { Mover().SetRadius(value); }
float Player::SkinWidth() const { return Mover().SkinWidth(); }
void Player::SetSkinWidth(float value) { Mover().SetSkinWidth(value); }
float Player::SlopeLimit() const { return Mover().SlopeLimit(); }
void Player::SetSlopeLimit(float value) { Mover().SetSlopeLimit(value); }
float Player::StepOffset() const { return Mover().StepOffset(); }
void Player::SetStepOffset(float value) { Mover().SetStepOffset(value); }
float Player::RadiusWithSkinWidth() const { return Mover().Radius() + Mover().SkinWidth(); }
Vec3 Player::Velocity() const { return Mover().Velocity(); }

Vec3 Player::PlanarVelocity() const {
    Vec3 v = Velocity();
    v.y = 0;
    return v;
}

std::vector<PlayerModule*> Player::Modules() const {
    std::vector<PlayerModule*> modules;
    for (PlayerModule* m : ModuleList())
        if (!m->IsDestroyed()) modules.push_back(m);
    return modules;
}

// Rebuilt only when the owner's component version changes, so that the casts are not repeated in
// every frame. The list is in component order and may hold modules already destroyed, which is why
// its users test IsDestroyed and sort a copy.
const std::vector<PlayerModule*>& Player::ModuleList() const {
    const std::uint64_t version = Owner().ComponentsVersion();
    if (moduleListVersion != version) {
        moduleList.clear();
        for (Component* c : Owner().Components())
            if (auto* m = dynamic_cast<PlayerModule*>(c)) moduleList.push_back(m);
        moduleListVersion = version;
    }
    return moduleList;
}

// ---------------------------------------------------------------- derived states

const PhysicsWorld& Player::Physics() const {
    if (!physics) physics = GetWorld().GetSystem<PhysicsWorld>();
    if (physics) return *physics;
    throw std::runtime_error("the Player needs a PhysicsWorld in its world");
}

TouchInput* Player::TouchLayer() const {
    // While there is no touch layer the lookup is repeated, so one added later is still found.
    if (!touchLayer) touchLayer = GetWorld().GetSystem<TouchInput>();
    return touchLayer;
}

bool Player::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float distance, RaycastHit* hit) const {
    RaycastHit scratch;
    // Limits the probe to layers that collide with the player's own and leaves out the player's
    // capsule, inside which these casts start.
    const QueryFilter filter{CollisionLayers(), TriggerRule::UseSetting, &Mover()};
    return Physics().SphereCast(origin, radius, direction, hit ? *hit : scratch, distance, filter);
}

bool Player::CeilingHit(float distance) const {
    const float r = Mover().Radius();
    // The sphere starts where the top of the capsule curves: at height 2 and radius 0.5 that is
    // 1.5 above the feet, so distance is the free room wanted above the head.
    const Vec3 origin = GetTransform().Position() + Up * (currentHeight - r);
    const std::uint64_t version = Physics().Version();
    // The crouch reads it several times a frame, mostly from the same place in an unchanged world,
    // where it can only answer as it did.
    if (lastCeiling && lastCeiling->version == version && lastCeiling->origin == origin && lastCeiling->radius == r &&
        lastCeiling->distance == distance)
        return lastCeiling->hit;
    const bool hit = SphereCast(origin, r, Up, distance);
    lastCeiling = CeilingQuery{version, origin, r, distance, hit};
    return hit;
}

float Player::TargetSpeed() const {
    const float speed = movementSettings.Speed();
    if (IsCrouching()) return speed * movementSettings.Crouch().SpeedMultiplier();
    if (IsSprinting()) return speed * movementSettings.Sprint().SpeedMultiplier();
    return speed;
}

bool Player::IsGrounded() const { return Mover().IsGrounded(); }

bool Player::IsSprinting() const {
    return movementSettings.Sprint().AllowSprint() && GetButton(controlSettings.SprintButton());
}

// A low ceiling holds the crouch even after the button is released or movement is disallowed: at
// standing height 1.8 and current height 1.0, anything within 0.8 above the head blocks standing
// up. In the air without AllowCrouchJump the answer is false whatever the ceiling or the input.
// The result depends on currentHeight, so it can change within a frame as the height blends.
bool Player::IsCrouching() const {
    const CrouchSettings& crouch = movementSettings.Crouch();
    const float missing = mainSettings.Height() - currentHeight;
    const bool blocked = missing > StoodUp && CeilingHit(missing);
    const bool canCrouch = crouch.AllowCrouchJump() || IsGrounded();
    bool input = false;
    if (crouch.AllowCrouch()) {
        switch (crouch.CrouchToggle()) {
        case CrouchToggleOption::CrouchHoldOnly:
            input = GetButton(controlSettings.CrouchButton());
            break;
        case CrouchToggleOption::CrouchToggleOnly:
            input = crouchToggle;
            break;
        case CrouchToggleOption::Both:
            // When one button serves both, holding it is ignored; otherwise the press that toggles
            // the crouch off would keep it on until released.
            input = crouchToggle ||
                    (controlSettings.CrouchButton() != controlSettings.CrouchToggleButton() && GetButton(controlSettings.CrouchButton()));
            break;
        }
    }
    return crouch.AllowCrouch() && canCrouch && (blocked || (input && movementSettings.AllowMovement()));
}

// Asking has a side effect: a press sets jumped even if the ceiling, the slope or AllowMovement
// then refuses the jump. GroundedMovement clears the flag before it asks, and AirborneMovement
// reads it to tell a jump from a walk off an edge.
bool Player::IsJumping() {
    const JumpSettings& jump = movementSettings.Jump();
    const bool pressed = jump.AllowJump() &&
                         (jump.AutoJump() ? GetButton(controlSettings.JumpButton()) : GetButtonDown(controlSettings.JumpButton()));
    if (pressed) jumped = true;
    if (!pressed || !movementSettings.AllowMovement()) return false;
    // The probes have no effect of their own: they are cast only for a jump that is pressed and allowed.
    const float r = Mover().Radius();
    if (CeilingHit(0.5f * r)) return false;
    RaycastHit ground;
    // No ground below counts as level. The slope must be under the limit: with a limit of 45
    // degrees, 44 allows the jump and 45 does not.
    const float slope = SphereCast(GetTransform().Position() + Up * r, r, Down, Infinity, &ground)
                            ? Math::AngleBetween(Up, ground.normal)
                            : 0.0f;
    return slope < Mover().SlopeLimit();
}

bool Player::IsMoving() const { return glm::length(Velocity()) > movementDetectionThreshold; }
// The squared length is compared, so a threshold of 0.001 is passed at a length of about 0.032.
bool Player::WantsToMove() const { return glm::dot(desiredMovement, desiredMovement) > movementDetectionThreshold; }
bool Player::IsAscending() const { return Velocity().y > movementDetectionThreshold; }
bool Player::IsDescending() const { return Velocity().y < -movementDetectionThreshold; }
// Converts degrees to radians for the sine: a limit of 45 gives 0.707, by which Snap narrows its
// probe.
float Player::SlopeRadiusMultiplier() const { return std::sin(Mover().SlopeLimit() * 0.017453292f); }

std::uint32_t Player::CollisionLayers() const {
    // Built on first use and reused while it holds a value, so a later change of the owner's layer
    // or of the collision matrix does not show up until the value is cleared.
    if (!collisionLayers) {
        const PhysicsWorld& physics = Physics();
        std::uint32_t mask = 0;
        for (int layer = 0; layer < LayerMask::LayerCount; ++layer)
            if (physics.LayersCollide(Owner().Layer(), layer)) mask |= LayerMask::Of(layer);
        collisionLayers = mask;
    }
    return *collisionLayers;
}

// ---------------------------------------------------------------- input

float Player::GetAxis(std::string_view axisName) const {
    // With the controls off, the axis queries give 0 and the button queries false, so callers need
    // no test of their own.
    return controlSettings.ControlsEnabled() ? TouchInput::GetAxis(GetWorld(), TouchLayer(), axisName) : 0.0f;
}

float Player::GetAxisRaw(std::string_view axisName) const {
    return controlSettings.ControlsEnabled() ? TouchInput::GetAxisRaw(GetWorld(), TouchLayer(), axisName) : 0.0f;
}

float Player::GetCurrentAxis(std::string_view axisName) const {
    return controlSettings.RawInput() ? GetAxisRaw(axisName) : GetAxis(axisName);
}

bool Player::GetButton(std::string_view buttonName) const {
    return controlSettings.ControlsEnabled() && TouchInput::GetButton(GetWorld(), TouchLayer(), buttonName);
}

bool Player::GetButtonDown(std::string_view buttonName) const {
    return controlSettings.ControlsEnabled() && TouchInput::GetButtonDown(GetWorld(), TouchLayer(), buttonName);
}

bool Player::GetButtonUp(std::string_view buttonName) const {
    return controlSettings.ControlsEnabled() && TouchInput::GetButtonUp(GetWorld(), TouchLayer(), buttonName);
}

// ---------------------------------------------------------------- start and frame

void Player::OnStart() {
    LoadSensitivy();
    // Must precede the first use of Mover(), which dereferences it.
    characterController = Owner().GetComponent<CharacterMover>();
    Mover().SetEnableOverlapRecovery(collisionSettings.EnableOverlapRecovery());
    collidingColliders.clear();
    colliderHits.clear();
    oldIsGrounded = Mover().IsGrounded();
    currentSpeedMultiplier = 1;
    currentHeight = mainSettings.Height();
    currentCameraHeight = mainSettings.CameraHeight();
    movementDetectionThreshold = 0.001f;
    const float yaw = GetTransform().EulerAngles().y;
    const float a = mainSettings.Camera()->GetTransform().LocalEulerAngles().x;
    // The camera's x angle runs from 0 to 360 and grows downward, while lookAngles.y grows upward:
    // 350 becomes 10 and 20 becomes -20. DoMouse negates it again, so the first frame keeps the
    // authored view.
    const float pitch = a > 180 ? 360 - a : -a;
    lookAngles = targetLookAngles = Vec2(yaw, pitch);
    if (const FootstepAsset* asset = footstepSettings.Asset().Get()) footstepTimer = asset->WalkTimer();
    // Comes last, so that a module finds the player's state filled in. Disabled modules are
    // initialized too.
    std::vector<PlayerModule*> modules = Modules();
    SortByExecutionOrder(modules);
    for (PlayerModule* module : modules) module->Initialize();
}

// The order matters. The look comes first, so that movement follows this frame's heading.
// UpdateHeight needs the heights blended in DoMovement and the offset from DoHeadBob. The sounds
// come after the move and see its landing or takeoff. Modules run last and can add to a camera
// that is already placed.
void Player::OnFrame() {
    BeforeUpdate();
    DoMouse();
    DoMovement();
    DoHeadBob();
    UpdateHeight();
    DoMisc();
    DoFootsteps();
    AfterUpdate();
}

void Player::BeforeUpdate() { DispatchModules(&PlayerModule::BeforeUpdate); }
void Player::AfterUpdate() { DispatchModules(&PlayerModule::AfterUpdate); }

void Player::DispatchModules(void (PlayerModule::*operation)()) {
    // Chosen before any runs; taken out of the member so that a dispatch from inside one has its own.
    std::vector<PlayerModule*> modules = std::move(dispatchBuffer);
    modules.clear();
    for (PlayerModule* m : ModuleList())
        if (!m->IsDestroyed() && m->Enabled()) modules.push_back(m);
    SortByExecutionOrder(modules);
    // A module may destroy another on the way.
    for (PlayerModule* module : modules)
        if (!module->IsDestroyed()) (module->*operation)();
    // Handed back so that the next dispatch reuses its capacity.
    dispatchBuffer = std::move(modules);
}

// ---------------------------------------------------------------- look

void Player::DoMouse() {
    const bool locked = controlSettings.ControlsEnabled() && controlSettings.MouseLocked();
    TouchInput::SetCursorLocked(GetWorld(), locked);
    TouchInput::SetCursorVisible(GetWorld(), !locked);

    if (const Slider* slider = sensitivitySlider.Get()) controlSettings.mouseSensitivity = slider->Value();

    if (movementSettings.AllowMouseMove()) {
        const float ax = GetCurrentAxis(controlSettings.MouseXAxis());
        const float ay = GetCurrentAxis(controlSettings.MouseYAxis());
        const float s = controlSettings.mouseSensitivity;
        targetLookAngles.x += ax * controlSettings.MouseSensitivityXMultiplier() * s;
        targetLookAngles.y = Math::Clamp(targetLookAngles.y + ay * controlSettings.MouseSensitivityYMultiplier() * s, -90, 90);
        const float f = Math::Clamp(GetTime().DeltaTime(), 0, 1);
        const float m = Math::Clamp(controlSettings.MouseSmoothing(), 0, 1);
        // MouseSmoothing mixes the target (0) with a slow step toward it (1). From 0 to a target
        // of 10 in a frame of 0.02 s, step is 0.2: smoothing 0 gives 10, 0.5 gives 5.1 and 1 gives
        // 0.2.
        const Vec2 step = lookAngles + (targetLookAngles - lookAngles) * f;
        const Vec2 smoothed = targetLookAngles + (step - targetLookAngles) * m;
        lookAnglesDelta = smoothed - lookAngles;
        lookAngles = smoothed;
    }

    // Pitch goes to the camera and yaw to the body, so looking up or down does not tilt the axes
    // that ToWorld uses for walking.
    mainSettings.Camera()->GetTransform().SetLocalRotation(Math::Euler(-lookAngles.y, 0, 0));
    GetTransform().SetLocalRotation(Math::Euler(0, lookAngles.x, 0));
}

// ---------------------------------------------------------------- movement

Vec3 Player::ToWorld(const Vec3& local) const {
    const Transform& t = GetTransform();
    // Scales first and then rotates; ToLocal undoes the two in reverse order and needs a scale
    // without zero components.
    return t.Rotation() * (local * t.LossyScale());
}

Vec3 Player::ToLocal(const Vec3& world) const {
    const Transform& t = GetTransform();
    return (glm::inverse(t.Rotation()) * world) / t.LossyScale();
}

// Keeps the player on the ground down steps and slopes: if there is ground within StepOffset plus
// SkinWidth below the feet, a downward velocity is added. A StepOffset of 0.3 in a frame of 0.02 s
// adds 15, which the multiplication by dt at the move turns back into 0.3. The flag set here lets
// a later airborne step take that velocity out again.
void Player::Snap(float dt) {
    const float r = Mover().Radius() * SlopeRadiusMultiplier();
    if (!SphereCast(GetTransform().Position() + Up * r, r, Down, Mover().StepOffset() + Mover().SkinWidth())) return;
    finalMovement += Down * (Mover().StepOffset() / dt);
    isStepOffsetting = true;
}

void Player::DoMovement() {
    // A frame without length skips the tail as well, so forces, impulses and contacts gathered so
    // far wait for the next frame.
    const float dt = GetTime().DeltaTime();
    // The snap, the nudges and the platform snap divide by the frame time.
    if (!(dt > 0)) return;
    isStepOffsetting = false;
    if (Mover().IsGrounded()) GroundedMovement(dt);
    else AirborneMovement(dt);
    MovementTail(dt);
}

// The velocity is rebuilt from the input in each grounded frame and not carried over. Smoothness
// comes from the blended values kept between frames: the wish, the speed multiplier and the slope
// multiplier.
void Player::GroundedMovement(float dt) {
    const float h = GetCurrentAxis(controlSettings.HorizontalAxis());
    const float v = GetCurrentAxis(controlSettings.VerticalAxis());
    jumped = false;
    Vec3 wish = movementSettings.AllowMovement() ? Vec3(h, 0, v) : Vec3(0);
    // Held input blends at the acceleration even while movement is not allowed.
    const float rate = h != 0 || v != 0 ? movementSettings.Acceleration() : movementSettings.Deceleration();
    // A diagonal of (1, 0, 1) shrinks to length 1, while a half-pressed stick keeps its length and
    // its slower walk.
    wish = LimitToLength1(wish);

    // A rate of 10 closes 20% of the gap in a frame of 0.02 s; the clamp makes a long frame land
    // on the wish and not overshoot it.
    normalizedDesiredMovement = Blend(normalizedDesiredMovement, wish, Math::Clamp01(rate * dt));
    normalizedDesiredWorldMovement = ToWorld(normalizedDesiredMovement);
    desiredMovement = normalizedDesiredMovement * movementSettings.Speed();

    float target = 1;
    float k = movementSettings.Acceleration();
    if (IsCrouching()) {
        target = movementSettings.Crouch().SpeedMultiplier();
        k = movementSettings.Deceleration();
    } else if (IsSprinting()) {
        target = movementSettings.Sprint().SpeedMultiplier();
    }
    currentSpeedMultiplier = Blend(currentSpeedMultiplier, target, Math::Clamp01(dt * k));

    // The slope counts only with a surface right in front of the feet in the direction of travel.
    const Vec3 position = GetTransform().Position();
    const float r = Mover().Radius();
    RaycastHit ground, ahead;
    float t = 0;
    if (SphereCast(position + Up * r, r, Down, r, &ground) &&
        Physics().Raycast(position, normalizedDesiredWorldMovement, ahead, RadiusWithSkinWidth() + 0.001f,
                          QueryFilter{PhysicsSettings::DefaultRaycastLayers, TriggerRule::UseSetting, &Mover()})) {
        // Maps the slope to the curve's range: 30 degrees at a limit of 45 reads it at 0.67, and
        // the limit or more at 1. If either cast misses, t stays 0 as on level ground.
        const float a = Math::Clamp(Math::AngleBetween(Up, ground.normal), 0, 90);
        const float limit = Mover().SlopeLimit();
        t = limit == 0 ? 0 : Math::Clamp01(a / limit);
    }
    currentSlopeSpeedMultiplier = Blend(currentSlopeSpeedMultiplier, movementSettings.SlopeSpeedMultiplierCurve().Evaluate(t),
                                        Math::Clamp01(dt * movementSettings.Acceleration()));

    desiredMovement = desiredMovement * currentSpeedMultiplier * currentSlopeSpeedMultiplier;
    desiredWorldMovement = ToWorld(desiredMovement);
    finalMovement = desiredWorldMovement;

    // On the ground both act as a velocity for this one frame.
    if (NonZero(forceBuffer) || NonZero(impulseBuffer)) finalMovement += forceBuffer + impulseBuffer;
    // Nothing between the two uses moves the player, so one read answers both.
    const bool jumping = IsJumping();
    // A jump leaves out the snap, whose downward velocity would work against it. On a moving
    // platform the snap is left to MovementTail, which makes it after carrying the player along.
    if (!jumping && !NonZero(kinematicMovement)) Snap(dt);
    if (jumping) finalMovement += Up * movementSettings.Jump().Power();
}

void Player::AirborneMovement(float dt) {
    // Used to express the real planar velocity in units of the current speed, so that after
    // landing GroundedMovement blends on from the actual motion and not from the input held at
    // takeoff.
    const float speed = movementSettings.Speed() * currentSpeedMultiplier;
    // A zero speed would make this NaN; the step itself does not depend on it.
    normalizedDesiredMovement = speed != 0 ? ToLocal(PlanarVelocity()) / speed : Vec3(0);

    const bool justAired = JustAired();
    // MovementTail applies the platform's motion to the position and not to finalMovement, so it
    // is added once on leaving the platform; afterwards the velocity carries it.
    finalMovement = Velocity() + (justAired ? oldKinematicMovement : Vec3(0));
    // Walking off an edge starts the fall afresh instead of keeping the last snap's downward speed.
    if (justAired && !IsJumping() && !jumped && !NonZero(kinematicMovement) && !NonZero(oldKinematicMovement))
        finalMovement.y = Physics().Gravity().y * dt;

    if (movementSettings.AllowMovement() && movementSettings.AirControl()) {
        // The three strafing options are independent and add up when several are on.
        if (movementSettings.SmartStrafing()) {
            const Vec3 wish = LimitToLength1(ToWorld(Vec3(GetCurrentAxis("Horizontal"), 0, GetCurrentAxis("Vertical"))));
            finalMovement += AirAccelerate(wish, PlanarVelocity(), movementSettings.AirAccelerate()) * dt;
        }
        if (movementSettings.VerticalStrafing())
            finalMovement += ToWorld(Vec3(0, 0, GetCurrentAxis("Vertical"))) * movementSettings.StrafingSpeed() * dt;
        if (movementSettings.HorizontalStrafing())
            finalMovement += ToWorld(Vec3(GetCurrentAxis("Horizontal"), 0, 0)) * movementSettings.StrafingSpeed() * dt;
    }

    // In the air the velocity carries over: the force is an acceleration, the impulse a change of velocity.
    if (NonZero(forceBuffer) || NonZero(impulseBuffer)) finalMovement += forceBuffer * dt + impulseBuffer;
    // Takes back the snap that the last grounded step's platform carry added.
    if (oldIsGrounded && NonZero(oldKinematicMovement) && oldIsStepOffsetting) finalMovement += Up * (Mover().StepOffset() / dt);
    finalMovement += Physics().Gravity() * dt;
}

Vec3 Player::AirAccelerate(const Vec3& wishDir, const Vec3& velocity, float accelerate) const {
    const Vec3 vN = Math::Normalized(velocity);
    const Vec3 f = GetTransform().Forward();
    const float d1 = glm::dot(wishDir, vN);
    const float d2 = glm::dot(f, vN);
    const Vec3 a = (wishDir + (f * 0.001f * accelerate - wishDir) * Math::Clamp01(d1)) * accelerate;
    // Steering counts while the player looks along the motion. With d2 = 1, a sideways wish (d1 =
    // 0) gives k = 0 and the full acceleration, and a wish along the motion (d1 = 1) gives k = 1
    // and none, so holding forward gains no speed. Looking across the motion gives d2 = 0, hence k
    // = 1 and again no change.
    const float k = Math::Clamp01(1 + (d1 - 1) * Math::Clamp01(d2 * d2 * d2));
    return a * (1 - k);
}

// The order carries the meaning. Events run while the old values and the contacts still describe
// the previous move; then the old values are replaced, the contacts cleared and the capsule moved,
// which fills the contacts anew.
void Player::MovementTail(float dt) {
    const CrouchSettings& crouch = movementSettings.Crouch();
    Transform& transform = GetTransform();

    const float oldCameraHeight = currentCameraHeight;
    // Both heights close the same share of their gaps, 16% at a CrouchingSpeed of 8 and a frame of
    // 0.02 s, so body and camera arrive together. UpdateHeight applies them later in the frame.
    const float c = Math::Clamp01(dt * crouch.CrouchingSpeed());
    currentHeight = Blend(currentHeight, IsCrouching() ? crouch.CrouchHeight() : mainSettings.Height(), c);
    currentCameraHeight = Blend(currentCameraHeight, IsCrouching() ? crouch.CrouchCameraHeight() : mainSettings.CameraHeight(), c);

    // In the air the camera keeps its height in the world while the legs tuck up or stretch out;
    // stretching never pushes the feet into the ground.
    if (crouch.AllowCrouchJump() && IsFalling()) {
        // The drop of the camera in this frame: from 1.6 to 1.5 it is 0.1, and the feet rise by as
        // much. A negative value lowers the feet, if a ray of that length finds nothing below.
        const float l = oldCameraHeight - currentCameraHeight;
        RaycastHit below;
        if (l > 0 ||
            (l < 0 && !Physics().Raycast(transform.Position(), Down, below, -l,
                                         QueryFilter{CollisionLayers(), TriggerRule::UseSetting, &Mover()})))
            transform.SetPosition(transform.Position() + Up * l);
    }

    if (NonZero(kinematicMovement) && !IsJumping()) {
        transform.SetPosition(transform.Position() + kinematicMovement * dt);
        if (Mover().IsGrounded()) Snap(dt);
        // Turns radians into degrees: a platform spinning at 1 radian per second adds 1.15 degrees
        // in a frame of 0.02 s. Only the target changes here; DoMouse brings the view after it.
        targetLookAngles.x += kinematicAngles.y * 57.29578f * dt;
    }

    totalVelocity = Velocity() + kinematicMovement;
    // Cleared after the movement step has used them and before the events, so that what a listener
    // adds lasts until the next frame.
    forceBuffer = Vec3(0);
    impulseBuffer = Vec3(0);

    if (JustAired()) OnAired.Invoke();
    if (JustLanded()) OnLanded.Invoke(oldVelocity);
    // Listeners change the movement through SetFinalMovement, as LadderModule does; the move below
    // reads the member afresh.
    BeforeFinalMovement.Invoke(finalMovement);

    // Taken before the move, so that the ground state and speed after it can be compared with
    // those from before it.
    oldIsGrounded = Mover().IsGrounded();
    oldVelocity = Velocity();
    oldKinematicMovement = kinematicMovement;
    oldIsStepOffsetting = isStepOffsetting;

    if (collisionSettings.ContinuousCollisionDetection() && collisionSettings.ContinuousCollisionDetectionPasses() >= 1)
        CollisionNudges(dt);

    // Emptied between the nudges and the move, so that the next frame starts from the contacts of
    // the move and not from those of the nudges.
    kinematicAngles = Vec3(0);
    kinematicMovement = Vec3(0);
    collidingColliders.clear();
    colliderHits.clear();

    Mover().Move(finalMovement * dt);
    AfterFinalMovement.Invoke(finalMovement);
}

// Makes small trial moves out and back, so that OnControllerHit can learn of contacts that the
// frame's own move would not make. It runs before the contacts are cleared, so colliders already
// listed are not reported again.
void Player::CollisionNudges(float dt) {
    CharacterMover& mover = Mover();
    Transform& transform = GetTransform();
    const float fdt = Physics().StepLength();
    // Scales the nudges to the frame. With a physics step of 0.02 s, a frame of 0.04 s halves d
    // and sets repeat to 2, so the nudge along the platform's motion keeps its full strength; a
    // frame of 0.01 s doubles d and leaves repeat at 1.
    const float d = collisionSettings.ContinuousCollisionDetectionStrength() * fdt / dt;
    const float repeat = std::max(dt / fdt, 1.0f);
    for (int pass = 0; pass < collisionSettings.ContinuousCollisionDetectionPasses(); ++pass) {
        for (const Vec3& s : continuousCollisionSweepVectors) {
            const Vec3 p0 = transform.Position();
            mover.Move(s * d);
            const Vec3 p1 = transform.Position();
            // Takes back the distance really covered and not s * d; after a blocked nudge, the
            // full distance would push the player away from the obstacle.
            mover.Move(-(p1 - p0));
        }
        // Contacts during these moves may add to the pick-up, so it is read afresh for each.
        if (NonZero(kinematicMovement) && kinematicMovement.x * kinematicMovement.x + kinematicMovement.z * kinematicMovement.z > 0) {
            const Vec3 n = Math::Normalized(kinematicMovement);
            mover.Move(n * mover.SkinWidth());
            mover.Move(kinematicMovement * repeat * d);
            mover.Move(-kinematicMovement * repeat * d);
            mover.Move(-n * mover.SkinWidth());
        }
    }
}

void Player::OnControllerHit(const ControllerHit& hit) {
    // Each collider counts once until the lists are cleared: a platform moving at 2 and reported
    // twice would otherwise carry the player at 4. The repeat raises no event either.
    if (std::find(collidingColliders.begin(), collidingColliders.end(), hit.collider) != collidingColliders.end()) return;
    collidingColliders.push_back(hit.collider);
    colliderHits.push_back(hit);
    if (const Rigidbody* body = hit.rigidbody.Get(); body && body->IsKinematic()) {
        // The velocity at the player's position includes the body's spin, so a player off the axis
        // of a turntable is carried around it.
        const Vec3 pv = body->GetPointVelocity(GetTransform().Position());
        Vec3 carried = pv;
        if (std::fabs(glm::dot(Up, hit.normal)) < 0.01f) {
            // A wall pushes only while it moves toward the player, and only sideways.
            const Vec3 planar(pv.x, 0, pv.z);
            carried = glm::dot(Math::Normalized(planar), Math::Normalized(hit.normal)) > 0 ? planar : Vec3(0);
        }
        kinematicMovement += carried;
        kinematicAngles += body->AngularVelocity();
    }
    CollisionDetected.Invoke(hit);
}

// ---------------------------------------------------------------- head bob, height, misc

void Player::DoHeadBob() {
    const float dt = GetTime().DeltaTime();
    const float c = Math::Clamp01(dt * headBobSettings.Smoothness());
    Vec3 target(0);
    if (headBobSettings.Enable()) {
        if (Mover().IsGrounded() && glm::length(PlanarVelocity()) > 0.1f) {
            bobTimer += dt;
            float frequency = headBobSettings.WalkBobFrequency();
            float height = headBobSettings.WalkBobHeight();
            if (IsCrouching()) {
                frequency = headBobSettings.CrouchBobFrequency();
                height = headBobSettings.CrouchBobHeight();
            } else if (IsSprinting()) {
                frequency = headBobSettings.RunBobFrequency();
                height = headBobSettings.RunBobHeight();
            }
            // The frequency is in radians per second: a value of 10 completes one bob in about
            // 0.63 s. The timer restarts at 0 after a stop, so the sine begins from rest.
            target = Vec3(0, height * std::sin(frequency * bobTimer), 0);
        } else {
            bobTimer = 0;
        }
    }
    // Eases back to zero as well when the player stops or the bob is switched off.
    headBobOffset += (target - headBobOffset) * c;
}

void Player::UpdateHeight() {
    const std::uint64_t before = Physics().Version();
    Mover().SetHeight(currentHeight);
    // A centre at half the height keeps the capsule's bottom at the transform's position while the
    // height changes.
    Mover().SetCenter(Up * (currentHeight * 0.5f));
    // Only the player's own capsule changed, which the ceiling probe never sees: its last answer stands.
    if (lastCeiling && lastCeiling->version == before) lastCeiling->version = Physics().Version();
    if (Camera* camera = mainSettings.Camera().Get())
        camera->GetTransform().SetLocalPosition(Up * currentCameraHeight + headBobOffset);
}

void Player::DoMisc() {
    // Reads TouchInput directly and not through GetButtonDown, so the toggle also flips while the
    // controls are off.
    if (movementSettings.Crouch().CrouchToggle() != CrouchToggleOption::CrouchHoldOnly &&
        TouchInput::GetButtonDown(GetWorld(), TouchLayer(), controlSettings.CrouchToggleButton()))
        crouchToggle = !crouchToggle;
}

// ---------------------------------------------------------------- footsteps

const FootstepAsset::Data* Player::CurrentFootstepData() const {
    const FootstepAsset* asset = footstepSettings.Asset().Get();
    if (!asset) return nullptr;
    const float r = Mover().Radius();
    RaycastHit ground;
    // The unlimited distance finds the surface below even in the air, so a jump still sounds like
    // the ground it left.
    if (SphereCast(GetTransform().Position() + Up * r, r, Down, Infinity, &ground)) return asset->GetData(ground);
    return asset->DefaultFootsteps();
}

void Player::DoFootsteps() {
    const FootstepAsset* asset = footstepSettings.Asset().Get();
    if (!asset) return;
    if (footstepTimer <= 0) {
        EmitFootstepSound();
        // Added and not assigned, so that the time overrun by the last step shortens the next one.
        footstepTimer += asset->WalkTimer();
    } else if (Mover().IsGrounded()) {
        // The timer runs at full rate at the full speed of the current gait. With a WalkTimer of
        // 0.5, walking at full speed gives a step every 0.5 s and at half speed every second;
        // sprinting at full speed with a multiplier of 0.7 gives one every 0.35 s.
        float speed = movementSettings.Speed();
        float m = 1;
        if (IsCrouching()) {
            speed *= movementSettings.Crouch().SpeedMultiplier();
            m = asset->CrouchTimerMultiplier();
        } else if (IsSprinting()) {
            speed *= movementSettings.Sprint().SpeedMultiplier();
            m = asset->SprintTimerMultiplier();
        }
        // A zero speed or multiplier would make the timer NaN or endless: no step is due then.
        if (speed != 0 && m != 0) footstepTimer -= glm::length(PlanarVelocity()) / speed * (GetTime().DeltaTime() / m);
    }
    if (JustAired() && IsJumping()) EmitJumpSound();
    if (JustLanded()) {
        // The velocity from before the landing move still holds the speed of the fall, which the
        // contact has since taken away.
        EmitLandSound(glm::length(oldVelocity));
        footstepTimer = asset->WalkTimer();
    }
}

const FootstepAsset::Data* Player::AudibleFootstepData() const {
    // Null tells the callers to stay silent, because sound is muted or there is no asset; a
    // missing entry is raised as an error instead.
    if (footstepSettings.GlobalVolume() <= 0 || !footstepSettings.Asset()) return nullptr;
    const FootstepAsset::Data* data = CurrentFootstepData();
    // Thrown before any volume test, so that even a silent landing reports the missing entry.
    if (!data) throw MissingFootstepDataError();
    return data;
}

void Player::EmitFootstepSound() {
    const FootstepAsset::Data* data = AudibleFootstepData();
    if (!data) return;
    const FootstepAsset& asset = *footstepSettings.Asset();
    const AssetRef<AudioClip> clip = data->GetRandomFootstep(GetRandom());
    float volume = asset.WalkVolume();
    if (IsCrouching()) volume = asset.CrouchVolume();
    else if (IsSprinting()) volume = asset.SprintVolume();
    // A silent step raises no OnFootstep either. Listeners get the volume before the global volume
    // is applied.
    if (volume <= 0) return;
    const float pitch = data->GetRandomPitch(GetRandom());
    PlayFootstepSound(footstepSettings, clip, GetTransform(), volume * footstepSettings.GlobalVolume(), pitch);
    OnFootstep.Invoke(clip, volume, pitch);
}

void Player::EmitJumpSound() {
    const FootstepAsset::Data* data = AudibleFootstepData();
    if (!data) return;
    const AssetRef<AudioClip> clip = data->GetRandomJumping(GetRandom());
    const float pitch = data->GetRandomPitch(GetRandom());
    PlayFootstepSound(footstepSettings, clip, GetTransform(), footstepSettings.GlobalVolume(), pitch);
}

void Player::EmitLandSound(float velocityMagnitude) {
    const FootstepAsset::Data* data = AudibleFootstepData();
    if (!data) return;
    const FootstepAsset& asset = *footstepSettings.Asset();
    const AssetRef<AudioClip> clip = data->GetRandomLanding(GetRandom());
    const float lo = asset.LandingMinimumVelocity();
    const float hi = asset.LandingMaximumVelocity();
    // With limits of 2 and 10, a landing at 6 gives 0.5, and one at 2 or slower makes no sound.
    // Equal limits give 0 instead of a division by zero, which silences landings.
    const float t = lo == hi ? 0.0f : Math::Clamp01((velocityMagnitude - lo) / (hi - lo));
    const float volume = asset.LandingVolumeMultiplier() * t;
    if (volume <= 0) return;
    const float pitch = data->GetRandomPitch(GetRandom());
    PlayFootstepSound(footstepSettings, clip, GetTransform(), volume * footstepSettings.GlobalVolume(), pitch);
}

}  // namespace Strider
