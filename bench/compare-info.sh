#!/usr/bin/env bash
# Times `rilvex-batch info` on generated 1,000,000-point files against baselines on
# the same files in one run: `wc -l`, the plain one-pass parse of bench/reference
# (read + parse and mmap + parse, no program start), pandas.read_csv on the "Datum:"
# columns file, the per-byte rate of the PM01BS02 file, `evaluate` on the same file,
# and the peak memory per byte of file. Last the goals in one table: the import on one
# core and on all against the one-pass parse, the cost per point at 5 x POINTS against
# POINTS, the peak memory per byte of every layout and the start-up against `true`.
#   bench/compare-info.sh [POINTS] [RUNS]
# Wall-clock figures are the median of RUNS interleaved runs; beside them user-space
# instruction counts (perf stat, else callgrind): steady on a busy machine, blind to
# kernel time.
# BUILD (default build/release) is built with BUILD_JOBS (default 3) jobs first, unless
# SKIP_BUILD=1.
# Installs Debian's python3-pandas and time when missing. Prints one line per figure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
points=${1:-1000000}
runs=${2:-7}
build=${BUILD:-$top/build/release}

as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }
need=()
/usr/bin/python3 -c 'import pandas' 2>/dev/null || need+=(python3-pandas)
[[ -x /usr/bin/time ]] || need+=(time)
if ((${#need[@]})); then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

[[ ${SKIP_BUILD:-0} == 1 ]] || cmake --build "$build" --parallel "${BUILD_JOBS:-3}" >/dev/null
batch="$build/src/cli/rilvex-batch"
gen="$build/tools/samplegen/rilvex-samplegen"
reference="$build/bench/rilvex_reference_parse"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME=$work XDG_CONFIG_HOME=$work/.config

# Every layout the generator names, and a "Datum:" file without the x;y columns.
mapfile -t layouts < <("$gen" --help 2>&1 |
  sed -n '/--layout NAME  /,/--points/p' | sed '$d' |
  sed -E 's/^ *--layout NAME *//; s/ or /, /g' | tr ',' '\n' | tr -d ' ' | grep -v '^$')
for layout in "${layouts[@]}"; do
  "$gen" --layout "$layout" --points "$points" --seed 7 -o "$work/$layout.txt"
done
sed -E 's/^((-?[0-9][^;]*;){5}[^;]*);[^;]*;[^;\r]*/\1/; s/;x;y\r$/\r/; s/;\[m\];\[m\]\r$/\r/' \
  "$work/datum.txt" >"$work/datum-no-xy.txt"
"$gen" --layout datum --points $((points * 5)) --seed 7 -o "$work/datum5.txt"
"$gen" --layout datum --points 10 --seed 7 -o "$work/tiny.txt"
# One core for the one-thread figures: the last the process may use.
one_core=$(taskset -pc $$ | sed -E 's/.*: //; s/.*[,-]//')
cores=$(nproc)
skip=$("$gen" --layout datum --points "$points" --seed 7 --header-lines)
datum="$work/datum.txt"
touch "$work/profile.ini"

# Medians of interleaved runs: every command once per round, RUNS rounds.
declare -A times
commands=()
add() { commands+=("$1"); }
add "info datum"
add "info tiny"
add "info pm01bs02"
add "info imexport001"
add "info pm01bs01"
add "evaluate datum"
add "wc datum"
add "one datum"
add "info datum5"
add "true tiny"
run_one() {
  local what=$1 file=$work/${1#* }.txt
  case $what in
    wc*) wc -l "$file" ;;
    one*) taskset -c "$one_core" "$batch" info "$file" ;;
    true*) /bin/true ;;
    evaluate*) "$batch" evaluate --profile "$work/profile.ini" "$file" ;;
    *) "$batch" info "$file" ;;
  esac
}
for ((r = 0; r < runs; r++)); do
  for c in "${commands[@]}"; do
    start=$(date +%s%N)
    run_one "$c" >/dev/null
    end=$(date +%s%N)
    times[$c]+="$(((end - start) / 1000)) "
  done
done
median() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)] / 1e6}'; }
# User-space instructions of one run, in millions: from the processor's counter, or
# from callgrind where the machine (a virtual one) has none.
instructions() {
  local n
  n=$(perf stat -x, -e instructions:u -- "$@" 2>&1 >/dev/null | awk -F, '/instructions/ && $1 ~ /^[0-9]+$/ {print $1}')
  if [[ -z $n ]] && command -v valgrind >/dev/null; then
    n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      awk '/Collected :/ {print $NF}')
  fi
  awk -v n="${n:-0}" 'BEGIN {print n / 1e6}'
}
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

bytes=$(stat -c %s "$datum")
info=$(median "info datum")
tiny=$(median "info tiny")
wc=$(median "wc datum")
evaluate=$(median "evaluate datum")
import=$(awk -v a="$info" -v b="$tiny" 'BEGIN {print a - b}')
read -r _ _ _ ref_read _ _ ref_map _ < <("$reference" "$datum" "$runs")
ref_read=$(awk -v v="$ref_read" 'BEGIN {print v / 1e3}')
ref_map=$(awk -v v="$ref_map" 'BEGIN {print v / 1e3}')
peak_info=$(peak "$batch" info "$datum")
i_info=$(instructions "$batch" info "$datum")
i_tiny=$(instructions "$batch" info "$work/tiny.txt")
i_wc=$(instructions wc -l "$datum")
i_eval=$(instructions "$batch" evaluate --profile "$work/profile.ini" "$datum")

printf 'datum      %9d bytes  info %.3f s  %6.1f MB/s  peak %d MB (%.2f bytes per file byte)\n' \
  "$bytes" "$info" "$(awk -v b="$bytes" -v s="$info" 'BEGIN {print b / s / 1e6}')" \
  $((peak_info / 1024)) "$(awk -v p="$peak_info" -v b="$bytes" 'BEGIN {print p * 1024 / b}')"
printf 'program start (info on 10 points) %.3f s, %.1f M instructions\n' "$tiny" "$i_tiny"
printf 'info / wc -l               %6sx  (%.3f s / %.3f s; instructions %.1f M / %.1f M = %sx)  target <= 10x\n' \
  "$(ratio "$info" "$wc")" "$info" "$wc" "$i_info" "$i_wc" "$(ratio "$i_info" "$i_wc")"
printf 'import / one-pass read     %6sx  (%.3f s without program start / %.3f s)  target <= 1.2x\n' \
  "$(ratio "$import" "$ref_read")" "$import" "$ref_read"
printf 'import / one-pass mmap     %6sx  (%.3f s / %.3f s)\n' "$(ratio "$import" "$ref_map")" "$import" "$ref_map"
printf 'evaluate / info            %6sx  (%.3f s / %.3f s; instructions %.1f M / %.1f M = %sx)  target <= 1.5x\n' \
  "$(ratio "$evaluate" "$info")" "$evaluate" "$info" "$i_eval" "$i_info" "$(ratio "$i_eval" "$i_info")"
printf 'peak memory per file byte  %6s   target <= 2.5\n' "$(awk -v p="$peak_info" -v b="$bytes" 'BEGIN {printf "%.2f", p * 1024 / b}')"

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
pandas=$(/usr/bin/python3 "$work/time_read_csv.py" "$datum")
printf 'pandas.read_csv %.3f s (info is %.1fx faster)\n' "$pandas" "$(ratio "$pandas" "$info")"

