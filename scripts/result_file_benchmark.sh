#!/usr/bin/env bash
# Times Open and Save of generated result files of 30 tests x 50 and x 500
# tubes (and 1 x 2 for reference), and the reader and the writer alone: the
# median of several runs, with its ratio to the 30 x 50 file. Open is timed
# in a window that has opened files before and as the first Open of a fresh
# window. The figures of 30 x 500 are printed beside their goals: Open (both)
# at most 20 ms, the reader at most 5 ms, Save at most 10 ms; none fails the
# run. Extra arguments go to the benchmark (--runs N).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench --target zuna_result_file_benchmark
QT_QPA_PLATFORM=offscreen build-bench/tests/zuna_result_file_benchmark "$@"
