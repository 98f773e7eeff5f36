#!/usr/bin/env bash
# Builds the release preset and runs the game headless. With no arguments it plays the sandbox
# course with its input script and prints the player's trace; any arguments go to the runner
# (see apps/headless/main.cpp: --scene, --frames, --seed, --input, --dt, --assets, --data).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vigil_headless
if [ $# -eq 0 ]; then
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  set -- --scene Sandbox --input assets/scenes/sandbox_input.txt --frames 1860 --data "$data"
fi
./build/release/apps/headless/vigil_headless "$@"
