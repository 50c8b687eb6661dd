#!/usr/bin/env bash
# The cost per point of `info`, `evaluate` and `print` (the first diagram page) on
# generated "Datum:" files of 100k, 1M, 5M and 10M points: wall-clock medians of RUNS
# interleaved runs in ns per point, with user and kernel time and peak memory of the
# last run. Flat figures from row to row are the goal.
#   bench/per-point.sh [RUNS] [BUILD...]
# BUILD (default build/release) is a build directory; several are run side by side.
# SIZES overrides the point counts ("100000 1000000").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
shift || true
builds=("$@")
((${#builds[@]})) || builds=("$top/build/release")
sizes=(${SIZES:-100000 1000000 5000000 10000000})
gen="${builds[0]}/tools/samplegen/rilvex-samplegen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME=$work XDG_CONFIG_HOME=$work/.config
touch "$work/profile.ini"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for n in "${sizes[@]}"; do
  file="$work/datum-$n.txt"
  "$gen" --layout datum --points "$n" --seed 7 -o "$file"
  for what in info evaluate print; do
    declare -A wall=() stats=()
    last=""
    for ((r = 0; r < runs; r++)); do
      for b in "${builds[@]}"; do
        batch="$b/src/cli/rilvex-batch"
        case $what in
          info) cmd=("$batch" info "$file") ;;
          evaluate) cmd=("$batch" evaluate --profile "$work/profile.ini" "$file") ;;
          print) cmd=("$batch" print "$file" --pages 1-1 --diagram "$work/out.pdf") ;;
        esac
        rm -f "$file.zi4"
        start=$(date +%s%N)
        /usr/bin/time -o "$work/time" -f '%e %U %S %M' "${cmd[@]}" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        last=$(tail -n 1 "$work/time")
        wall[$b]+="$(awk -v a="$start" -v b="$end" 'BEGIN {print (b - a) / 1e9}') "
        stats[$b]=$last
      done
    done
    for b in "${builds[@]}"; do
      median=$(tr ' ' '\n' <<<"${wall[$b]}" | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
      read -r _ user sys peak <<<"${stats[$b]}"
      printf '%-9s %9d points  %7.1f ns per point  (%.3f s; last run user %.2f s, kernel %.2f s, peak %d MB)  %s\n' \
        "$what" "$n" "$(awk -v s="$median" -v n="$n" 'BEGIN {print s / n * 1e9}')" "$median" \
        "$user" "$sys" $((peak / 1024)) "$(basename "$(realpath "$b")")"
    done
    unset wall stats
  done
  rm -f "$file" "$file.zi4"
done
