#!/usr/bin/env bash
# Prints the slowest steps of the last build of a Ninja build tree, read
# from its .ninja_log: one line per step, its duration in seconds and its
# output, slowest first.
#   tools/slowest-build-steps.sh <build-dir> [count]
set -euo pipefail
dir="$1"
count="${2:-20}"
# Lines after the header are: start ms, end ms, mtime, output, command hash.
# An output built more than once keeps its last line, the one of the last build.
awk -F'\t' '!/^#/ && NF >= 4 { took[$4] = $2 - $1 }
  END { for (out in took) printf "%8.1f  %s\n", took[out] / 1000, out }' "$dir/.ninja_log" |
  sort -rn | awk -v count="$count" 'NR <= count'
