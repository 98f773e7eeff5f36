#!/usr/bin/env bash
# Builds the release preset and runs the headless sandbox. Extra arguments go to the runner.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vigil_headless
exec ./build/release/apps/headless/vigil_headless "$@"
