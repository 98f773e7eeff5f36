#include "engine/scene/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"

namespace Engine {

namespace {

struct LineError {
    std::string message;
};

// Splits a line into words; a word in double quotes may hold spaces ("Mouse X").
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) throw LineError{"a quote is not closed"};
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') ++end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

float Number(const std::string& word, std::string_view what) {
    float value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        throw LineError{"the " + std::string(what) + " \"" + word + "\" is not a number"};
    return value;
}

float Duration(const std::string& word) {
    const float seconds = Number(word, "duration");
    if (seconds <= 0) throw LineError{"a hold lasts more than 0 seconds"};
    return seconds;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        try {
            const std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (w.size() != 4) throw LineError{"expected: time, axis|hold|key, name, value"};
            const float time = Number(w[0], "time");
            if (time < 0) throw LineError{"the time is before the start"};
            if (w[1] == "axis") {
                if (w[3] == "clear")
                    script.changes.push_back({time, Kind::ClearAxis, w[2]});
                else
                    script.changes.push_back({time, Kind::Axis, w[2], Number(w[3], "axis value")});
            } else if (w[1] == "hold" || w[1] == "key") {
                const Kind kind = w[1] == "hold" ? Kind::Button : Kind::Key;
                const float seconds = Duration(w[3]);
                script.changes.push_back({time, kind, w[2], 0, true});
                script.changes.push_back({time + seconds, kind, w[2], 0, false});
            } else {
                throw LineError{"unknown input \"" + w[1] + "\" (axis, hold or key)"};
            }
        } catch (const LineError& e) {
            Log::Error(std::string(fileName) + ": line " + std::to_string(number) + ": " + e.message);
            return std::nullopt;
        }
    }
    std::stable_sort(script.changes.begin(), script.changes.end(),
                     [](const Change& a, const Change& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    try {
        return Parse(Data::ReadText(file, name), name);
    } catch (const Data::DataError& e) {
        Log::Error(e.what());
        return std::nullopt;
    }
}

void InputScript::Apply(Input& input, double time) {
    // The tolerance keeps a change written at a frame's start from waiting a frame for rounding.
    for (; next < changes.size() && changes[next].time <= time + 1e-6; ++next) {
        const Change& c = changes[next];
        switch (c.kind) {
            case Kind::Axis: input.SetAxisValue(c.name, c.value); break;
            case Kind::ClearAxis: input.ClearAxisValue(c.name); break;
            case Kind::Button: input.SetButtonHeld(c.name, c.held); break;
            case Kind::Key: input.SetKey(c.name, c.held); break;
        }
    }
}

}  // namespace Engine
