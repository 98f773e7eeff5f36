// Loading a scene file: every kind of field value, references by path, bound handlers (also to the
// live instance of a type), and the order in which the old scene goes and the new one comes.
#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixture.h"

using namespace Engine;
using namespace SceneTesting;

namespace {

// Loads scenes from the fixture folder, or from files written on the spot, and reads the resulting
// objects back by path. The first tests look at the state right after loading, then events are
// fired by hand to see which handlers they reach. The order of a scene switch is read from the
// journal, which the components and a subscriber both write to. References into a scene are good
// only until the next load replaces it.
class SceneLoad : public ::testing::Test {
protected:
    SceneWorld s;
};

TEST_F(SceneLoad, LevelGivesEachFieldItsValueAndLeavesTheRestAtDefaults) {
    ASSERT_TRUE(s.scenes->LoadSceneNow("Level"));
    GameObject& doorObject = s.Object("Level/Door");
    const Door& door = *doorObject.GetComponent<Door>();
    EXPECT_EQ(door.openAngle, 110.5f);
    EXPECT_TRUE(door.locked);
    EXPECT_EQ(door.leverCount, 2);
    EXPECT_EQ(door.lockedTerm, "CellarLocked");
    EXPECT_EQ(door.axis, Vec3(0, 0, 1));
    // Compared by the angle between them, since rotations computed in different ways may differ by
    // rounding.
    EXPECT_LT(Math::Angle(door.closedRotation, Math::Euler(0, 45, 0)), 0.01f);
    EXPECT_EQ(door.tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(door.rarity, Rarity::Epic);
    ASSERT_EQ(door.swing.keys.size(), 2u);
    EXPECT_EQ(door.swing.keys[1].outTangent, 2);
    EXPECT_EQ(door.swing.postWrap, CurveWrap::PingPong);
    // The file lists layers, and the mask is their bits joined: 0 and 10.
    EXPECT_EQ(door.blockers, LayerMask::Of(0) | LayerMask::Of(10));
    EXPECT_EQ(door.seenBy, LayerMask::All);
    // This reference leads to an object, while the lever below leads to a component on one.
    EXPECT_EQ(door.hinge.Get(), &s.Object("Level/Door/Hinge"));
    EXPECT_EQ(door.lever.Get(), s.Object("Level/Lever").GetComponent<Lever>());

    EXPECT_EQ(doorObject.Tag(), "Interactable");
    EXPECT_EQ(doorObject.Layer(), 10);
    EXPECT_EQ(doorObject.GetTransform().LocalPosition(), Vec3(1, 0, 2));
    EXPECT_NEAR(doorObject.GetTransform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(doorObject.GetTransform().LocalScale(), Vec3(1, 2, 1));

    const Spawner& spawner = *s.Object("Level/Spawns").GetComponent<Spawner>();
    ASSERT_TRUE(spawner.prefab);
    EXPECT_EQ(spawner.prefab->path, "Prefabs/Doll.json");
    ASSERT_TRUE(spawner.footsteps);
    EXPECT_EQ(spawner.footsteps->walkTimer, 0.4f);
    ASSERT_EQ(spawner.footsteps->surfaces.size(), 2u);
    EXPECT_EQ(spawner.footsteps->surfaces[1].volume, 1);
    ASSERT_EQ(spawner.spawnPoints.size(), 3u);
    EXPECT_EQ(spawner.spawnPoints[0].Get(), &s.Object("Level/Spawns/A"));
    EXPECT_EQ(spawner.spawnPoints[1].Get(), &s.Object("Level/Spawns/B"));
    // An empty entry keeps its slot, so the list still has three and the later indexes do not
    // shift.
    EXPECT_TRUE(spawner.spawnPoints[2].IsEmpty());
    ASSERT_EQ(spawner.overrides.size(), 1u);
    EXPECT_EQ(spawner.overrides[0].volume, 0.25f);
}

TEST_F(SceneLoad, RequiredComponentIsTakenOverByTheFilesOwnEntry) {
    ASSERT_TRUE(s.scenes->LoadSceneNow("Level"));
    GameObject& guard = s.Object("Level/Guard");
    // Object also finds inactive objects, which is why the guard can be fetched at all.
    EXPECT_FALSE(guard.ActiveSelf());
    ASSERT_EQ(guard.Components().size(), 2u);
    // The walker's mover came first; the file's mover entry set it rather than adding another.
    EXPECT_EQ(guard.Components()[0]->TypeName(), "Mover");
    EXPECT_EQ(guard.Components()[1]->TypeName(), "Walker");
    const Mover& mover = *guard.GetComponent<Mover>();
    // The values from the file's entry must have reached the mover that the walker brought along,
    // including its disabled state.
    EXPECT_FALSE(mover.Enabled());
    EXPECT_EQ(mover.radius, 0.4f);
    EXPECT_EQ(mover.height, 2);
    EXPECT_EQ(guard.GetComponent<Walker>()->speed, 5);
}

TEST_F(SceneLoad, BoundHandlersGetTheirFixedArgumentOrTheEventsValue) {
    ASSERT_TRUE(s.scenes->LoadSceneNow("Menu"));
    const Menu& menu = *s.Object("Menu").GetComponent<Menu>();
    Button& play = *s.Object("Menu/Play").GetComponent<Button>();
    Button& raptor = *s.Object("Menu/PlayRaptor").GetComponent<Button>();
    Slider& slider = *s.Object("Menu/Sensitivity").GetComponent<Slider>();
    // Shows that the binding was made by the load, before anything is invoked.
    EXPECT_EQ(play.onClick.BoundListenerCount(), 1u);

    play.onClick.Invoke();
    raptor.onClick.Invoke();
    slider.onValueChanged.Invoke(7.5f);
    EXPECT_EQ(menu.playPresses, 1);
    // The button's event carries no value, so the 2 is the fixed argument from the file.
    EXPECT_EQ(menu.selectedEnemy, 2);
    // Here the event's own value is passed through to the handler.
    EXPECT_EQ(menu.sensitivity, 7.5f);

    // A game component's event is bound the same way, to a handler earlier in the file.
    ASSERT_TRUE(s.scenes->LoadSceneNow("Level"));
    // Loading Level has destroyed the Menu scene, so the references taken above must not be used
    // from here on.
    Lever& lever = *s.Object("Level/Lever").GetComponent<Lever>();
    EXPECT_EQ(lever.onPulled.BoundListenerCount(), 1u);
    lever.onPulled.Invoke();
    EXPECT_EQ(s.Object("Level/Door").GetComponent<Door>()->activations, 1);
}

TEST_F(SceneLoad, OldSceneGoesBeforeTheNewScenesCreationAndSurvivorsStay) {
    ASSERT_TRUE(s.scenes->LoadSceneNow("Menu"));
    // Each object is created and enabled before the next one begins.
    EXPECT_EQ(journal, (std::vector<std::string>{"settings.create", "settings.enable", "menu.create", "menu.enable"}));
    std::vector<std::string> loaded;
    s.scenes->sceneLoaded.Subscribe([&](const std::string& name) {
        loaded.push_back(name);
        // Written to the same journal, so its place relative to create and enable can be checked.
        journal.push_back("loaded " + name);
    });
    // Drops the entries of the first load, leaving only those of the switch.
    journal.clear();

    s.scenes->LoadScene("Level");
    EXPECT_EQ(s.scenes->ActiveScene(), "Menu");   // the switch waits for the end of the frame
    EXPECT_TRUE(journal.empty());
    s.t.Frames(1);
    // The old scene is gone entirely before the new one is created, and sceneLoaded comes last. No
    // settings entry appears, because that object survives the switch untouched.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.disable", "menu.destroy", "level.create", "level.enable", "loaded Level"}));
    EXPECT_EQ(s.scenes->ActiveScene(), "Level");
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
    EXPECT_NE(s.t.world.Find("Settings"), nullptr);
    EXPECT_EQ(s.t.world.Find("Menu"), nullptr);
}

TEST(LiveBinding, CallsTheFirstLiveInstanceWhenTheEventFiresKeptObjectsIncluded) {
    // The target is a type, not a path, so the door is looked up at each press and not when the
    // scene loads. That lets one binding reach Kept first, then Local, then nobody.
    Testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Scenes");
    // A door kept from the first scene, and in the second a button bound to whichever door lives.
    std::ofstream(folder.Path() / "Scenes/First.json") << R"({"objects": [
        {"name": "Kept", "components": [{"type": "Recorder", "fields": {"survive": true}}, {"type": "Door"}]}]})";
    std::ofstream(folder.Path() / "Scenes/Second.json") << R"({"objects": [
        {"name": "Press", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"live": "Door"}, "handler": "AddLeverActivation"}]}}]},
        {"name": "Local", "components": [{"type": "Door"}]}]})";
    ProjectSettings project;
    project.scenes = {{"First", "Scenes/First.json"}, {"Second", "Scenes/Second.json"}};
    SceneWorld s(folder.Path(), project);
    ASSERT_TRUE(s.scenes->LoadSceneNow("First"));
    // Kept survives this load, so two doors are now in the world.
    ASSERT_TRUE(s.scenes->LoadSceneNow("Second"));
    Button& press = *s.Object("Press").GetComponent<Button>();
    const Door& kept = *s.Object("Kept").GetComponent<Door>();
    const Door& local = *s.Object("Local").GetComponent<Door>();
    LogCapture log;

    press.onClick.Invoke();
    EXPECT_EQ(kept.activations, 1) << "the kept object comes first in hierarchy order";
    EXPECT_EQ(local.activations, 0);

    // The object still exists but is inactive, so the search must pass over it and reach Local.
    s.Object("Kept").SetActive(false);
    press.onClick.Invoke();
    EXPECT_EQ(local.activations, 1) << "an inactive object's door does not live";

    // The local reference is dead after this and is not read again.
    s.t.world.Destroy(s.Object("Local"));
    press.onClick.Invoke();
    // Pressed twice on purpose: the error must come each time and not just once.
    press.onClick.Invoke();
    // Unchanged since the first press, so the inactive door was not called as a last resort.
    EXPECT_EQ(kept.activations, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "one error per press with no door alive";
    EXPECT_TRUE(log.Contains("No live Door to call AddLeverActivation on"));
}

}  // namespace
