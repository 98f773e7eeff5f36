/*
 * Gives fuzz targets a quiet log, a scratch folder with links to the assets, and a check that
 * aborts on failure. Scratch creates the folder on its first call, and WriteInput goes through it
 * to place the input bytes in a file.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace Fuzz {
namespace fs = std::filesystem;

QuietLog::QuietLog() {
    // FUZZ_LOG=1 keeps the lines, to see what an input does.
    static const bool keep = std::getenv("FUZZ_LOG") != nullptr;
    if (!keep) previous = Engine::Log::SetSink([](const Engine::LogEntry&) {});
}
QuietLog::~QuietLog() {
    if (previous) Engine::Log::SetSink(previous);
}

fs::path Assets() { return VIGIL_ASSETS_DIR; }

namespace {

struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::random_device rd;
        // The process id and a random number keep parallel runs apart.
        path = fs::temp_directory_path() / ("vigil-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(path);
        // The project file is left out: the targets that start the game write their own.
        for (const fs::directory_entry& entry : fs::directory_iterator(Assets()))
            if (entry.path().filename() != "project.json") fs::create_symlink(entry.path(), path / entry.path().filename());
    }
    ~ScratchFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        // Links are removed, not the assets behind them.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const fs::path& Scratch() {
    // Built once and removed at normal exit; the abort in Check skips that, so the folder then
    // remains.
    static const ScratchFolder folder;
    return folder.path;
}

fs::path WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size) {
    const fs::path file = Scratch() / name;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return file;
}

void Check(bool ok, std::string_view what) {
    if (ok) return;
    // The precision bounds the print, as a string_view need not end in a null character.
    std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace Fuzz
