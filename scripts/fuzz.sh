#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/targets) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (60 unless given) with its dictionary,
# starting from its seed corpus. Name targets after the seconds to run only those; FUZZ_JOBS
# targets run at once (4 unless set); FUZZ_RUNS stops each target after that many executions.
#
#     scripts/fuzz.sh              # every target for a minute
#     scripts/fuzz.sh 600 scene    # the scene target for ten minutes
#
# Inputs that reach new code collect in build/fuzz/corpus/<target>; the seeds in fuzz/corpus stay
# as they are. A crash is written to build/fuzz/crashes/<target>/: fix it, then copy the input into
# fuzz/corpus/<target>/ so the test suite replays it from then on. The summary gives each target's
# executions and whether it crashed; the full output is in build/fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/deps.sh clang libclang-rt-14-dev

build=build/fuzz
# The targets write each input to a file; memory-backed files keep that from being the slow part.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DVIGIL_SANITIZE=ON -DVIGIL_FUZZ=ON >/dev/null
cmake --build "$build" --target vigil_fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

run_one() {
  local t=$1 seconds=$2 build=$3
  mkdir -p "$build/corpus/$t" "$build/crashes/$t" "$build/logs"
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  "$build/tests/fuzz/fuzz_$t" "$build/corpus/$t" "fuzz/corpus/$t" "${dict[@]}" -max_total_time="$seconds" -runs="${FUZZ_RUNS:--1}" \
    -timeout=30 -print_final_stats=1 -artifact_prefix="$build/crashes/$t/" >"$build/logs/$t.log" 2>&1 || true
  local runs crashes
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
  crashes=$(find "$build/crashes/$t" -type f | wc -l)
  printf '%-16s %12s executions  %s crash files\n' "$t" "${runs:-?}" "$crashes"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_JOBS:-4}" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
