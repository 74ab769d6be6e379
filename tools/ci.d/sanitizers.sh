#!/usr/bin/env bash
# Builds the tests labelled asan (every test but those whose label says why
# not) with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder
# of their own, and runs them; any report fails, and so does finding none.
#   tools/ci.d/sanitizers.sh <main build folder>
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
main_build=${1:-$top/build}
build="$main_build-sanitize"
jobs=${MV_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
mkdir -p "$build"
log="$build/build.log"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMEROVANT_TESTS=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >"$log" 2>&1 ||
  { cat "$log"; exit 1; }

# The label's targets, as CMake listed them (tests/CMakeLists.txt).
mapfile -t targets <"$build/tests/checks/asan.txt"
cmake --build "$build" -j"$jobs" --target "${targets[@]}" >>"$log" 2>&1 ||
  { tail -50 "$log"; exit 1; }
# Under MV_CI_PHASE=build (tools/test-all.sh) the step stops once built.
[ "${MV_CI_PHASE:-}" != build ] || exit 0

# The toolkit's own libraries keep caches until exit; only our leaks count.
# By its full path: the tests run in folders of their own.
supp="$(cd "$build" && pwd)/lsan.supp"
printf 'leak:%s\n' libfontconfig.so libgtk-3.so libgdk-3.so libglib-2.0.so libgobject-2.0.so \
  libgio-2.0.so libpango libcairo libharfbuzz libX11.so libatk libdbus >"$supp"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
source "$top/tools/ci.d/sanitizer-start.bash"
start_or_skip sanitizers "$build/tests/bin/${targets[0]}" --gtest_list_tests
# A display slot per core: these tests mostly wait on their X servers.
MV_GUI_SLOTS=${MV_GUI_SLOTS:-$jobs} MV_JOBS=$jobs "$top/tools/run-ctest.sh" "$build" --timeout 600 -L '^asan$' --no-tests=error
echo "sanitizers: no findings"
