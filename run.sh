#!/usr/bin/env bash
# Installs what is missing, builds the programs and plays a game folder: the one given (a path
# from the folder this is called from, or a game packed into a ".dat" archive), else the novel
# sample; "--help" or "-h" prints the usage (an unknown option or a second argument, after
# "--help" too: on stderr, status 1). The folder is checked before anything is installed or
# built. With nothing new to install or build it starts the player at once: the package check is
# a stamp test, the build folder is configured only when it is new, and Ninja's check of an
# unchanged build is quick.
set -euo pipefail
# A folder's name may end in a newline, which command substitution drops with the command's own:
# each path taken from a command is followed by "x" there, and the "x" and that one newline are
# cut off after (scripts/whole-output.sh does the same for the paths below).
case "$0" in */*) here="${0%/*}" ;; *) here=. ;; esac
root="$(CDPATH='' cd -- "${here:-/}" && pwd && echo x)"
root="${root%$'\n'x}"
usage() {
  cat <<USAGE
Usage: ./run.sh [game-folder | game.dat]
Installs what is missing, builds the programs and plays the game folder (or the game packed
into a .dat archive), a path from the current folder; without one, samples/Novel.
$root/README.md explains it ("Two commands", "Playing a game").
USAGE
}
. "$root/scripts/whole-output.sh"
. "$root/scripts/game-argument.sh" "$@"
game="$root/samples/Novel"
if [ -n "$game_arg" ]; then
  whole_output game realpath -m -- "$game_arg"
fi
if [ ! -d "$game" ] && ! { [ -f "$game" ] && [[ "${game,,}" == *.dat ]]; }; then
  echo "No game folder: $game" >&2
  exit 1
fi
cd "$root"
# Everything is built into and played from build/ inside the clone.
if [ ! -w "$( [ -e build ] && echo build || echo . )" ]; then
  echo "Cannot write $root/build: run.sh builds and plays there, so the clone must be writable." >&2
  exit 1
fi
scripts/setup.sh
if [ ! -f build/CMakeCache.txt ]; then
  # Batches of sources parse the standard headers once: a first build takes under half the CPU.
  # After this the build tool configures again by itself when a CMakeLists changes.
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLS_BUILD_TESTS=OFF \
    -DQLS_UNITY_BUILD=ON >/dev/null
fi
cmake --build build -j"$(nproc)"
if [ ! -x build/QlsPlayer ]; then
  echo "Built the engine libraries; the QlsPlayer program is not part of this build yet."
  exit 0
fi
exec scripts/play.sh "$game"
