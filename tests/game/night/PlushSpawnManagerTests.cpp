// The nightly doll spawn: how many dolls the difficulty asks for, too few markers, the legendary
// pity chance over the nights, empty template entries, and the draws a spawn takes from the
// engine's one random stream.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/Registration.h"
#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"
#include "engine/scene/SceneManager.h"
#include "game/night/DollObject.h"
#include "game/night/PlushSpawnManager.h"
#include "game/night/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// A doll template whose object and stored key are both `key`.
AssetRef<Prefab> Doll(const std::string& key, RarityType rarity = RarityType::Common) {
    auto prefab = std::make_shared<Prefab>();
    prefab->path = "dolls/" + key + ".json";
    prefab->data = {{"name", key},
                    {"tag", "Document"},
                    {"components", Data::Json::array({{{"type", "DollObject"},
                                                       {"fields", {{"documentName", key}, {"rarity", static_cast<int>(rarity)}}}}})}};
    return prefab;
}

// A gameplay scene with markers and a spawner whose lists hold one template each.
struct DollScene {
    DollScene() : assets(VIGIL_ASSETS_DIR) {
        RegisterAudio(components, assets);
        RegisterNightComponents(components);
        t.world.AddSystem<SceneManager>(assets, components, ProjectSettings{});
        GameObject& o = t.world.CreateObject("Dolls");
        spawner = &dynamic_cast<PlushSpawnManager&>(*components.Add(o, "PlushSpawnManager"));
        spawner->common.documentPrefabs = {Doll("Bunny")};
        spawner->rare.documentPrefabs = {Doll("Fox", RarityType::Rare)};
        spawner->epic.documentPrefabs = {Doll("Owl", RarityType::Epic)};
        spawner->legendary.documentPrefabs = {Doll("Dragon", RarityType::Legendary)};
    }

    // Private tuning values, as scene data sets them.
    void Tune(const Data::Json& fields) {
        Data::FieldReader reader(fields, {"test"}, assets);
        spawner->Fields(reader);
        reader.Finish();
    }
    void Markers(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& m = t.world.CreateObject("Marker" + std::to_string(i));
            m.SetTag("SpawnPoint");
            m.GetTransform().SetPositionAndRotation(Vec3(static_cast<float>(i), 0, 2), Math::Euler(0, 10.0f * i, 0));
        }
    }
    void Store(int night, std::optional<float> chance, std::optional<int> difficulty = std::nullopt) {
        Preferences& prefs = t.world.GetPreferences();
        prefs.SetInt("CurrentNight", night);
        if (chance) prefs.SetFloat("LegendaryPityChance", *chance);
        if (difficulty) prefs.SetInt("Difficulty", *difficulty);
    }
    // Spawns and lets the frame end, so that cleared dolls are gone.
    std::vector<DollObject*> Spawn() {
        spawner->SpawnDocuments();
        t.Frames(1);
        return t.world.FindObjectsOfType<DollObject>();
    }
    // What a later run would read from the file.
    std::optional<float> SavedChance() {
        Preferences saved(t.world.GetPreferences().File());
        if (!saved.HasKey("LegendaryPityChance")) return std::nullopt;
        return saved.GetFloat("LegendaryPityChance");
    }

    Testing::TestWorld t;
    AssetDatabase assets;
    ComponentRegistry components;
    PlushSpawnManager* spawner = nullptr;
};

int CountRarity(const std::vector<DollObject*>& dolls, RarityType rarity) {
    int n = 0;
    for (const DollObject* d : dolls) n += d->rarity == rarity;
    return n;
}

