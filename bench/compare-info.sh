#!/usr/bin/env bash
# Times `rilvex-batch info` on generated 1,000,000-point files against baselines on
# the same files in one run: pandas.read_csv on the "Datum:" columns file, `wc -l`,
# and the per-byte rate of the PM01BS02 file. Also the peak memory.
#   bench/compare-info.sh [POINTS] [RUNS]
# Installs Debian's python3-pandas and time when missing. Prints one line per figure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
points=${1:-1000000}
runs=${2:-5}

as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }
need=()
/usr/bin/python3 -c 'import pandas' 2>/dev/null || need+=(python3-pandas)
[[ -x /usr/bin/time ]] || need+=(time)
if ((${#need[@]})); then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

"$top/scripts/build" release >/dev/null
batch="$top/build/release/src/cli/rilvex-batch"
gen="$top/build/release/tools/samplegen/rilvex-samplegen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best wall-clock seconds of $runs runs of a command.
best() {
  local best=""
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-1e9}" | awk '{d = $2 - $1; print (d < $3) ? d : $3}')
  done
  echo "$best"
}

for layout in datum pm01bs02 imexport001 pm01bs01; do
  "$gen" --layout "$layout" --points "$points" --seed 7 -o "$work/$layout.txt"
done
skip=$("$gen" --layout datum --points "$points" --seed 7 --header-lines)

cat >"$work/time_read_csv.py" <<PY
import sys, time
import pandas as pd
best = 1e9
for _ in range($runs):
    start = time.perf_counter()
    pd.read_csv(sys.argv[1], sep=';', decimal=',', header=None, skiprows=$skip,
                encoding='cp1252', low_memory=False)
    best = min(best, time.perf_counter() - start)
print(best)
PY

datum="$work/datum.txt"
info=$(best "$batch" info "$datum")
wc=$(best wc -l "$datum")
pandas=$(/usr/bin/python3 "$work/time_read_csv.py" "$datum")
peak=$(/usr/bin/time -f %M "$batch" info "$datum" 2>&1 >/dev/null | tail -n 1)
bytes=$(stat -c %s "$datum")
printf 'datum      %9d bytes  info %.3f s  %6.1f MB/s  peak %d MB\n' "$bytes" "$info" \
  "$(echo "$bytes $info" | awk '{print $1 / $2 / 1e6}')" $((peak / 1024))
printf 'baselines  pandas.read_csv %.3f s (info is %.1fx faster)  wc -l %.3f s (info is %.1fx of it)\n' \
  "$pandas" "$(echo "$pandas $info" | awk '{print $1 / $2}')" \
  "$wc" "$(echo "$info $wc" | awk '{print $1 / $2}')"
for layout in pm01bs02 imexport001 pm01bs01; do
  file="$work/$layout.txt"
  seconds=$(best "$batch" info "$file")
  size=$(stat -c %s "$file")
  peak=$(/usr/bin/time -f %M "$batch" info "$file" 2>&1 >/dev/null | tail -n 1)
  printf '%-10s %9d bytes  info %.3f s  %6.1f MB/s  peak %d MB\n' "$layout" "$size" "$seconds" \
    "$(echo "$size $seconds" | awk '{print $1 / $2 / 1e6}')" $((peak / 1024))
done
