#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kill -9 against copies writing settings: a kestrin-cli batch run turning option flags on
# and off with "set" (every line a settings write) is killed at a random instant, in every
# other round while a second such run writes beside it and is let run to its end. Then one more write must go through at
# once (never "…ほかのプログラムが使用中です。", never the 10 s wait), the settings file must
# be whole (every flag 0 or 1, nothing else) and no lock file may be left.
#
#   bench/settings_kill.sh [ROUNDS] [BUILD-DIR]
#
# Prints one line a round and the totals: how many kills left a lock file behind (a copy
# killed while it held the lock or had just made the file) and how many later writes were
# blocked (0 expected). Not part of the test suite: it takes a minute or more.
set -euo pipefail
rounds=${1:-150}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-${KESTRIN_BUILD_DIR:-$root/build}}
cli=$build/kestrin-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ini=$work/cfg/Kestrin/Kestrin.ini

flags=(BackFile SaveChange TitleLogo BotanVis ChildWindow PosMemory EndFileOpen WavPro)
for who in a b; do
  : >"$work/$who.kst"
  for ((i = 0; i < 40; ++i)); do
    echo "set ${flags[$((i % ${#flags[@]}))]} $((i % 2))" >>"$work/$who.kst"
  done
done
echo "set SaveChange 1" >"$work/after.kst"

run() {
  exec env HOME="$work/home" KESTRIN_HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" \
    "$cli" batch "$work/$1.kst" >"$work/$1.out" 2>&1
}

# How long one script takes alone: the kills land within it.
mkdir -p "$work/home" "$work/cfg"
start=$(date +%s%N)
(run a) || true
whole_ms=$((($(date +%s%N) - start) / 1000000))
echo "one script of 40 writes: $whole_ms ms"

left=0 blocked=0 broken=0 slowest=0
for ((r = 1; r <= rounds; ++r)); do
  rm -rf "$work/cfg"
  mkdir -p "$work/cfg"
  (run a) &
  a=$!
  b=
  if ((r % 2)); then
    (run b) &
    b=$!
  fi
  sleep "$(awk -v ms=$((RANDOM % (whole_ms + 1))) 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -9 "$a" 2>/dev/null || true
  wait "$a" 2>/dev/null || true
  lock=no
  if [ -e "$ini.lock" ]; then
    lock=yes
    left=$((left + 1))
  fi
  [ -n "$b" ] && { wait "$b" 2>/dev/null || true; }
  start=$(date +%s%N)
  status=0
  (run after) || status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  ((ms > slowest)) && slowest=$ms
  verdict=ok
  if [ $status -ne 0 ] || grep -q "使用中" "$work/after.out"; then
    verdict=blocked
    blocked=$((blocked + 1))
  elif ! grep -qx "SaveChange=1" "$ini" || grep -v -E '^(\[Settei\]|[A-Za-z]+=[01]|)$' "$ini" | grep -q .; then
    verdict=broken
    broken=$((broken + 1))
  elif [ -e "$ini.lock" ]; then
    verdict="lock left"
    broken=$((broken + 1))
  fi
  echo "round $r: lock file after the kill: $lock, next write: $verdict ($ms ms)"
done
echo "rounds $rounds, kills that left a lock file $left, blocked writes $blocked," \
  "broken files $broken, slowest next write $slowest ms"
[ $blocked -eq 0 ] && [ $broken -eq 0 ]
