#pragma once
// Places the night's collectible dolls on the scene's marker objects. How many come from the
// stored difficulty; which ones from a pool of epic, rare and common draws, plus at most one
// legendary won against a pity chance that grows with every spawn that brings none (from the
// second night on) and falls back to its base when a legendary is collected for the first time.
// The pity chance lives only in the stored preferences, so it survives restarts.
//
// The night manager calls SpawnDocuments() at the first night and after it has stored each new
// night's number, so every call reads the night and the difficulty afresh.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/scene/Prefab.h"

class PlushSpawnManager : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "PlushSpawnManager";

    // The doll templates of one rarity.
    struct RarityCategory {
        std::string name;   // a label only
        int maxToSpawn = 0; // how many draws of this rarity go into a night's pool
        std::vector<Engine::AssetRef<Engine::Prefab>> documentPrefabs;

        void Fields(Engine::FieldVisitor& f) {
            f.Field("name", name);
            f.Field("maxToSpawn", maxToSpawn);
            f.Field("documentPrefabs", documentPrefabs);
        }
    };

    RarityCategory common{"Common", 4, {}};
    RarityCategory rare{"Rare", 3, {}};
    RarityCategory epic{"Epic", 2, {}};
    // A night has at most one legendary, so its maxToSpawn is not used.
    RarityCategory legendary{"Legendary", 1, {}};

    // Clears the dolls present and places the night's dolls.
    void SpawnDocuments();
    // Destroys every active object with the doll tag, at the end of the frame.
    void ClearExistingDocuments();
    // Puts the stored pity chance back to its base; a newly owned legendary doll calls it.
    void ResetLegendaryChance();

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("common", common);
        f.Field("rare", rare);
        f.Field("epic", epic);
        f.Field("legendary", legendary);
        f.Field("_spawnPointTag", _spawnPointTag);
        f.Field("_documentTag", _documentTag);
        f.Field("baseLegendaryChance", baseLegendaryChance);
        f.Field("legendaryChanceIncrease", legendaryChanceIncrease);
        f.Field("maxLegendaryChance", maxLegendaryChance);
    }

private:
    using Template = Engine::AssetRef<Engine::Prefab>;

    static constexpr std::string_view LegendaryPityChanceKey = "LegendaryPityChance";
    static constexpr std::string_view DifficultyKey = "Difficulty";
    static constexpr std::string_view CurrentNightKey = "CurrentNight";

    // An empty template when the list is empty.
    Template GetRandomPrefab(const std::vector<Template>& prefabList);
    // maxAmount independent draws, so one template may come more than once.
    void PopulatePool(std::vector<Template>& pool, const std::vector<Template>& prefabs, int maxAmount);
    // Fisher-Yates from the end of the list; a list of 0 or 1 elements draws nothing.
    template <class T>
    void ShuffleList(std::vector<T>& list);
    void Place(const std::vector<Template>& selection);

    std::string _spawnPointTag = "SpawnPoint";
    std::string _documentTag = "Document";
    // Percentages, 0 to 100.
    float baseLegendaryChance = 5;       // the chance at start and after a reset
    float legendaryChanceIncrease = 1;   // added after each spawn without a legendary
    float maxLegendaryChance = 40;       // the chance never grows past it
    // The markers found by the latest spawn, in shuffled order.
    std::vector<Engine::Ref<Engine::GameObject>> _spawnPoints;
};