TEST(DollSpawn, DollCountFollowsTheStoredDifficulty) {
    struct Case {
        std::optional<int> difficulty;
        int dolls;
    };
    const Case cases[] = {{std::nullopt, 9}, {0, 5}, {1, 7}, {2, 9}, {3, 11}, {4, 9}, {-1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty ? std::to_string(*c.difficulty) : "absent");
        DollScene s;
        s.Markers(20);
        s.Store(1, std::nullopt, c.difficulty);
        LogCapture log;
        std::vector<DollObject*> dolls = s.Spawn();
        ASSERT_EQ(dolls.size(), static_cast<std::size_t>(c.dolls));
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);

        std::set<float> xs;
        for (DollObject* d : dolls) {
            const Transform& at = d->Owner().GetTransform();
            GameObject* marker = s.t.world.Find("Marker" + std::to_string(static_cast<int>(at.Position().x)));
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(d->Owner().Parent(), nullptr);
            EXPECT_LT(glm::distance(at.Position(), marker->GetTransform().Position()), 1e-5f);
            EXPECT_NEAR(at.EulerAngles().y, marker->GetTransform().EulerAngles().y, 1e-3f);
            xs.insert(at.Position().x);
        }
        EXPECT_EQ(xs.size(), dolls.size()) << "one doll per marker";
        // The pool of 2 epic, 3 rare and 4 common draws comes first, then common ones.
        if (c.dolls == 11) {
            EXPECT_EQ(CountRarity(dolls, RarityType::Epic), 2);
            EXPECT_EQ(CountRarity(dolls, RarityType::Rare), 3);
            EXPECT_EQ(CountRarity(dolls, RarityType::Common), 6);
        }
    }
}

TEST(DollSpawn, MarkersAndThePoolAreShuffledAtEachSpawn) {
    // Easy wants 5 dolls of the pool's 9 draws (2 epic, 3 rare, 4 common) and 10 markers: in
    // pool order that would always be the epic and rare ones, on the first five markers.
    DollScene s;
    s.Markers(10);
    s.Store(1, std::nullopt, 0);
    std::set<int> markersUsed;
    std::set<int> commonsPerNight;
    for (int spawn = 0; spawn < 30; ++spawn) {
        const std::vector<DollObject*> dolls = s.Spawn();
        ASSERT_EQ(dolls.size(), 5u);
        for (const DollObject* d : dolls) markersUsed.insert(static_cast<int>(d->Owner().GetTransform().Position().x));
        commonsPerNight.insert(CountRarity(dolls, RarityType::Common));
    }
    EXPECT_EQ(markersUsed.size(), 10u) << "every marker gets its turn";
    EXPECT_GT(commonsPerNight.size(), 1u) << "which of the pool's draws stand changes from night to night";
}

TEST(DollSpawn, TooFewMarkersSpawnsOnePerMarkerWithAnError) {
    struct Case {
        int markers;
        const char* line;
    };
    const Case cases[] = {
        {6, "Not enough spawn points to meet the requirement! Found 6, but need 11. Spawning as many as possible."},
        {0, "Not enough spawn points to meet the requirement! Found 0, but need 11. Spawning as many as possible."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markers);
        DollScene s;
        s.Markers(c.markers);
        s.Store(2, 100.0f, 3);   // a legendary is chosen, and has no marker when there are none
        LogCapture log;
        EXPECT_EQ(s.Spawn().size(), static_cast<std::size_t>(c.markers));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Entries()[0].text, c.line);
    }
}

TEST(DollSpawn, EachSpawnReplacesTheDollsOfTheLastOne) {
    DollScene s;
    s.Markers(12);
    GameObject& shelved = s.t.world.CreateObject("Shelved");
    shelved.SetTag("Document");
    shelved.SetActive(false);
    s.Spawn();
    EXPECT_EQ(s.Spawn().size(), 9u);
    EXPECT_TRUE(Ref<GameObject>(shelved)) << "only active dolls are cleared";
}

TEST(DollSpawn, PityChanceGrowsPerSpawnFromTheSecondNightUpToItsMaximum) {
    struct Case {
        int night;
        std::optional<float> stored;
        std::optional<float> after;
    };
    const Case cases[] = {
        {2, std::nullopt, 6.0f},   // the base 5 is used and raised
        {2, 12.0f, 13.0f},
        {5, 39.5f, 40.0f},         // clamped at the maximum, not 40.5
        {3, 40.0f, 40.0f},
        {1, 12.0f, 12.0f},         // the first night never raises it
        {1, std::nullopt, std::nullopt},
        {0, 7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "night " << c.night << " stored " << c.stored.value_or(-1));
        DollScene s;
        s.spawner->legendary.documentPrefabs.clear();   // so no spawn chooses one
        s.Markers(10);
        s.Store(c.night, c.stored);
        s.Spawn();
        EXPECT_EQ(s.SavedChance(), c.after);
    }
}

