#!/usr/bin/env bash
# Runs a command with a private X server of its own (and a private D-Bus session when
# one is available), so display tests can run in parallel without sharing keyboard
# focus or a display number.
#   --window-manager   also run a window manager (Openbox) on that server, for tests of
#                      what only a managed window does: maximising, restoring, frames,
#                      popup menus that grab the pointer the way a desktop's do.
#   --screen WxHxD     the screen's size and depth (default 1280x1024x24, or
#                      $VOSTREL_TEST_SCREEN).
set -u
geometry="${VOSTREL_TEST_SCREEN:-1280x1024x24}"
manager=0
while [ $# -gt 0 ]; do
  case "$1" in
    --window-manager) manager=1; shift ;;
    --screen) geometry="$2"; shift 2 ;;
    *) break ;;
  esac
done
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
# No accessibility bridge: its D-Bus registration arrives at an unknown moment after a
# window opens and would wake the event loop of a test that counts wakes at rest.
export NO_AT_BRIDGE=1
wm=""
if [ "$manager" = 1 ]; then
  if ! command -v openbox >/dev/null 2>&1; then
    kill "$xvfb" 2>/dev/null
    echo "with_display: openbox is missing (scripts/install-packages.sh installs it)" >&2
    exit 1
  fi
  # Openbox runs the start-up command once it manages the screen.
  ready=$(mktemp -u /tmp/vostrel-wm-XXXXXX)
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 200); do
    [ -e "$ready" ] && break
    sleep 0.05
  done
  if [ ! -e "$ready" ]; then
    kill "$wm" "$xvfb" 2>/dev/null
    echo "with_display: the window manager did not start" >&2
    exit 1
  fi
  rm -f "$ready"
fi
if command -v dbus-run-session >/dev/null 2>&1; then
  dbus-run-session -- "$@"
else
  "$@"
fi
status=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
