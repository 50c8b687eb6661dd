#!/usr/bin/env bash
# Takes the pictures of the guide (docs/guide/bilder) from the program itself, under
# Xvfb, so that they can be renewed after every change of the windows:
#   docs/screenshots.sh [BUILD_DIR]     (build/release by default)
# Commands the build does not have yet are left out and named.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=docs/guide/bilder

if ! command -v xvfb-run >/dev/null; then
  echo "docs/screenshots.sh: installing xvfb"
  sudo_=$([[ $(id -u) -eq 0 ]] && echo "" || echo sudo)
  $sudo_ env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
fi
[[ -f $build/build.ninja || -f $build/Makefile ]] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "${JOBS:-3}" --target rilvex-screenshots

mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A clean profile and German texts; a fixed screen, so that pictures compare.
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_RUNTIME_DIR=$home LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
  timeout 300 xvfb-run -a -s "-screen 0 1400x1000x24" \
  "$build/docs/screenshots/rilvex-screenshots" "$out"
