#pragma once
// Stored preferences: integer, float and string values by key, kept in a file in the user's data
// folder. A save writes a temporary file, syncs it to storage and renames it over the old one, so a
// crash or a power cut mid-save never loses what was stored. A damaged file is set aside with a
// warning, and everything that could still be read is kept. A file that exists but cannot be read
// is never replaced: saves are refused (one error) until it can be read, and then what it holds
// comes in under this run's changes. A whole number too large for an int reads as absent, with a
// warning, and stays in the file.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class Preferences {
public:
    // Loads the file if it exists.
    explicit Preferences(std::filesystem::path file);

    // A value of another type under the key reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file when something changed; false (with an error line) when it cannot.
    bool Save();
    bool Dirty() const { return dirty; }
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    // False when the file exists but cannot be read.
    bool ReadFile(std::map<std::string, Value, std::less<>>& read, std::map<std::string, std::string, std::less<>>& kept);
    void Set(std::string_view key, Value value);
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::string, std::less<>> unreadable;   // key -> its line, written back as it was
    // While the file has not been read: what this run deleted, so that reading it later keeps them gone.
    std::set<std::string, std::less<>> deleted;
    bool clearedAll = false;
    bool loaded = false;
    bool refusalReported = false;
    bool dirty = false;
};

}  // namespace Engine
