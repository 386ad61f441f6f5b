#!/usr/bin/env bash
# Sets up the machine, builds the program (its target only, not the tests
# and benchmarks) and runs it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" --target quillory "$root/build" -DCMAKE_BUILD_TYPE=Release -DQY_SANITIZE=OFF -DQY_UNITY=ON
exec "$root/build/app/quillory" "$@"
