#!/usr/bin/env bash
# run.sh and scripts/play.sh take a game folder from the folder they are called from, and run.sh
# checks it before it installs or builds anything. A stand-in program in a build folder of its
# own tells which game folder the play folder hands it.
set -u
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() { # name, condition result
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1"; fi
}

mkdir -p "$work/caller/sub" "$work/Foo" "$work/build"

# A folder that does not exist, named from the caller's folder: said at once, nothing built.
out="$(cd "$work/caller/sub" && "$root/run.sh" ../Missing 2>"$work/err")"
status=$?
check "run.sh ends with status 1 for a missing folder" $([ $status -eq 1 ]; echo $?)
check "run.sh names the folder from the caller's folder" \
  $(grep -qx "No game folder: $work/caller/Missing" "$work/err"; echo $?)
check "run.sh checks before installing or building" $([ -z "$out" ] && [ "$(wc -l <"$work/err")" -eq 1 ]; echo $?)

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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
