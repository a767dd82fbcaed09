#!/usr/bin/env bash
# run.sh and scripts/play.sh take a game folder from the folder they are called from (samples/Novel
# by default) and print their usage for --help (on stderr after the reason, status 1, for an
# unknown option or a second argument); run.sh checks the folder before it installs or builds
# anything and configures only a new build folder; setup.sh's stamp stands until packages.txt or
# the package database changes; a folder, clone, build folder or player whose name ends in a
# newline is taken whole. A stand-in program in a build folder of its own tells which game
# folder the play folder hands it.
set -u
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() { # name, condition result
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1"; fi
}
# A refusal: the command's status is 1 and its stderr ($work/err) is the one line given.
check_refused() { # status, who, what it says, the line
  check "$2 ends with status 1 (got $1)" $([ "$1" -eq 1 ]; echo $?)
  check "$3" $(grep -qxF "$4" "$work/err" && [ "$(wc -l <"$work/err")" -eq 1 ]; echo $?)
}

mkdir -p "$work/caller/sub" "$work/Foo" "$work/build"

# A folder that does not exist, named from the caller's folder: said at once, nothing built.
out="$(cd "$work/caller/sub" && "$root/run.sh" ../Missing 2>"$work/err")"
status=$?
check "run.sh ends with status 1 for a missing folder" $([ $status -eq 1 ]; echo $?)
check "run.sh names the folder from the caller's folder" \
  $(grep -qx "No game folder: $work/caller/Missing" "$work/err"; echo $?)
check "run.sh checks before installing or building" $([ -z "$out" ] && [ "$(wc -l <"$work/err")" -eq 1 ]; echo $?)

# --help and -h print the usage and where the README explains it: never a game folder "--help".
for script in run.sh scripts/play.sh; do
  for option in --help -h; do
    out="$(cd "$work/caller" && "$root/$script" "$option" 2>"$work/err")"
    status=$?
    check "$script $option ends with status 0 (got $status)" $([ $status -eq 0 ]; echo $?)
    check "$script $option prints the usage" \
      $(grep -qx "Usage: ${script/#run.sh/./run.sh} \[game-folder | game.dat\]" <<<"$out"; echo $?)
    check "$script $option names the README" $(grep -q "README.md explains it" <<<"$out"; echo $?)
    check "$script $option says nothing on stderr" $([ ! -s "$work/err" ]; echo $?)
  done
done

# An unknown option or a second argument (after --help too): the reason, then the usage, on
# stderr and status 1, never a game folder "-v" nor a second folder left unheard. With "--" a
# name that begins with "-" is a folder's.
for script in run.sh scripts/play.sh; do
  for row in "--version|Unknown option: --version" "-v|Unknown option: -v" \
    "../Missing ../Other|One game folder at most, not 2: ../Missing ../Other" \
    "--help extra|One game folder at most, not 2: --help extra"; do
    args="${row%%|*}" reason="${row#*|}"
    # shellcheck disable=SC2086 # the arguments are split on purpose
    out="$(cd "$work/caller" && "$root/$script" $args 2>"$work/err")"
    status=$?
    check "$script $args ends with status 1 (got $status)" $([ $status -eq 1 ]; echo $?)
    check "$script $args says \"$reason\" (got '$(head -n 1 "$work/err")')" \
      $([ "$(head -n 1 "$work/err")" = "$reason" ]; echo $?)
    check "$script $args prints the usage on stderr" \
      $(grep -qx "Usage: ${script/#run.sh/./run.sh} \[game-folder | game.dat\]" "$work/err" && [ -z "$out" ]; echo $?)
  done
  (cd "$work/caller" && "$root/$script" -- -x >/dev/null 2>"$work/err")
  check_refused $? "$script -- -x" "$script -- -x looks for the folder -x" \
    "No game folder: $work/caller/-x"
done

# play.sh with a relative folder: the play folder links the folder the caller meant.
cat >"$work/build/QlsPlayer" <<'STAND_IN'
#!/bin/sh
readlink -f "$(basename "$0" .x86_64)"
STAND_IN
chmod +x "$work/build/QlsPlayer"
got="$(cd "$work/caller" && QLS_BUILD_DIR=../build "$root/scripts/play.sh" ../Foo)"
check "play.sh plays the folder named from the caller's folder (got '$got')" \
  $([ "$got" = "$(readlink -f "$work/Foo")" ]; echo $?)
check "play.sh makes the play folder in the build folder" $([ -L "$work/build/play/Foo/Foo.x86_64" ]; echo $?)

# play.sh with a packed game: the play folder links the archive in place of the folder.
: >"$work/Foo.dat"
(cd "$work/caller" && QLS_BUILD_DIR=../build "$root/scripts/play.sh" ../Foo.dat >/dev/null)
check "play.sh links an archive as <name>.dat in the play folder" \
  $([ "$(readlink -f "$work/build/play/Foo/Foo.dat")" = "$(readlink -f "$work/Foo.dat")" ]; echo $?)
