/*
 * Turns JSON text into typed engine values and fills named fields from them, throwing a DataError
 * that spells out file, object and field when the data does not fit. Parse yields the document; a
 * FieldReader built over one of its objects looks names up in the top frame of a stack, and
 * records, lists and elements push further frames. Child marks the keys it finds as read, so that
 * EndRecord and Finish can reject the rest. A Begin call that succeeds needs its matching End, and
 * Finish comes last. Frames point into the JSON, so the document must outlive the reader.
 */
#include "engine/scene/DataReader.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"

namespace Engine::Data {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Whole numbers and fractions get different words because ReadInt refuses 2.0: the message then
// reads "expected a whole number, found a number".
std::string Kind(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

// Being noreturn, it can end a function that returns a value, as in ReadLayerMask, without a
// return statement after it.
[[noreturn]] void Expected(std::string_view what, const Json& v, const Location& where) {
    Fail(where, "expected " + std::string(what) + ", found " + Kind(v));
}

// Reads a list of exactly N floats; a shorter or longer one fails and is never padded or cut. A
// bad element is reported by ReadFloat at its own index, so `what` appears only when the value is
// no list or has the wrong length. Callers that have already checked both pass "".
template <std::size_t N>
std::array<float, N> ReadNumbers(const Json& v, const Location& where, std::string_view what) {
    if (!v.is_array()) Expected(what, v, where);
    if (v.size() != N) Fail(where, "expected " + std::string(what) + ", found a list of " + std::to_string(v.size()));
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = ReadFloat(v[i], where.Element(i));
    return out;
}

std::string KindName(ArgumentKind k) {
    switch (k) {
        case ArgumentKind::None: return "nothing";
        case ArgumentKind::Bool: return "a bool";
        case ArgumentKind::Int: return "an int";
        case ArgumentKind::Float: return "a float";
        case ArgumentKind::String: return "a string";
    }
    // The switch has no default, so a value outside the enumerators ends up here.
    return "nothing";
}

// Names match exactly, case included: "loop" fails. The list of names in the message must be kept
// in step with the comparisons.
CurveWrap ReadWrap(const Json& v, const Location& where) {
    const std::string s = ReadString(v, where);
    if (s == "Clamp") return CurveWrap::Clamp;
    if (s == "Loop") return CurveWrap::Loop;
    if (s == "PingPong") return CurveWrap::PingPong;
    Fail(where, "unknown wrap mode " + Quoted(s) + " (Clamp, Loop or PingPong)");
}

}  // namespace

// ---------------------------------------------------------------- locations and errors

std::string Location::Describe() const {
    // Parts that are empty are left out together with their separator, so a value at the top of a
    // data file gives just the file name.
    std::string out = file;
    // With `paths` set, `object` is ignored. The path is looked up at the time of the call, so it
    // shows the names the tree holds at that moment.
    const std::string path = paths ? paths->PathOf(node) : object;
    if (!path.empty()) out += ": " + path;
    if (!field.empty()) out += ": " + field;
    return out;
}

Location Location::Field(std::string_view name) const {
    Location l = *this;
    // An empty name stands for the value itself, which is how list elements are read, so the
    // location stays as it is and gains no trailing dot.
    if (name.empty()) return l;
    l.field = field.empty() ? std::string(name) : field + "." + std::string(name);
    return l;
}

Location Location::Element(std::size_t index) const {
    Location l = *this;
    // Appends without a dot, so Field("keys") followed by Element(2) gives "keys[2]", and a
    // further Field("x") gives "keys[2].x".
    l.field += "[" + std::to_string(index) + "]";
    return l;
}

void Fail(const Location& where, std::string_view message) {
    throw DataError(where.Describe() + ": " + std::string(message));
}

namespace {

// Follows where the parser is, so that a number too large for any type can be reported at its
// field: nlohmann stops at it with no more than a byte position.
class FieldTracker final : public Json::json_sax_t {
public:
    // Holds just the file name until parse_error adds the route to the bad number.
    Location at;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        // One level per open container, outermost first. The key stays empty until key() is
        // called, and Location::Field passes over an empty name.
        levels.push_back({false, 0, {}});
        return true;
    }
    bool key(string_t& name) override {
        levels.back().key = name;
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        levels.push_back({true, 0, {}});
        return true;
    }
    bool end_array() override { return End(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Rebuilds the route from the outside in. For {"a": [1, 1e400]} the levels are an object
        // with key "a" and an array whose index went from 0 to 1 after the first element, so the
        // result is "a[1]".
        for (const Level& l : levels) at = l.array ? at.Element(l.index) : at.Field(l.key);
        // Returning false stops the parser, so the location stays at the first error.
        return false;
    }

private:
    struct Level {
        bool array;
        std::size_t index;   // of the element being read
        std::string key;     // of the member being read
    };
    // Called once a value is complete, so during an element the index is still its own. Objects
    // need no step here, since the next key overwrites the old one.
    bool Value() {
        if (!levels.empty() && levels.back().array) ++levels.back().index;
        return true;
    }
    // A closed container is itself a finished value of the one around it. The pop must come first,
    // so that Value advances the parent: in [[1, 2], 1e400] the inner list's end moves the outer
    // index to 1.
    bool End() {
        levels.pop_back();
        return Value();
    }
    std::vector<Level> levels;
};

}  // namespace

// Both kinds of failure leave as DataError, so callers need not know nlohmann's exceptions. The
// out-of-range case parses the text a second time, a cost paid only on failure.
Json Parse(std::string_view text, std::string_view fileName) {
    try {
        // The arguments are: no callback, throw on errors, ignore comments.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::out_of_range&) {
        FieldTracker tracker;
        tracker.at.file = fileName;
        // Strictness and comment handling must equal those of the first parse, or this pass could
        // stop at another place. Its false result is not needed, because Fail follows in any case.
        Json::sax_parse(text, &tracker, Json::input_format_t::json, true, true);
        Fail(tracker.at, "number out of range");
    } catch (const Json::parse_error& e) {
        // nlohmann's text begins with its own tag in brackets; the rest names line and column.
        std::string message = e.what();
        if (const auto end = message.find("] "); message.starts_with("[json.exception") && end != std::string::npos)
            message.erase(0, end + 2);
        throw DataError(std::string(fileName) + ": broken JSON: " + message);
    }
}

// Throws DataError directly, with the caller's `fileName` in the message and not the path on disk.
// An empty file gives an empty string, which Parse then rejects as broken JSON.
std::string ReadText(const std::filesystem::path& file, std::string_view fileName) {
    std::error_code ec;
    // The directory check comes first because on some platforms a stream opens on a directory and
    // fails only when read. With `ec` a missing file gives false here instead of throwing, and the
    // open below reports it.
    if (std::filesystem::is_directory(file, ec)) throw DataError(std::string(fileName) + ": is a directory, not a file");
    // Binary mode keeps the bytes as they are, with no newline conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(std::string(fileName) + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json ParseFile(const std::filesystem::path& file, std::string_view fileName) { return Parse(ReadText(file, fileName), fileName); }

// ---------------------------------------------------------------- typed values

bool ReadBool(const Json& v, const Location& where) {
    // Numbers do not stand in for booleans: 0 and 1 fail.
    if (!v.is_boolean()) Expected("true or false", v, where);
    return v.get<bool>();
}

int ReadInt(const Json& v, const Location& where) {
    // nlohmann stores whole numbers without a minus sign as unsigned, so this is the usual branch.
    // Comparing as 64-bit unsigned before the cast keeps a large value from wrapping: 2147483648
    // fails instead of turning negative.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            Fail(where, "number out of range");
        return static_cast<int>(v.get<std::uint64_t>());
    }
    // The unsigned form has been dealt with, so what passes here is a signed integer. A fraction
    // such as 3.0 is refused, as is a whole number too big for 64 bits, which nlohmann stores as a
    // float.
    if (!v.is_number_integer()) Expected("a whole number", v, where);
    const std::int64_t i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) Fail(where, "number out of range");
    return static_cast<int>(i);
}

