#!/usr/bin/env bash
# Installs what is missing, builds the programs and plays a game folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLS_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ ! -x build/QlsPlayer ]; then
  echo "Built the engine libraries; the QlsPlayer program is not part of this build yet."
  exit 0
fi
exec scripts/play.sh "${1:-samples/Sample}"
