#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kill -9 against saves in place: 50 catalogues of 3000 entries in a read-only folder of
# another user, all of their existing marks taken away and saved with "save-all" by
# kestrin-cli batch as that user, killed at a random instant while it saves (or between MIN_MS
# and MAX_MS milliseconds after its start). After each kill every catalogue must be its old
# text, its new text, or a file beside a whole copy of its new text in the program folder
# (which the next open offers to put back).
#
# Then the same script runs again, to its end, answering No to every question as batch does
# by default: no whole copy may be lost or changed, each file cut short must be asked about as
# a file the cut write left (never as one changed since), a file beside a copy must stay as it
# is (its save refused, exit status 1), every other file must be saved, and no temporary file
# of a killed save may be left in unfinished-saves/.
#
#   [ENTRIES=N] bench/inplace_kill.sh [ROUNDS] [BUILD-DIR]     (as root: the saves run as nobody)
#
# Prints one line a round and the totals. Not part of the test suite: it takes minutes.
set -euo pipefail
rounds=${1:-200}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-${KESTRIN_BUILD_DIR:-$root/build}}
cli=$build/kestrin-cli
files=50
entries=${ENTRIES:-3000} # at most 10000, the entries a window holds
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
    "$cli" batch "$work/${1:-save}.kst" >"${2:-/dev/null}" 2>&1
}

# The whole copy a save in place of a catalogue keeps: the hash of its path, "-", its name.
copy_of() {
  # (no folder yet when no save in place began)
  find "$work/home/unfinished-saves" -maxdepth 1 -name "????????????????????-$1" 2>/dev/null |
    head -1 || true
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
total_asked=0 total_lost=0 total_wrong=0 total_stale=0 total_mid=0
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
      kept=$(copy_of "$name")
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

  # The same script again.
  rm -rf "$work/cut" && mkdir "$work/cut"
  asked=0 marked=0 midwrite=0
  for ((f = 1; f <= files; ++f)); do
    name=$(printf 'CAT%02d.DAT' "$f")
    kept=$(copy_of "$name")
    if [ -n "$kept" ] && ! cmp -s "$kept" "$work/ro/$name"; then
      cp "$kept" "$work/cut/$name.copy"
      cp "$work/ro/$name" "$work/cut/$name"
      asked=$((asked + 1))
      if ! cmp -s "$work/ro/$name" "$work/old/$name"; then midwrite=$((midwrite + 1)); fi
      # Its save comes (and is refused) when "mark existing none" changes it.
      if grep -q '^\*' "$work/cut/$name"; then marked=$((marked + 1)); fi
    fi
  done
  status=0
  (run_saves save "$work/again.out") || status=$?
  lost=0 wrong=0
  for ((f = 1; f <= files; ++f)); do
    name=$(printf 'CAT%02d.DAT' "$f")
    if [ -e "$work/cut/$name" ]; then
      kept=$(copy_of "$name")
      if [ -z "$kept" ] || ! cmp -s "$kept" "$work/cut/$name.copy"; then
        lost=$((lost + 1))
        echo "round $r, again: the whole copy of $name is gone or changed"
      fi
      if ! cmp -s "$work/ro/$name" "$work/cut/$name"; then
        wrong=$((wrong + 1))
        echo "round $r, again: $name, beside its copy, was written"
      fi
    elif ! cmp -s "$work/ro/$name" "$work/new/$name"; then
      wrong=$((wrong + 1))
      echo "round $r, again: $name is not saved"
    fi
  done
  cut_asked=$(grep -c '保存の途中で中断されたため' "$work/again.out" || true)
  changed_asked=$(grep -c '中断された後に変更されています' "$work/again.out" || true)
  refused=$(grep -c 'が残っているため、保存しません' "$work/again.out" || true)
  if [ "$cut_asked" != "$asked" ] || [ "$changed_asked" != 0 ] || [ "$refused" != "$marked" ]; then
    wrong=$((wrong + 1))
    echo "round $r, again: $asked cut, asked $cut_asked as cut and $changed_asked as changed, $refused saves refused"
  fi
  if [ "$status" != "$((marked > 0 ? 1 : 0))" ]; then
    wrong=$((wrong + 1))
    echo "round $r, again: exit status $status with $asked copies kept"
  fi
  stale=$(find "$work/home/unfinished-saves" -name '.*.kestrin-save' 2>/dev/null | wc -l || true)
  echo "round $r, again: $asked asked and kept ($midwrite cut mid-write), copies lost $lost, wrong $wrong, stale temporaries $stale"
  total_asked=$((total_asked + asked)) total_lost=$((total_lost + lost)) total_mid=$((total_mid + midwrite))
  total_wrong=$((total_wrong + wrong)) total_stale=$((total_stale + stale))
done
echo "rounds $rounds, catalogues $((rounds * files)): old $total_old, new $total_new," \
  "cut with a whole copy $total_copy, cut and lost $total_bad, temporary files left $total_left"
echo "run again: $total_asked files asked about and kept ($total_mid cut mid-write), copies lost $total_lost," \
  "wrong outcomes $total_wrong, stale temporaries left in unfinished-saves $total_stale"
[ "$total_bad" = 0 ] && [ "$total_lost" = 0 ] && [ "$total_wrong" = 0 ] && [ "$total_stale" = 0 ]
