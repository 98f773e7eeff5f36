// A font file, baked into the text atlas the way the desktop front end bakes its font.
#include "engine/render/gl/FontAtlas.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::Gl::FontAtlas;
    std::string error;
    // The atlas comes back as an optional: a font that can't be baked yields no value, and the
    // reason is left in error.
    const std::optional<FontAtlas> atlas = Engine::Gl::BakeFont({data, size}, &error);
    if (!atlas) {
        Fuzz::Check(!error.empty(), "a refused font says why");
        return 0;
    }
    // The counts are settled first, so the loop below looks at a complete set of glyphs.
    Fuzz::Check(atlas->coverage.size() == static_cast<std::size_t>(FontAtlas::Size) * FontAtlas::Size &&
                    atlas->glyphs.size() == static_cast<std::size_t>(FontAtlas::CharCount),
                "an atlas of its size with every character");
    // Corners may coincide, so a glyph with x0 == x1 passes, but x1 == Size fails: the far corner
    // has to be a pixel of the atlas.
    for (const Engine::Gl::BakedGlyph& g : atlas->glyphs)
        Fuzz::Check(0 <= g.x0 && g.x0 <= g.x1 && g.x1 < FontAtlas::Size && 0 <= g.y0 && g.y0 <= g.y1 && g.y1 < FontAtlas::Size,
                    "every glyph inside the atlas");
    return 0;
}
