#!/usr/bin/env bash
# Times the hostile sizes (5,000,000 points, 100,000 exceedances, a remark of 100,000
# characters, 10,000 sections, 10,000 free texts, 80,000 exceedances, 50,000 random
# sections, 2,000,000 exceedances or 1,000,000 free texts at one station, 1,000,000
# nested excluded ranges) and a tenth of each: opening, the report program, the first
# diagram and evaluation page, detection. A ratio of about 10 between the two rows of a
# case is linear growth; about 100 is quadratic. Peak memory of the whole run is printed
# last. Then rilvex-batch on four comparison files of COMPARE_POINTS points each
# (default 8,000,000, about 250 MB apiece): print and evaluate --json --comparisons,
# with time and peak memory.
#   bench/hostile-sizes.sh [CASE [SIZE]]   SIZE: 1/10 or full; CASE "comparisons" runs
#                                          that one alone
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build" release >/dev/null
base=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && base=/dev/shm
work=$(mktemp -d "$base/rilvex-hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [[ ${1:-} != comparisons ]]; then
  /usr/bin/env time -f "peak memory: %M KB, %e s in all" \
    "$top/build/release/bench/rilvex_hostile" "$work" "$@"
fi
[[ -n ${1:-} && ${1:-} != comparisons ]] && exit 0

bin=$top/build/release
points=${COMPARE_POINTS:-8000000}
"$bin/tools/samplegen/rilvex-samplegen" --layout imexport001 --points 20000 -o "$work/main.exp"
{
  printf '// Diese Datei darf nicht ver\xe4ndert werden!!!\r\nVERSION=40000\r\n'
  printf 'ABSCHNITTE=[0|350|40|10|1.00|0.60|1||||]\r\n'
  for slot in 1 2 3 4; do
    "$bin/tools/samplegen/rilvex-samplegen" --layout imexport001 --points "$points" \
      --seed "$slot" -o "$work/compared-$slot.exp"
    printf 'VGL_PATH_%s=%s\r\n' "$slot" "$work/compared-$slot.exp"
  done
} >"$work/main.exp.zi4"
echo "comparisons: 4 files of $points points, $(du -m "$work/compared-1.exp" | cut -f1) MB each"
/usr/bin/env time -f "  print: peak memory %M KB, %e s" \
  "$bin/src/cli/rilvex-batch" print "$work/main.exp" --profile "$work/profile.ini" \
  --pages 1-1 --diagram "$work/main.pdf" >/dev/null
/usr/bin/env time -f "  evaluate --json --comparisons: peak memory %M KB, %e s" \
  "$bin/src/cli/rilvex-batch" evaluate "$work/main.exp" --profile "$work/profile.ini" \
  --json --comparisons >/dev/null
