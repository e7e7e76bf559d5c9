#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "kestrin-cli show" of fifty catalogues of 10 000 entries (the files bench_search writes)
# against "iconv -f CP932 -t UTF-8" of the same files, whole processes, output to /dev/null.
# The two run in turn, RUNS pairs (at least 7), and the median of the pairwise ratios is
# printed with the median times. KESTRIN_CLI_BEFORE=PATH adds a third command, an older
# kestrin-cli, to each round, for before and after figures from one run.
# KESTRIN_SHOW_OPTIONS="--jobs 1" gives the new kestrin-cli options of its own.
# Usage: bench/show_vs_iconv.sh [BUILD_DIR] [RUNS]   (default: build 9)
name=show_vs_iconv
source "$(dirname "$0")/whole_process.sh"

read -r -a show_options <<<"${KESTRIN_SHOW_OPTIONS:-}"
show_new() { "$cli" show "${show_options[@]}" "${files[@]}"; }
show_before() { "$before" show "${files[@]}"; }
to_utf8() { iconv -f CP932 -t UTF-8 "${files[@]}"; }

ns show_new >/dev/null # warm the page cache and the program
alternate show_new to_utf8 show_before
bytes=$(cat "${files[@]}" | wc -c)
echo "files:                    ${#files[@]}, $bytes bytes, $(( ${#files[@]} * 10000 )) entries"
echo "iconv -f CP932 -t UTF-8:  $(ms "$dir/reference") ms (median of $runs)"
echo "kestrin-cli show:         $(ms "$dir/new") ms (median of $runs)"
if [ -n "$before" ]; then
    echo "before ($before):  $(ms "$dir/before") ms (median of $runs)"
    echo "ratio before/iconv:       $(ratio "$dir/ratio_before")"
fi
echo "ratio show/iconv:         $(ratio "$dir/ratio") (median of $runs pairs; below 1: show is faster)"
