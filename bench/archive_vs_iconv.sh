#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The archive commands over a generated tree of catalogues (bench_archive --write-tree), whole
# processes, output to /dev/null, each alternated with its reference RUNS times, medians of
# the pairwise ratios:
#  - "search --name A --name B --name C --format tsv DIR" (one job per core, then --jobs 1)
#    against "iconv -f CP932 -t UTF-8 FILES | grep -c -i -F -e A -e B -e C";
#  - "show --format tsv DIR" against "iconv -f CP932 -t UTF-8 FILES";
#  - the peak memory (maximum resident set) of both commands, from GNU time.
# KESTRIN_ARCHIVE_DIR=DIR keeps the tree there (made when missing) instead of a temporary one;
# on a tmpfs the file system's own speed stays out of the figures.
# Usage: bench/archive_vs_iconv.sh [BUILD_DIR] [RUNS] [FILES] [ENTRIES]
#        (default: build 9 3000 1000; 3000 x 1000 entries is about 225 MB)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
count=${3:-3000}
entries=${4:-1000}
cli="$build/kestrin-cli"
gen="$build/bench/bench_archive"
for x in "$cli" "$gen"; do
    [ -x "$x" ] || { echo "archive_vs_iconv: build $x first" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree=${KESTRIN_ARCHIVE_DIR:-$tmp/tree}
[ -d "$tree" ] || "$gen" --write-tree="$tree" --files="$count" --entries="$entries"
mapfile -t files < <(find "$tree" -name '*.DAT' | LC_ALL=C sort)
export LC_ALL=C.UTF-8 HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
mkdir -p "$HOME"
names=(騎士 dragon ｴﾙﾌ)

ns() {
    local start
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    echo $(( $(date +%s%N) - start ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                               else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# pair NAME A B: runs A and B in turn, prints the medians and the median ratio A/B.
pair() {
    local label=$1 a b i
    : >"$tmp/a"; : >"$tmp/b"; : >"$tmp/r"
    for i in $(seq "$runs"); do
        a=$(ns $2); b=$(ns $3)
        echo "$a" >>"$tmp/a"; echo "$b" >>"$tmp/b"
        awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>"$tmp/r"
    done
    printf '%-34s %8.1f ms  reference %8.1f ms  ratio %s\n' "$label" \
        "$(median <"$tmp/a" | awk '{ print $1 / 1e6 }')" \
        "$(median <"$tmp/b" | awk '{ print $1 / 1e6 }')" \
        "$(median <"$tmp/r" | awk '{ printf "%.2f", $1 }')"
}

pipeline() {
    iconv -f CP932 -t UTF-8 "${files[@]}" |
        grep -c -i -F -e "${names[0]}" -e "${names[1]}" -e "${names[2]}" || true
}
to_utf8() { iconv -f CP932 -t UTF-8 "${files[@]}"; }
search_all() { "$cli" search --name "${names[0]}" --name "${names[1]}" --name "${names[2]}" --format tsv "$tree"; }
search_one() { "$cli" search --jobs 1 --name "${names[0]}" --name "${names[1]}" --name "${names[2]}" --format tsv "$tree"; }
show_all() { "$cli" show --format tsv "$tree"; }

cat "${files[@]}" >/dev/null # the page cache
echo "tree: ${#files[@]} files, $(du -sh "$tree" | cut -f1); nproc $(nproc); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "hits: $(search_all | tail -n +2 | wc -l) (pipeline: $(pipeline) lines)"
pair "search --format tsv (every core)" search_all pipeline
pair "search --format tsv --jobs 1" search_one pipeline
pair "show --format tsv (every core)" show_all to_utf8
if [ -x /usr/bin/time ]; then
    for c in search_all show_all; do
        kb=$( { /usr/bin/time -f '%M' bash -c "$(declare -f $c); $(declare -p cli tree names); $c >/dev/null 2>&1"; } 2>&1 | tail -1)
        echo "peak memory $c: $(( kb / 1024 )) MB"
    done
fi
