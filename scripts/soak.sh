#!/usr/bin/env bash
# Builds the release preset and plays NIGHTS nights (1000 unless given) of the night level in a
# row with the soak runner (apps/soak): nights end in turn by the clock, by the doll quota, and by
# the clock after a catch and a paid revive. It reports the resident memory at the start, after
# the first night and at the end, and every error line; the exit status is 0 only when every night
# was played with no error line and memory grew by less than 1 % after the first night.
#
#     scripts/soak.sh 1000
#
# SOAK_DT sets the frame time (1/60 s unless set). The output is also kept in build/soak/soak.log.
set -euo pipefail
cd "$(dirname "$0")/.."
nights=${1:-1000}
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vigil_soak >/dev/null

out=build/soak
rm -rf "$out"
mkdir -p "$out/data"
args=(--nights "$nights" --data "$out/data")
[ -n "${SOAK_DT:-}" ] && args+=(--dt "$SOAK_DT")
started=$(date +%s)
status=0
./build/release/apps/soak/vigil_soak "${args[@]}" | tee "$out/soak.log" || status=$?
echo "soak: $(($(date +%s) - started)) s, exit status $status"
[ "$status" -eq 0 ] || exit "$status"
growth=$(sed -n 's/.*growth after the first night \(-\{0,1\}[0-9.e+-]*\) %.*/\1/p' "$out/soak.log")
awk -v g="${growth:-100}" 'BEGIN { if (g >= 1) { print "memory grew by " g " % after the first night"; exit 1 } }'
