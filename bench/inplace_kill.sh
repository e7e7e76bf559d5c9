#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kill -9 against saves in place: 50 catalogues of 3000 entries in a read-only folder of
# another user, all of their existing marks taken away and saved with "save-all" by
# kestrin-cli batch as that user, killed at a random instant while it saves (or between MIN_MS
# and MAX_MS milliseconds after its start). After each kill every catalogue must be its old
# text, its new text, or a file beside a whole copy of its new text in the program folder
# (which the next open offers to put back).
#
#   bench/inplace_kill.sh [ROUNDS] [BUILD-DIR]     (as root: the saves run as nobody)
#
# Prints one line a round and the totals. Not part of the test suite: it takes minutes.
set -euo pipefail
rounds=${1:-200}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-${KESTRIN_BUILD_DIR:-$root/build}}
cli=$build/kestrin-cli
files=50
entries=3000
user=65534

if [ "$(id -u)" != 0 ]; then
  echo "run as root: the catalogues' folder must belong to another user" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/old" "$work/new" "$work/ro" "$work/home" "$work/cfg"

# The catalogues: every other entry marked as existing.
for ((f = 1; f <= files; ++f)); do
  name=$(printf 'CAT%02d.DAT' "$f")
  awk -v n="$entries" -v f="$f" 'BEGIN {
    printf "NetName=NIFTY-Serve\r\nCommand=FGAL/%d\r\nMsg1=library %d\r\n", f, f
    for (i = n; i >= 1; --i)
      printf "%s%4d  ABC%05d 96/11/%02d %7d %4d B FILE%04d.LZH   entry %d of library %d\r\n",
             (i % 2 ? "*" : " "), i, i, i % 28 + 1, i * 37, i % 500, i, i, f
  }' >"$work/old/$name"
done

cat >"$work/save.kst" <<EOF
open $work/ro/*.DAT
mark existing none
save-all
EOF

cat >"$work/load.kst" <<EOF
open $work/ro/*.DAT
mark existing none
EOF

# Gives the catalogues back their old text, read-only folder and all.
reset() {
  chmod 755 "$work/ro"
  rm -rf "$work/ro"/* "$work/ro"/.[!.]* "$work/home"/* "$work/cfg"/* 2>/dev/null || true
  cp "$work/old"/*.DAT "$work/ro/"
  chown -R "$user:$user" "$work/ro" "$work/home" "$work/cfg"
  chmod 555 "$work/ro"
}

# Runs the saves in the calling (sub)shell's own process, so that killing it kills them.
run_saves() {
  exec setpriv --reuid="$user" --regid="$user" --clear-groups \
    env HOME="$work/home" KESTRIN_HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" \
    "$cli" batch "$work/${1:-save}.kst" >/dev/null 2>&1
}

# How long the opening takes, and one save run to its end: its files are the new texts. The
# kills come while the saves run, from the end of the opening (less a tenth) to the end.
reset
start=$(date +%s%N)
(run_saves load)
load_ms=$((($(date +%s%N) - start) / 1000000))
reset
start=$(date +%s%N)
(run_saves)
whole_ms=$((($(date +%s%N) - start) / 1000000))
min_ms=${MIN_MS:-$((load_ms * 9 / 10))}
max_ms=${MAX_MS:-$((whole_ms > min_ms ? whole_ms : min_ms + 1))}
echo "opening: $load_ms ms, the whole save-all: $whole_ms ms; kills after $min_ms-$max_ms ms"
cp "$work/ro"/*.DAT "$work/new/"
if cmp -s "$work/old/CAT01.DAT" "$work/new/CAT01.DAT"; then
  echo "the saves changed nothing: no test" >&2
  exit 1
fi

total_old=0 total_new=0 total_copy=0 total_bad=0 total_left=0
for ((r = 1; r <= rounds; ++r)); do
  reset
  run_saves &
  pid=$!
  delay=$((min_ms + (RANDOM * 32768 + RANDOM) % (max_ms - min_ms + 1)))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  # The background function execs setpriv, which execs env, which execs kestrin-cli: the
  # one process is the one killed.
  wait "$pid" 2>/dev/null || true
  old=0 new=0 copy=0 bad=0
  for ((f = 1; f <= files; ++f)); do
    name=$(printf 'CAT%02d.DAT' "$f")
    if cmp -s "$work/ro/$name" "$work/old/$name"; then
      old=$((old + 1))
    elif cmp -s "$work/ro/$name" "$work/new/$name"; then
      new=$((new + 1))
    else
      kept=$(find "$work/home/unfinished-saves" -name "*-$name" 2>/dev/null | head -1)
      if [ -n "$kept" ] && cmp -s "$kept" "$work/new/$name"; then
        copy=$((copy + 1))
      else
        bad=$((bad + 1))
        echo "round $r: $name is cut ($(stat -c %s "$work/ro/$name") bytes) with no whole copy"
      fi
    fi
  done
  left=$(find "$work/ro" -name '.*.kestrin-save' | wc -l)
  echo "round $r: old $old, new $new, cut with a whole copy $copy, cut and lost $bad, temporary files $left"
  total_old=$((total_old + old)) total_new=$((total_new + new)) total_copy=$((total_copy + copy))
  total_bad=$((total_bad + bad)) total_left=$((total_left + left))
done
echo "rounds $rounds, catalogues $((rounds * files)): old $total_old, new $total_new," \
  "cut with a whole copy $total_copy, cut and lost $total_bad, temporary files left $total_left"
[ "$total_bad" = 0 ]
