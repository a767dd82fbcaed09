#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test build and runs every test.
set -euo pipefail
# The clone's folder as it is spelt (a name may end in a newline, which "$(dirname ...)" drops).
case "$0" in */*) here="${0%/*}" ;; *) here=. ;; esac
CDPATH='' cd -- "${here:-/}"
scripts/setup.sh
jobs=$(nproc)
# A new build-test/ is made with Ninja, which keeps every core busy across the libraries and test
# programs; one made with Makefiles earlier keeps its generator.
generator=()
[ ! -f build-test/CMakeCache.txt ] && command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build-test "${generator[@]}" -DQLS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$jobs"
# Leaks inside system libraries (libdbus and the like) are not ours to report.
export LSAN_OPTIONS="suppressions=$PWD/cmake/LeakSuppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd build-test
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$jobs" "$@"
