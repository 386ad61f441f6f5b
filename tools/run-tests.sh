#!/usr/bin/env bash
# Sets up the machine, builds with AddressSanitizer and UBSan (compiling every
# header on its own as well), and runs every test. Exits non-zero on any
# failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$root/build-asan" -DQY_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQY_UNITY=ON -DQY_CHECK_HEADERS=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$root/build-asan"
# Twice as many tests as cores: many wait on files, syncs and other
# processes, and the run is shorter so.
# A test that hangs (a modal window nothing answers) fails after half an
# hour instead of holding the run.
ctest --output-on-failure --timeout 1800 -j"$(( $(nproc) * 2 ))"
