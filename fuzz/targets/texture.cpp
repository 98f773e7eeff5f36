// A texture file, decoded to RGBA rows the way the desktop front end reads its textures.
#include "engine/render/gl/GlDrawer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (Engine::Gl::ReadPng(Fuzz::WriteInput("fuzzed.png", data, size), width, height, rgba))
        Fuzz::Check(width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                    "a decoded texture has its size's pixels");
    return 0;
}
