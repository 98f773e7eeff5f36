/*
 * Binds the concrete widget classes to their string names in the component registry.
 */
#pragma once
// The widgets under the names scene data gives them.
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace Engine {

// Selectable is left out, being only the shared base of the input widgets. Changing a string here
// breaks scene data that still uses the old name.
inline void RegisterUi(ComponentRegistry& components, AssetDatabase& /*assets*/) {
    components.Register<RectTransform>("RectTransform");
    components.Register<Text>("Text");
    components.Register<Image>("Image");
    components.Register<CanvasGroup>("CanvasGroup");
    components.Register<Button>("Button");
    components.Register<Toggle>("Toggle");
    components.Register<Slider>("Slider");
    components.Register<Dropdown>("Dropdown");
}

}  // namespace Engine
