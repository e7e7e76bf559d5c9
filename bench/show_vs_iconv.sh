#!/usr/bin/env bash
# "kestrin-cli show" of fifty catalogues of 10 000 entries (the files bench_search writes)
# against "iconv -f CP932 -t UTF-8" of the same files, whole processes, output to /dev/null.
# The two run in turn, RUNS pairs (at least 7), and the median of the pairwise ratios is
# printed with the median times. KESTRIN_CLI_BEFORE=PATH adds a third command, an older
# kestrin-cli, to each round, for before and after figures from one run.
# Usage: bench/show_vs_iconv.sh [BUILD_DIR] [RUNS]   (default: build 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
[ "$runs" -ge 7 ] || runs=7
cli="$build/kestrin-cli"
bench="$build/bench/bench_search"
for x in "$cli" "$bench"; do
    [ -x "$x" ] || { echo "show_vs_iconv: build $x first" >&2; exit 1; }
done
before=${KESTRIN_CLI_BEFORE:-}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --write-files="$dir/files"
files=("$dir"/files/*.dat)
export LC_ALL=C.UTF-8 HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config"
mkdir -p "$HOME"

ns() { # runs the command, prints its wall time in nanoseconds
    local start
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    echo $(( $(date +%s%N) - start ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                               else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$dir/cli"; : >"$dir/iconv"; : >"$dir/before"; : >"$dir/ratio"; : >"$dir/ratio_before"
ns "$cli" show "${files[@]}" >/dev/null # warm the page cache and the program
for _ in $(seq "$runs"); do
    a=$(ns "$cli" show "${files[@]}")
    b=$(ns iconv -f CP932 -t UTF-8 "${files[@]}")
    echo "$a" >>"$dir/cli"; echo "$b" >>"$dir/iconv"
    awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>"$dir/ratio"
    if [ -n "$before" ]; then
        c=$(ns "$before" show "${files[@]}")
        echo "$c" >>"$dir/before"
        awk -v a="$c" -v b="$b" 'BEGIN { print a / b }' >>"$dir/ratio_before"
    fi
done
ms() { median <"$1" | awk '{ printf "%.1f", $1 / 1e6 }'; }
bytes=$(cat "${files[@]}" | wc -c)
echo "files:                    ${#files[@]}, $bytes bytes, $(( ${#files[@]} * 10000 )) entries"
echo "iconv -f CP932 -t UTF-8:  $(ms "$dir/iconv") ms (median of $runs)"
echo "kestrin-cli show:         $(ms "$dir/cli") ms (median of $runs)"
if [ -n "$before" ]; then
    echo "before ($before):  $(ms "$dir/before") ms (median of $runs)"
    echo "ratio before/iconv:       $(median <"$dir/ratio_before" | awk '{ printf "%.2f", $1 }')"
fi
echo "ratio show/iconv:         $(median <"$dir/ratio" | awk '{ printf "%.2f", $1 }') (median of $runs pairs; below 1: show is faster)"
