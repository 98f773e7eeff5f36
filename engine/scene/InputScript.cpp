/*
 * Turns a text script into a list of timed changes and plays them into a World. Load reads the
 * file and hands its text to Parse, which checks each line, appends one or two changes for it and
 * sorts the list by time. Apply then walks the list with the cursor `next`, so a change is played
 * once. Axis, button, key and focus changes are passed straight on, while widget and ad changes
 * are checked against the world at that moment and may be refused.
 */
#include "engine/scene/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/ads/AdMediation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"
#include "engine/ui/Widgets.h"

namespace Engine {

namespace {

// Thrown by the parsing helpers and caught in Parse's loop, which adds the file name and line
// number, so the helpers need to know neither.
struct LineError {
    std::string message;
};

// Splits a line into words; a word in double quotes may hold spaces ("Mouse X").
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank because getline strips only the newline, so lines
        // with Windows endings parse too.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            // A # also ends a bare word, so Jump#x gives Jump; inside quotes it is an ordinary
            // character.
            break;
        } else if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) throw LineError{"a quote is not closed"};
            // The quotes are dropped, and an empty pair still gives a word, which counts toward
            // the number a form expects.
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

// The whole word must be used up, so 1.5s fails instead of reading as 1.5. from_chars also accepts
// inf and nan, hence the isfinite test, and it ignores the locale, so the decimal mark is a dot
// everywhere.
float Number(const std::string& word, std::string_view what) {
    float value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        throw LineError{"the " + std::string(what) + " \"" + word + "\" is not a number"};
    return value;
}

// A hold of 0 seconds would put press and release at the same time, and one Apply call would play
// both.
float Duration(const std::string& word) {
    const float seconds = Number(word, "duration");
    if (seconds <= 0) throw LineError{"a hold lasts more than 0 seconds"};
    return seconds;
}

}  // namespace

// Stops at the first bad line and returns nothing, so a script is whole or absent. Empty text is
// valid and gives a script that is Finished from the start.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    script.fileName = fileName;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before the line is split, so blank and comment lines count and the number
        // matches the file.
        ++number;
        try {
            const std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (w.size() < 2) throw LineError{"expected: time, what, then its name and value"};
            const float time = Number(w[0], "time");
            if (time < 0) throw LineError{"the time is before the start"};
            const std::string& what = w[1];
            // The count includes the time and the kind: `0 axis Vertical 1` is 4 words. Missing
            // and surplus words both fail.
            const auto expect = [&](std::size_t words, const char* form) {
                if (w.size() != words) throw LineError{std::string("expected: time, ") + form};
            };
            Change c{time, Kind::Axis, {}, 0, false, number};
            if (what == "axis") {
                expect(4, "axis, name, value");
                c.name = w[2];
                if (w[3] == "clear") c.kind = Kind::ClearAxis;
                else c.value = Number(w[3], "axis value");
                script.changes.push_back(c);
            } else if (what == "hold" || what == "key") {
                expect(4, "hold|key, name, seconds");
                c.kind = what == "hold" ? Kind::Button : Kind::Key;
                c.name = w[2];
                const float seconds = Duration(w[3]);
                // One line becomes two changes: `1 hold Jump 0.1` is held at 1 and released at
                // 1.1. The release is appended right after the press, and the sort below moves it
                // behind any line that falls between them.
                c.held = true;
                script.changes.push_back(c);
                c.time = time + seconds;
                c.held = false;
                script.changes.push_back(c);
            } else if (what == "press") {
                expect(3, "press, widget path");
                c.kind = Kind::Press;
                c.name = w[2];
                script.changes.push_back(c);
            } else if (what == "select") {
                expect(4, "select, dropdown path, option index");
                c.kind = Kind::Select;
                c.name = w[2];
                c.value = Number(w[3], "option index");
                // 1.5 and -1 fail here, at load; the upper end has to wait for Select, which can
                // see the dropdown's options.
                if (c.value < 0 || c.value != std::floor(c.value)) throw LineError{"an option index is a whole number from 0"};
                script.changes.push_back(c);
            } else if (what == "focus") {
                expect(3, "focus, true|false");
                if (w[2] != "true" && w[2] != "false") throw LineError{"focus is true or false"};
                c.kind = Kind::Focus;
                c.held = w[2] == "true";
                script.changes.push_back(c);
            } else if (what == "ad") {
                expect(3, "ad, close|reward");
                if (w[2] != "close" && w[2] != "reward") throw LineError{"an ad is closed or watched for its reward: close or reward"};
                c.kind = w[2] == "close" ? Kind::CloseAd : Kind::FinishAd;
                script.changes.push_back(c);
            } else {
                throw LineError{"unknown input \"" + what + "\" (axis, hold, key, press, select, focus or ad)"};
            }
        } catch (const LineError& e) {
            Log::Error(std::string(fileName) + ": line " + std::to_string(number) + ": " + e.message);
            return std::nullopt;
        }
    }
    // Apply stops at the first change that is not yet due, so the list must be in time order even
    // when the file is not. A stable sort keeps a focus line ahead of a press written below it for
    // the same second.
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

