#!/usr/bin/env bash
# Shows that two builds of rilvex-batch give the same output: generates N files of
# every layout of rilvex-samplegen (seeds, sizes and awkward options varied), runs
# info, evaluate (also with options and --store), export and print on each with both
# binaries and compares stdout, stderr, exit code and every written file byte for byte
# (.zi4, PNG; PDF with the creation date masked). Also a few argument errors.
#   bench/compare-outputs.sh OLD NEW [N]
# OLD and NEW are rilvex-batch binaries or build directories. N files per layout
# (default 20). The generator comes from OLD (else NEW, else build/release);
# SAMPLEGEN chooses another. COMPARE_JOBS files at once (default 4). KEEP=1 keeps
# the work directory. Exits 1 on any difference.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "usage: $0 OLD NEW [N]   (rilvex-batch binaries or build directories)" >&2; exit 2; }
(($# >= 2 && $# <= 3)) || usage
per_layout=${3:-20}
[[ $per_layout =~ ^[1-9][0-9]*$ ]] || usage

# A build directory, the directory of an installed binary, or the binary itself.
batch_of() {
  local p=$1
  if [[ -d $p ]]; then
    for c in "$p/src/cli/rilvex-batch" "$p/rilvex-batch"; do
      [[ -x $c ]] && { realpath "$c"; return; }
    done
    echo "$0: no rilvex-batch in $p" >&2; exit 2
  fi
  [[ -x $p ]] || { echo "$0: $p is not executable" >&2; exit 2; }
  realpath "$p"
}
gen_of() {
  local p=$1 d
  if [[ -d $p ]]; then d=$p; else d=$(dirname "$p"); fi
  for c in "$d/tools/samplegen/rilvex-samplegen" "$d/rilvex-samplegen"; do
    [[ -x $c ]] && { realpath "$c"; return; }
  done
}
old_batch=$(batch_of "$1")
new_batch=$(batch_of "$2")
gen=${SAMPLEGEN:-$(gen_of "$1")}
gen=${gen:-$(gen_of "$2")}
gen=${gen:-$top/build/release/tools/samplegen/rilvex-samplegen}
[[ -x $gen ]] || { echo "$0: no rilvex-samplegen (set SAMPLEGEN)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-outputs.XXXXXX")
if [[ ${KEEP:-0} == 1 ]]; then
  echo "work directory: $work"
else
  trap 'rm -rf "$work"' EXIT
fi
export old_batch new_batch gen work

# Every layout the generator names in its help.
mapfile -t layouts < <("$gen" --help 2>&1 |
  sed -n '/--layout NAME  /,/--points/p' | sed '$d' |
  sed -E 's/^ *--layout NAME *//; s/ or /, /g' | tr ',' '\n' | tr -d ' ' | grep -v '^$')
((${#layouts[@]})) || { echo "$0: no layouts in $gen --help" >&2; exit 2; }

ext_of() {
  case $1 in
    pm01bs02) echo pbs ;; imexport001) echo exp ;; grenzwert) echo pgw ;;
    datum | position | dated | planograph) echo csv ;; *) echo txt ;;
  esac
}

# The generator's options for file I of a layout: sizes, seeds, directions, line
# ends, decimal marks and each layout's awkward cases in turn.
gen_args() {
  local layout=$1 i=$2
  local sizes=(2000 300 5000 1 60 1200 2 800 3500 15)
  local a=(--points "${sizes[i % ${#sizes[@]}]}" --seed $((i * 7 + 1)))
  ((i % 2 == 1)) && a+=(--descending)
  ((i % 5 == 3)) && a+=(--start 12345)
  ((i % 7 == 4)) && a+=(--step $((i % 3 == 0 ? 10 : 2)))
  ((i % 4 == 2)) && a+=(--lf-only)
  ((i % 6 == 5)) && [[ $layout != pm01bs02 && $layout != imexport001 ]] && a+=(--cr-only)
  local decimal=$((i % 3))
  [[ $layout == imexport001 && $((i % 4)) == 2 ]] && decimal=2  # a "," separator
  case $decimal in 1) a+=(--decimal comma) ;; 2) a+=(--decimal point) ;; esac
  case $layout in
    pm01bs02)
      ((i % 3 == 1)) && a+=(--no-closing-separator)
      case $((i % 4)) in 1) a+=(--lf-in-double) ;; 3) a+=(--clean-doubles) ;; esac ;;
    imexport001)
      ((i % 3 == 2)) && a+=(--no-closing-separator)
      case $((i % 4)) in 1) a+=(--separator TABULATOR) ;; 2) a+=(--separator ,) ;; 3) a+=(--separator '|') ;; esac ;;
    datum) case $((i % 3)) in 1) a+=(--date-form zeit) ;; 2) a+=(--date-form semicolon) ;; esac ;;
    grenzwert)
      ((i % 2 == 0)) && a+=(--companion)
      ((i % 3 == 1)) && a+=(--comma-lines) ;;
    planograph) ((i % 2 == 1)) && a+=(--limit-after) ;;
    printout)
      ((i % 3 == 1)) && a+=(--text-line)
      ((i % 4 == 1)) && a+=(--zero-last)
      ((i % 5 == 2)) && a+=(--equal-runs)
      ((i % 2 == 0)) && a+=(--single-digit-limit)
      ((i % 9 == 8)) && a+=(--multi-track) ;;
  esac
  printf '%s\n' "${a[@]}"
}

