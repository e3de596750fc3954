#!/usr/bin/env bash
# Starts the game in a window: scripts/run-game.sh [BUILD_DIR] [game options...]
# (make run builds first). Options are the window's: --size WxH, --fullscreen, --stats, ...
set -euo pipefail
build_dir=${1:-build}
game="$build_dir/gin-rummy"
if [ ! -x "$game" ]; then
  echo "The game is not built at $game; run 'make run' (or 'make build') first." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty); the window may not open." >&2
  echo "Without a screen: Xvfb :99 -screen 0 1920x1080x24 & DISPLAY=:99 $game --screenshot shot.png --at 5" >&2
fi
exec "$game" "${@:2}"
