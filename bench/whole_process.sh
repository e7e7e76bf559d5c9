# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the whole-process benchmarks (show_vs_iconv.sh, search_vs_grep.sh), sourced with
# the script's arguments after it sets `name`: [BUILD_DIR] [RUNS] (default: build 9, at least 7).
# Sets root, build, runs, cli, bench, before (KESTRIN_CLI_BEFORE: an older kestrin-cli timed
# in each round too), dir (removed at exit) and files (the fifty catalogues of 10 000 entries
# that bench_search writes), and gives the run a private HOME.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
[ "$runs" -ge 7 ] || runs=7
cli="$build/kestrin-cli"
bench="$build/bench/bench_search"
for x in "$cli" "$bench"; do
    [ -x "$x" ] || { echo "$name: build $x first" >&2; exit 1; }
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
ms() { median <"$1" | awk '{ printf "%.1f", $1 / 1e6 }'; }
ratio() { median <"$1" | awk '{ printf "%.2f", $1 }'; }

# alternate NEW REFERENCE [BEFORE]: runs the commands in turn, $runs rounds (BEFORE only when
# KESTRIN_CLI_BEFORE is set), and leaves the times in $dir/new, $dir/reference, $dir/before
# and the pairwise ratios to the reference in $dir/ratio and $dir/ratio_before.
alternate() {
    local a b c
    : >"$dir/new"; : >"$dir/reference"; : >"$dir/before"; : >"$dir/ratio"; : >"$dir/ratio_before"
    for _ in $(seq "$runs"); do
        a=$(ns $1)
        b=$(ns $2)
        echo "$a" >>"$dir/new"; echo "$b" >>"$dir/reference"
        awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>"$dir/ratio"
        if [ -n "$before" ]; then
            c=$(ns $3)
            echo "$c" >>"$dir/before"
            awk -v a="$c" -v b="$b" 'BEGIN { print a / b }' >>"$dir/ratio_before"
        fi
    done
}
