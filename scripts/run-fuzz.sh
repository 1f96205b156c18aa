#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for the given seconds, one after the other, at the
# lowest priority. Each starts from its seed corpus under fuzz/corpus and keeps what it finds in the
# build folder; a crash, a hang (30 s: on a busy machine a low-priority run can wait seconds for a
# core) or an allocation over 256 MB stops it and leaves the input under <build>/artifacts. The
# script fails when any target did.
#   scripts/run-fuzz.sh build-fuzz 600 [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seconds=${2:-600}
shift 2 || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(engine_output records taikyoku layout kankyou timefields)

mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz_$target: ${seconds} s"
  nice -n 19 "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -malloc_limit_mb=256 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/${target}-" "$corpus" "fuzz/corpus/$target" || failed+=("$target")
done
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}"; exit 1; }