// `next` moves past a change even when it was refused, so a failed press is not tried again on the
// next frame. With changes at 0, 0.5 and 2, a first call at 0.5 plays two and leaves `next` at 2.
void InputScript::Apply(World& world, double time, const UiSettings& ui) {
    Input& input = world.GetInput();
    // The tolerance keeps a change written at a frame's start from waiting a frame for rounding.
    for (; next < changes.size() && changes[next].time <= time + 1e-6; ++next) {
        const Change& c = changes[next];
        switch (c.kind) {
            case Kind::Axis: input.SetAxisValue(c.name, c.value); break;
            case Kind::ClearAxis: input.ClearAxisValue(c.name); break;
            case Kind::Button: input.SetButtonHeld(c.name, c.held); break;
            case Kind::Key: input.SetKey(c.name, c.held); break;
            case Kind::Press: Press(world, c, ui); break;
            case Kind::Select: Select(world, c, ui); break;
            case Kind::Focus: world.SetFocus(c.held); break;
            case Kind::CloseAd:
            case Kind::FinishAd: Ad(world, c); break;
        }
    }
}

// Returns void so that callers can log and leave in one statement; the script goes on with its
// next change.
void InputScript::Refuse(const Change& c, const std::string& why) const {
    Log::Error(fileName + ": line " + std::to_string(c.line) + ": " + why);
}

namespace {

// The object at a path of names from a root; the first of same-named siblings.
GameObject* FindPath(const World& world, std::string_view path) {
    // `level` is the list to search for the next name: the roots, then the children of the object
    // just found. There is no backtracking: if the first Canvas has no Menu, a second Canvas is
    // not tried. An empty path finds nothing.
    GameObject* found = nullptr;
    const std::vector<GameObject*>* level = &world.Roots();
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        // Without a slash, find gives npos and substr takes the whole rest as the last name.
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        found = nullptr;
        for (GameObject* o : *level)
            if (!o->IsDestroyed() && o->Name() == name) {
                found = o;
                break;
            }
        if (!found) return nullptr;
        level = &found->Children();
    }
    return found;
}

// Walks up the parents; the root counts as inside itself.
bool IsInside(const GameObject* o, const GameObject& root) {
    for (; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

// Why the player could not reach the widget's middle with a finger, or empty when they can.
std::string Unreachable(const World& world, const Selectable& widget, const UiSettings& ui) {
    if (!widget.IsInteractable()) return "does not take input";
    const RectTransform* rect = widget.Owner().GetComponent<RectTransform>();
    if (!rect) return "has no RectTransform";
    // The rectangle and the hit test use the same resolution, so the point and the widgets share
    // one coordinate space.
    const GameObject* hit = HitTest(world, rect->ScreenRect(ui.referenceResolution).Center(), ui.referenceResolution);
    if (!hit) return "takes no hits at its middle";
    // A hit on a child, such as a label on its button, counts as reaching the widget.
    if (!IsInside(hit, widget.Owner())) return "is covered by " + hit->Path();
    return {};
}

}  // namespace

void InputScript::Press(World& world, const Change& c, const UiSettings& ui) const {
    GameObject* o = FindPath(world, c.name);
    if (!o) return Refuse(c, "press " + c.name + ": no such object");
    Button* button = o->GetComponent<Button>();
    Toggle* toggle = o->GetComponent<Toggle>();
    // A button wins when the object has both. The cast is needed because Button* and Toggle* have
    // no common type for the conditional; with neither, widget is null.
    Selectable* widget = button ? static_cast<Selectable*>(button) : toggle;
    if (!widget) return Refuse(c, "press " + c.name + ": no button or toggle");
    if (const std::string why = Unreachable(world, *widget, ui); !why.empty()) return Refuse(c, "press " + c.name + ": " + why);
    if (button) button->Press();
    else toggle->Press();
}

void InputScript::Select(World& world, const Change& c, const UiSettings& ui) const {
    GameObject* o = FindPath(world, c.name);
    Dropdown* dropdown = o ? o->GetComponent<Dropdown>() : nullptr;
    if (!dropdown) return Refuse(c, "select " + c.name + ": no dropdown");
    if (const std::string why = Unreachable(world, *dropdown, ui); !why.empty()) return Refuse(c, "select " + c.name + ": " + why);
    // Parse lets through only whole values from 0, so the upper end is checked here: with 3
    // options, 2 passes and 3 is refused.
    const auto index = static_cast<std::size_t>(c.value);
    if (index >= dropdown->Options().size())
        return Refuse(c, "select " + c.name + ": no option " + std::to_string(index) + " of " +
                             std::to_string(dropdown->Options().size()));
    dropdown->SetValue(static_cast<int>(index));
}

// Does not wait for an ad: the line is refused unless one is showing now. A world without the ad
// system is treated the same way.
void InputScript::Ad(World& world, const Change& c) const {
    Ads::AdMediation* ads = world.GetSystem<Ads::AdMediation>();
    if (!ads || !ads->Showing()) return Refuse(c, "ad: no ad is on screen");
    if (c.kind == Kind::CloseAd) ads->CloseAd();
    else ads->FinishAd();
}

}  // namespace Engine
