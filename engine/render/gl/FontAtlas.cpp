/*
 * Turns the bytes of a TrueType file into one coverage image plus the place and advance of each
 * character. BakeFont first runs FontCheck over the bytes, which reads the table directory, the
 * header fields and the character mapping in that order, then each character's metrics and
 * outline. The order matters, because later steps read ranges that earlier ones have already
 * measured. Only when everything passes does stb_truetype get the same bytes, and it is then asked
 * for glyphs by the indices the check found. The bitmaps are packed in rows, and FontAtlas::Glyph
 * finds them again by character.
 */
#include "engine/render/gl/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine::Gl {

namespace {

constexpr std::uint32_t TrueTypeVersion = 0x00010000;
constexpr std::uint32_t AppleTrueTypeVersion = 0x74727565;   // "true"
// Nesting of composite glyphs; deeper is refused, which also ends a glyph that contains itself.
constexpr int MaxCompositeDepth = 8;
// Points of one baked glyph with its composites expanded; more is refused, so that a few glyphs
// that each repeat another many times cannot blow up into millions of points.
constexpr std::size_t MaxGlyphPoints = 1 << 16;

// A byte range of the file, with the offset counted from the start of the file. Besides whole
// tables it also describes the chosen character mapping and a single glyph's outline.
struct Table {
    std::uint32_t offset = 0, length = 0;
};

// A position in font units. It is a float because composite glyphs scale their parts.
struct Point {
    float x, y;
};

// Reads big-endian fields of the file and checks every outline the baker will hand to the
// rasteriser, reading each the way the rasteriser does.
class FontCheck {
public:
    // Keeps a view of the bytes and no copy, so the file's memory must outlive the check.
    explicit FontCheck(std::span<const std::uint8_t> file) : data(file) {}

    std::string error;
    // Filled by Run in character order. Each entry is below the font's glyph count, so BakeFont
    // can use it without asking the rasteriser to read the character mapping itself.
    std::vector<int> glyphOfChar;   // FontAtlas::CharCount glyph indices

    // Each step needs the ones before it: Header and CharacterMap read tables that Directory has
    // located, and GlyphOf needs both the chosen mapping and the glyph count.
    bool Run() {
        if (!Directory() || !Header() || !CharacterMap()) return false;
        glyphOfChar.resize(FontAtlas::CharCount);
        for (int i = 0; i < FontAtlas::CharCount; ++i) {
            const int glyph = GlyphOf(static_cast<std::uint32_t>(FontAtlas::FirstChar + i));
            // Only a broken mapping stops here. A character the font lacks comes back as glyph 0,
            // which is then checked and baked like any other.
            if (glyph < 0) return false;
            glyphOfChar[static_cast<std::size_t>(i)] = glyph;
            std::vector<Point> points;
            // The points are not used at this level; the call is made for its checks. Metrics goes
            // first because it is a simple range test.
            if (!Metrics(glyph) || !Outline(glyph, 0, points)) return false;
        }
        return true;
    }

private:
    // Returns false so that a check can record its reason and give up in one statement.
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    // Compares by subtraction, because a sum of two large values could wrap. With 100 bytes,
    // offset 90 and length 10 pass and length 11 fails; offset 101 fails on the first test, before
    // the subtraction could wrap below zero.
    bool Has(std::uint64_t offset, std::uint64_t length) const { return offset <= data.size() && length <= data.size() - offset; }
    // Field reads; callers check the range first.
    std::uint16_t U16(std::uint64_t at) const {
        // Indexing a span is not range checked, hence the rule above. The bytes 1 and 2 give 258.
        return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
    }
    std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const { return std::uint32_t{U16(at)} << 16 | U16(at + 2); }
    // A field of a table, checked to lie inside the table.
    bool In(const Table& t, std::uint64_t at, std::uint64_t length) const {
        // Here `at` counts from the start of the table. Directory has already placed the table
        // inside the file, so a range that passes here is inside the file too.
        return at <= t.length && length <= t.length - at;
    }

