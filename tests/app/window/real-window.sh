#!/usr/bin/env bash
# real-window.sh BIN_DIR DEMO_DIR PICTURE CELL_X CELL_Y: makes a demo installation in DEMO_DIR,
# starts the program in a private Xvfb, saves a picture of the main dialog, clicks the first Web
# View's Name cell (at CELL_X, CELL_Y of the dialog) and presses Space (its check box), goes
# back with Shift+Tab to the help link before the list and opens it with Enter, switches the
# Enable check box with its mnemonic (Alt+E) and presses Enter ("Close"). Ends with the
# program's exit status; 3 when the main dialog did not appear, 4 when the program did not end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/demo-install.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/demo-x11.sh"

bin=$1 picture=$3 cell_x=$4 cell_y=$5
vh_demo_install "$bin" "$2"
trap vh_x11_stop EXIT

# Starts a private X server and the program on it; true once the main dialog is shown.
start_program() {
  vh_x11_start
  VH_SYSTEM_ROOT=$VH_DEMO_SYSTEM VH_USER_ROOT=$VH_DEMO_USER vh_x11_run "$bin/VhWeb20Cfg" &
  program=$!
  window=$(vh_x11_wait_window "Varnholt Web Access Configuration Tool" 60)
}

# A program that could not reach a server that had just answered says nothing about the
# program: one more start on a fresh server, and the failure of the first is kept in the output.
if ! start_program && ! kill -0 "$program" 2>/dev/null; then
  echo "first start ended without its window; starting once more on a new X server" >&2
  vh_x11_stop
  start_program || true
fi
if [ -z "${window:-}" ]; then
  vh_x11_screenshot root "${picture%.png}-failed.png" || true
  kill "$program" 2>/dev/null || true
  echo "the main dialog did not appear" >&2
  exit 3
fi
sleep 1 # let the dialog paint before the picture
vh_x11_screenshot "$window" "$picture"
vh_x11_run xdotool windowfocus --sync "$window"
vh_x11_run xdotool mousemove --window "$window" "$cell_x" "$cell_y" click 1
sleep 0.3
vh_x11_run xdotool key --clearmodifiers space
sleep 0.3
# From the list, Shift+Tab reaches the help link that stands before it.
vh_x11_run xdotool key --clearmodifiers shift+Tab
sleep 0.3
vh_x11_run xdotool key --clearmodifiers Return
sleep 0.3
# No control after the link has the letter: Alt+E comes round to the Enable check box.
vh_x11_run xdotool key --clearmodifiers alt+e
sleep 0.3
vh_x11_run xdotool key --clearmodifiers Return
if ! timeout 30 tail --pid="$program" -f /dev/null; then
  kill "$program" 2>/dev/null || true
  echo "the program did not end after Enter" >&2
  exit 4
fi
status=0
wait "$program" || status=$?
exit "$status"
