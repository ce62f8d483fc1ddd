#!/usr/bin/env bash
# Builds the benchmarks and prints their tables. Never part of the test run.
#
#   ./bench/run.sh [--sizes 10k,100k] [--budget SECONDS] [--startup] [--startup-runs N]
#                  [--pages] [--page-samples N] [--search-load] [--tour] [--tour-runs N] [--no-latency]
#                  [--datasets network,overdue] [--tour-against PROGRAM]
#
# --sizes      persons per seeded database (default 10k,100k; e.g. 10k,30k); databases are
#              generated through the program's own commands on first use and cached under
#              build-bench/bench-data/
# --budget     seconds spent timing one command at one size (default 15)
# --startup    also measure the window's start-up and idle memory under xvfb-run
# --pages      also drive the real window on each seeded database next to an empty one: menu
#              click to first rows, keystroke to search dropdown, large replies (xvfb-run)
# --search-load also, in the real window on each seeded database alone (xvfb-run), open each page,
#              then time global_search against get_person through the page, alone and behind
#              a list in flight; the web process's memory per page and its peak
# --tour       also tour the pages in the real window on each size in turn (xvfb-run): start-up,
#              each page from the sidebar, table searches and sorts, the board, the calendar;
#              the longest hold of the page's thread per step and the web process's memory
# --no-latency skip the command latency table
# --datasets   which seeded data sets the window benchmarks and the latency table use (default
#              network): network (nearly every past action done) and/or overdue (three actions per
#              person, most past ones open: tens of thousands of overdue actions on the dashboard)
# --tour-against another build of the program (say main's) whose tour runs alternate with this
#              build's on the same databases; each gets its own tables
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# The Node that setup-deps.sh brings when the system's is too old.
source "$root/scripts/lib/tools-path.sh"
build="${LUMEVRIN_BENCH_BUILD:-$root/build-bench}"
sizes="10k,100k"
budget="15"
startup=0
startup_runs=5
pages=0
search_load=0
page_samples=5
tour=0
tour_runs=1
latency=1
datasets="network"
tour_against=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sizes) sizes="$2"; shift 2 ;;
    --budget) budget="$2"; shift 2 ;;
    --startup) startup=1; shift ;;
    --startup-runs) startup_runs="$2"; shift 2 ;;
    --pages) pages=1; shift ;;
    --page-samples) page_samples="$2"; shift 2 ;;
    --search-load) search_load=1; shift ;;
    --tour) tour=1; shift ;;
    --tour-runs) tour_runs="$2"; shift 2 ;;
    --no-latency) latency=0; shift ;;
    --datasets) datasets="$2"; shift 2 ;;
    --tour-against) tour_against="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEVRIN_BUILD_TESTS=OFF >/dev/null
fi
# The window benchmarks embed the front end as it is built now.
if [[ "$startup" == 1 || "$pages" == 1 || "$search_load" == 1 || "$tour" == 1 ]] && [[ -f "$root/frontend/package.json" ]]; then
  (cd "$root/frontend" && npm run --silent build >/dev/null)
fi
cmake --build "$build" --target bench
mkdir -p "$build/bench-data"