float ReadFloat(const Json& v, const Location& where) {
    if (!v.is_number()) Expected("a number", v, where);
    const float f = static_cast<float>(v.get<double>());
    // Checked after narrowing, because 1e39 is finite as a double but not as a float.
    if (!std::isfinite(f)) Fail(where, "number out of range");
    return f;
}

std::string ReadString(const Json& v, const Location& where) {
    if (!v.is_string()) Expected("a string", v, where);
    return v.get<std::string>();
}

Vec2 ReadVec2(const Json& v, const Location& where) {
    const auto n = ReadNumbers<2>(v, where, "a list of 2 numbers");
    return {n[0], n[1]};
}

Vec3 ReadVec3(const Json& v, const Location& where) {
    const auto n = ReadNumbers<3>(v, where, "a list of 3 numbers");
    return {n[0], n[1], n[2]};
}

Color ReadColor(const Json& v, const Location& where) {
    // Three numbers leave the alpha at 1, so [1, 0, 0] equals [1, 0, 0, 1]. Values are not
    // clamped. Every other shape goes to the four-number read, whose message names both forms.
    if (v.is_array() && v.size() == 3) {
        const auto n = ReadNumbers<3>(v, where, "");
        return {n[0], n[1], n[2], 1};
    }
    const auto n = ReadNumbers<4>(v, where, "a list of 3 or 4 numbers (r, g, b, a)");
    return {n[0], n[1], n[2], n[3]};
}

