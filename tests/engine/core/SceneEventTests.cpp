// Scene-bound events: bindings by handler name, code listeners, and what RemoveAllListeners removes.
#include <gtest/gtest.h>

#include "engine/core/SceneEvent.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Checks SceneEvent with its two kinds of receivers: bindings, which name a target and a handler,
// and listeners added from code. A binding reaches its method through the target's message table,
// so Settings lists one handler taking a float and one taking an int.
struct Settings : Component {
    float sensitivity = 0;
    int difficulty = -1;
    void SetSensitivity(float v) { sensitivity = v; }
    void SetDifficulty(int d) { difficulty = d; }
    const MessageTable* Messages() const override {
        static const MessageTable table = MessageTable::Of<Settings>(
            {{"SetSensitivity", &Settings::SetSensitivity}, {"SetDifficulty", &Settings::SetDifficulty}});
        return &table;
    }
};

TEST(SceneEventTest, BindingsPassFixedOrEventValueAndSurviveRemoveAll) {
    Testing::TestWorld t;
    auto& target = t.world.CreateObject("Menu").AddComponent<Settings>();
    SceneEvent<float> changed;
    changed.AddBinding({RefBase(&target), "SetSensitivity", true, {}});
    // With the flag false, the handler gets the fixed argument: difficulty becomes 3 although the
    // event carries 7.5.
    changed.AddBinding({RefBase(&target), "SetDifficulty", false, Argument{3}});
    float seen = 0;
    changed.AddListener([&](float v) { seen = v; });
    changed.Invoke(7.5f);
    EXPECT_EQ(target.sensitivity, 7.5f);
    EXPECT_EQ(target.difficulty, 3);
    EXPECT_EQ(seen, 7.5f);
    // Only code listeners are removed, so the next Invoke(2) still sets sensitivity while seen
    // stays at 7.5.
    changed.RemoveAllListeners();
    EXPECT_EQ(changed.BoundListenerCount(), 2u);
    EXPECT_EQ(changed.CodeListenerCount(), 0u);
    changed.Invoke(2);
    EXPECT_EQ(target.sensitivity, 2);
    EXPECT_EQ(seen, 7.5f);
}

TEST(SceneEventTest, BindingToDestroyedTargetIsSkippedAndUnknownHandlerLogged) {
    Testing::TestWorld t;
    auto& gone = t.world.CreateObject("Gone").AddComponent<Settings>();
    auto& here = t.world.CreateObject("Here").AddComponent<Settings>();
    SceneEvent<> click;
    click.AddBinding({RefBase(&gone), "SetDifficulty", false, Argument{1}});
    click.AddBinding({RefBase(&here), "NoSuchHandler", false, {}});
    click.AddBinding({RefBase(&here), "SetDifficulty", false, Argument{2}});
    t.world.Destroy(gone.Owner());
    LogCapture log;
    click.Invoke();
    EXPECT_EQ(here.difficulty, 2);
    // The one error is for the unknown handler; the destroyed target is passed over silently, and
    // neither stops the third binding from running.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
