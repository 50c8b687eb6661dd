#!/usr/bin/env bash
# Times `rilvex-batch evaluate -j N` on generated files for N = 1, 2, 4, ... up to the
# cores: each file is its own document, so the time should fall with N.
#   bench/evaluate-jobs.sh [FILES] [POINTS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
files=${1:-32}
points=${2:-200000}
"$top/scripts/build" release >/dev/null
batch="$top/build/release/src/cli/rilvex-batch"
gen="$top/build/release/tools/samplegen/rilvex-samplegen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < files; i++)); do
  "$gen" --layout datum --points "$points" --seed $((i + 1)) -o "$work/f$i.csv"
done
touch "$work/profile.ini"
cores=$(nproc)
base=""
for ((n = 1; n <= cores; n *= 2)); do
  start=$(date +%s.%N)
  "$batch" evaluate --json --profile "$work/profile.ini" --section 0:350:3:1:0.6 -j "$n" "$work"/f*.csv >/dev/null
  end=$(date +%s.%N)
  seconds=$(echo "$start $end" | awk '{print $2 - $1}')
  base=${base:-$seconds}
  printf 'evaluate -j %-3d %d files of %d points: %.2f s (%.1fx)\n' "$n" "$files" "$points" "$seconds" \
    "$(echo "$base $seconds" | awk '{print $1 / $2}')"
done
