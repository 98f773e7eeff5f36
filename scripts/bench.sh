#!/usr/bin/env bash
# Builds the release preset and runs every benchmark. Extra arguments go to each benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vigil_benchmarks
for b in build/release/bench/*/vigil_bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  # Drawing needs a display; without one the desktop benchmark runs in a virtual one.
  if [ "$(basename "$b")" = vigil_bench_desktop ] && [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$b" "$@"
  else
    "$b" "$@"
  fi
done