    // Locates the seven tables the later steps read. The entries are 16 bytes each and follow a
    // 12-byte header, so a font with 10 tables needs at least 172 bytes.
    bool Directory() {
        if (!Has(0, 12)) return Fail("shorter than a font header");
        const std::uint32_t version = U32(0);
        if (version != TrueTypeVersion && version != AppleTrueTypeVersion)
            return Fail("not a single font with TrueType outlines");
        const std::uint32_t count = U16(4);
        if (!Has(12, 16ull * count)) return Fail("its table directory runs past the end");
        // The first entry of a tag is the one the rasteriser uses.
        const auto find = [&](const char* tag, Table& table) {
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint64_t entry = 12 + 16ull * i;
                if (!std::equal(tag, tag + 4, data.begin() + static_cast<std::ptrdiff_t>(entry))) continue;
                // Within an entry the tag takes the first four bytes, the offset is at 8 and the
                // length at 12. The checksum between them is not compared.
                table = {U32(entry + 8), U32(entry + 12)};
                if (!Has(table.offset, table.length)) return Fail(std::string("its ") + tag + " table runs past the end");
                return true;
            }
            return Fail(std::string("it has no ") + tag + " table");
        };
        return find("cmap", cmap) && find("head", head) && find("hhea", hhea) && find("hmtx", hmtx) &&
               find("maxp", maxp) && find("loca", loca) && find("glyf", glyf);
    }

    bool Header() {
        if (!In(head, 50, 2)) return Fail("its head table is too short");
        // 0 means two-byte glyph offsets that store half the real value, 1 means four-byte offsets
        // that store it whole. Outline chooses its reads by this field.
        longOffsets = U16(head.offset + 50);
        if (longOffsets > 1) return Fail("its glyph offsets are of an unknown format");
        if (!In(maxp, 4, 2) || (glyphCount = U16(maxp.offset + 4)) == 0) return Fail("it has no glyphs");
        // Glyph g reaches from entry g to entry g + 1, so there is one entry more than there are
        // glyphs. 100 glyphs need 101 entries: 202 bytes when short, 404 when long.
        if (!In(loca, 0, (std::uint64_t{glyphCount} + 1) * (longOffsets ? 4 : 2)))
            return Fail("its glyph offsets run past their table");
        if (!In(hhea, 34, 2)) return Fail("its hhea table is too short");
        // The rasteriser divides the wanted pixel height by this difference to get its scale, so
        // zero or a negative value would give no usable size.
        if (S16(hhea.offset + 4) - S16(hhea.offset + 6) <= 0) return Fail("its ascent is not above its descent");
        longMetrics = U16(hhea.offset + 34);
        // Metrics subtracts one from this count to find the last full record, so zero must not get
        // past here.
        if (longMetrics == 0) return Fail("it has no glyph advances");
        return true;
    }

