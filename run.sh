#!/usr/bin/env bash
# Installs what is missing, builds the programs and plays a game folder: the one given (a path
# from the folder this is called from, or a game packed into a ".dat" archive), else the sample.
# The folder is checked before anything is installed or built.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
game="$root/samples/Sample"
if [ $# -ge 1 ]; then
  game="$(realpath -m -- "$1")"
fi
if [ ! -d "$game" ] && ! { [ -f "$game" ] && [[ "${game,,}" == *.dat ]]; }; then
  echo "No game folder: $game" >&2
  exit 1
fi
cd "$root"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLS_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ ! -x build/QlsPlayer ]; then
  echo "Built the engine libraries; the QlsPlayer program is not part of this build yet."
  exit 0
fi
exec scripts/play.sh "$game"
