#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long "save-all" takes to write 50 catalogues of ENTRIES entries in place (a read-only
# folder of the user the saves run as), for two kestrin-cli programs, alternating; prints each
# run and the mean of each program.
#
#   [ENTRIES=N] bench/inplace_save_time.sh OLD-KESTRIN-CLI NEW-KESTRIN-CLI [ROUNDS]
#   (as root: the saves run as nobody)
set -euo pipefail
old=$1 new=$2 rounds=${3:-6}
entries=${ENTRIES:-3000}
user=65534
if [ "$(id -u)" != 0 ]; then
  echo "run as root: the catalogues' folder must belong to another user" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/old" "$work/ro" "$work/home" "$work/cfg"
for ((f = 1; f <= 50; ++f)); do
  awk -v n="$entries" -v f="$f" 'BEGIN {
    printf "NetName=NIFTY-Serve\r\nCommand=FGAL/%d\r\nMsg1=library %d\r\n", f, f
    for (i = n; i >= 1; --i)
      printf "%s%4d  ABC%05d 96/11/%02d %7d %4d B FILE%04d.LZH   entry %d of library %d\r\n",
             (i % 2 ? "*" : " "), i, i, i % 28 + 1, i * 37, i % 500, i, i, f
  }' >"$work/old/$(printf 'CAT%02d.DAT' "$f")"
done
printf 'open %s/ro/*.DAT\nmark existing none\nsave-all\n' "$work" >"$work/save.kst"
declare -A total
for ((r = 1; r <= rounds; ++r)); do
  for cli in "$old" "$new"; do
    chmod 755 "$work/ro"
    rm -rf "$work/ro"/* "$work/home"/* "$work/cfg"/*
    cp "$work/old"/*.DAT "$work/ro/"
    chown -R "$user:$user" "$work/ro" "$work/home" "$work/cfg"
    chmod 555 "$work/ro"
    start=$(date +%s%N)
    setpriv --reuid="$user" --regid="$user" --clear-groups \
      env HOME="$work/home" KESTRIN_HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" \
      "$cli" batch "$work/save.kst" >/dev/null 2>&1 || true
    ms=$((($(date +%s%N) - start) / 1000000))
    total[$cli]=$((${total[$cli]:-0} + ms))
    echo "round $r $cli: $ms ms"
  done
done
for cli in "$old" "$new"; do
  echo "$cli: mean $((${total[$cli]} / rounds)) ms of $rounds"
done
