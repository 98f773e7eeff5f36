#pragma once
// The desktop front end's text font: a TrueType file baked into a coverage atlas of the printable
// ASCII characters. Plain CPU work, kept apart from the drawer so that it runs without a GL context.
// The rasteriser trusts every offset it reads, so the file is checked first: its table directory,
// the tables the baker reads and every outline it bakes must lie inside the file, and outlines
// must stay inside their own boxes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::Gl {

struct BakedGlyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // its box in the atlas, in pixels
    float xoff = 0, yoff = 0;             // from the pen on the baseline to the box's top left
    float xadvance = 0;                   // the pen's step after it
};

struct FontAtlas {
    static constexpr int Size = 1024;       // pixels a side
    static constexpr float BakeSize = 48;   // pixel height the glyphs are baked at
    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 96;    // 32 to 127

    std::vector<std::uint8_t> coverage;   // Size x Size, rows from the top
    std::vector<BakedGlyph> glyphs;       // CharCount of them, from FirstChar

    // The glyph of a printable ASCII character; null for any other.
    const BakedGlyph* Glyph(unsigned char ch) const;
};

// The atlas of a TrueType file; nullopt, with the reason in `error` when given, for a file that is
// not a single TrueType font or that fails the checks.
std::optional<FontAtlas> BakeFont(std::span<const std::uint8_t> file, std::string* error = nullptr);

}  // namespace Engine::Gl
