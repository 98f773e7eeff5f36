#!/usr/bin/env bash
# Builds everything with the sanitizers (debug preset) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset debug -DVIGIL_WERROR=$werror >/dev/null
cmake --build --preset debug
ctest --preset debug
