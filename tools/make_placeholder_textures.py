#!/usr/bin/env python3
"""Writes the small placeholder textures the level and the HUD name, as PNG files under assets/.

    python3 tools/make_placeholder_textures.py [assets folder]

Each is a 64 x 64 tile of its base colour with a little seeded grain, so surfaces read apart at night.
The output is the same on every run.
"""
import random
import struct
import sys
import zlib
from pathlib import Path

ASSETS = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"

# path: (base colour, grain)
TEXTURES = {
    "textures/grass.png": ((58, 92, 44), 18),
    "textures/dirt.png": ((101, 78, 52), 16),
    "textures/gravel.png": ((118, 116, 110), 30),
    "textures/stone.png": ((128, 126, 122), 20),
    "textures/planks.png": ((126, 92, 58), 14),
    "textures/plaster.png": ((196, 188, 170), 8),
    "textures/shingles.png": ((82, 52, 46), 14),
    "textures/metal.png": ((140, 146, 152), 10),
    "textures/grate.png": ((90, 94, 98), 24),
    "textures/doll.png": ((214, 160, 180), 10),
    "ui/dinosaur.png": ((70, 110, 60), 12),
    "ui/flame.png": ((220, 110, 30), 10),
    "ui/flashlight.png": ((60, 64, 72), 0),
    "ui/lock.png": ((200, 60, 60), 0),
    "ui/logo.png": ((150, 40, 30), 20),
    "ui/trex.png": ((110, 80, 50), 12),
    "ui/unlocked.png": ((80, 190, 90), 0),
}
SIZE = 64


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    for path, (base, grain) in TEXTURES.items():
        rng = random.Random(path)
        rows = []
        for _ in range(SIZE):
            row = []
            for _ in range(SIZE):
                d = rng.randint(-grain, grain) if grain else 0
                row.extend(max(0, min(255, c + d)) for c in base)
            rows.append(row)
        out = ASSETS / path
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_bytes(png(SIZE, SIZE, rows))
        print(out.relative_to(ASSETS))


if __name__ == "__main__":
    main()