Curve ReadCurve(const Json& v, const Location& where) {
    ExpectObject(v, where);
    OnlyKeys(v, {"keys", "preWrap", "postWrap"}, where);
    // Starts from a default curve, so whatever the JSON omits takes Curve's own defaults, not the
    // values the field held before.
    Curve curve;
    // The key must be tested first: operator[] on a const Json has undefined behaviour for a
    // missing key.
    if (v.contains("keys")) {
        const Location keysAt = where.Field("keys");
        const Json& keys = ExpectArray(v["keys"], keysAt);
        // Keys stay in the order of the file; times are neither sorted nor compared here.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Location at = keysAt.Element(i);
            const Json& k = keys[i];
            if (k.is_array() && k.size() == 2) {
                const auto n = ReadNumbers<2>(k, at, "");
                // The short form sets both tangents to 0: [1, 5] becomes time 1, value 5, flat on
                // both sides.
                curve.keys.push_back({n[0], n[1], 0, 0});
            } else {
                const auto n = ReadNumbers<4>(k, at, "a key [time, value] or [time, value, inTangent, outTangent]");
                curve.keys.push_back({n[0], n[1], n[2], n[3]});
            }
        }
    }
    if (v.contains("preWrap")) curve.preWrap = ReadWrap(v["preWrap"], where.Field("preWrap"));
    if (v.contains("postWrap")) curve.postWrap = ReadWrap(v["postWrap"], where.Field("postWrap"));
    return curve;
}

LayerMask ReadLayerMask(const Json& v, const Location& where, const ProjectSettings* project) {
    if (v.is_array()) {
        // Without project settings even an empty list fails; the number form further down works in
        // either case.
        if (!project) Fail(where, "layer names are known only in scenes and prefabs: give the mask as a number");
        LayerMask mask;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Location at = where.Element(i);
            const std::string name = ReadString(v[i], at);
            const int layer = project->physics.NameToLayer(name);
            if (layer < 0) Fail(at, "no layer is named " + Quoted(name));
            // Bits are combined with OR, so naming a layer twice changes nothing.
            mask.bits |= LayerMask::Of(layer);
        }
        return mask;
    }
    // The limit is checked on the 64-bit value, before the cast to 32 bits could drop high bits.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= LayerMask::All)
        return LayerMask(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
    // Reached by negative numbers and by those above the limit, which have the right type but the
    // wrong range. Other types get the type message below.
    if (v.is_number_integer()) Fail(where, "a layer mask is 0 to 4294967295");
    Expected("a whole number or a list of layer names", v, where);
}

const Json& ExpectObject(const Json& v, const Location& where) {
    if (!v.is_object()) Expected("an object", v, where);
    return v;
}

