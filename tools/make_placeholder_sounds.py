#!/usr/bin/env python3
"""Writes the game's placeholder sounds (short mono 16-bit WAV files) into assets/audio.

The sounds are synthesised from tones and noise, the same on every run, so they can be made
again at any time: python3 tools/make_placeholder_sounds.py [output folder]
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def envelope(i, n, attack=0.01, release=0.3):
    """Linear attack, exponential-looking release, so sounds start and end without clicks."""
    t = i / RATE
    length = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / (release * length)) if release > 0 else 1.0
    return a * max(0.0, r) ** 2


def tone(seconds, freqs, volume=0.4, attack=0.01, release=0.3, glide=0.0):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * f * (1 + glide * t) * t) for f in freqs) / len(freqs)
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def noise(seconds, seed, volume=0.5, smooth=0.0, attack=0.002, release=0.9):
    """Noise through a one-pole low-pass: smooth near 1 gives a dull thump, 0 a hiss."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * volume * envelope(i, n, attack, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def loop(seconds, freqs, volume=0.3, wobble=0.5):
    """A drone whose partials complete whole cycles, so it loops without a seam."""
    n = int(seconds * RATE)
    whole = [round(f * seconds) / seconds for f in freqs]
    lfo = 1 / seconds
    return [volume * sum(math.sin(2 * math.pi * f * i / RATE) for f in whole) / len(whole)
            * (1 - wobble * 0.5 * (1 - math.cos(2 * math.pi * lfo * i / RATE))) for i in range(n)]


SOUNDS = {
    "footstep_default_1": lambda: noise(0.15, 1, 0.6, 0.85),
    "footstep_default_2": lambda: noise(0.15, 2, 0.6, 0.85),
    "footstep_default_3": lambda: noise(0.15, 3, 0.6, 0.85),
    "footstep_wood_1": lambda: mix(noise(0.14, 4, 0.5, 0.7), tone(0.14, [180], 0.3, 0.002, 0.9)),
    "footstep_wood_2": lambda: mix(noise(0.14, 5, 0.5, 0.7), tone(0.14, [160], 0.3, 0.002, 0.9)),
    "ladder_step_1": lambda: mix(noise(0.12, 6, 0.3, 0.5), tone(0.12, [620, 930], 0.3, 0.002, 0.9)),
    "ladder_step_2": lambda: mix(noise(0.12, 7, 0.3, 0.5), tone(0.12, [580, 870], 0.3, 0.002, 0.9)),
    "jump": lambda: mix(noise(0.2, 8, 0.4, 0.8), tone(0.2, [220], 0.2, 0.005, 0.8, glide=1.5)),
    "land": lambda: noise(0.25, 9, 0.8, 0.93),
    "ambient_music": lambda: loop(4.0, [55, 82.5, 110, 165], 0.25),
    "death_music": lambda: loop(4.0, [58, 61.7, 116, 123.5], 0.35, 0.8),
    "night_start": lambda: tone(0.8, [330, 495], 0.35, 0.05, 0.5, glide=0.5),
    "night_end": lambda: tone(0.8, [660, 440], 0.35, 0.01, 0.7, glide=-0.3),
    "door_open": lambda: mix(noise(0.4, 10, 0.2, 0.6), tone(0.4, [140, 210], 0.2, 0.05, 0.4, glide=0.6)),
    "door_close": lambda: mix(noise(0.3, 11, 0.6, 0.9), tone(0.3, [90], 0.3, 0.002, 0.8)),
    "door_unlock": lambda: mix(tone(0.1, [1200], 0.3, 0.001, 0.9), noise(0.3, 12, 0.2, 0.4)),
    "flashlight_toggle": lambda: mix(tone(0.05, [2400], 0.4, 0.001, 0.9), noise(0.05, 13, 0.3, 0.2)),
    "collect": lambda: tone(0.4, [880, 1320], 0.35, 0.005, 0.7),
    "panel_open": lambda: tone(0.2, [520, 780], 0.3, 0.005, 0.6, glide=0.8),
    "static_noise": lambda: noise(1.0, 14, 0.25, 0.1, 0.0, 0.0),
    "trex_roar": lambda: mix(noise(1.5, 15, 0.6, 0.95, 0.1, 0.5), tone(1.5, [70, 105], 0.4, 0.1, 0.5, glide=-0.2)),
    "dino_screech": lambda: mix(tone(1.0, [900, 1350], 0.3, 0.05, 0.5, glide=0.4), noise(1.0, 16, 0.2, 0.3, 0.05, 0.5)),
    "dino_step_walk": lambda: noise(0.3, 17, 0.8, 0.97),
    "dino_step_run": lambda: noise(0.25, 18, 0.9, 0.96),
}


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "audio"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write(out / f"{name}.wav", make())
    print(f"wrote {len(SOUNDS)} sounds to {out}")


if __name__ == "__main__":
    main()
