// Prefabs instantiated at run time: at the root or under a parent, each copy with its own
// internal references, and a bad prefab building nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixture.h"

using namespace Engine;
using namespace SceneTesting;

namespace {

// Instantiates the fixture doll, and a faulty prefab written on the spot, into a world that has a
// scene manager but no scene loaded. The fixture world clears the journal when it is built, so the
// entries seen come from the instances alone. The last test uses a bare world to show that
// instantiating depends on the scene manager.
class PrefabTest : public ::testing::Test {
protected:
    // Must stay above doll, which is loaded through this member's assets.
    SceneWorld s;
    AssetRef<Prefab> doll = s.assets.Load<Prefab>("Prefabs/Doll.json");
};

TEST_F(PrefabTest, InstanceAtTheRootIsCreatedBeforeInstantiateReturns) {
    ASSERT_TRUE(doll);
    GameObject* o = Instantiate(s.t.world, *doll);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Parent(), nullptr);
    EXPECT_EQ(o->Tag(), "Document");
    EXPECT_EQ(o->GetTransform().Position(), Vec3(0, 1, 0));
    // No frame has run, so both calls happened inside Instantiate.
    EXPECT_EQ(journal, (std::vector<std::string>{"doll.create", "doll.enable"}));
}

TEST_F(PrefabTest, EachInstanceUnderAParentRefersToItsOwnParts) {
    GameObject& shelf = s.t.world.CreateObject("Shelf");
    shelf.GetTransform().SetPosition(Vec3(10, 0, 0));
    GameObject* first = Instantiate(s.t.world, *doll, &shelf);
    GameObject* second = Instantiate(s.t.world, *doll, Vec3(0, 0, 5), Math::Euler(0, 90, 0), &shelf);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Parent(), &shelf);
    // Without a position given, the doll's own (0, 1, 0) counts as local to the shelf at (10, 0,
    // 0).
    EXPECT_EQ(first->GetTransform().Position(), Vec3(10, 1, 0));
    // A position that is given is in world space; as a local one it would have ended up at x = 10.
    EXPECT_LT(glm::distance(second->GetTransform().Position(), Vec3(0, 0, 5)), 1e-5f);
    EXPECT_NEAR(second->GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(first->GetComponent<Door>()->hinge.Get(), first->FindChild("Body"));
    EXPECT_EQ(second->GetComponent<Door>()->hinge.Get(), second->FindChild("Body"));
}

TEST(PrefabErrors, BadPrefabBuildsNothingAndNamesTheField) {
    Testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Prefabs");
    std::ofstream(folder.Path() / "Prefabs/Bad.json")
        << R"({"name": "Bad", "children": [{"name": "Part", "components": [{"type": "Door", "fields": {"hinge": "Bad/Gone"}}]}]})";
    SceneWorld s(folder.Path());
    AssetRef<Prefab> bad = s.assets.Load<Prefab>("Prefabs/Bad.json");
    // The missing hinge object does not stop the load; the path is only looked up when an instance
    // is built.
    ASSERT_TRUE(bad);
    LogCapture log;
    EXPECT_EQ(Instantiate(s.t.world, *bad), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Entries()[0].text, "Prefabs/Bad.json: Bad/Part: Door.hinge: no object has the path \"Bad/Gone\"");
    // The fault sits in a child, yet the parent must not remain either, not even inactive.
    EXPECT_TRUE(s.t.world.FindObjectsOfType<GameObject>(true).empty());
}

TEST(PrefabErrors, WorldWithoutSceneManagerCannotInstantiate) {
    Testing::TestWorld t;
    AssetDatabase assets(VIGIL_SCENE_FIXTURES);
    AssetRef<Prefab> doll = assets.Load<Prefab>("Prefabs/Doll.json");
    LogCapture log;
    EXPECT_EQ(Instantiate(t.world, *doll), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
