// Picking up a doll: only with a night manager present, what is stored and when, the legendary
// pity reset, the count toward the night's quota, an owned doll picked up again, and the doll
// vanishing at once and going away when its sound has ended.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Registration.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/night/DollObject.h"
#include "game/night/GameManager.h"
#include "game/night/PlushSpawnManager.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// A night manager that is present but never starts a night, so that only the dolls count.
GameManager& NightManager(Testing::TestWorld& w) {
    GameManager& night = w.world.CreateObject("Night").AddComponent<GameManager>();
    // This has to come before the first frame, when the night would start. The instance slot is
    // claimed at creation, so dolls still find the manager and count on it while it is disabled.
    night.SetEnabled(false);
    return night;
}

class DollTest : public ::testing::Test {
protected:
    DollTest() : assets(VIGIL_ASSETS_DIR) {
        RegisterAudio(components, assets);
        auto recorder = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before the move. The audio system then owns the recorder, so
        // the pointer is good for as long as that system lives in the world.
        backend = recorder.get();
        t.world.AddSystem<AudioSystem>(std::move(recorder));
        t.world.AddSystem<PhysicsWorld>();
        night = &NightManager(t);
    }

    // The key serves as both the object's name and the stored name, so the name in a started
    // sound's record identifies the doll. Without a sound, the clip reference stays empty and the
    // doll has nothing to wait for.
    DollObject& Doll(const std::string& key, RarityType rarity = RarityType::Common, bool withSound = true) {
        GameObject& o = t.world.CreateObject(key.empty() ? "Nameless" : key);
        o.SetTag("Document");
        o.AddComponent<MeshRenderer>();
        o.AddComponent<BoxCollider>();
        DollObject& doll = o.AddComponent<DollObject>();
        doll.documentName = key;
        doll.rarity = rarity;
        if (withSound) doll.collectSound = assets.Load<AudioClip>("audio/collect.wav");
        return doll;
    }
    // What a later run would read from the file.
    std::optional<float> Saved(const std::string& key) {
        Preferences saved(t.world.GetPreferences().File());
        if (!saved.HasKey(key)) return std::nullopt;
        // The pity chance is stored as a float and an owned doll as an int, so the getter follows
        // the key. Both come back as float: an owned doll reads 1.0, and a key that was never
        // saved gives no value at all.
        return key == "LegendaryPityChance" ? saved.GetFloat(key) : static_cast<float>(saved.GetInt(key));
    }
    // Frames until the object is gone; how many it took, or -1 if it stays.
    static int FramesUntilGone(Testing::TestWorld& t, const Ref<GameObject>& o, int limit = 120) {
        for (int i = 1; i <= limit; ++i) {
            // The frame runs before the test, so an object destroyed at the end of the current
            // frame counts as 1, the smallest result. The default limit of 120 is two seconds at
            // 60 frames a second.
            t.Frames(1);
            if (!o) return i;
        }
        return -1;
    }

    Testing::TestWorld t;
    AssetDatabase assets;
    ComponentRegistry components;
    NullAudioBackend* backend = nullptr;
    GameManager* night = nullptr;
};

TEST_F(DollTest, NewDollIsStoredAndVanishesAtOnceThenGoesWhenItsSoundEnds) {
    DollObject& doll = Doll("Bunny");
    t.Frames(1);
    // The tests hold a Ref because the object goes away while they run. It turns false then,
    // whereas the plain reference to the doll would dangle.
    const Ref<GameObject> o = doll.Owner();
    LogCapture log;
    o->SendMessage("Interaction");

    // No frame has run since the message, so everything checked up to the count happens inside the
    // interaction itself. Only the removal of the object waits.
    EXPECT_EQ(Saved("Bunny"), 1.0f);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "Collected and saved document: Bunny");
    EXPECT_FALSE(o->GetComponent<MeshRenderer>()->Enabled());
    EXPECT_FALSE(o->GetComponent<BoxCollider>()->Enabled()) << "the look ray no longer finds it";
    ASSERT_EQ(backend->Started().size(), 1u);
    EXPECT_EQ(backend->Started()[0].clip, "collect");
    EXPECT_TRUE(backend->Started()[0].oneShot);
    EXPECT_EQ(night->dollsCollected, 1);

    // 0.4 s of sound at 60 frames a second.
    const int frames = FramesUntilGone(t, o);
    // 0.4 s times 60 gives 24 frames, and going earlier would cut the sound off. The upper bound
    // allows three more frames for the end of the sound to be noticed.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 27);
}

