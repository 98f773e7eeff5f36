/*
 * Holds typed values in memory and moves them to and from a text file with one JSON entry per
 * line. The constructor tries a first load; setters and deletes change only the maps and mark them
 * dirty, and Save rewrites the whole file from those maps. While no read has succeeded, deletions
 * are also remembered, so that the load Save retries can merge the file's entries beneath newer
 * changes.
 */
#include "engine/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The data reaches storage before the rename makes it the file, so a power cut leaves the old
// file or the new one, never an empty one.
bool WriteDurably(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    // A write may take only part of the text: if the first of 10 bytes' writes takes 6, the next
    // starts at offset 6 with 4 left. An interrupted call is repeated, and a result of 0 counts as
    // failure so the loop cannot spin.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // The close comes first in the expression so that the descriptor is released even when an
    // earlier step failed.
    return ::close(fd) == 0 && ok;
}

// The rename itself is durable once the folder's entry is; where a folder cannot be synced, the
// file is still whole.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// One JSON object per line ({"k": key, "i"|"f"|"s": value}), so one damaged line costs one entry.
// Floats are written as text so that values such as infinity survive the round trip.

Preferences::Preferences(fs::path f) : file(std::move(f)) {
    Load();
    if (!loaded) Log::Warning("Preferences could not be read from " + file.string());
}

// Reads into local maps, so a failed read leaves the members as they were and loaded stays false
// for Save to try again.
void Preferences::Load() {
    std::map<std::string, Value, std::less<>> read;
    std::map<std::string, std::string, std::less<>> kept;
    if (!ReadFile(read, kept)) return;
    // A file that could not be read earlier comes in under what this run has set since.
    if (clearedAll) read.clear(), kept.clear();
    // emplace never overwrites: if the file holds 3 for a key and this run has set 5, the 5 stays.
    for (auto& [key, value] : read)
        if (!deleted.contains(key)) values.emplace(key, std::move(value));
    // Runs after the values are merged, so a key that has a usable value does not also keep an
    // unreadable line.
    for (auto& [key, line] : kept)
        if (!deleted.contains(key) && !values.contains(key)) unreadable.emplace(key, std::move(line));
    loaded = true;
}

bool Preferences::ReadFile(std::map<std::string, Value, std::less<>>& read,
                           std::map<std::string, std::string, std::less<>>& kept) {
    std::error_code ec;
    // A missing file counts as a successful, empty read, which lets a first run save. An error
    // while checking leaves ec set and is refused below.
    if (!fs::exists(file, ec) && !ec) return true;
    std::ifstream in(file, std::ios::binary);
    if (ec || fs::is_directory(file, ec) || !in) return false;
    std::string line;
    int lineNumber = 0, damaged = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        // With exceptions turned off, bad JSON yields a discarded value that is not an object, so
        // the line is counted as damaged.
        const json entry = json::parse(line, nullptr, false);
        bool ok = entry.is_object() && entry.contains("k") && entry["k"].is_string();
        if (ok) {
            const std::string key = entry["k"].get<std::string>();
            if (entry.contains("i") && entry["i"].is_number_integer()) {
                // A whole number past an int would wrap; it stays in the file for a build that can read it.
                const json& i = entry["i"];
                // Unsigned values are compared as unsigned because a huge one would turn negative
                // as int64 and pass the upper limit. 2147483647 fits; 2147483648 is kept as its
                // raw line.
                const bool fits = i.is_number_unsigned() ? i.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                                         : i.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                               i.get<std::int64_t>() <= std::numeric_limits<int>::max();
                if (fits) {
                    read[key] = i.get<int>();
                } else {
                    Log::Warning("Preferences: the value of \"" + key + "\" is too large for an int; it reads as absent");
                    kept[key] = line;
                }
            } else if (entry.contains("s") && entry["s"].is_string()) {
                read[key] = entry["s"].get<std::string>();
            } else if (entry.contains("f") && entry["f"].is_string()) {
                const std::string text = entry["f"].get<std::string>();
                float v = 0;
                auto [p, err] = std::from_chars(text.data(), text.data() + text.size(), v);
                // The whole text must be consumed: "1.5x" parses up to the x and is still
                // rejected.
                ok = err == std::errc() && p == text.data() + text.size();
                if (ok) read[key] = v;
            } else {
                ok = false;
            }
        }
        if (!ok) ++damaged;
    }
    // The loop ends on a read error just as it does at the end of the file. Without this check a
    // partial read would pass as complete, and the next save would drop the rest.
    if (in.bad()) return false;
    if (damaged > 0) {
        fs::path aside = file;
        aside += ".damaged";
        // Looks for an unused name, ".damaged", then ".damaged-1", ".damaged-2", so earlier copies
        // are not overwritten. The name is rebuilt from file each time so that suffixes do not
        // pile up.
        for (int n = 1; fs::exists(aside, ec); ++n) {
            aside = file;
            aside += ".damaged-" + std::to_string(n);
        }
        fs::copy_file(file, aside, ec);
        const std::string where = ec ? "could not be set aside (" + ec.message() + ")" : "set aside as " + aside.string();
        Log::Warning("Preferences file " + file.string() + " is damaged (" + std::to_string(damaged) +
                     " unreadable lines); " + where + ", kept " + std::to_string(read.size()) + " entries");
        dirty = true;  // the next save writes a clean file
    }
    return true;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Takes the key out of the other two containers first; a leftover unreadable line would otherwise
// be saved as a second entry for the same key.
void Preferences::Set(std::string_view key, Value value) {
    if (auto it = unreadable.find(key); it != unreadable.end()) unreadable.erase(it);
    if (auto it = deleted.find(key); it != deleted.end()) deleted.erase(it);
    values.insert_or_assign(std::string(key), std::move(value));
    dirty = true;
}
void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
bool Preferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }
void Preferences::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    const auto kept = unreadable.find(key);
    // Once the file is loaded, an unknown key means nothing to do and dirty stays unchanged.
    // Before that the file may still hold the key, so the deletion has to be recorded.
    if (it == values.end() && kept == unreadable.end() && loaded) return;
    if (it != values.end()) values.erase(it);
    if (kept != unreadable.end()) unreadable.erase(kept);
    if (!loaded) deleted.emplace(key);
    dirty = true;
}
void Preferences::DeleteAll() {
    values.clear();
    unreadable.clear();
    deleted.clear();
    // With the file still unread, this flag makes a later Load discard everything it reads, which
    // covers any single deletions cleared above.
    clearedAll = !loaded;
    dirty = true;
}

bool Preferences::Save() {
    if (!dirty) return true;
    // Must come before any writing, since the text below is built from the maps this call fills.
    if (!loaded) Load();
    if (!loaded) {
        // Writing now would replace what the file holds with this run's keys alone.
        if (!refusalReported) Log::Error("Preferences file " + file.string() + " cannot be read; nothing is saved until it can");
        refusalReported = true;
        return false;
    }
    std::string text;
    for (const auto& [key, value] : values) {
        json entry{{"k", key}};
        if (const int* i = std::get_if<int>(&value)) entry["i"] = *i;
        else if (const float* f = std::get_if<float>(&value)) entry["f"] = FormatNumber(*f);
        else entry["s"] = std::get<std::string>(value);
        // Dumping without indentation escapes line breaks inside strings, which keeps each entry
        // on one line. Invalid UTF-8 is replaced instead of throwing.
        text += entry.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
    }
    for (const auto& [key, line] : unreadable) text += line + '\n';

    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // can replace the old file in one step.
    fs::path temp = file;
    temp += ".tmp";
    if (!WriteDurably(temp, text)) {
        Log::Error("Preferences could not be written to " + temp.string());
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        Log::Error("Preferences could not be saved to " + file.string() + ": " + ec.message());
        return false;
    }
    SyncFolder(file.parent_path());
    // Cleared only after the rename has succeeded, so a failed save is tried again on the next
    // call.
    dirty = false;
    return true;
}

}  // namespace Engine
