#!/usr/bin/env bash
# Builds the release preset and runs the game. On a display it opens the game's window (see
# apps/desktop/main.cpp for its options); without one, or with --headless, it runs headless: with
# no other arguments it plays the game from the splash by the script assets/scenes/game_input.txt
# (the menu, night 1 to its end, the next night) and prints the game's trace, and other arguments
# go to the runner (apps/headless/main.cpp: --scene, --frames, --seed, --input, --dt, --assets,
# --data).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
headless=0
args=()
for a in "$@"; do
  if [ "$a" = --headless ]; then headless=1; else args+=("$a"); fi
done
if [ $headless -eq 0 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build --preset release --target vigil_desktop
  exec ./build/release/apps/desktop/vigil_desktop "${args[@]}"
fi
cmake --build --preset release --target vigil_headless
if [ ${#args[@]} -eq 0 ]; then
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  args=(--input assets/scenes/game_input.txt --frames 9600 --data "$data")
fi
./build/release/apps/headless/vigil_headless "${args[@]}"
