#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "kestrin-cli import --data-dir TREE big.log" into a tree of about 3 000 catalogues (the 50 that
# the 18 MB log of bench_import touches, among others that bench_archive writes) against the
# same import with those 50 given as --data, whole processes, alternated RUNS times, each on a
# fresh copy of its files (copied before the clock starts); medians and the median ratio.
# Usage: bench/import_archive.sh [BUILD_DIR] [RUNS] [OTHERS]   (default: build 7 2950)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-7}
others=${3:-2950}
cli="$build/kestrin-cli"
for x in "$cli" "$build/bench/bench_import" "$build/bench/bench_archive"; do
    [ -x "$x" ] || { echo "import_archive: build $x first" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/import-archive.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$build/bench/bench_import" --write-files="$tmp/fifty"
mv "$tmp/fifty/big.log" "$tmp/big.log"
"$build/bench/bench_archive" --write-tree="$tmp/tree" --files="$others" --entries=1000
mkdir -p "$tmp/tree/touched" && cp "$tmp/fifty"/*.dat "$tmp/tree/touched/"
export LC_ALL=C.UTF-8 HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" KESTRIN_HOME="$tmp/home"
mkdir -p "$HOME"

run_tree() {
    rm -rf "$tmp/work" && cp -r "$tmp/tree" "$tmp/work"
    local s; s=$(date +%s%N)
    "$cli" import --data-dir "$tmp/work" "$tmp/big.log" >/dev/null 2>&1 || true
    echo $(( $(date +%s%N) - s ))
}
run_data() {
    rm -rf "$tmp/work" && cp -r "$tmp/fifty" "$tmp/work"
    local s; s=$(date +%s%N)
    "$cli" import --data "$tmp/work/*.dat" "$tmp/big.log" >/dev/null 2>&1 || true
    echo $(( $(date +%s%N) - s ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                               else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$tmp/a"; : >"$tmp/b"; : >"$tmp/r"
for _ in $(seq "$runs"); do
    a=$(run_tree); b=$(run_data)
    echo "$a" >>"$tmp/a"; echo "$b" >>"$tmp/b"
    awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>"$tmp/r"
done
echo "tree: $(find "$tmp/tree" -iname '*.dat' | wc -l) catalogues, $(du -sh "$tmp/tree" | cut -f1); log $(du -h "$tmp/big.log" | cut -f1); nproc $(nproc); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "import --data-dir:   $(median <"$tmp/a" | awk '{ printf "%.1f", $1 / 1e6 }') ms (median of $runs)"
echo "import --data (50):  $(median <"$tmp/b" | awk '{ printf "%.1f", $1 / 1e6 }') ms"
echo "ratio:               $(median <"$tmp/r" | awk '{ printf "%.2f", $1 }') (goal: at most 1.5)"
