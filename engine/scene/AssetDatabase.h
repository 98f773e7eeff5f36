#pragma once
// Assets by path relative to the assets folder ("Audio/Step1.wav", "Footsteps/Grass.json"). Each
// part of the engine registers loaders per asset type and file extension; several types may share
// an extension (JSON data assets), and the field that names the asset picks the type. Loaded
// assets are cached: every holder of a path shares one instance for the database's life.
//
//     assets.RegisterLoader<AudioClip>(".wav", [](const AssetSource& s) { return ReadWav(s.file); });
//     assets.RegisterDataAsset<FootstepAsset>();        // a JSON file read through its Fields
//     AssetRef<AudioClip> clip = assets.Load<AudioClip>("Audio/Step1.wav");
//
// A missing or unreadable file, or one of another type: one error naming the file, an empty reference.
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"

namespace Engine {

class AssetDatabase;

// What a loader gets: the path as data names it, the file on disk, and the database, for assets
// that name other assets.
struct AssetSource {
    std::string path;
    std::filesystem::path file;
    AssetDatabase& assets;
};

// A loader throws this (or any std::exception) for a file it cannot read; the message is logged
// after the file's path.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
const AssetType& AssetTypeOf() {
    static const AssetType type{typeid(T).name(), [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }};
    return type;
}

// Reads a JSON file into a record through its Fields (implemented with the scene reader). Throws
// AssetError naming the field when the data does not fit.
void ReadDataFile(const AssetSource& source, const std::function<void(FieldVisitor&)>& fields);

class AssetDatabase {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const AssetSource&)>;

    // Prefabs (".json") are loadable from the start.
    explicit AssetDatabase(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }
    // "Audio/./Step.wav" and "Audio/Step.wav" name one asset; false for a path that leaves the
    // folder (absolute, or climbing out with "..").
    static bool NormalPath(std::string_view path, std::string& out);

    // Files whose name ends in `extension` can be loaded as T. Registering the same type and
    // extension again replaces the loader.
    template <class T>
    void RegisterLoader(std::string_view extension, Loader<T> loader) {
        static_assert(std::is_base_of_v<Asset, T>, "assets derive from Engine::Asset");
        AddLoader(std::string(extension), AssetTypeOf<T>(),
                  [loader = std::move(loader)](const AssetSource& s) -> std::shared_ptr<Asset> { return loader(s); });
    }

    // A JSON data asset: a default T whose fields the file sets (a field it leaves out keeps
    // its default), read through T::Fields like a component's.
    template <class T>
    void RegisterDataAsset(std::string_view extension = ".json") {
        RegisterLoader<T>(extension, [](const AssetSource& s) {
            auto asset = std::make_shared<T>();
            ReadDataFile(s, [&](FieldVisitor& v) { asset->Fields(v); });
            return asset;
        });
    }

    template <class T>
    AssetRef<T> Load(std::string_view path) {
        return AssetRef<T>(std::static_pointer_cast<T>(Load(path, AssetTypeOf<T>())));
    }
    std::shared_ptr<Asset> Load(std::string_view path, const AssetType& type);

    struct Result {
        std::shared_ptr<Asset> asset;
        std::string error;   // empty on success
    };
    // As Load, but the error comes back instead of going to the log.
    Result TryLoad(std::string_view path, const AssetType& type);

    bool IsLoaded(std::string_view path) const;

private:
    struct LoaderEntry {
        std::string extension;
        const char* typeName;
        std::function<std::shared_ptr<Asset>(const AssetSource&)> load;
    };
    void AddLoader(std::string extension, const AssetType& type,
                   std::function<std::shared_ptr<Asset>(const AssetSource&)> load);
    const LoaderEntry* PickLoader(const std::string& path, const AssetType& type) const;

    std::filesystem::path root;
    std::vector<LoaderEntry> loaders;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    std::vector<std::string> loading;   // paths being loaded now, to refuse a file that names itself
};

}  // namespace Engine
