#!/usr/bin/env bash
# Times a detection of 96 tubes against the simulated instrument answering at
# once: the wall time beside the waits the run's pacing prescribes, and the
# processor time of the program. Each figure is printed beside its goal: the
# commands the run needs (439 for 96 tubes), the wall time at most 2 % beyond
# the prescribed waits, the processor time at most 2 % of one core. Only a
# run that fails or other commands than those needed fail the benchmark.
# Extra arguments go to the benchmark (--tubes N).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench --target zuna_detection_benchmark zuna_sim_instrument
QT_QPA_PLATFORM=offscreen build-bench/tests/zuna_detection_benchmark "$@"
