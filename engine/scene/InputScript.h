#pragma once
// Timed input for headless runs: axis values and button and key holds, read from a small text
// file (its format is in docs/data-format.md):
//
//     # seconds  what  name        value
//     0          axis  Vertical    1
//     2.5        axis  Vertical    clear
//     1          hold  Jump        0.1
//     3          key   e           0.05
//
// The runner applies, before each frame, every change due by that frame's start time.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace Engine {

class InputScript {
public:
    enum class Kind { Axis, ClearAxis, Button, Key };
    struct Change {
        float time = 0;
        Kind kind = Kind::Axis;
        std::string name;
        float value = 0;    // the axis value
        bool held = false;  // for buttons and keys
    };

    // A line that does not parse: one error naming the file and the line, and nothing.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName);
    static std::optional<InputScript> Load(const std::filesystem::path& file);

    // Applies the changes due at or before `time`, seconds since the run began, in time order
    // (lines with the same time in file order).
    void Apply(Input& input, double time);
    bool Finished() const { return next == changes.size(); }
    const std::vector<Change>& Changes() const { return changes; }

private:
    std::vector<Change> changes;
    std::size_t next = 0;
};

}  // namespace Engine