check "play.sh drops the folder link that would hide the archive" $([ ! -e "$work/build/play/Foo/Foo" ]; echo $?)
(cd "$work/caller" && QLS_BUILD_DIR=../build "$root/scripts/play.sh" ../Foo >/dev/null)
check "play.sh drops the archive link when the folder plays again" \
  $([ ! -e "$work/build/play/Foo/Foo.dat" ] && [ -L "$work/build/play/Foo/Foo" ]; echo $?)

# play.sh without a folder plays the novel sample.
got="$(cd "$work/caller" && QLS_BUILD_DIR=../build "$root/scripts/play.sh")"
check "play.sh plays samples/Novel by default (got '$got')" \
  $([ "$got" = "$(readlink -f "$root/samples/Novel")" ]; echo $?)

# setup.sh in a copy of the tree, with stand-ins that note each package query and install: one
# query for all packages, then none while the stamp is newer than packages.txt.
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$root/scripts/setup.sh" "$work/tree/scripts/"
printf '# packages\ncmake\n\nninja-build\n' >"$work/tree/packages.txt"
# MISSING: a package dpkg does not know; CONFIG_ONLY: one removed with its configuration files
# kept. The package database is a file of the test's own (DPKG_ADMINDIR, as dpkg-query takes it).
cat >"$work/bin/dpkg-query" <<'STAND_IN'
#!/bin/sh
echo "dpkg-query" >>"$CALLS"
for a in "$@"; do
  case "$a" in -*) ;; "$MISSING") ;; "$CONFIG_ONLY") echo "$a config-files" ;; *) echo "$a installed" ;; esac
done
STAND_IN
printf '#!/bin/sh\necho "apt-get $*" >>"$CALLS"\n' >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
mkdir -p "$work/dpkg"
: >"$work/dpkg/status"
setup() {
  : >"$work/calls"
  PATH="$work/bin:$PATH" CALLS="$work/calls" MISSING="${1:-}" CONFIG_ONLY="${2:-}" DPKG_ADMINDIR="$work/dpkg" \
    "$work/tree/scripts/setup.sh" >/dev/null
}
setup
check "setup.sh asks once for all packages" $([ "$(cat "$work/calls")" = "dpkg-query" ]; echo $?)
setup
check "setup.sh asks nothing while its stamp stands" $([ ! -s "$work/calls" ]; echo $?)
sleep 0.01
touch "$work/tree/packages.txt"
setup ninja-build
check "setup.sh installs what a changed packages.txt misses" \
  $(grep -qx "apt-get install -y -qq --no-install-recommends ninja-build" "$work/calls"; echo $?)
# A package removed since the stamp: the database is newer, so the stamp no longer stands.
setup
sleep 0.01
touch "$work/dpkg/status"
setup "" ninja-build
check "setup.sh asks again when the package database is newer than its stamp" \
  $(grep -qx "dpkg-query" "$work/calls"; echo $?)
check "setup.sh installs a package dpkg knows only by its configuration files" \
  $(grep -qx "apt-get install -y -qq --no-install-recommends ninja-build" "$work/calls"; echo $?)
setup
check "setup.sh asks nothing once the package is back" $([ ! -s "$work/calls" ]; echo $?)

# run.sh in a copy of the tree, with a stand-in for setup.sh and a cmake on PATH that notes each
# call, makes build/CMakeCache.txt when it configures and a stand-in player when it builds; the
# real play.sh starts that player, which tells the game folder it was handed.
mkdir -p "$work/run/scripts" "$work/run/samples/Novel" "$work/run/samples/Sample" "$work/runbin"
cp "$root/run.sh" "$work/run/"
cp "$root/scripts/play.sh" "$root/scripts/game-argument.sh" "$root/scripts/whole-output.sh" "$work/run/scripts/"
printf '#!/bin/sh\necho setup >>"$CALLS"\n' >"$work/run/scripts/setup.sh"
cat >"$work/runbin/cmake" <<'STAND_IN'
#!/bin/sh
echo "cmake $*" >>"$CALLS"
case " $* " in
  *" --build "*)
    printf '#!/bin/sh\nreadlink -f "$(basename "$0" .x86_64)"\n' >build/QlsPlayer
    chmod +x build/QlsPlayer ;;
  *" -S "*) mkdir -p build && : >build/CMakeCache.txt ;;
esac
STAND_IN
chmod +x "$work/run/scripts/setup.sh" "$work/runbin/cmake"
runs() { : >"$work/calls"; (cd "$work/caller" && PATH="$work/runbin:$PATH" CALLS="$work/calls" "$work/run/run.sh" "$@"); }
got="$(runs)"
check "run.sh plays samples/Novel by default (got '$got')" \
  $([ "$got" = "$(readlink -f "$work/run/samples/Novel")" ]; echo $?)
