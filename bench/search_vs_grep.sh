#!/usr/bin/env bash
# The core's data-name search with three criteria over fifty catalogues of 10 000 entries
# against "iconv -f CP932 -t UTF-8 FILES | grep -c -i -F -e A -e B -e C" over the same files.
# Prints the best of several runs of each and their ratio.
# Usage: bench/search_vs_grep.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bench="$build/bench/bench_search"
[ -x "$bench" ] || { echo "search_vs_grep: build $bench first" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --write-files="$dir"
files=("$dir"/*.dat)
export LC_ALL=C.UTF-8

best_ns=
for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    hits=$(iconv -f CP932 -t UTF-8 "${files[@]}" | grep -c -i -F -e 騎士 -e dragon -e ｴﾙﾌ || true)
    ns=$(( $(date +%s%N) - start ))
    if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
done
pipeline_ms=$(awk -v n="$best_ns" 'BEGIN { printf "%.1f", n / 1e6 }')

core=$(KESTRIN_SEARCH_BENCH_DIR="$dir" "$bench" --benchmark_filter=BM_DataNameThreeCriteria \
           --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
           --benchmark_format=csv 2>/dev/null | grep '_min\|_mean' | head -1)
core_ms=$(echo "$core" | awk -F, '{ t = $3; u = $5; gsub(/"/, "", u);
    if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
    printf "%.1f", t }')
core_hits=$(echo "$core" | awk -F, '{ print $(NF) }')

echo "entries:            500000 in ${#files[@]} files"
echo "iconv | grep -c:    ${pipeline_ms} ms (best of 5), ${hits} lines"
echo "core search:        ${core_ms} ms (mean of 5), hits ${core_hits}"
awk -v a="$pipeline_ms" -v b="$core_ms" 'BEGIN { printf "ratio pipeline/core: %.2f (above 1: the core is faster)\n", a / b }'