    // The Unicode mapping the rasteriser would choose: the last Unicode record of the table.
    bool CharacterMap() {
        if (!In(cmap, 0, 4)) return Fail("its cmap table is too short");
        const std::uint32_t count = U16(cmap.offset + 2);
        if (!In(cmap, 4, 8ull * count)) return Fail("its cmap records run past their table");
        std::optional<std::uint32_t> chosen;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t record = cmap.offset + 4 + 8ull * i;
            const std::uint16_t platform = U16(record), encoding = U16(record + 2);
            // There is no break, so a later matching record replaces an earlier one. The offset
            // stored is relative to the start of the cmap table.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = U32(record + 4);
        }
        if (!chosen) return Fail("it maps no Unicode characters");
        if (!In(cmap, *chosen, 2)) return Fail("its character mapping lies outside its table");
        // The mapping is taken to reach to the end of cmap; its own length field is not consulted.
        // Only its two format bytes have been checked so far, and GlyphOf checks the rest as it
        // reads.
        map = {cmap.offset + *chosen, cmap.length - *chosen};
        return true;
    }

    // The glyph of a character (0, the missing glyph, when it has none); -1 for a broken mapping.
    int GlyphOf(std::uint32_t ch) {
        const std::uint16_t format = U16(map.offset);
        std::uint32_t glyph = 0;
        const auto at = [&](std::uint64_t offset, std::uint64_t length) {
            if (In(map, offset, length)) return true;
            Fail("its character mapping runs past its table");
            return false;
        };
        if (format == 0) {
            if (!at(6, 256)) return -1;
            // One byte per character code. Run asks only for 32 to 127, which stays inside the 256
            // entries.
            glyph = data[map.offset + 6 + ch];
        } else if (format == 6) {
            if (!at(6, 4)) return -1;
            const std::uint32_t first = U16(map.offset + 6), n = U16(map.offset + 8);
            // A dense run of glyph numbers starting at `first`. With first 32 and n 95, character
            // 65 is read at 10 + 2 * 33 = 76, while 127 lies past the run and stays glyph 0.
            if (ch >= first && ch - first < n) {
                if (!at(10 + 2ull * (ch - first), 2)) return -1;
                glyph = U16(map.offset + 10 + 2ull * (ch - first));
            }
        } else if (format == 4) {
            if (!at(6, 2)) return -1;
            const std::uint64_t segments = U16(map.offset + 6) / 2;
            // Four arrays of two bytes per segment, with two bytes of padding after the first.
            // Three segments put ends at 14, starts at 22, deltas at 28 and ranges at 34,
            // finishing at 40, which is 14 + 26.
            if (!at(14, 8 * segments + 2)) return -1;
            const std::uint64_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                                ranges = deltas + 2 * segments;
            for (std::uint64_t s = 0; s < segments; ++s) {
                // The first segment whose end reaches the character decides. If that segment
                // starts after it, the character falls in a gap and keeps glyph 0.
                if (ch > U16(map.offset + ends + 2 * s)) continue;
                const std::uint32_t start = U16(map.offset + starts + 2 * s);
                if (ch < start) break;
                const std::uint16_t delta = U16(map.offset + deltas + 2 * s), range = U16(map.offset + ranges + 2 * s);
                if (range == 0) {
                    // The sum is taken modulo 65536, which lets a delta act as a negative number:
                    // character 65 with delta 65500 gives 65565, so glyph 29.
                    glyph = (ch + delta) & 0xFFFF;
                } else {
                    // The range value counts from its own place in the ranges array. With ranges
                    // at 34, segment 1, range 4 and the sixth character of the segment, the entry
                    // is at 34 + 2 + 4 + 10 = 50.
                    const std::uint64_t entry = ranges + 2 * s + range + 2ull * (ch - start);
                    if (!at(entry, 2)) return -1;
                    glyph = U16(map.offset + entry);
                    // A stored 0 means no glyph and must stay 0, so the delta is not added to it.
                    if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
                }
                break;
            }
        } else if (format == 12 || format == 13) {
            if (!at(12, 4)) return -1;
            const std::uint64_t groups = U32(map.offset + 12);
            // The count is held in 64 bits, so multiplying even the largest 32-bit value by 12
            // does not wrap.
            if (!at(16, 12 * groups)) return -1;
            for (std::uint64_t g = 0; g < groups; ++g) {
                const std::uint64_t group = map.offset + 16 + 12 * g;
                const std::uint32_t first = U32(group), last = U32(group + 4), base = U32(group + 8);
                if (ch < first || ch > last) continue;
                // Format 12 numbers the glyphs of a group consecutively, format 13 gives the whole
                // group one glyph. With first 32 and base 3, character 65 becomes glyph 36 in the
                // former and 3 in the latter.
                glyph = format == 12 ? base + (ch - first) : base;
                break;
            }
        } else {
            Fail("its character mapping is of an unknown format");
            return -1;
        }
        // A number past the glyph count becomes glyph 0, which exists because Header refuses a
        // font with none. Callers can therefore index the glyph tables with the result.
        return glyph < glyphCount ? static_cast<int>(glyph) : 0;
    }

    bool Metrics(int glyph) {
        const std::uint64_t g = static_cast<std::uint64_t>(glyph);
        // The first longMetrics glyphs have four-byte records; later ones share the last advance
        // and add only a two-byte bearing. With 3 records, glyph 5 needs bytes 8 to 11 and 16 to
        // 17.
        const bool ok = g < longMetrics ? In(hmtx, 4 * g, 4)
                                        : In(hmtx, 4ull * (longMetrics - 1), 4) && In(hmtx, 4ull * longMetrics + 2 * (g - longMetrics), 2);
        return ok || Fail("its glyph advances run past their table");
    }

    // Checks a glyph's outline and gives its points as the rasteriser places them.
    bool Outline(int glyph, int depth, std::vector<Point>& points) {
        // A part shared by several composites is checked once. A glyph still being checked is not
        // in here yet, so one that contains itself keeps recursing until the depth limit stops it.
        if (const auto known = outlines.find(glyph); known != outlines.end()) {
            points = known->second;
            return true;
        }
        const std::uint64_t g = static_cast<std::uint64_t>(glyph);
        const std::uint64_t begin = longOffsets ? U32(loca.offset + 4 * g) : 2ull * U16(loca.offset + 2 * g);
        const std::uint64_t end = longOffsets ? U32(loca.offset + 4 * g + 4) : 2ull * U16(loca.offset + 2 * g + 2);
        if (begin > end || end > glyf.length) return Fail("a glyph lies outside its table");
        points.clear();
        // Equal offsets mean a glyph without an outline, such as a space; it passes with no
        // points.
        if (begin < end) {
            const Table outline{static_cast<std::uint32_t>(glyf.offset + begin), static_cast<std::uint32_t>(end - begin)};
            if (!In(outline, 0, 10)) return Fail("a glyph is shorter than its header");
            const float x0 = S16(outline.offset + 2), y0 = S16(outline.offset + 4);
            const float x1 = S16(outline.offset + 6), y1 = S16(outline.offset + 8);
            if (x0 > x1 || y0 > y1) return Fail("a glyph's box is inverted");
            const int contours = S16(outline.offset);
            if (contours > 0 && !Simple(outline, contours, points)) return false;
            if (contours < 0 && !Composite(outline, depth, points)) return false;
            // Composites may round a little outside their box; an outline far outside it would
            // make the rasteriser cut curves into millions of pieces, and one past 16 bits would
            // not fit its points.
            const float slackX = (x1 - x0) / 16 + 1, slackY = (y1 - y0) / 16 + 1;
            constexpr float lowest = std::numeric_limits<std::int16_t>::min(), highest = std::numeric_limits<std::int16_t>::max();
            for (const Point& p : points)
                if (p.x < std::max(lowest, x0 - slackX) || p.x > std::min(highest, x1 + slackX) ||
                    p.y < std::max(lowest, y0 - slackY) || p.y > std::min(highest, y1 + slackY))
                    return Fail("a glyph's outline leaves its box");
        }
        // Stored only after all the checks, so finding a glyph here means that it passed.
        outlines[glyph] = points;
        return true;
    }

    bool Simple(const Table& outline, int contours, std::vector<Point>& points) {
        // The contour end indices start at byte 10, and the instruction length follows them. With
        // two contours that length is at 14, and the last end index, just before it, gives the
        // point count less one.
        std::uint64_t at = 10 + 2ull * static_cast<std::uint64_t>(contours);
        if (!In(outline, at, 2)) return Fail("a glyph's contours run past it");
        const std::size_t count = std::size_t{U16(outline.offset + at - 2)} + 1;
        at += 2 + U16(outline.offset + at);   // past the instructions
        // The rasteriser makes room for the points plus two for each contour, so the limit is
        // applied to that sum.
        if (count + 2 * static_cast<std::size_t>(contours) > MaxGlyphPoints) return Fail("a glyph has too many points");
        std::vector<std::uint8_t> flags(count);
        for (std::size_t i = 0; i < count;) {
            if (!In(outline, at, 1)) return Fail("a glyph's flags run past it");
            const std::uint8_t flag = data[outline.offset + at++];
            std::size_t repeat = 1;
            if (flag & 8) {
                if (!In(outline, at, 1)) return Fail("a glyph's flags run past it");
                // The byte counts extra copies: a value of 3 means four points share this flag.
                // The loop below stops at the point count even if the run would go further.
                repeat += data[outline.offset + at++];
            }
            for (; repeat > 0 && i < count; --repeat) flags[i++] = flag;
        }
        // Where a contour begins off the curve, the rasteriser reads the point after it as well.
        for (std::size_t i = 0, next = 0, contour = 0; i < count; ++i) {
            // Only the first point of a contour matters here; `next` is one past the end index of
            // the contour before.
            if (i != next) continue;
            if (contour >= static_cast<std::size_t>(contours)) return Fail("a glyph's contours run past it");
            if (!(flags[i] & 1)) {
                if (i + 1 == count) return Fail("a glyph's last contour begins off the curve at its last point");
                if (flags[i + 1] & 1) ++i;
            }
            next = 1 + std::size_t{U16(outline.offset + 10 + 2 * contour++)};
        }
        points.resize(count);
        // x with the short and same bits 2 and 16, y with 4 and 32; the rasteriser keeps 16 bits.
        for (const int axis : {0, 1}) {
            // All x steps are stored before the y steps, so `at` carries on from the first pass
            // into the second.
            const std::uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
            std::int32_t value = 0;
            for (std::size_t i = 0; i < count; ++i) {
                // In the one-byte form the same bit holds the sign: a step of 20 adds 20 when it
                // is set and subtracts 20 when it is not. In the long form it means that the
                // coordinate does not change and nothing is stored.
                if (flags[i] & shortBit) {
                    if (!In(outline, at, 1)) return Fail("a glyph's points run past it");
                    const std::int32_t step = data[outline.offset + at++];
                    value += (flags[i] & sameBit) ? step : -step;
                } else if (!(flags[i] & sameBit)) {
                    if (!In(outline, at, 2)) return Fail("a glyph's points run past it");
                    value += S16(outline.offset + at);
                    at += 2;
                }
                (axis ? points[i].y : points[i].x) = static_cast<std::int16_t>(value);
            }
        }
        return true;
    }

    bool Composite(const Table& outline, int depth, std::vector<Point>& points) {
        if (depth >= MaxCompositeDepth) return Fail("its composite glyphs nest too deep");
        std::uint64_t at = 10;
        for (bool more = true; more;) {
            if (!In(outline, at, 4)) return Fail("a composite glyph runs past it");
            const std::uint16_t flags = U16(outline.offset + at);
            const int part = U16(outline.offset + at + 2);
            at += 4;
            // The rasteriser places parts by offsets only.
            if (!(flags & 2)) return Fail("a composite glyph places a part by its points");
            if (part >= glyphCount) return Fail("a composite glyph names a glyph it does not have");
            // Starts as the identity: m[0] to m[3] scale and turn the part, m[4] and m[5] move it.
            float m[6] = {1, 0, 0, 1, 0, 0};
            const std::uint64_t offsets = (flags & 1) ? 4 : 2;
            const std::uint64_t transform = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (!In(outline, at, offsets + transform)) return Fail("a composite glyph runs past it");
            const std::uint64_t p = outline.offset + at;
            if (flags & 1) {
                m[4] = S16(p);
                m[5] = S16(p + 2);
            } else {
                m[4] = static_cast<std::int8_t>(data[p]);
                m[5] = static_cast<std::int8_t>(data[p + 1]);
            }
            // Signed fixed point with 14 fraction bits: a stored 8192 is 0.5.
            const auto f2dot14 = [&](std::uint64_t field) { return S16(p + offsets + field) / 16384.0f; };
            if (flags & 8) {
                m[0] = m[3] = f2dot14(0);
            } else if (flags & 64) {
                m[0] = f2dot14(0);
                m[3] = f2dot14(2);
            } else if (flags & 128) {
                m[0] = f2dot14(0);
                m[1] = f2dot14(2);
                m[2] = f2dot14(4);
                m[3] = f2dot14(6);
            }
            at += offsets + transform;
            // Each pass moves `at` forward by at least six bytes within a bounded outline, so the
            // loop ends even if this bit is set every time.
            more = flags & 32;

            std::vector<Point> partPoints;
            if (!Outline(part, depth + 1, partPoints)) return false;
            if (points.size() + partPoints.size() > MaxGlyphPoints) return Fail("a composite glyph has too many points");
            // The rasteriser's own placement, scale lengths included.
            const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
            for (const Point& q : partPoints)
                points.push_back({sx * (m[0] * q.x + m[2] * q.y + m[4]), sy * (m[1] * q.x + m[3] * q.y + m[5])});
        }
        return true;
    }

    std::span<const std::uint8_t> data;
    Table cmap, head, hhea, hmtx, maxp, loca, glyf, map;
    std::uint16_t longOffsets = 0, glyphCount = 0, longMetrics = 0;
    std::map<int, std::vector<Point>> outlines;
};

}  // namespace