check "run.sh configures a new build folder on its first run" \
  $([ "$(grep -c -- ' -S \. -B build ' "$work/calls")" -eq 1 ]; echo $?)
check "run.sh installs, then builds" \
  $([ "$(head -n 1 "$work/calls")" = setup ] && grep -q -- '^cmake --build build ' "$work/calls"; echo $?)
got="$(runs ../Foo)"
check "run.sh plays the folder it is given (got '$got')" $([ "$got" = "$(readlink -f "$work/Foo")" ]; echo $?)
check "run.sh does not configure its build folder again" $(! grep -q -- ' -S ' "$work/calls"; echo $?)
runs --help >/dev/null
check "run.sh --help installs and builds nothing" $([ ! -s "$work/calls" ]; echo $?)

# Names that end in a newline, which $(...) drops: a game folder, a clone, a build folder and a
# player. A stand-in player (QLS_PLAYER, which run.sh hands on to play.sh) prints the game
# folder it is handed and then the line "end", so that the folder's own newline shows.
nl=$'\n'
mkdir -p "$work/G$nl" "$work/build$nl"
cp -r "$work/run" "$work/clone$nl"
rm -rf "$work/clone$nl/build"
cat >"$work/player$nl" <<'STAND_IN'
#!/bin/sh
name="${0##*/}"
readlink -f -- "${name%.x86_64}"
echo end
STAND_IN
chmod +x "$work/player$nl"
want="$(readlink -f -- "$work/G$nl" && echo end)"
got="$(cd "$work/caller" && QLS_BUILD_DIR="../build$nl" QLS_PLAYER="../player$nl" "$root/scripts/play.sh" "../G$nl")"
check "play.sh plays a folder whose name ends in a newline (got '$got')" $([ "$got" = "$want" ]; echo $?)
check "play.sh makes its play folder in a build folder whose name ends in a newline" \
  $([ -L "$work/build$nl/play/G$nl/G$nl.x86_64" ] && [ -L "$work/build$nl/play/G$nl/G$nl" ]; echo $?)
: >"$work/calls"
got="$(cd "$work/caller" && PATH="$work/runbin:$PATH" CALLS="$work/calls" QLS_PLAYER="../player$nl" \
  "$work/clone$nl/run.sh" "../G$nl")"
check "run.sh in a clone whose name ends in a newline plays such a folder (got '$got')" $([ "$got" = "$want" ]; echo $?)
check "run.sh builds in that clone" $([ -x "$work/clone$nl/build/QlsPlayer" ] && [ -L "$work/clone$nl/build/play/G$nl/G$nl" ]; echo $?)

# A clone that cannot be written: one line says why, before anything is installed or built. In a
# user namespace without a mapping even root has only the owner's bits (skipped where there is none).
if unshare -U true 2>/dev/null; then
  chmod 555 "$work/run" "$work/run/build" "$work/build/play/Foo"
  : >"$work/calls"
  (cd "$work/caller" && unshare -U env PATH="$work/runbin:$PATH" CALLS="$work/calls" "$work/run/run.sh" ../Foo \
    >/dev/null 2>"$work/err")
  check_refused $? "run.sh in a clone it cannot write" "run.sh says in one line that the clone must be writable" \
    "Cannot write $work/run/build: run.sh builds and plays there, so the clone must be writable."
  (cd "$work/caller" && unshare -U env QLS_BUILD_DIR=../build "$root/scripts/play.sh" ../Foo >/dev/null 2>"$work/err")
  check_refused $? "play.sh with a build folder it cannot write" "play.sh says in one line that the build folder must be writable" \
    "Cannot write $work/build/play/Foo: the game plays from the build folder, so it must be writable."
  chmod 755 "$work/run" "$work/build/play/Foo"
  # A clone that can be written whose build folder cannot: it is build/ that must take the build.
  (cd "$work/caller" && unshare -U env PATH="$work/runbin:$PATH" CALLS="$work/calls" "$work/run/run.sh" ../Foo \
    >/dev/null 2>"$work/err")
  check_refused $? "run.sh with a build folder it cannot write" "run.sh says in one line that build/ must be writable" \
    "Cannot write $work/run/build: run.sh builds and plays there, so the clone must be writable."
  chmod 755 "$work/run/build"
  # A play folder that cannot be made: the one line, without mkdir's own.
  mkdir -p "$work/Bar"
  chmod 555 "$work/build/play"
  (cd "$work/caller" && unshare -U env QLS_BUILD_DIR=../build "$root/scripts/play.sh" ../Bar >/dev/null 2>"$work/err")
  check_refused $? "play.sh with a play folder it cannot make" "play.sh says in one line that the play folder cannot be made" \
    "Cannot write $work/build/play/Bar: the game plays from the build folder, so it must be writable."
  chmod 755 "$work/build/play"
else
  echo "skipped: no user namespace to run as a user who cannot write the clone"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
