#!/usr/bin/env bash
# Times a detection of 96 tubes against the simulated instrument answering at
# once: the wall time beside the waits the run's pacing prescribes, and the
# processor time of the program. Goal: both beyond-figures at most 2 %.
# Extra arguments go to the benchmark (--tubes N).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench --target zuna_detection_benchmark zuna_sim_instrument
QT_QPA_PLATFORM=offscreen build-bench/tests/zuna_detection_benchmark "$@"
