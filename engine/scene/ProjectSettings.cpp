/*
 * Reads the project's JSON into a ProjectSettings. Load and Parse differ only in where the JSON
 * comes from; both hand that step to Read, which starts from the defaults, lets ReadProject
 * overwrite what the file gives and turns a DataError into a log line and no result. The small
 * readers all take a value and its Location, so they can be passed to Optional and ReadNamedList.
 * The Location is extended at each field and element, so an error can name the exact place.
 */
#include "engine/scene/ProjectSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/DataReader.h"

namespace Engine {

using Data::Json;
using Data::Location;

namespace {

// Reads object[key] into out when the key is there.
template <class T>
void Optional(const Json& object, std::string_view key, const Location& at, T& out,
              T (*reader)(const Json&, const Location&)) {
    // A missing key leaves `out` as it was, so the struct's default stands. A key that is there
    // always goes to the reader, even if its value is null.
    if (auto it = object.find(key); it != object.end()) out = reader(*it, at.Field(key));
}

// Shared by axes, buttons and scenes. The caller checks first that the entry is an object.
std::string ReadName(const Json& entry, const Location& at) {
    if (!entry.contains("name")) Data::Fail(at, "needs a name");
    std::string name = Data::ReadString(entry["name"], at.Field("name"));
    if (name.empty()) Data::Fail(at.Field("name"), "the name is empty");
    return name;
}

// The match is exact, case included. Data::Fail throws, so no return follows it.
AxisSource ReadAxisSource(const Json& v, const Location& at) {
    const std::string s = Data::ReadString(v, at);
    if (s == "Keys") return AxisSource::Keys;
    if (s == "MouseX") return AxisSource::MouseX;
    if (s == "MouseY") return AxisSource::MouseY;
    Data::Fail(at, "unknown axis source \"" + s + "\" (Keys, MouseX or MouseY)");
}

AxisDefinition ReadAxis(const Json& v, const Location& at) {
    Data::ExpectObject(v, at);
    // A new field needs its key in this list as well as a read below, or files that use it are
    // turned down.
    Data::OnlyKeys(v, {"name", "source", "positiveKey", "negativeKey", "altPositiveKey", "altNegativeKey", "gravity",
                       "sensitivity", "dead", "snap", "invert"}, at);
    AxisDefinition a;
    a.name = ReadName(v, at);
    Optional(v, "source", at, a.source, ReadAxisSource);
    Optional(v, "positiveKey", at, a.positiveKey, Data::ReadString);
    Optional(v, "negativeKey", at, a.negativeKey, Data::ReadString);
    Optional(v, "altPositiveKey", at, a.altPositiveKey, Data::ReadString);
    Optional(v, "altNegativeKey", at, a.altNegativeKey, Data::ReadString);
    Optional(v, "gravity", at, a.gravity, Data::ReadFloat);
    Optional(v, "sensitivity", at, a.sensitivity, Data::ReadFloat);
    Optional(v, "dead", at, a.dead, Data::ReadFloat);
    Optional(v, "snap", at, a.snap, Data::ReadBool);
    Optional(v, "invert", at, a.invert, Data::ReadBool);
    return a;
}

ButtonDefinition ReadButton(const Json& v, const Location& at) {
    Data::ExpectObject(v, at);
    Data::OnlyKeys(v, {"name", "keys"}, at);
    ButtonDefinition b;
    b.name = ReadName(v, at);
    if (v.contains("keys")) {
        const Location keysAt = at.Field("keys");
        const Json& keys = Data::ExpectArray(v["keys"], keysAt);
        // Each key gets its own Location, so an error points at the one bad element and not at the
        // whole list.
        for (std::size_t i = 0; i < keys.size(); ++i) b.keys.push_back(Data::ReadString(keys[i], keysAt.Element(i)));
    }
    return b;
}

// A list of named entries; a name given twice fails.
template <class T>
std::vector<T> ReadNamedList(const Json& v, const Location& at, T (*reader)(const Json&, const Location&)) {
    Data::ExpectArray(v, at);
    std::vector<T> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        T entry = reader(v[i], at.Element(i));
        // Compares the new entry with all those kept so far, so the cost grows with the square of
        // the length. The error points at the later of the two entries. T needs a `name` member.
        for (const T& earlier : out)
            if (earlier.name == entry.name) Data::Fail(at.Element(i).Field("name"), "\"" + entry.name + "\" is given twice");
        out.push_back(std::move(entry));
    }
    return out;
}

// Both ends are allowed. The message speaks of seconds, so this suits time values only.
void InRange(float value, float low, float high, const Location& at) {
    if (value < low || value > high)
        Data::Fail(at, "must be " + FormatNumber(low) + " to " + FormatNumber(high) + " s, found " + FormatNumber(value));
}

SceneEntry ReadScene(const Json& v, const Location& at) {
    Data::ExpectObject(v, at);
    Data::OnlyKeys(v, {"name", "file"}, at);
    SceneEntry s{ReadName(v, at), {}};
    if (!v.contains("file")) Data::Fail(at, "needs a file");
    const std::string file = Data::ReadString(v["file"], at.Field("file"));
    // NormalPath both checks the path and fills s.file, so the entry keeps its result and not the
    // text as written.
    if (!AssetDatabase::NormalPath(file, s.file)) Data::Fail(at.Field("file"), "not a path inside the assets folder");
    return s;
}

// Writes into `s` as it goes, so a failure leaves it half filled; Read then drops it. Each section
// may be left out, but their order here matters: layers come before physics, which looks up layer
// names.
void ReadProject(ProjectSettings& s, const Json& root, const Location& at) {
    Data::ExpectObject(root, at);
    Data::OnlyKeys(root, {"layers", "time", "physics", "input", "scenes", "ui"}, at);

    if (root.contains("layers")) {
        const Location layersAt = at.Field("layers");
        const Json& layers = Data::ExpectArray(root["layers"], layersAt);
        // Must come before the loop, which indexes an array of fixed size.
        if (layers.size() > static_cast<std::size_t>(ProjectSettings::LayerCount)) Data::Fail(layersAt, "there are 32 layers");
        // A list in the file replaces the default names as a whole: with only "Default" and
        // "Player" given, layers 2 to 31 have no name and "Water" is unknown.
        s.physics.layerNames = {};
        for (std::size_t i = 0; i < layers.size(); ++i) s.physics.layerNames[i] = Data::ReadString(layers[i], layersAt.Element(i));
    }
    if (root.contains("time")) {
        const Location timeAt = at.Field("time");
        const Json& time = Data::ExpectObject(root["time"], timeAt);
        Data::OnlyKeys(time, {"fixedStep", "maxFrameTime"}, timeAt);
        Optional(time, "fixedStep", timeAt, s.time.fixedStep, Data::ReadFloat);
        Optional(time, "maxFrameTime", timeAt, s.time.maxFrameTime, Data::ReadFloat);
        // A tiny step runs the physics millions of times a frame; a huge clamp lets one stall run them all.
        InRange(s.time.fixedStep, TimeSettings::MinFixedStep, TimeSettings::MaxFixedStep, timeAt.Field("fixedStep"));
        InRange(s.time.maxFrameTime, TimeSettings::MinMaxFrameTime, TimeSettings::MaxMaxFrameTime,
                timeAt.Field("maxFrameTime"));
    }
    if (root.contains("physics")) {
        const Location physicsAt = at.Field("physics");
        const Json& physics = Data::ExpectObject(root["physics"], physicsAt);
        Data::OnlyKeys(physics, {"gravity", "queriesHitTriggers", "ignoredCollisions"}, physicsAt);
        Optional(physics, "gravity", physicsAt, s.physics.gravity, Data::ReadVec3);
        Optional(physics, "queriesHitTriggers", physicsAt, s.physics.queriesHitTriggers, Data::ReadBool);
        if (physics.contains("ignoredCollisions")) {
            const Location pairsAt = physicsAt.Field("ignoredCollisions");
            const Json& pairs = Data::ExpectArray(physics["ignoredCollisions"], pairsAt);
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const Location pairAt = pairsAt.Element(i);
                const Json& pair = Data::ExpectArray(pairs[i], pairAt);
                if (pair.size() != 2) Data::Fail(pairAt, "expected a pair of layers");
                // Every pair collides by default, so the file lists only the exceptions, such as
                // ["Water", 5]. Names are looked up in `s` while it is still being filled; read
                // before the layers section, they would be matched against the default names.
                s.physics.SetLayersCollide(Data::ReadLayer(pair[0], pairAt.Element(0), s), Data::ReadLayer(pair[1], pairAt.Element(1), s), false);
            }
        }
    }
    if (root.contains("input")) {
        const Location inputAt = at.Field("input");
        const Json& input = Data::ExpectObject(root["input"], inputAt);
        Data::OnlyKeys(input, {"axes", "buttons"}, inputAt);
        // A given list replaces the defaults as a whole, but axes and buttons are separate: a file
        // with only axes keeps the default buttons.
        if (input.contains("axes")) s.input.axes = ReadNamedList(input["axes"], inputAt.Field("axes"), ReadAxis);
        if (input.contains("buttons")) s.input.buttons = ReadNamedList(input["buttons"], inputAt.Field("buttons"), ReadButton);
    }
    if (root.contains("ui")) {
        const Location uiAt = at.Field("ui");
        const Json& ui = Data::ExpectObject(root["ui"], uiAt);
        Data::OnlyKeys(ui, {"referenceResolution"}, uiAt);
        Optional(ui, "referenceResolution", uiAt, s.ui.referenceResolution, Data::ReadVec2);
        // Written as a negated test so that a NaN side would fail too, as every comparison with
        // NaN is false.
        if (!(s.ui.referenceResolution.x > 0 && s.ui.referenceResolution.y > 0))
            Data::Fail(uiAt.Field("referenceResolution"), "both sides must be above 0");
    }
    if (root.contains("scenes")) s.scenes = ReadNamedList(root["scenes"], at.Field("scenes"), ReadScene);
}

