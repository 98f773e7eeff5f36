#pragma once
// Reading the game's JSON data: typed values with errors that say where they are, and the field
// reader that fills a component or data asset through its Fields method.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneEvent.h"

namespace Engine {

class AssetDatabase;
class ComponentRegistry;
class GameObject;
class World;
struct ProjectSettings;

namespace Data {

using Json = nlohmann::json;

class ObjectPaths;

// Where a value sits: "Scenes/Menu.json: Canvas/Play: Button.onClick[0].handler".
struct Location {
    std::string file;
    std::string object;   // the object's path; empty outside scenes and prefabs, and when `paths` gives it
    std::string field;    // empty for the object itself
    // In a scene file, the object's path comes from the file's objects when the location is described,
    // so that a deep tree does not copy every path on the way down.
    const ObjectPaths* paths = nullptr;
    std::size_t node = 0;

    std::string Describe() const;
    Location Field(std::string_view name) const;     // "a" -> "a.name"
    Location Element(std::size_t index) const;       // "a" -> "a[2]"
};

// Data that does not fit. The message begins with the location.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const Location& where, std::string_view message);

// A file's whole text; a file that cannot be read, or a directory, fails.
std::string ReadText(const std::filesystem::path& file, std::string_view fileName);
// Parses a file's text; comments are allowed. Broken JSON fails naming the line and column, a
// number beyond the range of every type (1e400) naming its field.
Json Parse(std::string_view text, std::string_view fileName);
// Reads and parses a file.
Json ParseFile(const std::filesystem::path& file, std::string_view fileName);

// Typed reads that fail with "expected a number, found a string" and the like.
bool ReadBool(const Json& value, const Location& where);
int ReadInt(const Json& value, const Location& where);
float ReadFloat(const Json& value, const Location& where);
std::string ReadString(const Json& value, const Location& where);
Vec2 ReadVec2(const Json& value, const Location& where);
Vec3 ReadVec3(const Json& value, const Location& where);
Color ReadColor(const Json& value, const Location& where);
Curve ReadCurve(const Json& value, const Location& where);
const Json& ExpectObject(const Json& value, const Location& where);
const Json& ExpectArray(const Json& value, const Location& where);

// A layer by index (0 to 31) or by its name in the project settings.
int ReadLayer(const Json& value, const Location& where, const ProjectSettings& project);
// A layer mask: its bits as a whole number (0 to 4294967295), or a list of layer names. Without
// project settings (data assets) only the number form is known.
LayerMask ReadLayerMask(const Json& value, const Location& where, const ProjectSettings* project);

// Fails on the first key of an object outside the allowed ones.
void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed, const Location& where);

// Resolves "Canvas/Panel/Play" within the file being read.
// Objects as a tree of names: a path costs its depth to find or spell, never a copy per object.
class ObjectPaths {
public:
    static constexpr std::size_t Root = static_cast<std::size_t>(-1);
    // An object under the node `parent` (Root: at the file's top); gives its node.
    std::size_t Add(std::string name, std::size_t parent, GameObject* object);
    // An object by its whole path, for readers that build no tree.
    void Add(std::string path, GameObject& object) { Add(std::move(path), Root, &object); }
    void Name(std::size_t node, std::string name, GameObject& object);
    std::string PathOf(std::size_t node) const;
    // Fails when no object, or more than one, has the path.
    GameObject& Find(std::string_view path, const Location& where) const;

private:
    struct Node {
        std::string name;
        std::size_t parent;
        GameObject* object;   // nullptr while its name is being read
    };
    bool Matches(std::size_t node, std::string_view path) const;
    std::vector<Node> nodes;
};

// What a scene binding needs to target the live instance of a component type: the registry that
// names the types and the world the file is built into.
struct LiveTargets {
    const ComponentRegistry& components;
    World& world;
};

// Fills fields from one JSON object. A key the data leaves out keeps the default; a key that no
// field reads fails at Finish. Object references need paths and layer names need the project
// settings (scenes and prefabs); data assets have neither, and may name only assets.
class FieldReader final : public FieldVisitor {
public:
    FieldReader(const Json& object, Location where, AssetDatabase& assets, const ObjectPaths* objects = nullptr,
                const ProjectSettings* project = nullptr, const LiveTargets* live = nullptr);

    // Fails on keys that no field read.
    void Finish();

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, Vec2& v) override;
    void Field(std::string_view name, Vec3& v) override;
    void Field(std::string_view name, Quat& v) override;
    void Field(std::string_view name, Color& v) override;
    void Field(std::string_view name, Curve& v) override;
    void Field(std::string_view name, LayerMask& v) override;
    void ReferenceField(std::string_view name, RefBase& ref, const RefType& type) override;
    void AssetField(std::string_view name, std::shared_ptr<Asset>& asset, const AssetType& type) override;
    void EventField(std::string_view name, SceneEventBase& event) override;
    // One warning naming the object and the field.
    void OutOfRange(std::string_view name, const std::string& given, const std::string& used) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, std::size_t& count) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndList() override;
    using FieldVisitor::Field;

private:
    struct Frame {
        const Json* node;
        Location where;
        std::vector<std::string> read;   // keys read, for the unknown-key check
    };
    // The value of a field in the current frame (the frame's own value for an element), or nullptr.
    const Json* Child(std::string_view name, Location& where);
    template <class T>
    void Read(std::string_view name, T& v, T (*reader)(const Json&, const Location&));
    void CheckAllRead(const Frame& frame) const;
    void Pop();
    GameObject& Target(const Json& value, const Location& where, std::string* component) const;
    // Sets the binding's target (at the binding's location `at`) and gives the handler it names.
    const MessageTable::Entry& BindingTarget(const Json& target, const std::string& handler, const Location& at,
                                             SceneBinding& binding) const;

    std::vector<Frame> frames;
    AssetDatabase& assets;
    const ObjectPaths* objects;
    const ProjectSettings* project;
    const LiveTargets* live;
};

// The readable name of a mangled type name.
std::string ReadableTypeName(const char* mangled);

}  // namespace Data
}  // namespace Engine
