#pragma once
// Placed on a surface object beside its collider: the surface sounds like the footstep entry of
// this name, when the footstep data has one.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Strider {

class FootstepOverride : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "FootstepOverride";

    const std::string& FootstepOverrideName() const { return footstepOverrideName; }
    void SetFootstepOverrideName(std::string value) { footstepOverrideName = std::move(value); }

    void Fields(Engine::FieldVisitor& f) override { f.Field("footstepOverrideName", footstepOverrideName); }

private:
    std::string footstepOverrideName = "Default";
};

}  // namespace Strider
