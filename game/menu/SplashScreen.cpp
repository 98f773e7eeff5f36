/*
 * Loads the next scene with its activation held back, polls the load once a frame, and lets the
 * scene take over when the load is ready and the minimum time has passed.
 */
#include "game/menu/SplashScreen.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

void SplashScreen::OnStart() { StartRoutine(LoadNextScene()); }

Routine SplashScreen::LoadNextScene() {
    const float startTime = GetTime().GameTime();
    SceneManager* scenes = GetWorld().GetSystem<SceneManager>();
    if (!scenes) {
        Log::Error("SplashScreen: the world has no scene manager, so '" + sceneToLoad + "' cannot be loaded");
        co_return;
    }
    const std::shared_ptr<AsyncOperation> load = scenes->LoadSceneAsync(sceneToLoad);
    // Held back so that a fast load cannot switch scenes before the loop below has checked the
    // display time.
    load->SetAllowSceneActivation(false);
    while (true) {
        if (load->IsDone()) {
            // The engine has said why; the splash stays rather than wait for ever.
            if (load->Failed()) Log::Error("SplashScreen: loading '" + sceneToLoad + "' failed; the splash stays");
            co_return;
        }
        if (load->Progress() >= AsyncOperation::ReadyProgress) {
            const float elapsed = GetTime().GameTime() - startTime;
            // With a minimum of 4 s and a load ready after 1.5 s, this waits the other 2.5 s; a
            // load that took longer waits no more.
            if (elapsed < minimumDisplayTime) co_await Wait::Seconds(minimumDisplayTime - elapsed);
            load->SetAllowSceneActivation(true);
        }
        co_await Wait::NextFrame();
    }
}
