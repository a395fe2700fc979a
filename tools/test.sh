#!/usr/bin/env bash
# Builds everything and runs every test (unit and end-to-end).
# SANITIZE=1 builds into build-san with AddressSanitizer and UndefinedBehaviorSanitizer.
# VALGRIND=1 runs the end-to-end cases of the ordinary build under valgrind
# instead: any memory error or leak it reports fails the case.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = 1 ]; then
  dir=build-san
  flags=(-DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  flags=()
fi
# Tests on, whatever an earlier configure of the directory chose.
cmake -S . -B "$dir" -DWERROR=ON -DBUILD_TESTING=ON "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
if [ "${VALGRIND:-0}" = 1 ]; then
  export E2E_WRAPPER="valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite"
  ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure -R '^e2e/' -E 'answers_cut_short|kills_and_races'
  exit
fi
ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure
