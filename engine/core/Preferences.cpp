#include "engine/core/Preferences.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {
namespace fs = std::filesystem;
using nlohmann::json;

// One JSON object per line ({"k": key, "i"|"f"|"s": value}), so one damaged line costs one entry.
// Floats are written as text so that values such as infinity survive the round trip.

Preferences::Preferences(fs::path f) : file(std::move(f)) { Load(); }

void Preferences::Load() {
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Preferences could not be read from " + file.string());
        return;
    }
    std::string line;
    int lineNumber = 0, damaged = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        const json entry = json::parse(line, nullptr, false);
        bool ok = entry.is_object() && entry.contains("k") && entry["k"].is_string();
        if (ok) {
            const std::string key = entry["k"].get<std::string>();
            if (entry.contains("i") && entry["i"].is_number_integer()) {
                values[key] = entry["i"].get<int>();
            } else if (entry.contains("s") && entry["s"].is_string()) {
                values[key] = entry["s"].get<std::string>();
            } else if (entry.contains("f") && entry["f"].is_string()) {
                const std::string text = entry["f"].get<std::string>();
                float v = 0;
                auto [p, err] = std::from_chars(text.data(), text.data() + text.size(), v);
                ok = err == std::errc() && p == text.data() + text.size();
                if (ok) values[key] = v;
            } else {
                ok = false;
            }
        }
        if (!ok) ++damaged;
    }
    if (damaged > 0) {
        fs::path aside = file;
        aside += ".damaged";
        for (int n = 1; fs::exists(aside, ec); ++n) {
            aside = file;
            aside += ".damaged-" + std::to_string(n);
        }
        fs::copy_file(file, aside, ec);
        const std::string where = ec ? "could not be set aside (" + ec.message() + ")" : "set aside as " + aside.string();
        Log::Warning("Preferences file " + file.string() + " is damaged (" + std::to_string(damaged) +
                     " unreadable lines); " + where + ", kept " + std::to_string(values.size()) + " entries");
        dirty = true;  // the next save writes a clean file
    }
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

void Preferences::SetInt(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), value);
    dirty = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
    values.insert_or_assign(std::string(key), value);
    dirty = true;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
    dirty = true;
}
bool Preferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }
void Preferences::DeleteKey(std::string_view key) {
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
        dirty = true;
    }
}
void Preferences::DeleteAll() {
    values.clear();
    dirty = true;
}

bool Preferences::Save() {
    if (!dirty) return true;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& [key, value] : values) {
            json entry{{"k", key}};
            if (const int* i = std::get_if<int>(&value)) entry["i"] = *i;
            else if (const float* f = std::get_if<float>(&value)) entry["f"] = FormatNumber(*f);
            else entry["s"] = std::get<std::string>(value);
            out << entry.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        }
        out.flush();
        if (!out) {
            Log::Error("Preferences could not be written to " + temp.string());
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        Log::Error("Preferences could not be saved to " + file.string() + ": " + ec.message());
        return false;
    }
    dirty = false;
    return true;
}

}  // namespace Engine