TEST_F(DollTest, WhatAPickUpStoresAndWhetherItResetsThePity) {
    struct Case {
        const char* what;
        std::string key;
        RarityType rarity;
        bool owned;
        bool spawner;
        float chance;
        const char* line;   // the log lines, joined; empty for none
        float chanceAfter;
    };
    // The reset needs all of these together: a legendary, a key, a doll not yet owned and a
    // spawner in the world. Each case that keeps its 12 lacks one of them. The first case goes
    // from 12 to 5 and logs two lines, joined here by a bar.
    const Case cases[] = {
        {"new legendary", "Dragon", RarityType::Legendary, false, true, 12,
         "Collected and saved document: Dragon|Legendary chance reset from 12% back to base 5%.", 5},
        {"chance in general format", "Dragon", RarityType::Legendary, false, true, 7.5f,
         "Collected and saved document: Dragon|Legendary chance reset from 7.5% back to base 5%.", 5},
        {"owned legendary", "Dragon", RarityType::Legendary, true, true, 12, "", 12},
        {"nameless legendary", "", RarityType::Legendary, false, true, 12, "", 12},
        {"legendary without a spawner", "Dragon", RarityType::Legendary, false, false, 12,
         "Collected and saved document: Dragon", 12},
        {"new epic", "Owl", RarityType::Epic, false, true, 12, "Collected and saved document: Owl", 12},
    };
    // Each case has a world of its own, whose night manager claims the slot.
    t.world.DestroyImmediate(night->Owner());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::TestWorld w;
        Preferences& prefs = w.world.GetPreferences();
        // The chance and the owned key are saved before the pick-up. The file then holds a known
        // start, and a chance of 12 read back later means it was left alone, not that it was never
        // written.
        prefs.SetFloat("LegendaryPityChance", c.chance);
        if (c.owned) prefs.SetInt(c.key, 1);
        prefs.Save();
        if (c.spawner) w.world.CreateObject("Dolls").AddComponent<PlushSpawnManager>();
        const Ref<GameManager> counter = NightManager(w);
        GameObject& o = w.world.CreateObject("Doll");
        DollObject& doll = o.AddComponent<DollObject>();
        doll.documentName = c.key;
        doll.rarity = c.rarity;
        // This frame gets the components' start over with before the capture begins, so the
        // captured lines come from the pick-up alone.
        w.Frames(1);

        LogCapture log;
        o.SendMessage("Interaction");
        std::string lines;
        for (const LogEntry& e : log.Entries()) lines += (lines.empty() ? "" : "|") + e.text;
        EXPECT_EQ(lines, c.line);
        Preferences saved(prefs.File());
        EXPECT_EQ(saved.GetFloat("LegendaryPityChance"), c.chanceAfter);
        // The key is in the file if it was there before or if the doll has a name. The nameless
        // legendary is the one case that must leave no entry behind.
        EXPECT_EQ(saved.HasKey(c.key), c.owned || !c.key.empty());
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->dollsCollected, 1) << "counted all the same";
        // These dolls have no sound, so they go at the end of the same frame.
        EXPECT_EQ(FramesUntilGone(w, o), 1) << "picked up all the same";
    }
}

TEST_F(DollTest, SecondCopyOfAnOwnedDollIsPickedUpButStoresNothing) {
    t.world.GetPreferences().SetInt("Bunny", 1);
    // Saving clears the dirty mark left by the line above. If the mark is set after the pick-up,
    // the pick-up wrote something.
    t.world.GetPreferences().Save();
    DollObject& copy = Doll("Bunny");
    t.Frames(1);
    const Ref<GameObject> o = copy.Owner();
    LogCapture log;
    o->SendMessage("Interaction");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(t.world.GetPreferences().Dirty());
    EXPECT_EQ(backend->Started().size(), 1u);
    EXPECT_FALSE(o->GetComponent<MeshRenderer>()->Enabled());
    EXPECT_EQ(night->dollsCollected, 1);
    // More than one frame shows that the copy also waits for its sound, as a new doll does.
    EXPECT_GT(FramesUntilGone(t, o), 1);
}

