#!/usr/bin/env bash
# The data-name search with three criteria over fifty catalogues of 10 000 entries against
# "iconv -f CP932 -t UTF-8 FILES | grep -c -i -F -e A -e B -e C" over the same files:
#  - the core's search run alone (bench_search), best of several runs of the pipeline;
#  - "kestrin-cli search --name A --name B --name C FILES" as a whole process (opening the
#    files, searching, printing the result windows to /dev/null), the two run in turn RUNS
#    times and the median of the pairwise ratios printed. KESTRIN_CLI_BEFORE=PATH adds an
#    older kestrin-cli to each round, for before and after figures from one run.
# KESTRIN_SEARCH_NAMES="A B C" replaces the three criteria.
# Usage: bench/search_vs_grep.sh [BUILD_DIR] [RUNS]   (default: build 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
[ "$runs" -ge 7 ] || runs=7
bench="$build/bench/bench_search"
cli="$build/kestrin-cli"
for x in "$cli" "$bench"; do
    [ -x "$x" ] || { echo "search_vs_grep: build $x first" >&2; exit 1; }
done
before=${KESTRIN_CLI_BEFORE:-}
read -r -a names <<<"${KESTRIN_SEARCH_NAMES:-騎士 dragon ｴﾙﾌ}"
[ "${#names[@]}" -eq 3 ] || { echo "search_vs_grep: three criteria" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --write-files="$dir/files"
files=("$dir"/files/*.dat)
export LC_ALL=C.UTF-8 HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config"
mkdir -p "$HOME"

pipeline() {
    iconv -f CP932 -t UTF-8 "${files[@]}" |
        grep -c -i -F -e "${names[0]}" -e "${names[1]}" -e "${names[2]}" || true
}

best_ns=
for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    hits=$(pipeline)
    ns=$(( $(date +%s%N) - start ))
    if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
done
pipeline_ms=$(awk -v n="$best_ns" 'BEGIN { printf "%.1f", n / 1e6 }')

# The core alone searches the catalogues the bench generates for its own three criteria.
core=
if [ -z "${KESTRIN_SEARCH_NAMES:-}" ]; then
    core=$(KESTRIN_SEARCH_BENCH_DIR="$dir/files" "$bench" --benchmark_filter=BM_DataNameThreeCriteria \
               --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
               --benchmark_format=csv 2>/dev/null | grep '_min\|_mean' | head -1)
fi

cli_search() {
    "$1" search --name "${names[0]}" --name "${names[1]}" --name "${names[2]}" "${files[@]}"
}
ns() { # runs the command, prints its wall time in nanoseconds
    local start
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    echo $(( $(date +%s%N) - start ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                               else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$dir/cli"; : >"$dir/pipe"; : >"$dir/before"; : >"$dir/ratio"; : >"$dir/ratio_before"
cli_entries=$(cli_search "$cli" 2>/dev/null | grep -c '^[* ] ' || true)
for _ in $(seq "$runs"); do
    a=$(ns cli_search "$cli")
    b=$(ns pipeline)
    echo "$a" >>"$dir/cli"; echo "$b" >>"$dir/pipe"
    awk -v a="$a" -v b="$b" 'BEGIN { print a / b }' >>"$dir/ratio"
    if [ -n "$before" ]; then
        c=$(ns cli_search "$before")
        echo "$c" >>"$dir/before"
        awk -v a="$c" -v b="$b" 'BEGIN { print a / b }' >>"$dir/ratio_before"
    fi
done
ms() { median <"$1" | awk '{ printf "%.1f", $1 / 1e6 }'; }

echo "entries:            500000 in ${#files[@]} files; criteria: ${names[*]}"
echo "iconv | grep -c:    ${pipeline_ms} ms (best of 5), ${hits} lines"
if [ -n "$core" ]; then
    core_ms=$(echo "$core" | awk -F, '{ t = $3; u = $5; gsub(/"/, "", u);
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        printf "%.1f", t }')
    core_hits=$(echo "$core" | awk -F, '{ print $(NF) }')
    echo "core search:        ${core_ms} ms (mean of 5), hits ${core_hits}"
    awk -v a="$pipeline_ms" -v b="$core_ms" 'BEGIN { printf "ratio pipeline/core: %.2f (above 1: the core is faster)\n", a / b }'
fi
echo "whole processes, median of $runs alternated runs:"
echo "  iconv | grep -c:    $(ms "$dir/pipe") ms"
echo "  kestrin-cli search: $(ms "$dir/cli") ms, ${cli_entries} entries printed"
if [ -n "$before" ]; then
    echo "  before ($before): $(ms "$dir/before") ms"
    echo "  ratio before/pipeline: $(median <"$dir/ratio_before" | awk '{ printf "%.2f", $1 }')"
fi
echo "  ratio search/pipeline: $(median <"$dir/ratio" | awk '{ printf "%.2f", $1 }') (below 1: kestrin-cli is faster)"
