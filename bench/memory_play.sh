#!/usr/bin/env bash
# Plays one game of bench/memory_games.sh under Xvfb and prints the player's resident memory
# (VmRSS) and its peak so far (VmHWM), in MiB, every STEP seconds for SECONDS seconds:
#   bench/memory_play.sh GAME [BUILD_DIR] [SECONDS] [STEP] [DISPLAY_NUMBER]
#   (defaults: build-bench, 90, 10, 98)
# GAME is a folder name of bench/memory_games.sh (CellCut400, Cycle1000, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:?usage: bench/memory_play.sh GAME [BUILD_DIR] [SECONDS] [STEP] [DISPLAY_NUMBER]}
build=${2:-$root/build-bench}
case $build in /*) ;; *) build=$root/$build;; esac
seconds=${3:-90}
step=${4:-10}
display=:${5:-98}
player=$build/QlsPlayer
[ -x "$player" ] || { echo "no QlsPlayer in $build" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qls-memory.XXXXXX")
xvfb_pid=
player_pid=
cleanup() {
  if [ -n "$player_pid" ]; then
    kill "$player_pid" 2>/dev/null || true
    wait "$player_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$root/bench/memory_games.sh" "$work"
[ -d "$work/$game" ] || { echo "no game $game" >&2; exit 1; }
. "$root/bench/xvfb.sh"
start_xvfb "$display" "$work/xvfb.log"

ln -s "$player" "$work/$game.x86_64"
(cd "$work" && exec env DISPLAY="$display" SDL_AUDIODRIVER=dummy "./$game.x86_64" \
   >"$work/player.log" 2>&1) &
player_pid=$!
mib() { awk -v f="$1:" '$1 == f {printf "%.1f", $2 / 1024}' "/proc/$player_pid/status"; }
echo "game $game, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| s | RSS (MiB) | peak (MiB) |\n|---|---|---|\n'
for ((t = step; t <= seconds; t += step)); do
  sleep "$step"
  kill -0 "$player_pid" 2>/dev/null || { echo "the player ended early:" >&2; cat "$work/player.log" >&2; exit 1; }
  printf '| %d | %s | %s |\n' "$t" "$(mib VmRSS)" "$(mib VmHWM)"
done