TEST_F(DollTest, SecondInteractionWhileItsSoundPlaysChangesNothing) {
    DollObject& doll = Doll("Bunny");
    t.Frames(1);
    const Ref<GameObject> o = doll.Owner();
    o->SendMessage("Interaction");
    // Three frames are well inside the sound's 24, so the doll still exists and can receive the
    // second message.
    t.Frames(3);
    // With the key still stored, the second message would write nothing anyway because the doll is
    // owned. Deleting it means only the doll's own record of being picked up can stop a second
    // store.
    t.world.GetPreferences().DeleteKey("Bunny");
    o->SendMessage("Interaction");
    EXPECT_EQ(backend->Started().size(), 1u);
    EXPECT_FALSE(t.world.GetPreferences().HasKey("Bunny"));
    EXPECT_EQ(night->dollsCollected, 1);
}

TEST_F(DollTest, WithoutANightManagerTheDollStaysAndNothingIsStored) {
    DollObject& doll = Doll("Bunny");
    t.Frames(1);
    // The manager was created in the fixture, so it is removed here, and the frame after it
    // completes the removal before the doll is touched.
    t.world.Destroy(night->Owner());
    t.Frames(1);
    const Ref<GameObject> o = doll.Owner();
    // The second attempt must give the same warning as the first. A doll that marked itself as
    // collected before looking for the manager would stay silent here.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture log;
        o->SendMessage("Interaction");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Entries()[0].text, "[DollObject] GameManager.Instance was null!");
    }
    EXPECT_FALSE(Saved("Bunny"));
    EXPECT_TRUE(backend->Started().empty());
    EXPECT_TRUE(o->GetComponent<MeshRenderer>()->Enabled());
    // Thirty frames outlast the 24 of the sound, so a removal scheduled by a refused attempt would
    // show up.
    EXPECT_EQ(FramesUntilGone(t, o, 30), -1);

    // A night manager that comes later finds the doll collectable.
    GameManager& later = NightManager(t);
    o->SendMessage("Interaction");
    EXPECT_EQ(Saved("Bunny"), 1.0f);
    EXPECT_EQ(later.dollsCollected, 1);
}

TEST_F(DollTest, AudioSourceIsTakenOrAddedAtTheFirstFrame) {
    DollObject& bare = Doll("Bare");
    DollObject& equipped = Doll("Equipped");
    // Added before the first frame, this source is there when the doll looks for one. The count of
    // 1 below shows that it was used and no second one was added beside it.
    AudioSource& own = equipped.Owner().AddComponent<AudioSource>();
    EXPECT_EQ(bare.Owner().GetComponent<AudioSource>(), nullptr);
    t.Frames(1);
    EXPECT_NE(bare.Owner().GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(equipped.Owner().GetComponents<AudioSource>().size(), 1u);
    equipped.Owner().SendMessage("Interaction");
    ASSERT_EQ(backend->Started().size(), 1u);
    EXPECT_EQ(backend->Started()[0].object, "Equipped");
    EXPECT_TRUE(own.IsPlaying());
}

TEST_F(DollTest, DollWithoutSoundGoesAtTheEndOfTheFrame) {
    DollObject& silent = Doll("Silent", RarityType::Common, false);
    // Picked up before its first frame: the pick-up finds its audio source itself.
    const Ref<GameObject> o = silent.Owner();
    o->SendMessage("Interaction");
    // A result of 1 means the object was gone after the first frame, with no delay for a sound
    // that never started.
    EXPECT_EQ(FramesUntilGone(t, o), 1);
    EXPECT_TRUE(backend->Started().empty());
    EXPECT_EQ(Saved("Silent"), 1.0f);
}

}  // namespace
