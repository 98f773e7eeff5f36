// The stored preferences: a file loaded, changed, saved and loaded again must read the same for
// every key it held or was given (a float NaN reads back as NaN), and a save that cannot be
// written must leave the stored file as it was.
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The keys a preferences file may hold: every "k" of a line that parses.
std::set<std::string> KeysOf(std::string_view text) {
    std::set<std::string> keys;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && entry.contains("k") && entry["k"].is_string()) keys.insert(entry["k"].get<std::string>());
    }
    return keys;
}

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Both read the key as the same type and value.
bool SameEntry(const Engine::Preferences& a, const Engine::Preferences& b, const std::string& key) {
    constexpr int intMark = std::numeric_limits<int>::min() + 7;
    const float floatMark = std::numeric_limits<float>::denorm_min() * 3;
    const std::string stringMark = "\x01no string";
    return a.HasKey(key) == b.HasKey(key) && a.GetInt(key, intMark) == b.GetInt(key, intMark) &&
           SameFloat(a.GetFloat(key, floatMark), b.GetFloat(key, floatMark)) &&
           a.GetString(key, stringMark) == b.GetString(key, stringMark);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    const fs::path folder = Fuzz::Scratch() / "prefs";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.txt";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::set<std::string> keys = KeysOf(Fuzz::Text(data, size));
    Engine::Preferences first(file);
    // The changes a game makes: a value of each type, a float that is not a number, a key whose
    // type changes, and a key removed. The last bytes of the input pick the values.
    const std::string tail(Fuzz::Text(data, size).substr(size > 8 ? size - 8 : 0));
    first.SetInt("fuzz.int", static_cast<int>(size));
    first.SetFloat("fuzz.nan", std::numeric_limits<float>::quiet_NaN());
    first.SetFloat("fuzz.float", size > 4 ? std::bit_cast<float>(std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                                                 std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24)
                                          : 0.5f);
    first.SetString("fuzz.string", nlohmann::json(tail).dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore));
    if (!keys.empty()) {
        first.SetString(*keys.begin(), "changed");
        first.DeleteKey(*keys.rbegin());
    }
    keys.insert({"fuzz.int", "fuzz.nan", "fuzz.float", "fuzz.string"});

    // A save that cannot write its temporary file is refused and leaves the stored file alone.
    const std::string before = ReadAll(file);
    fs::path temp = file;
    temp += ".tmp";
    fs::create_directories(temp);
    Fuzz::Check(!first.Save(), "a save that cannot be written is refused");
    Fuzz::Check(ReadAll(file) == before, "a refused save leaves the file unchanged");
    fs::remove_all(temp);

    Fuzz::Check(first.Save(), "save");
    const Engine::Preferences second(file);
    for (const std::string& key : keys) Fuzz::Check(SameEntry(first, second, key), "a reloaded entry reads the same");
    Fuzz::Check(!second.Dirty(), "a file the game saved reads back undamaged");
    return 0;
}
