#pragma once
// Timed input for headless runs: axis values, button and key holds, and what a player does in
// menus, read from a small text file (its format is in docs/data-format.md):
//
//     # seconds  what    name        value
//     0          axis    Vertical    1
//     2.5        axis    Vertical    clear
//     1          hold    Jump        0.1
//     3          key     e           0.05
//     4          press   Canvas/Menu/Play
//     5          select  Canvas/Options/FPS  1
//     6          focus   false
//     7          ad      reward
//
// The runner applies, before each frame, every change due by that frame's start time. A press or
// a choice that the player could not make (the widget does not take input, or another covers it)
// is refused with an error line and changes nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Layout.h"

namespace Engine {

class InputScript {
public:
    enum class Kind { Axis, ClearAxis, Button, Key, Press, Select, Focus, CloseAd, FinishAd };
    struct Change {
        float time = 0;
        Kind kind = Kind::Axis;
        std::string name;   // an axis, button or key; the path of a widget
        float value = 0;    // the axis value; the option's index
        bool held = false;  // for buttons and keys; the focus
        int line = 0;       // in the file, for error lines
    };

    // A line that does not parse: one error naming the file and the line, and nothing.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName);
    static std::optional<InputScript> Load(const std::filesystem::path& file);

    // Applies the changes due at or before `time`, seconds since the run began, in time order
    // (lines with the same time in file order). Widgets are found at their rectangles laid out
    // for `ui`'s reference resolution.
    void Apply(World& world, double time, const UiSettings& ui = {});
    bool Finished() const { return next == changes.size(); }
    const std::vector<Change>& Changes() const { return changes; }

private:
    void Press(World& world, const Change& c, const UiSettings& ui) const;
    void Select(World& world, const Change& c, const UiSettings& ui) const;
    void Ad(World& world, const Change& c) const;
    void Refuse(const Change& c, const std::string& why) const;

    std::string fileName;
    std::vector<Change> changes;
    std::size_t next = 0;
};

}  // namespace Engine
