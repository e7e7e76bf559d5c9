#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The data-name search with three criteria over fifty catalogues of 10 000 entries against
# "iconv -f CP932 -t UTF-8 FILES | grep -c -i -F -e A -e B -e C" over the same files:
#  - the core's search run alone (bench_search), best of several runs of the pipeline;
#  - "kestrin-cli search --name A --name B --name C FILES" as a whole process (opening the
#    files, searching, printing the result windows to /dev/null), the two run in turn RUNS
#    times and the median of the pairwise ratios printed. KESTRIN_CLI_BEFORE=PATH adds an
#    older kestrin-cli to each round, for before and after figures from one run.
# KESTRIN_SEARCH_NAMES="A B C" replaces the three criteria.
# Usage: bench/search_vs_grep.sh [BUILD_DIR] [RUNS]   (default: build 9)
name=search_vs_grep
source "$(dirname "$0")/whole_process.sh"
read -r -a names <<<"${KESTRIN_SEARCH_NAMES:-騎士 dragon ｴﾙﾌ}"
[ "${#names[@]}" -eq 3 ] || { echo "search_vs_grep: three criteria" >&2; exit 1; }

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
cli_entries=$(cli_search "$cli" 2>/dev/null | grep -c '^[* ] ' || true)
search_new() { cli_search "$cli"; }
search_before() { cli_search "$before"; }
alternate search_new pipeline search_before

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
echo "  iconv | grep -c:    $(ms "$dir/reference") ms"
echo "  kestrin-cli search: $(ms "$dir/new") ms, ${cli_entries} entries printed"
if [ -n "$before" ]; then
    echo "  before ($before): $(ms "$dir/before") ms"
    echo "  ratio before/pipeline: $(ratio "$dir/ratio_before")"
fi
echo "  ratio search/pipeline: $(ratio "$dir/ratio") (below 1: kestrin-cli is faster)"
