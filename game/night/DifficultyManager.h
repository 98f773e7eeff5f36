#pragma once
// The player's chosen difficulty for the whole run. The level lives only in the stored preferences
// under "Difficulty"; this component is its one writer and the shared way to read it, so a change
// made in the menu is seen by the next read in any scene. The first instance claims the slot and
// survives scene loads; a copy in a scene loaded later destroys its own object at creation.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"

class DifficultyManager : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "DifficultyManager";

    enum class Difficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Insane = 3 };

    // The run's difficulty setting; test it for presence before use.
    static const Engine::Ref<DifficultyManager>& Instance() { return instance; }

    // Bound to the menu's difficulty controls in the scene. They use no state of the instance.
    void SetEasy() { SetDifficulty(Difficulty::Easy); }
    void SetMedium() { SetDifficulty(Difficulty::Medium); }
    void SetHard() { SetDifficulty(Difficulty::Hard); }
    void SetInsane() { SetDifficulty(Difficulty::Insane); }

    // The stored level, Medium when none is stored. Not range-checked: readers deal with values
    // that were stored from outside the game.
    Difficulty GetCurrentDifficulty() const;

    const Engine::MessageTable* Messages() const override;

protected:
    void OnCreate() override;

private:
    static constexpr std::string_view DifficultyKey = "Difficulty";

    void SetDifficulty(Difficulty difficulty);

    static inline Engine::Ref<DifficultyManager> instance;
};
