#!/usr/bin/env bash
# Times Open and Save of generated result files of 30 tests x 50 and x 500
# tubes (and 1 x 2 for reference), and the reader and the writer alone: the
# median of several runs, with its ratio to the 30 x 50 file. Open is timed
# in a window that has opened files before and as the first Open of a fresh
# window. Before them, Open of five damaged files (a few bytes claiming
# 1,000,000 tubes, 30 tests of 1,100,145 empty lines, a note of 4 MB, an
# operator and a test name of 60 MB) and of a file of the longest lines a
# file may hold, with its peak memory and the share of a core taken in the
# second after; after them, the printed report's layout of a test of 1,000
# and of 10,000 tubes. Figures beside their goals: Open of 30 x 500 (both)
# at most 20 ms, the reader at most 5 ms, Save at most 10 ms; Open of a
# damaged file or of the longest lines at most 300 ms and 100 MB above the
# memory held before, then at most 2 % of a core, the few bytes at most
# 150 MB in all; the layout of 10,000 tubes at most 10 times that of 1,000.
# None fails the run. Extra arguments go to the benchmark (--runs N).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench --target zuna_result_file_benchmark
QT_QPA_PLATFORM=offscreen build-bench/tests/zuna_result_file_benchmark "$@"
