#!/usr/bin/env bash
# Runs two builds of rilvex-batch on the same generated files and compares what they
# give, byte for byte: info, export, evaluate --json (with the report program),
# the .zi4 of evaluate --store, and the evaluation and diagram pages of print (PDF
# text when pdftotext is there, PNG files always). For a refactoring that must change
# nothing.
#   bench/compare-outputs.sh OLD_BATCH [NEW_BATCH] [SEEDS]
# NEW_BATCH defaults to build/release; the files come from that build's sample
# generator, SEEDS files per layout (default 5). Prints the counts; exits 1 on a
# difference and names it.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
old=${1:?usage: compare-outputs.sh OLD_BATCH [NEW_BATCH] [SEEDS]}
new=${2:-$top/build/release/src/cli/rilvex-batch}
seeds=${3:-5}
gen="$(dirname "$new")/../../tools/samplegen/rilvex-samplegen"
[[ -x $gen ]] || gen="$top/build/release/tools/samplegen/rilvex-samplegen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
touch "$work/profile.ini"
have_pdftotext=0
command -v pdftotext >/dev/null && have_pdftotext=1

runs=0
diffs=0
same() {  # name, file a, file b
  runs=$((runs + 1))
  if ! cmp -s "$2" "$3"; then
    diffs=$((diffs + 1))
    echo "DIFFERENT: $1"
  fi
}

# Runs one command line in a fresh copy of the drive for each build; $1 names it,
# the rest are the arguments, with DRIVE standing for the copy.
both() {
  local name=$1
  shift
  local side bin
  for side in a b; do
    bin=$old
    [[ $side == b ]] && bin=$new
    rm -rf "$work/$side"
    mkdir -p "$work/$side/png"
    cp "$drive" "$work/$side/drive.txt"
    local args=()
    for arg in "$@"; do args+=("${arg//DRIVE/$work/$side/drive.txt}"); done
    args=("${args[@]//OUT/$work/$side}")
    (cd "$work/$side" && "$bin" "${args[@]}" >"$work/$side/stdout" 2>"$work/$side/stderr")
    echo $? >"$work/$side/status"
    [[ $have_pdftotext == 1 ]] && for pdf in "$work/$side"/*.pdf; do
      [[ -e $pdf ]] && pdftotext -layout "$pdf" "$pdf.txt" 2>/dev/null
    done
  done
  local f
  for f in stdout stderr status; do
    same "$name $f" <(sed "s#$work/a#X#g" "$work/a/$f") <(sed "s#$work/b#X#g" "$work/b/$f")
  done
  [[ -e $work/a/drive.txt.zi4 || -e $work/b/drive.txt.zi4 ]] &&
    same "$name .zi4" "$work/a/drive.txt.zi4" "$work/b/drive.txt.zi4"
  for f in "$work/a"/*.pdf.txt "$work/a"/png/*.png; do
    [[ -e $f ]] && same "$name ${f#"$work/a/"}" "$f" "$work/b/${f#"$work/a/"}"
  done
}

layouts=(pm01bs02 imexport001 pm01bs01 datum strasse grenzwert position dated planograph printout)
for layout in "${layouts[@]}"; do
  for ((seed = 1; seed <= seeds; seed++)); do
    drive="$work/$layout-$seed.txt"
    extra=()
    ((seed % 2 == 0)) && extra+=(--descending)
    "$gen" --layout "$layout" --points $((400 + 300 * seed)) --seed "$seed" "${extra[@]}" \
      -o "$drive" >/dev/null 2>&1 || continue
    p=(--profile "$work/profile.ini")
    both "$layout/$seed info" info DRIVE
    both "$layout/$seed export" export DRIVE -o OUT/export.txt
    both "$layout/$seed evaluate" evaluate "${p[@]}" --json --report-program --yes DRIVE
    both "$layout/$seed evaluate mode" evaluate "${p[@]}" --json --report-program --yes \
      --mode $((seed % 7)) --section 0:350:4:1.5:0.6 --section 20:300:6:1:2 \
      --section 50:350:0:0:0:0 --exclude 10:15 DRIVE
    both "$layout/$seed store" evaluate "${p[@]}" --store --yes --mode $(((seed + 3) % 7)) \
      --section 0:325:4:1:0.6 --section 30:350:5:2:1 DRIVE
    both "$layout/$seed print" print "${p[@]}" --yes --mode $((seed % 7)) \
      --section 0:350:4:1.5:0.6 --section 25:300:3:1:2 --exclude 5:8 \
      --evaluation OUT/evaluation.pdf --png OUT/png DRIVE
  done
done
echo "$runs comparisons, $diffs different"
((diffs == 0))
