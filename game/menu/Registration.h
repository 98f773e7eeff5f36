#pragma once
// The splash, the menu and the settings under the names scene data gives them.
#include "engine/scene/ComponentRegistry.h"
#include "game/menu/FPSDropdown.h"
#include "game/menu/LanguageDropdown.h"
#include "game/menu/MenuController.h"
#include "game/menu/SplashScreen.h"

inline void RegisterMenuComponents(Engine::ComponentRegistry& components) {
    components.Register<SplashScreen>("SplashScreen");
    components.Register<MenuController>("MenuController");
    components.Register<FPSDropdown>("FPSDropdown");
    components.Register<LanguageDropdown>("LanguageDropdown");
}
