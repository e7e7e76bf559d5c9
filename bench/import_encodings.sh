#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "kestrin-cli import" of the same 18 MB NIFTY-Serve log into the fifty catalogues that
# bench_import --write-files writes, with the log in Shift-JIS, UTF-8, EUC-JP and ISO-2022-JP
# (made from the Shift-JIS one by iconv), whole processes. The catalogues are put back before
# each import, outside the figure. The four run in turn, RUNS rounds (at least 7); printed are
# the median times, the median of each encoding's ratio to the Shift-JIS import of the same
# round, and the peak memory (maximum resident set) per byte of log and catalogues. Every
# encoding must leave the catalogues and deletion file the Shift-JIS log leaves.
# KESTRIN_CLI_BEFORE=PATH times an older kestrin-cli the same way in the same rounds.
# Needs /usr/bin/time (Debian package time).
# Usage: bench/import_encodings.sh [BUILD_DIR] [RUNS]   (default: build 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
[ "$runs" -ge 7 ] || runs=7
cli="$build/kestrin-cli"
bench="$build/bench/bench_import"
for x in "$cli" "$bench" /usr/bin/time; do
    [ -x "$x" ] || { echo "import_encodings: $x is missing" >&2; exit 1; }
done
before=${KESTRIN_CLI_BEFORE:-}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --write-files="$dir/original"
export LC_ALL=C.UTF-8 HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config"
mkdir -p "$HOME" "$dir/logs"
encodings=(CP932 UTF-8 EUC-JP-MS ISO-2022-JP-3)
for e in "${encodings[@]}"; do
    iconv -f CP932 -t "$e" "$dir/original/big.log" >"$dir/logs/$e.log"
done
catalogue_bytes=$(cat "$dir"/original/*.dat | wc -c)

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                               else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run PROGRAM TAG ENCODING: imports that log into a fresh copy of the catalogues, appends the
# wall time (ns) and peak memory (KiB) to $dir/t-TAG-ENCODING and $dir/m-TAG-ENCODING, and keeps
# what it printed and wrote in $dir/out-TAG-ENCODING and $dir/run-TAG-ENCODING.
run() {
    local w="$dir/run-$2-$3"
    rm -rf "$w" "$w-home"
    mkdir -p "$w" "$w-home"
    cp "$dir"/original/*.dat "$w/"
    sync -f "$w"
    local start m
    start=$(date +%s%N)
    KESTRIN_HOME="$w-home" /usr/bin/time -o "$dir/time" -f '%M' \
        "$1" import --data "$w/*.dat" "$dir/logs/$3.log" >"$dir/out-$2-$3" 2>&1 || true
    echo $(( $(date +%s%N) - start )) >>"$dir/t-$2-$3"
    read -r m <"$dir/time"
    echo "$m" >>"$dir/m-$2-$3"
}

programs=(new)
[ -n "$before" ] && programs+=(before)
for _ in $(seq "$runs"); do
    for tag in "${programs[@]}"; do
        program=$cli
        [ "$tag" = before ] && program=$before
        for e in "${encodings[@]}"; do
            run "$program" "$tag" "$e"
        done
    done
done

echo "log: $(wc -c <"$dir/logs/CP932.log") bytes in Shift-JIS, catalogues: $catalogue_bytes bytes"
for tag in "${programs[@]}"; do
    echo "$tag:"
    for e in "${encodings[@]}"; do
        ratio=$(paste "$dir/t-$tag-$e" "$dir/t-$tag-CP932" | awk '{ print $1 / $2 }' | median)
        t=$(median <"$dir/t-$tag-$e")
        m=$(median <"$dir/m-$tag-$e")
        perbyte=$(awk -v m="$m" -v l="$(wc -c <"$dir/logs/$e.log")" -v c="$catalogue_bytes" \
            'BEGIN { printf "%.2f", m * 1024 / (l + c) }')
        printf '  %-14s %7.1f ms  %5.2fx Shift-JIS  peak %7.1f MiB, %s bytes a byte\n' \
            "$e" "$(awk -v t="$t" 'BEGIN { print t / 1e6 }')" "$ratio" \
            "$(awk -v m="$m" 'BEGIN { print m / 1024 }')" "$perbyte"
        if ! diff -r "$dir/run-$tag-CP932" "$dir/run-$tag-$e" >/dev/null ||
            ! diff -r "$dir/run-$tag-CP932-home" "$dir/run-$tag-$e-home" >/dev/null; then
            echo "  $e: catalogues or deletion file differ from the Shift-JIS import's" >&2
            exit 1
        fi
    done
done