for layout in pm01bs02 imexport001 pm01bs01; do
  file="$work/$layout.txt"
  seconds=$(median "info $layout")
  size=$(stat -c %s "$file")
  p=$(peak "$batch" info "$file")
  i=$(instructions "$batch" info "$file")
  printf '%-10s %9d bytes  info %.3f s  %6.1f MB/s  peak %d MB (%.2f per byte)  %.1f M instructions\n' \
    "$layout" "$size" "$seconds" "$(awk -v b="$size" -v s="$seconds" 'BEGIN {print b / s / 1e6}')" \
    $((p / 1024)) "$(awk -v p="$p" -v b="$size" 'BEGIN {print p * 1024 / b}')" "$i"
  if [[ $layout == pm01bs02 ]]; then
    # Per byte, program start left out of both.
    printf 'PM01BS02 / Datum per byte  %6sx  (time; instructions %sx)  target <= 1.0x\n' \
      "$(awk -v a="$seconds" -v t="$tiny" -v s="$size" -v d="$import" -v b="$bytes" \
        'BEGIN {printf "%.2f", ((a - t) / s) / (d / b)}')" \
      "$(awk -v a="$i" -v t="$i_tiny" -v s="$size" -v d="$i_info" -v b="$bytes" \
        'BEGIN {printf "%.2f", ((a - t) / s) / ((d - t) / b)}')"
  fi
done

# The goals, each against its floor, from the same rounds.
one=$(median "one datum")
info5=$(median "info datum5")
truth=$(median "true tiny")
import1=$(awk -v a="$one" -v b="$tiny" 'BEGIN {print a - b}')
read -r _ _ _ ref5 _ < <("$reference" "$work/datum5.txt" 3)
ref5=$(awk -v v="$ref5" 'BEGIN {print v / 1e3}')
process=$( { /usr/bin/time -f %e "$reference" "$datum" 1 >/dev/null; } 2>&1 | tail -n 1)
echo
echo "goals (load: $(cut -d' ' -f1-3 /proc/loadavg) on $cores cores)"
printf '  import, one thread / one-pass read       %6sx  (%.3f s / %.3f s)  goal <= 1.0x\n' \
  "$(ratio "$import1" "$ref_read")" "$import1" "$ref_read"
printf '  info process, one thread / one-pass process %5sx  (%.3f s / %.3f s, the latter reads and parses twice)\n' \
  "$(ratio "$one" "$process")" "$one" "$process"
printf '  import, %2d cores / one-pass read, 1 thread %5sx  (%.3f s / %.3f s, %d MB)  goal <= 0.4x\n' \
  "$cores" "$(ratio "$import" "$ref_read")" "$import" "$ref_read" $((bytes / 1000000))
printf '  info per point, %dk / %dk points        %6sx  (%.1f / %.1f ns per point; one-pass read %.1f / %.1f)  goal <= 1.1x\n' \
  $((points * 5 / 1000)) $((points / 1000)) \
  "$(awk -v a="$info5" -v b="$info" 'BEGIN {printf "%.2f", (a / 5) / b}')" \
  "$(awk -v a="$info5" -v n="$points" 'BEGIN {print a / (5 * n) * 1e9}')" \
  "$(awk -v a="$info" -v n="$points" 'BEGIN {print a / n * 1e9}')" \
  "$(awk -v a="$ref5" -v n="$points" 'BEGIN {print a / (5 * n) * 1e9}')" \
  "$(awk -v a="$ref_read" -v n="$points" 'BEGIN {print a / n * 1e9}')"
for layout in "${layouts[@]}" datum-no-xy; do
  file="$work/$layout.txt"
  p=$(peak "$batch" info "$file")
  printf '  peak memory per byte, %-12s       %6s   (%d MB of %d MB)  goal <= 2.5\n' "$layout" \
    "$(awk -v p="$p" -v b="$(stat -c %s "$file")" 'BEGIN {printf "%.2f", p * 1024 / b}')" \
    $((p / 1024)) $(($(stat -c %s "$file") / 1000000))
done
i_true=$(instructions true)
printf '  start-up, info on 10 points / true      %6sx  (%.2f ms / %.2f ms; instructions %.2f M / %.2f M)  goal <= 3x\n' \
  "$(ratio "$tiny" "$truth")" "$(awk -v t="$tiny" 'BEGIN {print t * 1e3}')" \
  "$(awk -v t="$truth" 'BEGIN {print t * 1e3}')" "$i_tiny" "$i_true"
