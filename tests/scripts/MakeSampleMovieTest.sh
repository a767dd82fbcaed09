#!/usr/bin/env bash
# make-sample-movie's main ignores SIGPIPE and SIGXFSZ first, as every program's does: its usage
# printed to a pipe whose reader has gone, or a movie past the file-size limit, fails as a write
# and the program ends with its own status instead of being killed. It is started with both
# signals at their default actions, as a shell starts it, whatever the test was started with.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }
as_from_a_shell() { env --default-signal=PIPE,XFSZ "$program" "$@"; }

# A pipe without a reader: a FIFO held open for reading and writing, opened for writing alone,
# then the first descriptor closed.
mkfifo "$work/pipe"
exec 3<>"$work/pipe" 4>"$work/pipe"
exec 3<&-
as_from_a_shell 2>&4
status=$?
exec 4>&-
[ $status -eq 2 ] || fail "its usage to a pipe without a reader ends with status 2 (got $status; 141 is SIGPIPE)"

(ulimit -f 1 && as_from_a_shell "$work/Clip.mpg") 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "a movie past the file-size limit ends with status 1 (got $status; 153 is SIGXFSZ)"
grep -qxF "could not write $work/Clip.mpg" "$work/err" || fail "it says it could not write the movie (got '$(cat "$work/err")')"

[ $failed -eq 0 ] && echo "passed"
[ $failed -eq 0 ]
