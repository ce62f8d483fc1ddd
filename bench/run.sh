#!/usr/bin/env bash
# Builds the benchmarks and prints their tables. Never part of the test run.
#
#   ./bench/run.sh [--sizes 10k,100k] [--budget SECONDS] [--startup] [--startup-runs N]
#
# --sizes      persons per seeded database (default 10k,100k); databases are generated through
#              the program's own commands on first use and cached under build-bench/bench-data/
# --budget     seconds spent timing one command at one size (default 15)
# --startup    also measure the window's start-up and idle memory under xvfb-run
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMEVRIN_BENCH_BUILD:-$root/build-bench}"
sizes="10k,100k"
budget="15"
startup=0
startup_runs=5
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sizes) sizes="$2"; shift 2 ;;
    --budget) budget="$2"; shift 2 ;;
    --startup) startup=1; shift ;;
    --startup-runs) startup_runs="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEVRIN_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench
mkdir -p "$build/bench-data"

echo "== Command latency through the dispatch vs the SQLite floor (load: $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench/lumevrin_latency" --sizes "$sizes" --data "$build/bench-data" --budget "$budget"

if [[ "$startup" == 1 ]]; then
  cmake --build "$build" --target bench_startup
  echo
  echo "== Start-up and idle memory under xvfb-run ($startup_runs runs each, medians)"
  probe() {
    xvfb-run -a -s "-screen 0 1280x800x24" \
      "$build/bench/lumevrin_startup_probe" --program "$1" --runs "$startup_runs" 2>/dev/null | tail -n 1
  }
  read -r e_map e_first e_settled e_pss < <(probe "$build/bench/lumevrin_empty_page")
  read -r p_map p_first p_settled p_pss < <(probe "$build/src/lumevrin")
  printf "%-34s %10s %14s %12s %10s\n" "" "mapped ms" "first content" "settled ms" "PSS MiB"
  printf "%-34s %10s %14s %12s %10s\n" "empty page (same layer)" "$e_map" "$e_first" "$e_settled" "$e_pss"
  printf "%-34s %10s %14s %12s %10s\n" "Lumevrin front end (empty db)" "$p_map" "$p_first" "$p_settled" "$p_pss"
  awk -v p="$p_settled" -v e="$e_first" 'BEGIN {
    r = p / e; printf "front end settled / empty page first content: %.2fx (target <= 1.2x: %s)\n", r, (r <= 1.2 ? "met" : "MISSED") }'
fi
