#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "kestrin-cli import" of an 18 MB NIFTY-Serve log into fifty catalogues of about 9 000 entries
# (the files bench_import --write-files writes: some 20 000 entries added, 30 000 updated, 7 500
# removed, every file saved) against "iconv -f CP932 -t UTF-16LE" of the same log, whole
# processes. The catalogues are put back before each import, outside the figure. The two run in
# turn, RUNS pairs (at least 7), and the median of the pairwise ratios is printed with the median
# times. KESTRIN_CLI_BEFORE=PATH adds an older kestrin-cli to each round, on its own copy of the
# files, and checks that both leave the same catalogues, deletion file and messages.
# Usage: bench/import_vs_decode.sh [BUILD_DIR] [RUNS]   (default: build 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
[ "$runs" -ge 7 ] || runs=7
cli="$build/kestrin-cli"
bench="$build/bench/bench_import"
for x in "$cli" "$bench"; do
    [ -x "$x" ] || { echo "import_vs_decode: build $x first" >&2; exit 1; }
done
before=${KESTRIN_CLI_BEFORE:-}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --write-files="$dir/original"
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

# put NAME: a fresh copy of the catalogues in $dir/NAME and an empty program folder for it.
put() {
    rm -rf "${dir:?}/$1" "$dir/home-$1"
    mkdir -p "$dir/$1" "$dir/home-$1"
    cp "$dir"/original/*.dat "$dir/$1/"
    sync -f "$dir/$1"
}
import_with() { # PROGRAM NAME
    KESTRIN_HOME="$dir/home-$2" "$1" import --data "$dir/$2/*.dat" "$dir/original/big.log"
}
import_new() { import_with "$cli" new; }
import_before() { import_with "$before" before; }
decode() { iconv -f CP932 -t UTF-16LE "$dir/original/big.log"; }

: >"$dir/t_new"; : >"$dir/t_ref"; : >"$dir/t_before"; : >"$dir/r_new"; : >"$dir/r_before"
put new; ns import_new >/dev/null # warm the page cache and the program
for _ in $(seq "$runs"); do
    put new
    a=$(ns import_new)
    b=$(ns decode)
    echo "$a" >>"$dir/t_new"; echo "$b" >>"$dir/t_ref"
    awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>"$dir/r_new"
    if [ -n "$before" ]; then
        put before
        c=$(ns import_before)
        echo "$c" >>"$dir/t_before"
        awk -v a="$c" -v b="$b" 'BEGIN { print a / b }' >>"$dir/r_before"
    fi
done

echo "log:                          $(wc -c <"$dir/original/big.log") bytes"
echo "iconv -f CP932 -t UTF-16LE:   $(ms "$dir/t_ref") ms (median of $runs)"
echo "kestrin-cli import:           $(ms "$dir/t_new") ms, $(ratio "$dir/r_new")x iconv"
if [ -n "$before" ]; then
    echo "before ($before): $(ms "$dir/t_before") ms, $(ratio "$dir/r_before")x iconv"
    # The same work on fresh copies: the same messages, catalogues and deletion file.
    put new; put before
    import_new >"$dir/out-new" 2>&1 || true
    import_before >"$dir/out-before" 2>&1 || true
    sed -i "s#$dir/new/#X/#g" "$dir/out-new"; sed -i "s#$dir/before/#X/#g" "$dir/out-before"
    if cmp -s "$dir/out-new" "$dir/out-before" &&
        diff -r "$dir/new" "$dir/before" >/dev/null &&
        diff -r "$dir/home-new" "$dir/home-before" >/dev/null; then
        echo "output, catalogues and deletion file: identical"
    else
        echo "output, catalogues or deletion file: DIFFER" >&2
        exit 1
    fi
fi
