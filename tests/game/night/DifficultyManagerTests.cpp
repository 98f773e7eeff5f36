// The difficulty setting: the first run's default, the one instance of the run, the setters bound
// by name, and reads that go to the stored preferences every time.
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/night/DifficultyManager.h"
#include "game/night/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;
using Difficulty = DifficultyManager::Difficulty;

namespace {

class DifficultyTest : public ::testing::Test {
protected:
    DifficultyTest() { RegisterNightComponents(components); }

    // The component is added through the registry under its string name, as scene data would name
    // it. The cast is to a reference, so a component of another type under that name throws
    // instead of yielding null.
    DifficultyManager& Create(const char* name = "Difficulty") {
        return dynamic_cast<DifficultyManager&>(*components.Add(t.world.CreateObject(name), "DifficultyManager"));
    }
    // What a later run would read from the file.
    int Saved(int missing = -1) {
        // A second Preferences object is built from the same file, so a value that was set but not
        // saved does not show. The default of -1 tells a missing key from a stored level.
        return Preferences(t.world.GetPreferences().File()).GetInt("Difficulty", missing);
    }

    Testing::TestWorld t;
    ComponentRegistry components;
};

TEST_F(DifficultyTest, FirstRunStoresMediumAndSavesIt) {
    DifficultyManager& manager = Create();
    EXPECT_EQ(DifficultyManager::Instance().Get(), &manager);
    EXPECT_TRUE(manager.Owner().Persistent());
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(manager.GetCurrentDifficulty(), Difficulty::Medium);
}

TEST_F(DifficultyTest, StoredLevelIsKeptAtCreation) {
    t.world.GetPreferences().SetInt("Difficulty", 3);
    EXPECT_EQ(Create().GetCurrentDifficulty(), Difficulty::Insane);
}

TEST_F(DifficultyTest, DuplicateDestroysItsObjectAndWritesNothing) {
    DifficultyManager& first = Create("First");
    // The first manager has just stored its default. Deleting the key, and saving that, makes any
    // write by the duplicate visible as the key coming back.
    t.world.GetPreferences().DeleteKey("Difficulty");
    t.world.GetPreferences().Save();

    Ref<GameObject> duplicate = Create("Second").Owner();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(DifficultyManager::Instance().Get(), &first);
    EXPECT_FALSE(t.world.GetPreferences().HasKey("Difficulty"));
    t.Frames(1);
    EXPECT_EQ(DifficultyManager::Instance().Get(), &first);
}

TEST_F(DifficultyTest, SlotNamingAGoneInstanceIsFree) {
    {
        // The slot outlives a world, so this manager is left behind in it when the inner scope
        // ends. Reading the slot must then give an empty reference, not the old instance.
        Testing::TestWorld earlier;
        earlier.world.CreateObject("Difficulty").AddComponent<DifficultyManager>();
    }
    EXPECT_FALSE(DifficultyManager::Instance()) << "its world is gone";
    DifficultyManager& first = Create("First");
    EXPECT_EQ(DifficultyManager::Instance().Get(), &first);

    // No frame runs between this and the next Create, so the slot has to be free as soon as its
    // holder is marked for destruction. Otherwise the new manager would take itself for a
    // duplicate.
    t.world.Destroy(first.Owner());
    DifficultyManager& next = Create("Next");
    EXPECT_EQ(DifficultyManager::Instance().Get(), &next);
    EXPECT_TRUE(Ref<GameObject>(next.Owner()));
}

TEST_F(DifficultyTest, SettersBoundByNameStoreAndSaveTheirLevel) {
    struct Case {
        const char* handler;
        Difficulty level;
    };
    // The order matters: a new manager starts at Medium, and each case differs from the level
    // before it. A handler that is not bound, or does nothing, therefore fails its own case.
    const Case cases[] = {{"SetHard", Difficulty::Hard},
                          {"SetEasy", Difficulty::Easy},
                          {"SetInsane", Difficulty::Insane},
                          {"SetMedium", Difficulty::Medium}};
    DifficultyManager& manager = Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        manager.Owner().SendMessage(c.handler);
        EXPECT_EQ(manager.GetCurrentDifficulty(), c.level);
        EXPECT_EQ(Saved(), static_cast<int>(c.level));
    }
}

TEST_F(DifficultyTest, EveryReadGoesToTheStoredValueUnchecked) {
    DifficultyManager& manager = Create();
    manager.SetHard();
    // Written past the setters, 7 matches no level and must come back as it is.
    t.world.GetPreferences().SetInt("Difficulty", 7);
    EXPECT_EQ(static_cast<int>(manager.GetCurrentDifficulty()), 7) << "its readers deal with other values";
    // The last level set was Hard, so Medium here can come from the read's own default but not
    // from a remembered value.
    t.world.GetPreferences().DeleteKey("Difficulty");
    EXPECT_EQ(manager.GetCurrentDifficulty(), Difficulty::Medium);
}

}  // namespace
