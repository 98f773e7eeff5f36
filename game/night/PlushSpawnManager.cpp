/*
 * Each spawn clears the old dolls, settles how many are wanted, collects and shuffles the markers,
 * builds a selection of templates and pairs entry i of it with marker i. The selection is filled
 * in order: a won legendary, then entries of the shuffled pool, then extra common draws. The
 * stored preferences supply the difficulty, the night and the pity chance. A chance that has grown
 * is written back after placing, while putting it back to its base is left to a separate call.
 */
#include "game/night/PlushSpawnManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// From the stored difficulty: 5, 7, 9 and 11 for Easy to Insane, 9 for anything else.
int DollsFor(int difficulty) { return difficulty >= 0 && difficulty <= 3 ? 2 * difficulty + 5 : 9; }

}  // namespace

void PlushSpawnManager::SpawnDocuments() {
    ClearExistingDocuments();
    Preferences& prefs = GetWorld().GetPreferences();
    int wanted = DollsFor(prefs.GetInt(DifficultyKey, 2));

    _spawnPoints.clear();
    for (GameObject* marker : GetWorld().FindAllWithTag(_spawnPointTag)) _spawnPoints.emplace_back(marker);
    ShuffleList(_spawnPoints);
    const int markers = static_cast<int>(_spawnPoints.size());
    // Too few markers is logged but does not stop the spawn: with 6 markers and 9 dolls wanted, 6
    // becomes the new target.
    if (markers < wanted) {
        Log::Error(FormatTemplate(
            "Not enough spawn points to meet the requirement! Found {0}, but need {1}. Spawning as many as possible.",
            {FormatNumber(markers), FormatNumber(wanted)}));
        wanted = markers;
    }

    std::vector<Template> selection;
    const int night = prefs.GetInt(CurrentNightKey, 1);
    const float chance = night < 2 ? 0.0f : prefs.GetFloat(LegendaryPityChanceKey, baseLegendaryChance);
    // Drawn on the first night too, so the stream of draws does not depend on the night.
    const float roll = GetRandom().Range(0.0f, 100.0f);
    bool legendaryChosen = false;
    // The legendary goes in first, so the loops below, which stop at the wanted count, cannot
    // crowd it out.
    if (roll <= chance && !legendary.documentPrefabs.empty()) {
        selection.push_back(GetRandomPrefab(legendary.documentPrefabs));
        legendaryChosen = true;
    }

    std::vector<Template> pool;
    PopulatePool(pool, epic.documentPrefabs, epic.maxToSpawn);
    PopulatePool(pool, rare.documentPrefabs, rare.maxToSpawn);
    PopulatePool(pool, common.documentPrefabs, common.maxToSpawn);
    // The pool is built epic first, so without this shuffle a small night would take its epics
    // before anything else. With the default 2, 3 and 4 draws it holds 9 entries; if 5 dolls are
    // wanted and a legendary is chosen, 4 of them are used.
    ShuffleList(pool);
    for (std::size_t i = 0; i < pool.size() && static_cast<int>(selection.size()) < wanted; ++i)
        selection.push_back(pool[i]);
    // Tops up a pool that is too small: 11 wanted against 9 in the pool takes 2 more common draws.
    // With no common templates the selection stays short.
    while (static_cast<int>(selection.size()) < wanted && !common.documentPrefabs.empty())
        selection.push_back(GetRandomPrefab(common.documentPrefabs));

    Place(selection);

    // The first night leaves the stored chance alone. With the default values a miss raises 5 to
    // 6, and 40 stays 40. A win does not lower the chance here; ResetLegendaryChance() does.
    if (night >= 2 && !legendaryChosen)
        prefs.SetFloat(LegendaryPityChanceKey, std::min(chance + legendaryChanceIncrease, maxLegendaryChance));
    prefs.Save();
}

void PlushSpawnManager::Place(const std::vector<Template>& selection) {
    const std::size_t count = std::min(selection.size(), _spawnPoints.size());
    bool warnedEmpty = false;
    for (std::size_t i = 0; i < count; ++i) {
        // A marker that no longer exists uses up its selection entry; the later pairs do not
        // shift.
        GameObject* marker = _spawnPoints[i].Get();
        if (!marker) continue;
        // An empty entry in a template list is an asset error: its marker stays bare.
        if (!selection[i]) {
            if (!warnedEmpty)
                Log::Warning("A doll template list has an empty entry; its marker stays empty. On: " + Owner().Path());
            warnedEmpty = true;
            continue;
        }
        const Transform& at = marker->GetTransform();
        Instantiate(GetWorld(), *selection[i], at.Position(), at.Rotation());
    }
}

void PlushSpawnManager::ClearExistingDocuments() {
    for (GameObject* doll : GetWorld().FindAllWithTag(_documentTag)) GetWorld().Destroy(*doll);
}

void PlushSpawnManager::ResetLegendaryChance() {
    Preferences& prefs = GetWorld().GetPreferences();
    // The old value is read for the log line only; with nothing stored it shows as the base.
    const float was = prefs.GetFloat(LegendaryPityChanceKey, baseLegendaryChance);
    Log::Info(FormatTemplate("Legendary chance reset from {0}% back to base {1}%.",
                             {FormatNumber(was), FormatNumber(baseLegendaryChance)}));
    prefs.SetFloat(LegendaryPityChanceKey, baseLegendaryChance);
    prefs.Save();
}

PlushSpawnManager::Template PlushSpawnManager::GetRandomPrefab(const std::vector<Template>& prefabList) {
    if (prefabList.empty()) return {};
    return prefabList[static_cast<std::size_t>(GetRandom().Range(0, static_cast<int>(prefabList.size())))];
}

void PlushSpawnManager::PopulatePool(std::vector<Template>& pool, const std::vector<Template>& prefabs, int maxAmount) {
    if (prefabs.empty()) return;
    for (int i = 0; i < maxAmount; ++i) pool.push_back(GetRandomPrefab(prefabs));
}

template <class T>
void PlushSpawnManager::ShuffleList(std::vector<T>& list) {
    int k = static_cast<int>(list.size());
    while (k > 1) {
        // The draw comes before k drops, so an element may also stay in its place. Three elements
        // take two draws: one from 0 to 2, then one from 0 to 1.
        const int j = GetRandom().Range(0, k);
        --k;
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(j)]);
    }
}
