#!/usr/bin/env bash
# Times the hostile sizes (5,000,000 points, 100,000 exceedances, a remark of 100,000
# characters, 10,000 sections, 10,000 free texts) and a tenth of each: opening,
# the report program, the first diagram and evaluation page, detection. A ratio of
# about 10 between the two rows of a case is linear growth; about 100 is quadratic.
# Peak memory of the whole run is printed last.
#   bench/hostile-sizes.sh [CASE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build" release >/dev/null
base=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && base=/dev/shm
work=$(mktemp -d "$base/rilvex-hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT
/usr/bin/env time -f "peak memory: %M KB, %e s in all" \
  "$top/build/release/bench/rilvex_hostile" "$work" "$@"