const Json& ExpectArray(const Json& v, const Location& where) {
    if (!v.is_array()) Expected("a list", v, where);
    return v;
}

// An empty object passes, since this checks for surplus keys and not for missing ones; callers
// test required keys themselves.
void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed, const Location& where) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known) Fail(where.Field(key), "unknown field");
    }
}

std::string ReadableTypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it is copied into a string and then
    // released with free. On failure it gives a null pointer: the mangled name is used instead,
    // and free accepts null.
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    // The 8 is the length of "Engine::". Only a leading prefix goes, so "Engine::Data::DataError"
    // becomes "Data::DataError".
    if (out.starts_with("Engine::")) out.erase(0, 8);
    return out;
}

// ---------------------------------------------------------------- object paths

std::size_t ObjectPaths::Add(std::string name, std::size_t parent, GameObject* object) {
    // Nodes refer to each other by index, which stays valid when the vector grows. Nothing removes
    // or reorders nodes, and both must stay so, because Location keeps these indices too.
    nodes.push_back({std::move(name), parent, object});
    return nodes.size() - 1;
}

// Completes a node added earlier. Its index is unchanged, so children and locations that already
// refer to it pick up the new name.
void ObjectPaths::Name(std::size_t node, std::string name, GameObject& object) {
    nodes[node].name = std::move(name);
    nodes[node].object = &object;
}

std::string ObjectPaths::PathOf(std::size_t node) const {
    std::vector<const std::string*> names;
    // Climbs from the object to the top and collects pointers to the names, so they are joined in
    // reverse below. Root itself gives an empty path.
    for (std::size_t n = node; n != Root; n = nodes[n].parent) names.push_back(&nodes[n].name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + **it;
    return path;
}

// Spelled as a string, so a name holding a "/" matches as it always has.
bool ObjectPaths::Matches(std::size_t node, std::string_view path) const {
    // Compares from the last name upwards without building a string. For "Canvas/Play" the node
    // "Play" matches the end, the character before it is "/", and "Canvas" remains to be compared
    // with the parent.
    for (std::size_t n = node;; n = nodes[n].parent) {
        const std::string& name = nodes[n].name;
        // A top node must equal all that is left, so a surplus leading part does not match. This
        // also serves objects added by whole path, whose single node holds the full string.
        if (nodes[n].parent == Root) return path == name;
        // The size test comes first because it keeps the index of the separator from going below
        // zero.
        if (path.size() <= name.size() || !path.ends_with(name) || path[path.size() - name.size() - 1] != '/') return false;
        path.remove_suffix(name.size() + 1);
    }
}

// Looks through all nodes even after a match, because an ambiguous path is an error and not a
// choice of the first. Nodes with no object yet are skipped.
GameObject& ObjectPaths::Find(std::string_view path, const Location& where) const {
    GameObject* found = nullptr;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (!nodes[n].object || !Matches(n, path)) continue;
        if (found) Fail(where, "more than one object has the path " + Quoted(path));
        found = nodes[n].object;
    }
    if (!found) Fail(where, "no object has the path " + Quoted(path));
    return *found;
}

// ---------------------------------------------------------------- the field reader

FieldReader::FieldReader(const Json& object, Location where, AssetDatabase& assets, const ObjectPaths* objects,
                         const ProjectSettings* project, const LiveTargets* live)
    : assets(assets), objects(objects), project(project), live(live) {
    // Must run before `where` is moved into the frame. The frame keeps the address of `object`, so
    // a temporary must not be passed.
    ExpectObject(object, where);
    frames.push_back({&object, std::move(where), {}});
}

// Checks the outermost frame; nested records have already been checked by EndRecord. Calling it
// before all fields are visited would report valid keys as unknown.
void FieldReader::Finish() { CheckAllRead(frames.front()); }

void FieldReader::CheckAllRead(const Frame& frame) const {
    // A frame may stand on a list or a plain value, which has no keys to check.
    if (!frame.node->is_object()) return;
    for (const auto& [key, value] : frame.node->items()) {
        bool read = false;
        for (const std::string& r : frame.read) read = read || r == key;
        if (!read) Fail(frame.where.Field(key), "unknown field");
    }
}

