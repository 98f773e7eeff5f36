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
  "$b" "$@"
done
