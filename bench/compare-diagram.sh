#!/usr/bin/env bash
# Times the diagram pages of a generated drive against a matplotlib script drawing the
# same curves, grid and axes into as many landscape PDF pages, in the same run.
#   bench/compare-diagram.sh [POINTS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
points=${1:-1000000}
if ! /usr/bin/python3 -c "import matplotlib" 2>/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y python3-matplotlib >/dev/null
fi
"$top/scripts/build" release >/dev/null
batch="$top/build/release/src/cli/rilvex-batch"
gen="$top/build/release/tools/samplegen/rilvex-samplegen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/profile.ini"
"$gen" --layout pm01bs02 --points "$points" -o "$work/drive.txt"
"$batch" export --decimal point --separator semicolon "$work/drive.txt" -o "$work/points.txt" >/dev/null 2>&1

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }
start=$(date +%s.%N)
"$batch" print "$work/drive.txt" --profile "$work/profile.ini" --scale 1000 --strips 3 \
  --diagram "$work/rilvex.pdf" >/dev/null 2>&1
end=$(date +%s.%N)
ours=$(seconds "$start" "$end")
start=$(date +%s.%N)
pages=$(/usr/bin/python3 "$top/bench/diagram_pages.py" "$work/points.txt" 2500 pdf "$work/mpl.pdf")
end=$(date +%s.%N)
theirs=$(seconds "$start" "$end")
printf '%d points at 1:1000, %d pages: rilvex %.2f s, matplotlib %.2f s (%.1fx)\n' "$points" \
  "$pages" "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print b / a }')"

start=$(date +%s.%N)
drawing=$(/usr/bin/python3 "$top/bench/diagram_pages.py" "$work/points.txt" 12500 png "$work/mpl.png")
end=$(date +%s.%N)
printf 'one page at 1:5000 into a 1920x1080 PNG, matplotlib: %.3f s, %.3f s of it drawing\n' \
  "$(seconds "$start" "$end")" "$drawing"
"$top/build/release/bench/rilvex_bench" --benchmark_filter=ScreenPage 2>/dev/null | grep BM_
