#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/build's job count: the processors, capped by the memory at about 1.5 GB a job, or
# KESTRIN_JOBS. Runs the script with stand-ins for cmake and nproc and a made-up meminfo.
set -euo pipefail
script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat >"$tmp/bin/cmake" <<'EOS'
#!/bin/sh
[ "$1" = --build ] && echo "$@" >>"$FAKE_LOG"
exit 0
EOS
printf '#!/bin/sh\necho "$FAKE_NPROC"\n' >"$tmp/bin/nproc"
chmod +x "$tmp/bin/cmake" "$tmp/bin/nproc"

failed=0
# nproc, MemTotal in kB (empty: no meminfo), KESTRIN_JOBS, the jobs expected
while read -r nproc mem jobs want; do
    : >"$tmp/log"
    meminfo=$tmp/meminfo
    if [ "$mem" = - ]; then meminfo=$tmp/none; else printf 'MemTotal:       %s kB\nMemFree: 1 kB\n' "$mem" >"$meminfo"; fi
    [ "$jobs" = - ] && jobs=
    PATH="$tmp/bin:$PATH" FAKE_LOG=$tmp/log FAKE_NPROC=$nproc KESTRIN_MEMINFO=$meminfo \
        KESTRIN_JOBS=$jobs KESTRIN_BUILD_DIR=$tmp/build "$script" --target x >/dev/null
    got=$(sed -n 's/.*--parallel \([0-9]*\).*/\1/p' "$tmp/log")
    if [ "$got" != "$want" ] || ! grep -q -- '--target x$' "$tmp/log"; then
        echo "nproc $nproc, MemTotal $mem kB, KESTRIN_JOBS '$jobs': $(cat "$tmp/log") (want --parallel $want)"
        failed=1
    fi
done <<'CASES'
16 25165824 - 16
16 8000000 - 5
4 2000000 - 1
2 1000000 - 1
8 - - 8
2 2000000 12 12
CASES

# A KESTRIN_JOBS that is no number of jobs is refused before anything is built.
for bad in 0 x -3; do
    : >"$tmp/log"
    if PATH="$tmp/bin:$PATH" FAKE_LOG=$tmp/log FAKE_NPROC=4 KESTRIN_JOBS=$bad \
        KESTRIN_BUILD_DIR=$tmp/build "$script" 2>"$tmp/err"; then
        echo "KESTRIN_JOBS=$bad was taken"
        failed=1
    elif [ -s "$tmp/log" ] || ! grep -q KESTRIN_JOBS "$tmp/err"; then
        echo "KESTRIN_JOBS=$bad: built anyway or said nothing: $(cat "$tmp/err")"
        failed=1
    fi
done
[ "$failed" = 0 ] && echo "scripts/build: job counts as expected"
exit "$failed"
