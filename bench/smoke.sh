#!/usr/bin/env bash
# Checks that the generator and every benchmark run, on a small year; the figures mean nothing here.
# smoke.sh GENERATOR BENCH...
set -euo pipefail
generator=$1
shift
year=$(mktemp -d)
trap 'rm -rf "$year"' EXIT
"$generator" --folder "$year" --seed 1 --lines 2000 >/dev/null
export QUORVANE_BENCH_YEAR=$year QT_QPA_PLATFORM=offscreen
for bench in "$@"; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01 2>&1
done
