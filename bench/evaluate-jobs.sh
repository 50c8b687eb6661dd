#!/usr/bin/env bash
# Times `rilvex-batch evaluate -j N` on generated files for N = 1, 2, 4, ... and the
# number of cores: each file is its own document, so the time should fall with N. Then
# the same files as separate processes, as many at once as there are cores. Each line
# gives wall-clock, user and kernel seconds and the peak memory of the largest process.
#   bench/evaluate-jobs.sh [FILES] [POINTS]
# BUILD (default build/release) is built with BUILD_JOBS (default 3) jobs first, unless
# SKIP_BUILD=1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
files=${1:-32}
points=${2:-200000}
build=${BUILD:-$top/build/release}
[[ ${SKIP_BUILD:-0} == 1 ]] || cmake --build "$build" --parallel "${BUILD_JOBS:-3}" >/dev/null
batch="$build/src/cli/rilvex-batch"
gen="$build/tools/samplegen/rilvex-samplegen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config
for ((i = 0; i < files; i++)); do
  "$gen" --layout datum --points "$points" --seed $((i + 1)) -o "$work/f$i.csv"
done
touch "$work/profile.ini"
cores=$(nproc)
counts=()
for ((n = 1; n < cores; n *= 2)); do counts+=("$n"); done
counts+=("$cores")
base=""
# "wall user system peak-kB" of a command.
measure() { /usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -n 1; }
report() {
  local label=$1 wall user sys peak
  read -r wall user sys peak <<<"$2"
  base=${base:-$wall}
  printf '%-22s %d files of %d points: %6.2f s (%4.1fx)  user %6.2f s  kernel %5.2f s  peak %d MiB\n' \
    "$label" "$files" "$points" "$wall" "$(awk -v a="$base" -v b="$wall" 'BEGIN {print a / b}')" \
    "$user" "$sys" $((peak / 1024))
}
for n in "${counts[@]}"; do
  report "evaluate -j $n" "$(measure "$batch" evaluate --json --profile "$work/profile.ini" \
    --section 0:350:3:1:0.6 -j "$n" "$work"/f*.csv)"
done
# The same work as one process per file; peak is that of the largest single process.
report "$cores processes at once" "$(measure bash -c 'printf "%s\n" "$2"/f*.csv |
  xargs -P "$1" -I{} "$0" evaluate --json --profile "$2/profile.ini" --section 0:350:3:1:0.6 {}' \
  "$batch" "$cores" "$work")"
