#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test twice: in a
# plain build and under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

# Folders of their own: build/ is where scripts/run.sh builds the program the
# user starts, and configuring it here would rebuild that under the user.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j "$jobs"
(cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUNA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

# The readers of files and of instrument replies under libFuzzer, for a
# bounded time each; a crash fails the run.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUNA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
for target in set_ini protocol_dat result_file instrument_reply console_reply imitation_readings; do
  corpus=$(mktemp -d)
  build-fuzz/tests/fuzz/${target}_fuzz -max_total_time="${ZUNA_FUZZ_SECONDS:-30}" -print_final_stats=0 -artifact_prefix=build-fuzz/ \
    "$corpus" "tests/fuzz/corpus/$target" 2>&1 | tail -n 2
  rm -rf "$corpus"
done
echo "fuzzing: no crash"
