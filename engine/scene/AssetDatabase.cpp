/*
 * Turns asset paths into shared, cached objects. A request is normalised to a key, answered from
 * the cache if possible, and otherwise passed to a loader chosen by type and file extension.
 * Loaders receive the database itself, so a load can start further loads, and the stack of keys in
 * progress stops circular ones. Load adds only logging to TryLoad, which returns its errors as
 * text.
 */
#include "engine/scene/AssetDatabase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"
#include "engine/scene/Prefab.h"

namespace Engine {

// Works on the text alone, without touching the disk. "Audio/x/../Step.wav" becomes
// "Audio/Step.wav", while "Audio/../../a" becomes "../a" and is refused. The empty check must come
// first, since an empty path has no first element to dereference.
bool AssetDatabase::NormalPath(std::string_view path, std::string& out) {
    const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    out = p.generic_string();
    return !out.empty() && out != "." && !p.has_root_path() && *p.begin() != "..";
}

void ReadDataFile(const AssetSource& source, const std::function<void(FieldVisitor&)>& fields) {
    const Data::Json data = Data::ParseFile(source.file, source.path);
    Data::FieldReader reader(data, Data::Location{source.path, {}, {}}, source.assets);
    fields(reader);
    // Runs after the callback, once the reader has seen which fields were visited.
    reader.Finish();
}

AssetDatabase::AssetDatabase(std::filesystem::path root) : root(std::move(root)) {
    RegisterLoader<Prefab>(".json", [](const AssetSource& s) {
        auto prefab = std::make_shared<Prefab>();
        prefab->data = Data::ParseFile(s.file, s.path);
        Data::ExpectObject(prefab->data, Data::Location{s.path, {}, {}});
        return prefab;
    });
}

void AssetDatabase::AddLoader(std::string extension, const AssetType& type,
                              std::function<std::shared_ptr<Asset>(const AssetSource&)> load) {
    for (LoaderEntry& e : loaders) {
        // Compares the type names by content, as equal names need not share one pointer.
        if (e.extension == extension && std::strcmp(e.typeName, type.typeName) == 0) {
            e.load = std::move(load);
            return;
        }
    }
    loaders.push_back({std::move(extension), type.typeName, std::move(load)});
}

// The loader made for the wanted type; else the one for the longest matching extension, whose
// result must then be a kind of the wanted type.
const AssetDatabase::LoaderEntry* AssetDatabase::PickLoader(const std::string& path, const AssetType& type) const {
    const LoaderEntry* best = nullptr;
    for (const LoaderEntry& e : loaders) {
        if (!path.ends_with(e.extension)) continue;
        // An exact type match wins at once, even over a longer extension. The fallback lets a
        // request for a base type reach a loader registered for a derived one.
        if (std::strcmp(e.typeName, type.typeName) == 0) return &e;
        if (!best || e.extension.size() > best->extension.size()) best = &e;
    }
    return best;
}

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view path, const AssetType& type) {
    Result r = TryLoad(path, type);
    if (!r.asset) Log::Error(r.error);
    return std::move(r.asset);
}

AssetDatabase::Result AssetDatabase::TryLoad(std::string_view path, const AssetType& type) {
    const std::string wanted = Data::ReadableTypeName(type.typeName);
    std::string key;
    if (!NormalPath(path, key)) return {nullptr, std::string(path) + ": not a path inside the assets folder"};
    auto notA = [&](const Asset& a) {
        return Result{nullptr, key + ": is a " + Data::ReadableTypeName(typeid(a).name()) + ", not a " + wanted};
    };
    // The cache is keyed by path alone, so a file already loaded as one type is refused to a
    // request for an unrelated type.
    if (auto it = cache.find(key); it != cache.end()) {
        if (!type.accepts(it->second.get())) return notA(*it->second);
        return {it->second, {}};
    }
    // If A.json names B.json and B.json names A.json, the stack holds both when A is requested
    // again, and that inner request fails instead of recursing forever.
    if (std::find(loading.begin(), loading.end(), key) != loading.end())
        return {nullptr, key + ": names itself through the assets it names"};
    const LoaderEntry* loader = PickLoader(key, type);
    if (!loader) return {nullptr, key + ": no loader reads this kind of file as a " + wanted};
    const std::filesystem::path file = root / key;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return {nullptr, key + ": is a directory, not a file"};
    if (!std::filesystem::is_regular_file(file, ec)) return {nullptr, key + ": no such file"};

    std::shared_ptr<Asset> asset;
    std::string error;
    loading.push_back(key);
    try {
        asset = loader->load(AssetSource{key, file, *this});
        if (!asset) error = key + ": cannot be read";
    } catch (const Data::DataError& e) {
        error = e.what();   // already names the file and the field
    } catch (const std::exception& e) {
        error = key + ": " + e.what();
    }
    loading.pop_back();
    // Failures are not cached, so a later request tries the file again.
    if (!asset) return {nullptr, error};
    if (!type.accepts(asset.get())) return notA(*asset);
    asset->path = key;
    cache.emplace(key, asset);
    return {asset, {}};
}

bool AssetDatabase::IsLoaded(std::string_view path) const {
    std::string key;
    return NormalPath(path, key) && cache.contains(key);
}

}  // namespace Engine
