#pragma once
// Draws a RenderFrame and a UI draw list with OpenGL 3.3 core. Only the desktop front end links this;
// the game and the headless runner never see OpenGL. Needs a current GL context for every call.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/UiDrawList.h"

namespace Engine::Gl {

class Drawer {
public:
    // Textures and the font are read from the assets folder.
    explicit Drawer(std::filesystem::path assetsFolder);
    ~Drawer();
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    // Compiles the shaders and loads the font; false with the reason when the context cannot.
    bool Init(std::string* error);

    void Draw(const RenderFrame& frame, const UiDrawList& ui, int width, int height);
    // The frame buffer as RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Writes RGBA rows from the top as a PNG file, and reads one back.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);
bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace Engine::Gl
