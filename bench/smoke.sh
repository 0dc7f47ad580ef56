#!/usr/bin/env bash
# Checks that the generator and every benchmark run, on a small year, and that their results make
# the table scripts/bench prints; the figures mean nothing here.
# smoke.sh GENERATOR BENCH...
set -euo pipefail
generator=$1
shift
year=$(mktemp -d)
trap 'rm -rf "$year"' EXIT
"$generator" --folder "$year" --seed 1 --lines 2000 >/dev/null
export QUORVANE_BENCH_YEAR=$year QT_QPA_PLATFORM=offscreen
parts=()
for bench in "$@"; do
  echo "== $(basename "$bench")"
  parts+=("$year/$(basename "$bench").json")
  "$bench" --benchmark_min_time=0.01 --benchmark_out="${parts[-1]}" --benchmark_out_format=json 2>&1
done
python3 "$(dirname "$0")/report" --targets "$(dirname "$0")/targets.txt" "${parts[@]}"