// Takes a function rather than parsed JSON so that parsing runs inside the try. Errors in the text
// and errors in its content then end the same way.
template <class ParseFn>
std::optional<ProjectSettings> Read(std::string_view fileName, ParseFn parse) {
    try {
        ProjectSettings s;
        ReadProject(s, parse(), Location{std::string(fileName), {}, {}});
        return s;
    } catch (const Data::DataError& e) {
        Log::Error(e.what());
        return std::nullopt;
    }
}

}  // namespace

// A string is looked up only as a name, so "5" is not layer 5 unless a layer is called that.
// SceneBuilder uses this for an object's layer too, which gives scenes and project settings the
// same rules.
int Data::ReadLayer(const Json& v, const Location& at, const ProjectSettings& project) {
    if (v.is_string()) {
        const int index = project.physics.NameToLayer(v.get<std::string>());
        if (index < 0) Data::Fail(at, "no layer is named \"" + v.get<std::string>() + "\"");
        return index;
    }
    const int index = Data::ReadInt(v, at);
    if (index < 0 || index >= ProjectSettings::LayerCount) Data::Fail(at, "a layer is 0 to 31");
    return index;
}

// The pointer leads into `scenes` and holds only until that list changes. ReadNamedList has ruled
// out duplicates in a list read from a file, so the first match is the only one.
const SceneEntry* ProjectSettings::FindScene(std::string_view name) const {
    for (const SceneEntry& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}

// The physics, scene and UI parts are not passed on here.
void ProjectSettings::ApplyTo(WorldSettings& settings) const {
    settings.time = time;
    settings.input = input;
}

std::optional<ProjectSettings> ProjectSettings::Parse(std::string_view text, std::string_view fileName) {
    // The lambda captures by reference, which works because Read calls it before returning.
    return Read(fileName, [&] { return Data::Parse(text, fileName); });
}

std::optional<ProjectSettings> ProjectSettings::Load(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return Read(name, [&] { return Data::ParseFile(file, name); });
}

}  // namespace Engine
