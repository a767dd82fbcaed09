#!/usr/bin/env bash
# Plays one game of bench/memory_games.sh under Xvfb and prints the player's resident memory
# (VmRSS) and its peak so far (VmHWM), in MiB, every STEP seconds for SECONDS seconds:
#   bench/memory_play.sh GAME [BUILD_DIR] [SECONDS] [STEP] [DISPLAY_NUMBER]
#   (defaults: build-bench, 90, 10, 98)
# GAME is a folder name of bench/memory_games.sh (CellCut400, Cycle1000, ...). DISPLAY_NUMBER
# "dummy" plays with SDL's dummy video driver instead of Xvfb; QLS_CORE=N pins the player to
# core N (taskset). A game whose script ends (CycleEmptyName1000 after its 100,000 turns) ends
# the table there.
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
[ "$display" = :dummy ] || command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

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
video=(DISPLAY="$display")
if [ "$display" = :dummy ]; then
  video=(SDL_VIDEODRIVER=dummy)
else
  . "$root/bench/xvfb.sh"
  start_xvfb "$display" "$work/xvfb.log"
fi
pin=()
[ -z "${QLS_CORE:-}" ] || pin=(taskset -c "$QLS_CORE")

ln -s "$player" "$work/$game.x86_64"
(cd "$work" && exec env "${video[@]}" SDL_AUDIODRIVER=dummy "${pin[@]}" "./$game.x86_64" \
   >"$work/player.log" 2>&1) &
player_pid=$!
mib() { awk -v f="$1:" '$1 == f {printf "%.1f", $2 / 1024}' "/proc/$player_pid/status"; }
echo "game $game, video ${video[0]}, core ${QLS_CORE:-any}, load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M) UTC"
printf '| s | RSS (MiB) | peak (MiB) |\n|---|---|---|\n'
for ((t = step; t <= seconds; t += step)); do
  sleep "$step"
  if ! kill -0 "$player_pid" 2>/dev/null; then
    status=0
    wait "$player_pid" || status=$?
    player_pid=
    # A game whose script ends (after its last turn) ends the player with status 0.
    [ "$status" -eq 0 ] && { echo "the player ended by itself before $t s"; exit 0; }
    echo "the player ended early, status $status:" >&2
    cat "$work/player.log" >&2
    exit 1
  fi
  printf '| %d | %s | %s |\n' "$t" "$(mib VmRSS)" "$(mib VmHWM)"
done
