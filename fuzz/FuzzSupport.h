#pragma once
// What the fuzz targets share: a quiet log, a scratch folder that mirrors the game's assets, and
// the file the loader under test reads. Every target defines LLVMFuzzerTestOneInput; it is linked
// with libFuzzer by scripts/fuzz.sh and with ReplayMain.cpp by the test suite.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Fuzz {

// Drops every log line while it lives: bad data is expected to be reported, and printing it
// would only slow the run down. With FUZZ_LOG set in the environment the lines stay.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    Engine::Log::Sink previous;
};

// A folder of this process, removed at exit, whose entries link to the game's assets folder, so
// a fuzzed file placed in it may name the game's real clips, materials and prefabs. It holds no
// project file of its own until a target writes one.
const std::filesystem::path& Scratch();
// The game's assets folder.
std::filesystem::path Assets();

// Writes the input to a file in the scratch folder and returns its path.
std::filesystem::path WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Runs a check and aborts with the message when it fails, so that the fuzzer keeps the input.
void Check(bool ok, std::string_view what);

}  // namespace Fuzz