# Evaluation options for file I whose stations run from FIRST over LENGTH metres:
# sections, excluded ranges, the trough limit and every detection mode in turn.
eval_args() {
  local i=$1 first=$2 length=$3
  local m=$((i % 7))
  awk -v i="$i" -v m="$m" -v f="$first" -v l="$length" 'BEGIN {
    s1 = f; s2 = f + l / 3; s3 = f + 2 * l / 3
    x1 = f + l / 4; x2 = x1 + l / 10
    print "--mode"; print m
    if (i % 3 == 0) {
      printf "--section\n%.1f:375:4:1:2\n--section\n%.1f:350:3:2:1.5\n", s1, s2
    } else if (i % 3 == 1) {
      printf "--section\n%.1f:300:5:1:3\n--exclude\n%.1f:%.1f\n--trough\n3\n--yes\n", s1, x1, x2
    } else {
      printf "--section\n%.1f:375:4:1:2\n--section\n%.1f:325:6:3:2.5:0\n--section\n%.1f:300:3:1:1\n", s1, s2, s3
      printf "--exclude\n%.1f:%.1f\n", x1, x2
    }
  }'
}
export -f gen_args eval_args ext_of

# Runs one binary in the current directory: NAME then the arguments, where "@/"
# at the start of an argument stands for the run's own folder res/NAME, which also
# keeps stdout, stderr and the exit code. The current directory is a sibling of res,
# so that paths in the output and argv[0] are the same for both binaries.
run() {
  local name=$1; shift
  local out=$res/$name rc=0 a args=()
  mkdir -p "$out/png"
  for a in "$@"; do [[ $a == @/* ]] && a=../res/$name/${a#@/}; args+=("$a"); done
  timeout 300 bash -c 'exec -a rilvex-batch "$0" "$@"' "$bin" "${args[@]}" \
    >"$out/stdout" 2>"$out/stderr" || rc=$?
  echo "$rc" >"$out/rc"
}

# Every run on file ID with binary $bin, in a copy of the file of its own.
side() {
  local id=$1 dir=$2 file=$3 i=$4 first=$5 length=$6
  export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_RUNTIME_DIR=$dir/runtime
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$dir/res" "$dir/file"
  chmod 700 "$XDG_RUNTIME_DIR"
  cp "$work/src/$id"/* "$dir/file/"
  res=$dir/res
  cd "$dir/file"
  mapfile -t ev < <(eval_args "$i" "$first" "$length")
  local scales=(400 100 1000 200 2000 5000) seps=(tab semicolon comma " | ") decimals=(point comma)
  run info info "$file"
  run info-json info --json "$file"
  run info-points info --json --points "$file"
  run evaluate evaluate "$file"
  run evaluate-json evaluate --json --report-program "$file"
  run evaluate-options evaluate --json --report-program "${ev[@]}" "$file"
  run evaluate-text evaluate "${ev[@]}" "$file"
  run evaluate-jobs evaluate -j 2 --json "${ev[@]}" "$file" "$file"
  run export export "$file"
  run export-options export --decimal "${decimals[i % 2]}" --separator "${seps[i % 4]}" \
    -o @/export.txt "$file"
  run print print "$file" "${ev[@]}" --diagram @/diagram.pdf --png @/png \
    --evaluation @/evaluation.pdf --scale "${scales[i % 6]}" --strips $((i % 2 ? 2 : 3))
  # --store on a copy of its own, then what the stored state reads back as.
  mkdir -p "$dir/store"
  cp "$work/src/$id"/* "$dir/store/"
  cd "$dir/store"
  run store evaluate --store --json "${ev[@]}" "$file"
  local z
  for z in *.zi4; do [[ -e $z ]] && cp "$z" "$res/store/"; done
  run store-reread evaluate --json --report-program "$file"
  if ((i % 3 == 0)); then
    run store-print print "$file" --diagram @/diagram.pdf --png @/png \
      --evaluation @/evaluation.pdf --pages 1-2
  fi
  # The PDF's creation date is the only byte that may change between two runs.
  local f
  while IFS= read -r -d '' f; do
    perl -0777 -pi -e 's{/CreationDate \(D:[0-9]+Z?\)}{/CreationDate (D:masked)}g' "$f"
  done < <(find "$res" -name '*.pdf' -print0)
}

# Compares the two sides' results of file ID run by run; one line per run, and the
# first difference of a run in details/.
compare() {
  local id=$1 old=$2 new=$3 name f
  for name in $( (ls "$old"; ls "$new") | sort -u); do
    local verdict=identical detail=""
    for f in $( (cd "$old/$name" 2>/dev/null && find . -type f; cd "$new/$name" 2>/dev/null && find . -type f) | sort -u); do
      f=${f#./}
      if [[ ! -e $old/$name/$f || ! -e $new/$name/$f ]]; then
        verdict=differs; detail="$f only in $([[ -e $old/$name/$f ]] && echo old || echo new)"; break
      fi
      if ! cmp -s "$old/$name/$f" "$new/$name/$f"; then
        verdict=differs
        detail=$(cmp "$old/$name/$f" "$new/$name/$f" 2>&1 |
          sed -e "s|$old/$name/|old |g" -e "s|$new/$name/|new |g" -e 's/^cmp: //' | head -1 || true)
        case $f in
          *.pdf | *.png) ;;
          *) detail+=$'\n'$(diff <(iconv -c -f cp1252 -t utf-8 "$old/$name/$f") \
               <(iconv -c -f cp1252 -t utf-8 "$new/$name/$f") | grep '^[<>]' | head -4 | cut -c1-160 || true) ;;
        esac
        break
      fi
    done
    printf '%s\t%s\t%s\n' "$id" "$name" "$verdict"
    [[ -z $detail ]] || printf '%s\n' "$detail" | sed 's/^/    /' >"$work/details/$id.$name"
  done
}

# File ID: generate it, run both binaries on it, compare.
job() {
  local id=$1 layout=${1%-*} i=${1##*-}
  local ext name
  ext=$(ext_of "$layout")
  name=$layout-$i.$ext
  mkdir -p "$work/src/$id"
  mapfile -t g < <(gen_args "$layout" "$i")
  if ! "$gen" --layout "$layout" "${g[@]}" -o "$work/src/$id/$name" >"$work/src/$id.log" 2>&1; then
    # An option this layout does not take: the file without the awkward ones.
    echo "$id generator: $(head -1 "$work/src/$id.log"); plain file instead" >>"$work/notes"
    rm -rf "$work/src/$id"; mkdir -p "$work/src/$id"
    "$gen" --layout "$layout" --points 500 --seed $((i + 1)) -o "$work/src/$id/$name"
    g=(--points 500)
  fi
  # Stations in metres, for sections and ranges inside the drive.
  local points=2000 start=0 step=1 k
  for ((k = 0; k < ${#g[@]}; k++)); do
    case ${g[k]} in
      --points) points=${g[k + 1]} ;; --start) start=${g[k + 1]} ;; --step) step=${g[k + 1]} ;;
    esac
  done
  local first length
  first=$(awk -v s="$start" 'BEGIN { printf "%.1f", s / 10 }')
  length=$(awk -v p="$points" -v t="$step" 'BEGIN { printf "%.1f", (p > 1 ? p - 1 : 1) * t / 10 }')
  (bin=$old_batch; side "$id" "$work/old/$id" "$name" "$i" "$first" "$length")
  (bin=$new_batch; side "$id" "$work/new/$id" "$name" "$i" "$first" "$length")
  compare "$id" "$work/old/$id/res" "$work/new/$id/res" >"$work/results/$id"
  [[ ${KEEP:-0} == 1 ]] || rm -rf "$work/old/$id/file" "$work/new/$id/file" "$work/old/$id/store" "$work/new/$id/store"
}

# Argument handling: help, version and refused options, once on one small file.
arguments() {
  local id=arguments
  mkdir -p "$work/src/$id"
  "$gen" --layout pm01bs02 --points 400 --seed 5 -o "$work/src/$id/a.pbs"
  for which in old new; do
    (
      if [[ $which == old ]]; then bin=$old_batch; else bin=$new_batch; fi
      dir=$work/$which/$id
      export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_RUNTIME_DIR=$dir/runtime
      mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$dir/res" "$dir/file"
      chmod 700 "$XDG_RUNTIME_DIR"
      cp "$work/src/$id/a.pbs" "$dir/file/"
      res=$dir/res
      cd "$dir/file"
      run none
      run help --help
      run version --version
      run unknown frobnicate a.pbs
      for c in info export evaluate print; do run "help-$c" "$c" --help; run "nofile-$c" "$c"; done
      run missing info no-such-file.pbs
      run mode evaluate --mode 9 a.pbs
      run mode-text evaluate --mode x a.pbs
      run section evaluate --section 0:375:4 a.pbs
      run section-order evaluate --section 30:375:4:1:2 --section 10:375:4:1:2 a.pbs
      run exclude evaluate --mode 1 --exclude 20:5 a.pbs
      run trough evaluate --mode 3 --trough -2 a.pbs
      run jobs evaluate -j 0 a.pbs
      run export-decimal export --decimal dot a.pbs
      run export-separator export --separator "" a.pbs
      run export-two export a.pbs a.pbs
      run scale print a.pbs --scale 300 --diagram @/d.pdf
      run strips print a.pbs --strips 4 --diagram @/d.pdf
      run pages print a.pbs --pages 5-2 --diagram @/d.pdf
      run pages-text print a.pbs --pages x --diagram @/d.pdf
      run pages-beyond print a.pbs --pages 40-50 --diagram @/d.pdf --png @/png
      run print-nothing print a.pbs
      run profile evaluate --profile no-such.ini a.pbs
    )
  done
  compare "$id" "$work/old/$id/res" "$work/new/$id/res" >"$work/results/$id"
}
export -f run side compare job

mkdir -p "$work/src" "$work/old" "$work/new" "$work/results" "$work/details"
: >"$work/notes"
# A fixed hash seed: the PDF writer orders its fonts by hash.
export QT_QPA_PLATFORM=offscreen TZ=UTC QT_HASH_SEED=0
start=$(date +%s)
arguments
for layout in "${layouts[@]}"; do
  for ((i = 0; i < per_layout; i++)); do echo "$layout-$i"; done
done | xargs -P "${COMPARE_JOBS:-4}" -I{} bash -c 'job "$1"' _ {}

files=$(find "$work/src" -mindepth 2 -type f -not -name '*.log' | wc -l)
runs=$(cat "$work/results"/* | wc -l)
identical=$(cat "$work/results"/* | awk -F'\t' '$3 == "identical"' | wc -l)
differing=$(cat "$work/results"/* | awk -F'\t' '$3 != "identical"' | wc -l)
echo "old:       $old_batch"
echo "new:       $new_batch"
echo "layouts:   ${#layouts[@]} (${layouts[*]}), $per_layout files each"
echo "files:     $files generated (companions included)"
echo "runs:      $runs per binary"
echo "identical: $identical"
echo "differing: $differing"
echo "seconds:   $(($(date +%s) - start))"
[[ -s $work/notes ]] && sed 's/^/note: /' "$work/notes"
if ((differing)); then
  echo "by run:"
  cat "$work/results"/* | awk -F'\t' '$3 != "identical" { n[$2]++ } END { for (r in n) printf "  %-18s %d\n", r, n[r] }' | sort
  echo "first differences:"
  cat "$work/results"/* | awk -F'\t' '$3 != "identical" { print $1 "\t" $2 }' | head -10 |
    while IFS=$'\t' read -r id name; do
      echo "  $id $name"
      [[ -f $work/details/$id.$name ]] && cat "$work/details/$id.$name"
    done
  exit 1
fi