# "SIZE DATASET LABEL" per seeded database the window benchmarks visit: the label is the size,
# with the data set's name after a dash when it is not the network.
databases() {
  for dataset in ${datasets//,/ }; do
    for size in ${sizes//,/ }; do
      if [[ "$dataset" == network ]]; then echo "$size $dataset $size"; else echo "$size $dataset $size-$dataset"; fi
    done
  done
}
seed() {
  "$build/bench/lumevrin_seed" --sizes "$1" --dataset "$2" --data "$build/bench-data" 2>/dev/null | tail -n 1
}

if [[ "$latency" == 1 ]]; then
  echo "== Command latency through the dispatch vs the SQLite floor (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  for dataset in ${datasets//,/ }; do
    "$build/bench/lumevrin_latency" --sizes "$sizes" --dataset "$dataset" --data "$build/bench-data" --budget "$budget"
  done
  echo
  "$build/bench/lumevrin_linkedin_bench" 30000
  echo
  "$build/bench/lumevrin_csv_import_bench" 20000 15000
fi

if [[ "$startup" == 1 ]]; then
  cmake --build "$build" --target bench_startup
  echo
  echo "== Start-up and idle memory under xvfb-run ($startup_runs runs each, medians)"
  probe() {
    xvfb-run -a -s "-screen 0 1280x800x24" \
      "$build/bench/lumevrin_startup_probe" --program "$1" --runs "$startup_runs" 2>/dev/null | tail -n 1
  }
  read -r e_map e_first e_settled e_pss e_private < <(probe "$build/bench/lumevrin_empty_page")
  read -r p_map p_first p_settled p_pss p_private < <(probe "$build/src/lumevrin")
  printf "%-34s %10s %14s %12s %10s %12s\n" "" "mapped ms" "first content" "settled ms" "PSS MiB" "dirty MiB"
  printf "%-34s %10s %14s %12s %10s %12s\n" "empty page (same layer)" "$e_map" "$e_first" "$e_settled" "$e_pss" "$e_private"
  printf "%-34s %10s %14s %12s %10s %12s\n" "Lumevrin front end (empty db)" "$p_map" "$p_first" "$p_settled" "$p_pss" "$p_private"
  awk -v p="$p_settled" -v e="$e_first" 'BEGIN {
    r = p / e; printf "front end settled / empty page first content: %.2fx (target <= 1.2x: %s)\n", r, (r <= 1.2 ? "met" : "MISSED") }'
  awk -v p="$p_pss" 'BEGIN { printf "idle PSS of the front end on an empty database: %.0f MiB (target <= 150: %s)\n", p, (p <= 150 ? "met" : "MISSED") }'
  echo "(PSS shares library pages with every other process that maps them, so it falls while other"
  echo " windows of the same engine run; the private dirty figure does not depend on them)"
fi

if [[ "$pages" == 1 ]]; then
  cmake --build "$build" --target lumevrin lumevrin_latency
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --silent)
  # The commands' own time through the dispatch, for the reply lines.
  command_ms() {
    "$build/bench/lumevrin_latency" --sizes "$1" --dataset "$2" --data "$build/bench-data" --budget 3 --only "$3" 2>/dev/null |
      awk -v name="$3" '$2 == name { ms = $3 } END { print ms }'
  }
  while read -r size dataset label; do
    seeded="$(seed "$size" "$dataset")"
    own="list_persons=$(command_ms "$size" "$dataset" list_persons),list_actions=$(command_ms "$size" "$dataset" list_actions)"
    echo
    echo "== Pages in the real window, $label persons vs an empty database ($page_samples alternate samples, load: $(cut -d' ' -f1-3 /proc/loadavg))"
    LUMEVRIN_BINARY="$build/src/lumevrin" xvfb-run -a -s "-screen 0 1280x800x24" \
      node "$root/bench/pages/page_bench.js" --seeded "$seeded" --samples "$page_samples" --command-ms "$own"
  done < <(databases)
fi

if [[ "$search_load" == 1 ]]; then
  cmake --build "$build" --target lumevrin
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --silent)
  while read -r size dataset label; do
    seeded="$(seed "$size" "$dataset")"
    echo
    echo "== Search against a one-row read through the page, $label persons (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    LUMEVRIN_BINARY="$build/src/lumevrin" xvfb-run -a -s "-screen 0 1280x800x24" \
      node "$root/bench/pages/page_bench.js" --seeded "$seeded" --search-load --samples "$page_samples"
  done < <(databases)
fi

if [[ "$tour" == 1 ]]; then
  cmake --build "$build" --target lumevrin
  (cd "$root/tests/e2e" && npm ci --no-audit --no-fund --silent)
  seeded=""
  while read -r size dataset label; do
    seeded+="$label=$(seed "$size" "$dataset"),"
  done < <(databases)
  programs=()
  if [[ -n "$tour_against" ]]; then programs=(--programs "other=$(realpath "$tour_against"),this=$build/src/lumevrin"); fi
  LUMEVRIN_BINARY="$build/src/lumevrin" xvfb-run -a -s "-screen 0 1280x800x24" \
    node "$root/bench/pages/tour.js" --seeded "$seeded" --runs "$tour_runs" "${programs[@]}"
fi
