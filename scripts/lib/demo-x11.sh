# A private X server for machines without a display (demo and real-window test): Xvfb on a free
# display number, reachable only through a fresh cookie on the local socket. Needs bash.

# Starts the server; sets VH_X11_DISPLAY, VH_X11_AUTH, VH_X11_RUNTIME (the clients' private
# run-time folder) and VH_X11_PID. Fails after 3 tries.
vh_x11_start() {
  local number=99 try
  VH_X11_AUTH=$(mktemp "${TMPDIR:-/tmp}/vh-xauth.XXXXXX")
  VH_X11_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/vh-x11-run.XXXXXX")
  for try in 1 2 3; do
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
      number=$((number + 1))
    done
    VH_X11_DISPLAY=":$number"
    xauth -q -f "$VH_X11_AUTH" add "$VH_X11_DISPLAY" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    Xvfb "$VH_X11_DISPLAY" -auth "$VH_X11_AUTH" -nolisten tcp -screen 0 1280x1024x24 \
      >/dev/null 2>&1 &
    VH_X11_PID=$!
    if vh_x11_wait_ready; then
      return 0
    fi
    # Another server took the number first: try the next one.
    vh_x11_stop_server
    number=$((number + 1))
  done
  rm -rf -- "$VH_X11_AUTH" "$VH_X11_RUNTIME"
  echo "Xvfb did not start" >&2
  return 1
}

vh_x11_wait_ready() {
  local i
  for i in $(seq 1 50); do
    kill -0 "$VH_X11_PID" 2>/dev/null || return 1
    if vh_x11_run xdpyinfo >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Runs a command as a client of the private server.
vh_x11_run() {
  DISPLAY=$VH_X11_DISPLAY XAUTHORITY=$VH_X11_AUTH XDG_RUNTIME_DIR=$VH_X11_RUNTIME \
    QT_QPA_PLATFORM=xcb "$@"
}

vh_x11_stop_server() {
  kill "$VH_X11_PID" 2>/dev/null || true
  wait "$VH_X11_PID" 2>/dev/null || true
}

vh_x11_stop() {
  vh_x11_stop_server
  rm -rf -- "$VH_X11_AUTH" "$VH_X11_RUNTIME"
}

# Prints the id of the first mapped window named exactly $1, waiting up to $2 seconds.
vh_x11_wait_window() {
  vh_x11_run timeout "$2" bash -c '
    until id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) &&
        [ -n "$id" ]; do
      sleep 0.2
    done
    echo "$id"' _ "$1"
}

# Saves a picture of window $1 (or of the whole screen for "root") as PNG file $2.
vh_x11_screenshot() {
  vh_x11_run import -window "$1" "$2"
}
