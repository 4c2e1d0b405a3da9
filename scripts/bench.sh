#!/usr/bin/env bash
# Runs every benchmark program of the program folder in turn.
set -euo pipefail
bin=${1:-build-bench/bin}
shopt -s nullglob
for b in "$bin"/bench_*; do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
