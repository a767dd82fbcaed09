#!/usr/bin/env bash
# Plays a game folder (a path from the folder this is called from; samples/Novel by default):
# the runtime finds its game folder beside itself, named after its own name without the last
# suffix, so a play folder inside the build tree gets a link "Foo" to the game folder and a link
# "Foo.x86_64" to QlsPlayer, and the game starts there (its per-user files are written there
# too). A game packed into "Foo.dat" plays the same way: the play folder then links the archive
# in place of the folder. QLS_BUILD_DIR names another build folder (build-test for the sanitized
# one). "--help" or "-h" prints the usage (an unknown option or a second argument, after
# "--help" too: on stderr, status 1).
set -euo pipefail
# A folder's name may end in a newline, which command substitution drops with the command's own:
# each path taken from a command is followed by "x" there, and the "x" and that one newline are
# cut off after (whole-output.sh does the same for the paths below).
case "$0" in */*) here="${0%/*}" ;; *) here=. ;; esac
root="$(CDPATH='' cd -- "${here:-/}/.." && pwd && echo x)"
root="${root%$'\n'x}"
usage() {
  cat <<USAGE
Usage: scripts/play.sh [game-folder | game.dat]
Plays the game folder (or the game packed into a .dat archive), a path from the current
folder, with the player already built; without one, samples/Novel. QLS_BUILD_DIR names
another build folder, QLS_PLAYER another program of the build that plays a folder.
$root/samples/README.md explains it ("Playing").
USAGE
}
. "$root/scripts/whole-output.sh"
. "$root/scripts/game-argument.sh" "$@"
whole_output build realpath -m -- "${QLS_BUILD_DIR:-$root/build}"
# QLS_PLAYER: another program of the build that plays a folder the same way (TextPageDemo).
whole_output player realpath -m -- "${QLS_PLAYER:-$build/QlsPlayer}"
whole_output game realpath -m -- "${game_arg:-$root/samples/Novel}"
archive=0
if [ -f "$game" ] && [[ "${game,,}" == *.dat ]]; then
  archive=1
elif [ ! -d "$game" ]; then
  echo "No game folder: $game" >&2
  exit 1
fi
if [ ! -x "$player" ]; then
  echo "$player is not built" >&2
  exit 1
fi
whole_output name basename -- "$game"
[ $archive -eq 1 ] && name="${name%.*}"
play="$build/play/$name"
if ! mkdir -p "$play" 2>/dev/null || [ ! -w "$play" ]; then
  echo "Cannot write $play: the game plays from the build folder, so it must be writable." >&2
  exit 1
fi
# The runtime takes a folder before an archive: only the one played now stays linked.
if [ $archive -eq 1 ]; then
  [ -L "$play/$name" ] && rm -f "$play/$name"
  ln -sfn "$game" "$play/$name.dat"
else
  [ -L "$play/$name.dat" ] && rm -f "$play/$name.dat"
  ln -sfn "$game" "$play/$name"
fi
ln -sfn "$player" "$play/$name.x86_64"
cd "$play"
exec "./$name.x86_64"
