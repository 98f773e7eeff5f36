#pragma once
// The frame-rate setting: applies the stored cap when it starts (60 on the very first start) and
// lets the player choose 30, 60 or 120 frames per second, stored under "SelectedFPS" and applied
// at once. Nothing else in the game sets the cap. On a panel that is inactive when its scene
// loads, the stored cap is applied when the panel is first shown.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

class FPSDropdown : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "FPSDropdown";

    Engine::Ref<Engine::Dropdown> fpsDropdown;   // required

    void Fields(Engine::FieldVisitor& f) override { f.Field("fpsDropdown", fpsDropdown); }

protected:
    void OnStart() override;

private:
    static constexpr std::string_view fpsPrefKey = "SelectedFPS";

    void InitializeFPSSetting();
    void InitializeFPSDropdown();
    void OnFPSSelected(int index);

    const std::vector<int> fpsOptions{30, 60, 120};   // in dropdown order
};