const Json* FieldReader::Child(std::string_view name, Location& where) {
    Frame& top = frames.back();
    // An empty name gives the frame's own value and marks no key.
    if (name.empty()) {
        where = top.where;
        return top.node;
    }
    // A named field in a frame that is not an object counts as absent, so the caller keeps its
    // default.
    if (!top.node->is_object()) return nullptr;
    auto it = top.node->find(name);
    if (it == top.node->end()) return nullptr;
    // Marked before the value is converted, and also when it is null. Reading a key twice adds it
    // twice, which the check tolerates.
    top.read.emplace_back(name);
    where = top.where.Field(name);
    return &*it;
}

template <class T>
void FieldReader::Read(std::string_view name, T& v, T (*reader)(const Json&, const Location&)) {
    Location where;
    // The assignment follows the conversion, so `v` keeps its old value both when the key is
    // absent and when the reader throws.
    if (const Json* value = Child(name, where)) v = reader(*value, where);
}

void FieldReader::Field(std::string_view name, bool& v) { Read(name, v, ReadBool); }
void FieldReader::Field(std::string_view name, int& v) { Read(name, v, ReadInt); }
void FieldReader::Field(std::string_view name, float& v) { Read(name, v, ReadFloat); }
void FieldReader::Field(std::string_view name, std::string& v) { Read(name, v, ReadString); }
void FieldReader::Field(std::string_view name, Vec2& v) { Read(name, v, ReadVec2); }
void FieldReader::Field(std::string_view name, Vec3& v) { Read(name, v, ReadVec3); }
void FieldReader::Field(std::string_view name, Color& v) { Read(name, v, ReadColor); }
void FieldReader::Field(std::string_view name, Curve& v) { Read(name, v, ReadCurve); }

// Does not go through Read because its reader also needs the project settings.
void FieldReader::Field(std::string_view name, LayerMask& v) {
    Location where;
    if (const Json* value = Child(name, where)) v = ReadLayerMask(*value, where, project);
}

// Rotations are written as three angles, not as four quaternion components; a list of four numbers
// fails.
void FieldReader::Field(std::string_view name, Quat& v) {
    Location where;
    if (const Json* value = Child(name, where)) v = Math::Euler(ReadVec3(*value, where));
}

// A target is "Path/To/Object" or {"path": "Path/To/Object", "component": "TypeName"}.
GameObject& FieldReader::Target(const Json& value, const Location& where, std::string* component) const {
    // Tested before the form of the value, so a data file gets this message for whatever non-null
    // value it gives.
    if (!objects) Fail(where, "a data file cannot refer to scene objects");
    if (value.is_string()) return objects->Find(value.get<std::string>(), where);
    if (!value.is_object()) Expected("an object path or {\"path\", \"component\"}", value, where);
    OnlyKeys(value, {"path", "component"}, where);
    if (!value.contains("path")) Fail(where, "a reference needs a path");
    // `component` is left untouched when none is named, so callers pass an empty string and take
    // empty to mean no choice.
    if (value.contains("component")) *component = ReadString(value["component"], where.Field("component"));
    return objects->Find(ReadString(value["path"], where.Field("path")), where.Field("path"));
}

void FieldReader::ReferenceField(std::string_view name, RefBase& ref, const RefType& type) {
    Location where;
    const Json* value = Child(name, where);
    if (!value) return;
    // An explicit null clears the reference, whereas a missing key above leaves it as it was.
    if (value->is_null()) {
        ref.Reset();
        return;
    }
    std::string component;
    GameObject& object = Target(*value, where, &component);
    if (!type.isComponent) {
        if (!component.empty()) Fail(where, "refers to an object, not to a component");
        ref.Assign(&object);
        return;
    }
    // Takes the first component that fits, in the object's own order. A named component must also
    // be of the accepted type; if it is not, the failure below says there is none of that name.
    for (Component* c : object.Components()) {
        if (type.accepts(c) && (component.empty() || c->TypeName() == component)) {
            ref.Assign(c);
            return;
        }
    }
    Fail(where, "no " + (component.empty() ? ReadableTypeName(type.typeName) : component) + " on " +
                    Quoted(object.Name()));
}

