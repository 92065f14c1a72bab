#!/usr/bin/env bash
# Times the start-up of Zuna, from starting the program until its main window
# is mapped and painted, and its peak memory, beside a bare Qt main window of
# the same size and menu bar built in the same tree and build type. The two
# run alternately; the figures are min / median / max, and the ratios of the
# medians of time and of memory beside their goal (at most 1.3 x each; a
# figure fails nothing). Runs under a virtual display when none is set.
# Usage: startup_benchmark.sh [runs]
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
runs=${1:-15}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${ZUNA_BENCH_XVFB:-}" ]; then
  bash scripts/install-deps.sh
  ZUNA_BENCH_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$script" "$@"
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench --target zuna_startup_benchmark bare_window_benchmark
zuna=build-bench/tests/zuna_startup_benchmark
bare=build-bench/tests/bare_window_benchmark
"$zuna" --prepare

# One run: "<milliseconds to the first paint> <peak memory KiB>".
run() {
  local start=$EPOCHREALTIME out
  out=$("$1")
  local start_ns=$(( ${start/./} * 1000 ))
  read -r paint_ns rss <<<"$out"
  awk -v a="$paint_ns" -v b="$start_ns" -v r="$rss" 'BEGIN { printf "%.2f %d\n", (a - b) / 1e6, r }'
}

zuna_ms=() zuna_kb=() bare_ms=() bare_kb=()
"$bare" >/dev/null; "$zuna" >/dev/null  # warm the file cache
for _ in $(seq "$runs"); do
  read -r ms kb < <(run "$zuna"); zuna_ms+=("$ms"); zuna_kb+=("$kb")
  read -r ms kb < <(run "$bare"); bare_ms+=("$ms"); bare_kb+=("$kb")
done

stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
read -r zmin zmed zmax < <(stats "${zuna_ms[@]}")
read -r bmin bmed bmax < <(stats "${bare_ms[@]}")
read -r _ zkb _ < <(stats "${zuna_kb[@]}")
read -r _ bkb _ < <(stats "${bare_kb[@]}")
echo "start-up to the first paint, $runs alternate runs each (min / median / max)"
printf 'Zuna         %8.2f / %8.2f / %8.2f ms   peak memory %6d KiB\n' "$zmin" "$zmed" "$zmax" "$zkb"
printf 'bare window  %8.2f / %8.2f / %8.2f ms   peak memory %6d KiB\n' "$bmin" "$bmed" "$bmax" "$bkb"
# A figure beside its goal, in the form of the other benchmarks (tests/benchmark_goal.h).
goal() {
  awk -v what="$1" -v f="$2" -v unit="$3" -v g="$4" \
    'BEGIN { printf "goal  %-46s %9.2f %-2s  at most %g %s: %s\n", what, f, unit, g, unit, f <= g ? "met" : "NOT MET" }'
}
goal "start-up time, ratio of the medians" "$(awk -v z="$zmed" -v b="$bmed" 'BEGIN { print z / b }')" x 1.3
goal "peak memory, ratio of the medians" "$(awk -v z="$zkb" -v b="$bkb" 'BEGIN { print z / b }')" x 1.3
