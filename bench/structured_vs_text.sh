#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "kestrin-cli show --format tsv" and "--format json" (every field) of fifty catalogues of
# 10 000 entries (the files bench_search writes) against the text "kestrin-cli show" of the
# same files, whole processes, output to /dev/null. The three run in turn, RUNS rounds (at
# least 7); the medians of the times and of each round's ratios to the text show are
# printed, then the peak memory (maximum resident set) of one run of each. With
# KESTRIN_CLI_BEFORE=PATH, an older kestrin-cli's tsv and json run in each round as well, for
# before and after figures from one run. KESTRIN_SHOW_ARGS (say "--jobs 1") is given to every
# show of the new kestrin-cli.
# Usage: bench/structured_vs_text.sh [BUILD_DIR] [RUNS]   (default: build 9)
name=structured_vs_text
source "$(dirname "$0")/whole_process.sh"

read -r -a extra <<<"${KESTRIN_SHOW_ARGS:-}"
text() { "$cli" show "${extra[@]}" "${files[@]}"; }
tsv() { "$cli" show "${extra[@]}" --format tsv "${files[@]}"; }
json() { "$cli" show "${extra[@]}" --format json "${files[@]}"; }
tsv_before() { "$before" show --format tsv "${files[@]}"; }
json_before() { "$before" show --format json "${files[@]}"; }

runs_of=(text tsv json)
[ -n "$before" ] && runs_of+=(tsv_before json_before)
for c in "${runs_of[@]}"; do : >"$dir/$c"; : >"$dir/$c.ratio"; done
text >/dev/null # warm the page cache and the program
for _ in $(seq "$runs"); do
    t=$(ns text)
    echo "$t" >>"$dir/text"
    for c in "${runs_of[@]:1}"; do
        v=$(ns "$c")
        echo "$v" >>"$dir/$c"
        awk -v a="$v" -v b="$t" 'BEGIN { print a / b }' >>"$dir/$c.ratio"
    done
done

peak_kb() { # the maximum resident set of one run of a command above, in KiB
    local program=$cli format=text
    local -a args=("${extra[@]}")
    case $1 in
    *_before) program=$before args=() ;;
    esac
    case $1 in
    tsv*) format=tsv ;;
    json*) format=json ;;
    esac
    /usr/bin/time -f %M -o "$dir/time" "$program" show "${args[@]}" --format "$format" "${files[@]}" \
        >/dev/null 2>&1 || true
    tail -1 "$dir/time"
}

bytes=$(cat "${files[@]}" | wc -c)
echo "files: ${#files[@]}, $bytes bytes, $(( ${#files[@]} * 10000 )) entries; $runs rounds"
for c in "${runs_of[@]}"; do
    out=$($c | wc -c)
    line="$(printf '%-12s' "$c") $(ms "$dir/$c") ms, $out bytes out, peak $(peak_kb "$c") KiB"
    [ "$c" = text ] || line="$line, ratio to text $(ratio "$dir/$c.ratio")"
    echo "$line"
done
echo "goals: tsv <= 1.3 and json <= 1.5 times text; peak <= text's + 8192 KiB"