void FieldReader::AssetField(std::string_view name, std::shared_ptr<Asset>& asset, const AssetType& type) {
    Location where;
    const Json* value = Child(name, where);
    if (!value) return;
    if (value->is_null()) {
        asset.reset();
        return;
    }
    AssetDatabase::Result r = assets.TryLoad(ReadString(*value, where), type);
    // The database's own message is raised at this field's location, so the error names the place
    // that asked for the asset as well as the cause.
    if (!r.asset) Fail(where, r.error);
    asset = std::move(r.asset);
}

// A binding's target is an object of the file (see Target), or {"live": "TypeName"}: whichever
// component of that type lives when the event fires, in this scene or kept from an earlier one.
const MessageTable::Entry& FieldReader::BindingTarget(const Json& value, const std::string& handler,
                                                      const Location& at, SceneBinding& binding) const {
    const Location where = at.Field("target");
    if (value.is_object() && value.contains("live")) {
        OnlyKeys(value, {"live"}, where);
        const Location typeAt = where.Field("live");
        const std::string type = ReadString(value["live"], typeAt);
        if (!live) Fail(where, "a data file cannot refer to live components");
        // The handler is checked through the registered type, so no instance has to exist while
        // the file is read.
        const ComponentRegistry::Entry* registered = live->components.Find(type);
        if (!registered) Fail(typeAt, "unknown component type " + Quoted(type));
        const MessageTable* table = registered->messages();
        const MessageTable::Entry* entry = table ? table->Find(handler) : nullptr;
        if (!entry) Fail(at.Field("handler"), "no handler " + Quoted(handler) + " on " + type);
        // Captures the world's serial number, not its address, and looks the world up on each
        // call. When the lookup gives none, the result is a null component instead of a dangling
        // pointer.
        binding.findLive = [serial = live->world.Serial(), find = registered->findLive]() -> Component* {
            const World* world = World::FromSerial(serial);
            return world ? find(*world) : nullptr;
        };
        binding.liveType = type;
        return *entry;
    }

    std::string component;
    GameObject& object = Target(value, where, &component);
    for (Component* c : object.Components()) {
        // With no component named, the search goes on to the first one that has the handler. With
        // a name, the first component of that name decides: if it lacks the handler, the error
        // points at the handler and not at the target.
        if (!component.empty() && c->TypeName() != component) continue;
        const MessageTable* table = c->Messages();
        const MessageTable::Entry* entry = table ? table->Find(handler) : nullptr;
        if (entry) {
            binding.target.Assign(c);
            return *entry;
        }
        if (!component.empty()) Fail(at.Field("handler"), "no handler " + Quoted(handler) + " on " + component);
    }
    Fail(where, component.empty() ? "no component on " + Quoted(object.Name()) + " has a handler " + Quoted(handler)
                                  : "no " + component + " on " + Quoted(object.Name()));
}

