#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opening many files of one folder: how often each kestrin-cli lists the folder (getdents64
# calls, counted by strace) and how long it takes, for "show" of a pattern of FILES catalogues
# and for "batch" opening the same pattern (which stops at the 50-window limit). Give the
# programs to compare; the runs alternate between them.
#
#   bench/pattern_open.sh OLD-KESTRIN-CLI NEW-KESTRIN-CLI [FILES] [ROUNDS]
set -euo pipefail
old=$1 new=$2 files=${3:-10000} rounds=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/many" "$work/home"
for ((i = 0; i < files; ++i)); do
  printf 'NetName=NIFTY-Serve\r\nCommand=FGAL/%d\r\n   2  b\r\n   1  a\r\n' "$i" \
    >"$work/many/$(printf 'cat%05d.dat' "$i")"
done
printf 'open %s/many/*.dat\n' "$work" >"$work/open.kst"
run() { KESTRIN_HOME="$work/home" "$@" >/dev/null 2>&1 || true; }
listings() {
  KESTRIN_HOME="$work/home" strace -f -c -e trace=getdents64 -o "$work/strace" "$@" \
    >/dev/null 2>&1 || true
  awk '$NF == "getdents64" { print $4 }' "$work/strace"
}
for cli in "$old" "$new"; do
  echo "$cli: getdents64 calls: show $(listings "$cli" show "$work/many/*.dat")," \
    "batch open $(listings "$cli" batch "$work/open.kst")"
done
for ((r = 1; r <= rounds; ++r)); do
  for cli in "$old" "$new"; do
    start=$(date +%s%N)
    run "$cli" show "$work/many/*.dat"
    middle=$(date +%s%N)
    run "$cli" batch "$work/open.kst"
    end=$(date +%s%N)
    echo "round $r $cli: show $(((middle - start) / 1000000)) ms," \
      "batch open $(((end - middle) / 1000000)) ms"
  done
done
