#!/usr/bin/env bash
# with-window-manager.sh COMMAND...: runs the command with a window manager (openbox) on the X
# display, so that the windows get frames and are placed as on a desktop; the window manager ends
# with the command. KESURAMO_WINDOW_MANAGER tells the tests one is there. Exit status 77 (skipped)
# when none is installed (scripts/install-deps.sh installs it).
set -u
if ! command -v openbox >/dev/null; then
  echo "SKIP: no window manager installed (openbox); the windows are tested without one only"
  exit 77
fi
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null' EXIT
KESURAMO_WINDOW_MANAGER=openbox "$@"
