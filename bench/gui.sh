#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench_gui on a screen of its own: Xvfb at 1920x1080 with openbox, the xcb platform.
# KESTRIN_GUI_BEFORE=PATH (an older bench_gui) runs that one in turn with this build's, ROUNDS
# times each (default 3), so that before and after figures come from one run; each line of the
# output names the program it comes from. Extra arguments go to every bench_gui run (for
# example --benchmark_filter=PageDown).
# Usage: bench/gui.sh [BUILD_DIR] [ROUNDS] [bench_gui arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
shift $(( $# >= 2 ? 2 : $# ))
gui="$build/bench/bench_gui"
[ -x "$gui" ] || { echo "gui.sh: build $gui first" >&2; exit 1; }
before=${KESTRIN_GUI_BEFORE:-}
for x in Xvfb openbox; do
    command -v "$x" >/dev/null || { echo "gui.sh: $x is needed (scripts/setup)" >&2; exit 1; }
done

dir=$(mktemp -d)
display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$wm" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
HOME="$dir" openbox >"$dir/openbox.log" 2>&1 &
wm=$!
sleep 1

for _ in $(seq "$rounds"); do
    "$gui" --benchmark_format=console "$@" 2>/dev/null | sed -n 's/^BM_/new    BM_/p'
    if [ -n "$before" ]; then
        "$before" --benchmark_format=console "$@" 2>/dev/null | sed -n 's/^BM_/before BM_/p'
    fi
done