TEST(DollSpawn, PityChanceFollowsTheTunedValues) {
    DollScene s;
    s.spawner->legendary.documentPrefabs.clear();
    s.Tune({{"baseLegendaryChance", 10.0f}, {"legendaryChanceIncrease", 2.5f}, {"maxLegendaryChance", 14.0f}});
    s.Markers(10);
    s.Store(2, std::nullopt);
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        s.Spawn();
        seen.push_back(s.SavedChance().value_or(-1));
    }
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 14.0f, 14.0f}));
}

TEST(DollSpawn, ChosenLegendaryIsPlacedAndLeavesTheChanceAsItWas) {
    DollScene s;
    s.Markers(10);
    s.Store(2, 100.0f);   // every draw from 0 to 100 wins
    std::vector<DollObject*> dolls = s.Spawn();
    EXPECT_EQ(dolls.size(), 9u);
    EXPECT_EQ(CountRarity(dolls, RarityType::Legendary), 1);
    EXPECT_EQ(s.SavedChance(), 100.0f);
}

TEST(DollSpawn, FirstNightUsesNoPityChanceButStillDraws) {
    DollScene first;
    first.Markers(10);
    first.Store(1, 40.0f);
    int legendaries = 0;
    for (int i = 0; i < 50; ++i) legendaries += CountRarity(first.Spawn(), RarityType::Legendary);
    EXPECT_EQ(legendaries, 0) << "only a draw of exactly 0 could win";
    EXPECT_EQ(first.SavedChance(), 40.0f);

    // A second night with no chance at all takes the same draws, so the same dolls stand where they did.
    DollScene later;
    later.Markers(10);
    later.Store(2, 0.0f);
    DollScene night1;
    night1.Markers(10);
    night1.Store(1, 40.0f);
    auto where = [](const std::vector<DollObject*>& dolls) {
        std::vector<std::tuple<float, std::string>> out;
        for (const DollObject* d : dolls) out.emplace_back(d->Owner().GetTransform().Position().x, d->documentName);
        return out;
    };
    EXPECT_EQ(where(night1.Spawn()), where(later.Spawn()));
}

TEST(DollSpawn, EmptyTemplateEntryIsDrawnAndPlacedAsNothingWithOneWarning) {
    DollScene full;
    DollScene gaps;
    for (DollScene* s : {&full, &gaps}) {
        s->Markers(10);
        s->spawner->epic.documentPrefabs.clear();
        s->spawner->rare.documentPrefabs.clear();
    }
    gaps.spawner->common.documentPrefabs = {AssetRef<Prefab>()};
    full.spawner->common.documentPrefabs = {Doll("Bunny")};
    LogCapture log;
    EXPECT_EQ(gaps.Spawn().size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one per spawn, not one per entry";
    EXPECT_EQ(full.Spawn().size(), 9u);
    EXPECT_EQ(gaps.t.world.GetRandom().Value(), full.t.world.GetRandom().Value()) << "the same draws were taken";
}

TEST(DollSpawn, ShuffleOfNoneOrOneElementDrawsNothing) {
    // With only epic templates at maxToSpawn 0 or 1, a spawn draws the legendary roll and one index per
    // pool entry; shuffling 0 or 1 markers and a pool of 0 or 1 takes nothing more.
    for (int markers : {0, 1}) {
        for (int pool : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << markers << " markers, pool of " << pool);
            DollScene s;
            s.Markers(markers);
            s.spawner->common.documentPrefabs.clear();
            s.spawner->rare.documentPrefabs.clear();
            s.spawner->legendary.documentPrefabs.clear();
            s.spawner->epic.maxToSpawn = pool;
            Random expected = s.t.world.GetRandom();
            expected.Range(0.0f, 100.0f);
            for (int i = 0; i < pool; ++i) expected.Range(0, 1);
            s.spawner->SpawnDocuments();
            EXPECT_EQ(s.t.world.GetRandom().Value(), expected.Value());
        }
    }
}

}  // namespace
