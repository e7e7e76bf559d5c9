#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on Qt's Wayland platform under a headless weston of its own, in a
# runtime folder of its own, and fails on what the toolkit says about Wayland on stderr (the
# program's placement of its windows is to degrade quietly where the compositor places them).
#   under-weston.sh PROGRAM [ARGUMENT...]
set -euo pipefail
if ! command -v weston >/dev/null; then
    echo "under-weston: weston is missing: run scripts/setup" >&2
    exit 1
fi
if [ ! -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] &&
    ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "under-weston: Qt's Wayland platform (qt6-wayland) is missing: run scripts/setup" >&2
    exit 1
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=kestrin-test-$$
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" \
    --idle-time=0 --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
    [ -S "$runtime/$socket" ] && break
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "under-weston: weston did not start:" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "under-weston: weston made no socket in 10 s" >&2
    exit 1
fi
status=0
# A headless weston has no keyboard, and Qt 6.4's Wayland text input then crashes painting a
# line edit's cursor (it asks a seat that is not there): the compose input method stands in,
# as it does on a desktop without an input method of its own.
export QT_IM_MODULE=compose
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    "$@" 2>"$runtime/stderr" || status=$?
cat "$runtime/stderr" >&2
if grep -q 'qt\.qpa\.wayland\|Wayland does not support' "$runtime/stderr"; then
    echo "under-weston: the toolkit spoke about Wayland (above)" >&2
    status=1
fi
exit "$status"
