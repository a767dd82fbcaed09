#!/usr/bin/env bash
# Idle cost of the player: starts QlsPlayer on a game that shows the pictures of
# samples/Layers on four layers and then waits, under Xvfb, and measures its CPU time over
# 10 s in a window and in full screen; for comparison, the same in a window while screen
# transitions run back to back (a picture that changes every frame).
#   bench/idle.sh [BUILD_DIR] [DISPLAY_NUMBER]     (defaults: build-bench, 99)
# Needs Xvfb (package xvfb). QLS_IDLE_SECONDS changes the 10 s; QLS_IDLE_ENV adds variables
# to the player's environment (for a comparison: "SDL_RENDER_DRIVER=opengl").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$root/$build;; esac
display=:${2:-99}
seconds=${QLS_IDLE_SECONDS:-10}
player=$build/QlsPlayer
[ -x "$player" ] || { echo "no QlsPlayer in $build" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qls-idle.XXXXXX")
xvfb_pid=
player_pid=
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

. "$root/bench/xvfb.sh"
start_xvfb "$display" "$work/xvfb.log"

ticks=$(getconf CLK_TCK)
# Starts the player on a game folder "Idle" whose script shows its pictures and then waits
# for ever (still) or changes them under transitions for ever (changing); prints
# "cpu-percent rss-MiB" over the measured seconds.
measure() {
  local full=$1 kind=$2 play=$work/play-$1-$2
  mkdir -p "$play/Idle"
  cp "$root"/samples/Layers/{PanelA.bmp,Disc.bmp,Glow.qga} "$play/Idle/"
  printf '$GCP = "Idle"\r\n$GSS = "Idle\\Start.qsn"\r\n#GWS = 640, 480\r\n#GFS = %s\r\n' "$full" >"$play/Idle/Game.qls"
  printf '%s\r\n' '@LLD 0, "<:203048:>"' '@LLP 1, 40, 40, "Idle\PanelA.bmp"' \
    '@LLP 2, 360, 260, "Idle\:@0,0:Disc.bmp"' '@LLP 3, 440, 60, "Idle\Glow.qga"' '@LUT 46, 16' '@LUD' \
    >"$play/Idle/Start.qsn"
  if [ "$kind" = still ]; then
    printf '%s\r\n' ':L' '@CWT 60000' '@CJP ":L"' >>"$play/Idle/Start.qsn"
  else
    cp "$root"/samples/Layers/PanelB.bmp "$play/Idle/"
    printf '%s\r\n' ':L' '@LLD 0, "<:402018:>"' '@LLP 1, 360, 40, "Idle\PanelB.bmp"' '@LUT 5, 50' '@LUD' \
      '@LLD 0, "<:203048:>"' '@LLP 1, 40, 40, "Idle\PanelA.bmp"' '@LUT 46, 50' '@LUD' '@CJP ":L"' \
      >>"$play/Idle/Start.qsn"
  fi
  ln -s "$player" "$play/Idle.x86_64"
  (cd "$play" && exec env DISPLAY="$display" SDL_AUDIODRIVER=dummy \
     ${QLS_IDLE_ENV:-} ./Idle.x86_64 >"$play/player.log" 2>&1) &
  player_pid=$!
  sleep 3  # start-up and the mode switch settle
  kill -0 "$player_pid" 2>/dev/null || { echo "the player ended early:" >&2; cat "$play/player.log" >&2; exit 1; }
  local t0 t1 rss
  t0=$(awk '{print $14 + $15}' "/proc/$player_pid/stat")
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$player_pid/stat")
  rss=$(awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$player_pid/status")
  kill "$player_pid"
  wait "$player_pid" 2>/dev/null || true
  player_pid=
  awk -v d=$((t1 - t0)) -v hz="$ticks" -v s="$seconds" -v rss="$rss" 'BEGIN { printf "%.1f %d\n", 100 * d / hz / s, rss }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| mode | CPU (%% of one core) | RSS (MiB) |\n|---|---|---|\n'
read -r cpu rss < <(measure 0 still)
printf '| still, window 640x480 | %s | %s |\n' "$cpu" "$rss"
read -r cpu rss < <(measure 1 still)
printf '| still, full screen (1024x768 desktop) | %s | %s |\n' "$cpu" "$rss"
read -r cpu rss < <(measure 0 changing)
printf '| changing every frame, window 640x480 | %s | %s |\n' "$cpu" "$rss"
