#!/usr/bin/env bash
# Fuzzes one reader of outside data with AFL++ (GCC plugin mode, ASan and UBSan on).
#   ./fuzz.sh TARGET [SECONDS]     (default 600 seconds; ./fuzz.sh alone lists the targets)
# Starts from tests/fuzz/corpus/TARGET; every new crash is minimised into
# tests/fuzz/crashes/TARGET/, where the replay test picks it up. Hangs stay in the AFL++
# output folder (printed at the end).
# QLS_FUZZ_BUILD sets the build folder (default build-fuzz); runs of several targets may
# share it: the build step is serialised by a lock. QLS_FUZZ_JOBS caps the build's jobs
# (default: every processor).
set -euo pipefail
cd "$(dirname "$0")"
repo=$PWD

list_targets() { ls tests/fuzz/corpus; }
if [ $# -lt 1 ]; then
  echo "usage: $0 TARGET [SECONDS]" >&2
  echo "targets: $(list_targets | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
seconds=${2:-600}
if [ ! -d "tests/fuzz/corpus/$target" ]; then
  echo "unknown target '$target'; targets: $(list_targets | tr '\n' ' ')" >&2
  exit 2
fi
case $seconds in ''|*[!0-9]*) echo "SECONDS must be a whole number" >&2; exit 2;; esac

build=${QLS_FUZZ_BUILD:-build-fuzz}
case $build in /*) ;; *) build=$repo/$build;; esac
mkdir -p "$build"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if ! command -v afl-g++-fast >/dev/null || ! command -v afl-fuzz >/dev/null; then
  echo "Installing afl++"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends afl++
fi
scripts/setup.sh

(
  flock 9
  # Debian rebuilds GCC without rebuilding afl++, and AFL++'s GCC plugin refuses any compiler
  # whose configuration text differs from its own. When the probe fails that way, a shim
  # plugin hands it GCC's version with the plugin's own configuration text.
  probe=$build/afl-probe.cpp
  echo 'int main() { return 0; }' >"$probe"
  afl_dir=$(dirname "$(readlink -f "$(command -v afl-fuzz)")")/../lib/afl
  afl_dir=$(readlink -f "$afl_dir")
  if ! afl-g++-fast "$probe" -o "$build/afl-probe" >"$build/afl-probe.log" 2>&1; then
    if grep -q "incompatible versions" "$build/afl-probe.log"; then
      shim=$build/afl-path
      mkdir -p "$shim"
      for f in "$afl_dir"/*; do
        [ "$(basename "$f")" = afl-gcc-pass.so ] || ln -sf "$f" "$shim/"
      done
      configuration=$(strings "$afl_dir/afl-gcc-pass.so" | grep -m1 -e '--enable-plugin')
      gcc -shared -fPIC -O1 -o "$shim/afl-gcc-pass.so" \
        -DQLS_AFL_GCC_PASS="\"$afl_dir/afl-gcc-pass.so\"" \
        -DQLS_AFL_GCC_CONFIGURATION="\"$configuration\"" \
        tests/fuzz/tools/AflGccPassShim.c -ldl
      echo "$shim" >"$build/afl-path.txt"
    else
      cat "$build/afl-probe.log" >&2
      exit 1
    fi
  fi
  if [ -f "$build/afl-path.txt" ]; then export AFL_PATH; AFL_PATH=$(cat "$build/afl-path.txt"); fi
  export AFL_QUIET=1
  CC=afl-gcc-fast CXX=afl-g++-fast cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQLS_SANITIZE=ON -DQLS_BUILD_TESTS=OFF -DQLS_FUZZ_AFL=ON \
    -DCMAKE_PROJECT_INCLUDE="$repo/tests/fuzz/LateHook.cmake" >"$build/configure.log"
  cmake --build "$build" -j"${QLS_FUZZ_JOBS:-$(nproc)}" --target "fuzz_$target" >"$build/build-$target.log" ||
    { tail -30 "$build/build-$target.log" >&2; exit 1; }
) 9>"$build/.build-lock"

out=$build/out/$target
rm -rf "$out"
mkdir -p "$out"
export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export AFL_TMPDIR=$out
# The harnesses make their scratch folders here; a run ends by killing them.
export TMPDIR=$out/tmp
mkdir -p "$TMPDIR"
# Any allocation above 1 GiB comes from a size read out of the input: reported as a crash.
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:max_allocation_size_mb=1024:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "Fuzzing $target for $seconds s (output in $out)"
nice -n 10 afl-fuzz -i "tests/fuzz/corpus/$target" -o "$out" -t 2000 -m none -V "$seconds" \
  -- "$build/fuzz_$target" >"$out/afl.log" 2>&1 || { tail -30 "$out/afl.log" >&2; exit 1; }

stats=$out/default/fuzzer_stats
execs=$(awk -F: '/^execs_done/ {gsub(/ /, "", $2); print $2}' "$stats")
crashes=$(awk -F: '/^saved_crashes/ {gsub(/ /, "", $2); print $2}' "$stats")
hangs=$(awk -F: '/^saved_hangs/ {gsub(/ /, "", $2); print $2}' "$stats")

kept=0
mkdir -p "tests/fuzz/crashes/$target"
for crash in "$out"/default/crashes/id:*; do
  [ -f "$crash" ] || continue
  small=$out/minimised
  if ! nice -n 10 afl-tmin -i "$crash" -o "$small" -t 2000 -m none -- "$build/fuzz_$target" >/dev/null 2>&1; then
    cp "$crash" "$small"
  fi
  name=$(sha1sum "$small" | cut -c1-16)
  if [ ! -f "tests/fuzz/crashes/$target/$name" ]; then
    cp "$small" "tests/fuzz/crashes/$target/$name"
    kept=$((kept + 1))
    echo "crash kept: tests/fuzz/crashes/$target/$name"
  fi
done
rmdir "tests/fuzz/crashes/$target" 2>/dev/null || true
echo "$target: $execs executions in $seconds s, $crashes crashes ($kept new kept), $hangs hangs"
[ "$hangs" = 0 ] || echo "hangs: $out/default/hangs/"
