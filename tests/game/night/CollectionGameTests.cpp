// The owned-doll display: each row's object shown for a stored key and hidden otherwise, once, at
// the first frame.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/night/CollectionGame.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

TEST(CollectionDisplay, ShowsOwnedDollsOnceAtItsFirstFrame) {
    Testing::TestWorld t;
    t.world.GetPreferences().SetInt("Fox", 1);
    GameObject& fox = t.world.CreateObject("FoxShelf");
    fox.SetActive(false);
    GameObject& owl = t.world.CreateObject("OwlShelf");
    CollectionGame& display = t.world.CreateObject("Collection").AddComponent<CollectionGame>();
    display.collectionItems = {{"Fox", fox}, {"Owl", owl}, {"Bunny", {}}};

    LogCapture log;
    t.Frames(1);
    EXPECT_TRUE(fox.ActiveSelf());
    EXPECT_FALSE(owl.ActiveSelf());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "Checking collection status...");

    t.world.GetPreferences().SetInt("Owl", 1);
    t.Frames(2);
    EXPECT_FALSE(owl.ActiveSelf()) << "no refresh while it stays on screen";
}

}  // namespace
