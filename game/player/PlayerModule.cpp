/*
 * Finds a module's Player on first use and puts that Player's control switch in front of the
 * engine's named input, so one setting silences the input helpers of every module.
 */
#include "game/player/PlayerModule.h"

#include "engine/core/Input.h"

using namespace Engine;

namespace Strider {

void PlayerModule::Fields(FieldVisitor& f) {
    f.Field("enabled", enabled);
    f.Field("executionOrder", executionOrder);
}

// The type is written with its namespace because, inside this class, the plain name means this
// method.
Strider::Player& PlayerModule::Player() {
    if (!player) player = Owner().GetComponent<Strider::Player>();
    return *player;
}

float PlayerModule::GetAxis(std::string_view axisName) {
    return Player().Controls().ControlsEnabled() ? GetInput().GetAxis(axisName) : 0.0f;
}

float PlayerModule::GetAxisRaw(std::string_view axisName) {
    return Player().Controls().ControlsEnabled() ? GetInput().GetAxisRaw(axisName) : 0.0f;
}

// Both branches test the control switch themselves, so no check is needed here.
float PlayerModule::GetCurrentAxis(std::string_view axisName) {
    return Player().Controls().RawInput() ? GetAxisRaw(axisName) : GetAxis(axisName);
}

bool PlayerModule::GetButton(std::string_view buttonName) {
    return Player().Controls().ControlsEnabled() && GetInput().GetButton(buttonName);
}

bool PlayerModule::GetButtonDown(std::string_view buttonName) {
    return Player().Controls().ControlsEnabled() && GetInput().GetButtonDown(buttonName);
}

}  // namespace Strider