// 'A' is 65, so index 33. Characters below 32 give a negative index and null. The pointer refers
// into the atlas and is valid only while its glyph list is left alone.
const BakedGlyph* FontAtlas::Glyph(unsigned char ch) const {
    const int i = ch - FirstChar;
    return i >= 0 && i < static_cast<int>(glyphs.size()) ? &glyphs[static_cast<std::size_t>(i)] : nullptr;
}

std::optional<FontAtlas> BakeFont(std::span<const std::uint8_t> file, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<FontAtlas> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    FontCheck check(file);
    // Must come before any stb_truetype call, since that library does not check the offsets it
    // follows.
    if (!check.Run()) return fail(check.error);
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, file.data(), 0)) return fail("the rasteriser does not take it");

    FontAtlas atlas;
    // Starts at zero so that the gaps between glyphs have no coverage.
    atlas.coverage.assign(static_cast<std::size_t>(FontAtlas::Size) * FontAtlas::Size, 0);
    atlas.glyphs.resize(FontAtlas::CharCount);
    const float scale = stbtt_ScaleForPixelHeight(&info, FontAtlas::BakeSize);
    // Rows of glyphs from the top left, one pixel apart.
    int x = 1, y = 1, rowBottom = 1;
    for (int i = 0; i < FontAtlas::CharCount; ++i) {
        const int glyph = check.glyphOfChar[static_cast<std::size_t>(i)];
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        // The box is relative to the pen with y pointing down, so the part of a glyph above the
        // baseline has negative y.
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A glyph that would reach the right edge starts a new row below the tallest glyph so far.
        // The test after this one catches a glyph too wide for an empty row, or a row past the
        // bottom.
        if (x + w + 1 >= FontAtlas::Size) {
            x = 1;
            y = rowBottom;
        }
        if (x + w + 1 >= FontAtlas::Size || y + h + 1 >= FontAtlas::Size) return fail("its glyphs do not fit the atlas");
        // Draws straight into the atlas: the stride is the atlas width, so each row of the glyph
        // lands in its own atlas row.
        stbtt_MakeGlyphBitmap(&info, atlas.coverage.data() + x + static_cast<std::ptrdiff_t>(y) * FontAtlas::Size, w, h,
                              FontAtlas::Size, scale, scale, glyph);
        atlas.glyphs[static_cast<std::size_t>(i)] = {x, y, x + w, y + h, static_cast<float>(x0), static_cast<float>(y0),
                                                     scale * static_cast<float>(advance)};
        x += w + 1;
        // Includes the one-pixel gap, which keeps linear filtering at a glyph's edge from picking
        // up its neighbour in the row below.
        rowBottom = std::max(rowBottom, y + h + 1);
    }
    return atlas;
}

}  // namespace Engine::Gl
