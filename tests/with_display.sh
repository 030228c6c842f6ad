#!/usr/bin/env bash
# Runs a command with a private X server of its own (and a private D-Bus session when
# one is available), so display tests can run in parallel without sharing keyboard
# focus or a display number.
set -u
geometry="${VOSTREL_TEST_SCREEN:-1280x1024x24}"
exec 3< <(:)  # placeholder so fd 3 exists for the read below
fifo=$(mktemp -u /tmp/vostrel-xvfb-XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r -t 20 display < "$fifo"
rm -f "$fifo"
if [ -z "${display:-}" ]; then
  kill "$xvfb" 2>/dev/null
  echo "with_display: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
if command -v dbus-run-session >/dev/null 2>&1; then
  dbus-run-session -- "$@"
else
  "$@"
fi
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
