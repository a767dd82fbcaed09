# Sourced by the bench scripts that play the player under an X server of their own:
#   start_xvfb DISPLAY LOG   starts Xvfb on DISPLAY (":99"), sets xvfb_pid and returns once the
#                            server's socket is there (exits with the server's log if it dies).
start_xvfb() {
  local display=$1 log=$2
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -S "/tmp/.X11-unix/X${display#:}" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
  done
}