// A binding: {"target": <target>, "handler": "SetEasy", "argument": 3} or {..., "eventValue": true}.
void FieldReader::EventField(std::string_view name, SceneEventBase& event) {
    Location listAt;
    const Json* value = Child(name, listAt);
    if (!value) return;
    ExpectArray(*value, listAt);
    for (std::size_t i = 0; i < value->size(); ++i) {
        const Location where = listAt.Element(i);
        const Json& b = ExpectObject((*value)[i], where);
        OnlyKeys(b, {"target", "handler", "argument", "eventValue"}, where);
        if (!b.contains("target")) Fail(where, "a binding needs a target");
        if (!b.contains("handler")) Fail(where, "a binding needs a handler");
        SceneBinding binding;
        binding.handler = ReadString(b["handler"], where.Field("handler"));
        // Refers to the string inside `binding`, so it must not be used after the move at the end
        // of the loop.
        const std::string& handler = binding.handler;
        const MessageTable::Entry& entry = BindingTarget(b["target"], handler, where, binding);

        // "eventValue": false acts like a missing key, so an argument may stand beside it.
        const bool eventValue = b.contains("eventValue") && ReadBool(b["eventValue"], where.Field("eventValue"));
        if (eventValue) {
            if (b.contains("argument")) Fail(where.Field("argument"), "a binding passes the event's value or an argument, not both");
            if (event.ValueKind() == ArgumentKind::None) Fail(where.Field("eventValue"), "the event hands over no value");
            // The kinds must be equal; there is no conversion, so an int event cannot drive a
            // float handler. A handler that takes nothing fails here too and is bound by leaving
            // out eventValue.
            if (entry.kind != event.ValueKind())
                Fail(where.Field("handler"), Quoted(handler) + " takes " + KindName(entry.kind) + ", the event hands over " +
                                                 KindName(event.ValueKind()));
            binding.passEventValue = true;
        } else if (b.contains("argument")) {
            const Location argAt = where.Field("argument");
            const Json& a = b["argument"];
            // The handler's kind picks the reader, and so the type stored. A float handler given 3
            // stores 3.0f, while an int handler given 3.5 fails.
            switch (entry.kind) {
                // Fail does not return, so this case cannot run on into the next.
                case ArgumentKind::None: Fail(argAt, Quoted(handler) + " takes no argument");
                case ArgumentKind::Bool: binding.fixed = ReadBool(a, argAt); break;
                case ArgumentKind::Int: binding.fixed = ReadInt(a, argAt); break;
                case ArgumentKind::Float: binding.fixed = ReadFloat(a, argAt); break;
                case ArgumentKind::String: binding.fixed = ReadString(a, argAt); break;
            }
        } else if (entry.kind != ArgumentKind::None) {
            Fail(where, Quoted(handler) + " takes " + KindName(entry.kind) + ": give an argument or eventValue");
        }
        event.AddBinding(std::move(binding));
    }
}

void FieldReader::OutOfRange(std::string_view name, const std::string& given, const std::string& used) {
    // Only warns, so reading goes on. The location comes from the current frame, so the call
    // belongs before that record or element is ended.
    Log::Warning(frames.back().where.Field(name).Describe() + ": " + given + " is out of range; " + used + " is used");
}

// On false no frame was pushed, and EndRecord must not be called, since it would close the
// enclosing frame. An empty name opens the current element's own value as a record, which gives
// its keys the check in EndRecord.
bool FieldReader::BeginRecord(std::string_view name) {
    Location where;
    const Json* value = Child(name, where);
    if (!value) return false;
    ExpectObject(*value, where);
    frames.push_back({value, where, {}});
    return true;
}

void FieldReader::EndRecord() {
    // The check needs the frame and its list of read keys, so it precedes the pop.
    CheckAllRead(frames.back());
    Pop();
}

bool FieldReader::BeginList(std::string_view name, std::size_t& count) {
    Location where;
    const Json* value = Child(name, where);
    if (!value) return false;
    ExpectArray(*value, where);
    // Set only when the list exists; on false `count` keeps the caller's value.
    count = value->size();
    frames.push_back({value, where, {}});
    return true;
}

void FieldReader::BeginElement(std::size_t index) {
    const Frame& list = frames.back();
    const Location where = list.where.Element(index);
    // Fails both for an index past the end and for a call made when the top frame is no list, such
    // as after a missing EndElement.
    if (!list.node->is_array() || index >= list.node->size()) Fail(where, "no such element");
    // The new frame is built in full before push_back can move the vector's storage, so reading
    // through `list` in the argument is valid. After this line `list` may dangle.
    frames.push_back({&(*list.node)[index], where, {}});
}

void FieldReader::EndElement() { Pop(); }
void FieldReader::EndList() { Pop(); }

// The component's own frame stays, whatever a Fields method ends.
void FieldReader::Pop() {
    // Child reads frames.back() and Finish frames.front() without testing for an empty stack, so
    // one frame has to remain.
    if (frames.size() > 1) frames.pop_back();
}

}  // namespace Engine::Data
