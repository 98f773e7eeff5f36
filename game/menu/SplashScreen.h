#pragma once
// The first scene's only behaviour: it loads the menu in the background and lets it take over once
// the load is ready and the splash has been on screen for its minimum time, counted in scaled game
// time from the splash's first frame. A load that fails is reported once and the splash stays.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

class SplashScreen : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "SplashScreen";

    std::string sceneToLoad = "Menu";
    float minimumDisplayTime = 4;   // seconds from the first frame to the next scene's activation

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("sceneToLoad", sceneToLoad);
        f.Field("minimumDisplayTime", minimumDisplayTime);
    }

protected:
    void OnStart() override;

private:
    Engine::Routine LoadNextScene();
};
