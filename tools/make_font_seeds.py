#!/usr/bin/env python3
"""Writes small TrueType fonts into fuzz/corpus/font/ as seeds of the font fuzz target.

    python3 tools/make_font_seeds.py [output folder]

The shipped font is too large for a fuzzer to change usefully, so the seeds are tiny fonts of
four glyphs (none, a square, a ring of curves and a composite of the two) mapping every printable
ASCII character, with short and long glyph offsets and two kinds of character mapping, one whose
composite contains itself, and the first kilobyte of the shipped font. The output is the same on every run.
"""
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "fuzz" / "corpus" / "font"

ON = 1
SQUARE = [[(100, 0, ON), (500, 0, ON), (500, 700, ON), (100, 700, ON)]]
RING = [
    [(300, 0, ON), (550, 0, 0), (550, 350, ON), (550, 700, 0), (300, 700, ON), (50, 700, 0), (50, 350, ON), (50, 0, 0)],
    [(300, 150, ON), (150, 150, 0), (150, 350, ON), (150, 550, 0), (300, 550, ON), (450, 550, 0), (450, 350, ON), (450, 150, 0)],
]


def axis_bytes(values, short_bit, same_bit):
    """Delta-encodes one axis: the flag bits of each point and the bytes that follow the flags."""
    flags, out, last = [], b"", 0
    for v in values:
        d, last = v - last, v
        if d == 0:
            flags.append(same_bit)
        elif -255 <= d <= 255:
            flags.append(short_bit | (same_bit if d > 0 else 0))
            out += bytes([abs(d)])
        else:
            flags.append(0)
            out += struct.pack(">h", d)
    return flags, out


def simple_glyph(contours):
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    ends, n = [], 0
    for c in contours:
        n += len(c)
        ends.append(n - 1)
    xf, xb = axis_bytes(xs, 2, 16)
    yf, yb = axis_bytes(ys, 4, 32)
    flags = [p[2] | a | b for p, a, b in zip(points, xf, yf)]
    packed, i = b"", 0
    while i < len(flags):   # runs of one flag use the repeat bit
        run = 1
        while i + run < len(flags) and flags[i + run] == flags[i] and run < 256:
            run += 1
        packed += bytes([flags[i] | 8, run - 1]) if run > 1 else bytes([flags[i]])
        i += run
    head = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    return head + b"".join(struct.pack(">H", e) for e in ends) + struct.pack(">H", 0) + packed + xb + yb


def composite_glyph(second=2):
    # The square as it is, then the ring at half size moved by (50, 100); the rasteriser scales
    # the move with the part, which puts the ring at a quarter size from (25, 50).
    parts = struct.pack(">HHhh", 1 | 2 | 32, 1, 0, 0)
    parts += struct.pack(">HHbbh", 2 | 8, second, 50, 100, 8192)
    return struct.pack(">hhhhh", -1, 37, 0, 500, 700) + parts


def pad(b):
    return b + b"\0" * (-len(b) % 4)


def font(long_offsets, mapping, composite_part=2):
    glyphs = [b"", simple_glyph(SQUARE), simple_glyph(RING), composite_glyph(composite_part)]
    glyf, offsets = b"", []
    for g in glyphs:
        offsets.append(len(glyf))
        glyf += pad(g)
    offsets.append(len(glyf))
    loca = b"".join(struct.pack(">I", o) if long_offsets else struct.pack(">H", o // 2) for o in offsets)
    chars = {c: (0 if c == 32 else 1 + c % 3) for c in range(32, 128)}

    if mapping == 4:   # a segment through the glyph array, then the closing one
        ends, starts = [127, 0xFFFF], [32, 0xFFFF]
        array = b"".join(struct.pack(">H", chars[c]) for c in range(32, 128))
        seg = struct.pack(">HHHH", 4, 4, 1, 0)   # segCountX2, searchRange, entrySelector, rangeShift
        body = seg + b"".join(struct.pack(">H", e) for e in ends) + b"\0\0"
        body += b"".join(struct.pack(">H", s) for s in starts) + struct.pack(">hh", 0, 1)
        body += struct.pack(">HH", 4, 0) + array   # the first range points past both range fields
        sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
        record = struct.pack(">HHI", 3, 1, 12)
    else:   # groups of one glyph each
        groups = b"".join(struct.pack(">III", c, c, g) for c, g in chars.items())
        sub = struct.pack(">HHIII", 12, 0, 16 + len(groups), 0, len(chars)) + groups
        record = struct.pack(">HHI", 3, 10, 12)
    cmap = struct.pack(">HH", 0, 1) + record + sub

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, 0, 600, 700,
                       0, 8, 2, 1 if long_offsets else 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh8xhH", 0x10000, 800, -200, 0, 600, 0, 0, 600, 1, 0, 0, 0, 2)
    hmtx = struct.pack(">HhHh", 300, 0, 600, 100) + struct.pack(">hh", 50, 75)   # two long entries, two bearings
    maxp = struct.pack(">IH", 0x5000, len(glyphs))
    tables = sorted({"cmap": cmap, "glyf": glyf, "head": head, "hhea": hhea, "hmtx": hmtx, "loca": loca, "maxp": maxp}.items())

    out = struct.pack(">IHHHH", 0x10000, len(tables), 64, 2, len(tables) * 16 - 64)
    offset = 12 + 16 * len(tables)
    data = b""
    for tag, body in tables:
        out += tag.encode() + struct.pack(">III", 0, offset + len(data), len(body))
        data += pad(body)
    return out + data


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "short_offsets_segments.ttf").write_bytes(font(False, 4))
    (OUT / "long_offsets_groups.ttf").write_bytes(font(True, 12))
    (OUT / "composite_of_itself.ttf").write_bytes(font(False, 4, composite_part=3))
    (OUT / "shipped_font_start.ttf").write_bytes((ROOT / "assets" / "fonts" / "DejaVuSans.ttf").read_bytes()[:1024])


if __name__ == "__main__":
    main()
