// The front end's font baking: the shipped font bakes, and a broken font is refused with a
// reason before the rasteriser reads past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/gl/FontAtlas.h"

using namespace Engine::Gl;

namespace {

// The tests load the shipped font as raw bytes and pass it to BakeFont, either whole or with one
// thing broken. The small readers and writers below work on the bytes in place: Entry finds a
// table's directory record, TableAt follows it to the table's data, and the Write functions
// overwrite single values there. A whole font must give an atlas with usable glyphs, and a broken
// one must give no atlas and a fitting error text.
std::vector<std::uint8_t> ShippedFont() {
    std::ifstream in(std::filesystem::path(VIGIL_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Read32(const std::vector<std::uint8_t>& f, std::size_t at) {
    // TrueType numbers are stored high byte first, so the bytes 00 01 00 00 read as 65536.
    // Widening before the shift keeps a high first byte from overflowing an int.
    return std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 | f[at + 3];
}
void Write16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}
void Write32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    Write16(f, at, static_cast<std::uint16_t>(v >> 16));
    Write16(f, at + 2, static_cast<std::uint16_t>(v));
}
// The directory entry of a table.
std::size_t Entry(const std::vector<std::uint8_t>& f, const char* tag) {
    // The table count is at byte 4. The header takes 12 bytes and each record 16: tag, checksum,
    // offset and length, 4 bytes each. The third record thus starts at 12 + 32 = 44, with its
    // offset at 52 and its length at 56.
    const std::size_t count = std::size_t{f[4]} << 8 | f[5];
    for (std::size_t i = 0; i < count; ++i)
        if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}
std::size_t TableAt(const std::vector<std::uint8_t>& f, const char* tag) { return Read32(f, Entry(f, tag) + 8); }

TEST(FontAtlas, TheShippedFontBakesEveryPrintableCharacter) {
    std::string error;
    const std::optional<FontAtlas> atlas = BakeFont(ShippedFont(), &error);
    ASSERT_TRUE(atlas) << error;
    const BakedGlyph& a = *atlas->Glyph('A');
    EXPECT_GT(a.x1 - a.x0, 10);
    EXPECT_GT(a.y1 - a.y0, 10);
    EXPECT_LT(a.yoff, 0) << "a capital rises above the baseline";
    EXPECT_GT(a.xadvance, 0);
    bool inked = false;
    // The glyph's box is given in atlas pixels, and coverage is stored row by row, so a pixel lies
    // at y * Size + x. One value above 128 is enough to prove that something was drawn.
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) inked |= atlas->coverage[static_cast<std::size_t>(y * FontAtlas::Size + x)] > 128;
    EXPECT_TRUE(inked);
    const BakedGlyph& space = *atlas->Glyph(' ');
    // A space has an empty box but must still move the pen forward.
    EXPECT_EQ(space.x1 - space.x0, 0);
    EXPECT_GT(space.xadvance, 0);
    // Codes just outside the baked range give null, so a caller has to check before using the
    // glyph.
    EXPECT_EQ(atlas->Glyph(31), nullptr);
    EXPECT_EQ(atlas->Glyph(128), nullptr);
}

TEST(FontAtlas, BrokenFontsAreRefusedWithTheirReason) {
    using Font = std::vector<std::uint8_t>;
    struct Case {
        const char* name;
        std::function<void(Font&)> Break;
        const char* reason;
    };
    // The fixed offsets follow the TrueType tables. In head, byte 50 is the loca format, where
    // only 0 and 1 are valid; in maxp, byte 4 is the glyph count; in hhea, bytes 4 and 6 are
    // ascent and descent, and byte 34 is the number of advances.
    const Case cases[] = {
        {"empty", [](Font& f) { f.clear(); }, "shorter than a font header"},
        {"a font collection", [](Font& f) { std::memcpy(f.data(), "ttcf", 4); }, "not a single font"},
        {"outlines of another kind", [](Font& f) { std::memcpy(f.data(), "OTTO", 4); }, "not a single font"},
        {"a directory past the end", [](Font& f) { Write16(f, 4, 0xFFFF); }, "table directory runs past the end"},
        {"cut short", [](Font& f) { f.resize(f.size() / 2); }, "runs past the end"},
        {"a table past the end", [](Font& f) { Write32(f, Entry(f, "glyf") + 12, 0x7FFFFFFF); }, "glyf table runs past the end"},
        {"no character map", [](Font& f) { std::memcpy(&f[Entry(f, "cmap")], "xxxx", 4); }, "no cmap table"},
        {"an unknown offset format", [](Font& f) { Write16(f, TableAt(f, "head") + 50, 2); }, "unknown format"},
        {"no glyphs", [](Font& f) { Write16(f, TableAt(f, "maxp") + 4, 0); }, "no glyphs"},
        {"no advances", [](Font& f) { Write16(f, TableAt(f, "hhea") + 34, 0); }, "no glyph advances"},
        {"a zero line height", [](Font& f) { Write16(f, TableAt(f, "hhea") + 6, 0), Write16(f, TableAt(f, "hhea") + 4, 0); }, "ascent"},
        {"a mapping outside its table",
         [](Font& f) {
             const std::size_t cmap = TableAt(f, "cmap");
             // The encoding records start 4 bytes into cmap and take 8 bytes each, with the offset
             // in their last 4, hence 8 + 8 * i. All of them are spoiled, so it does not matter
             // which one the baker picks.
             for (std::size_t i = 0; i < (std::size_t{f[cmap + 2]} << 8 | f[cmap + 3]); ++i) Write32(f, cmap + 8 + 8 * i, 0x00FFFFFF);
         },
         "outside its table"},
        {"glyphs outside their table",
         [](Font& f) {
             const std::size_t loca = TableAt(f, "loca");
             // This covers 200 short offsets or 100 long ones, so the case does not depend on the
             // font's loca format.
             for (std::size_t i = 0; i < 200; ++i) Write16(f, loca + 2 * i, 0xFFFF);
         },
         "outside its table"},
    };
    for (const Case& c : cases) {
        // Each case breaks a fresh copy, so no damage carries over to the next.
        Font font = ShippedFont();
        c.Break(font);
        std::string error;
        EXPECT_FALSE(BakeFont(font, &error)) << c.name;
        // The reason is only part of the message. Finding it shows that the intended check refused
        // the font and not some other one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
