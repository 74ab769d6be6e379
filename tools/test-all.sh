#!/usr/bin/env bash
# Installs the packages, builds everything and runs every test (GUI tests
# each on an X server of their own), then each check in tools/ci.d/*.sh with
# the build folder as its first argument. Every step runs, whatever the
# steps before it gave; the output ends with one line per step (passed,
# failed, or skipped and why; its time) and, last, the counts. Exits non-zero
# when a step failed, and under CI=true also when a step skipped that the
# README does not allow to skip.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MV_BUILD_DIR:-$top/build}
jobs=$(nproc)
source "$top/tools/ci.d/skip.bash"
logs="$build/steps"
mkdir -p "$logs"

# The steps the README's list allows to skip, each with what it needs: the
# items "  - `step`: what it needs" under the line starting "- Steps allowed
# to skip".
allowed_skips() {
  awk '/^- Steps allowed to skip/ { on = 1; next }
       on && /^[^ ]/ { on = 0 }
       on && match($0, /^  - `[^`]+`: [^ ]/) { split($0, part, "`"); print part[2] }' "$top/README.md"
}

summary=()
passed=0 failed=0 skipped=0

# run_step NAME COMMAND [ARG...]: runs the step, its output also in
# $logs/NAME.log, and adds its line to the summary.
run_step() {
  local name=$1
  shift
  local log="$logs/$name.log" start status reason line
  echo "== $name"
  start=$(date +%s)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  local took=$(( $(date +%s) - start ))
  local time
  time=$(printf '%dm %02ds' $((took / 60)) $((took % 60)))
  if [ "$status" -eq 0 ]; then
    line="passed"
    passed=$((passed + 1))
  elif [ "$status" -eq "$MV_SKIPPED" ] && reason=$(sed -n 's/^skipped: //p' "$log" | tail -1) &&
       [ -n "$reason" ]; then
    line="skipped: $reason"
    skipped=$((skipped + 1))
    if [ "${CI:-}" = true ] && ! grep -qx "$name" <<<"$(allowed_skips)"; then
      line="$line (not allowed to skip under CI=true: failed)"
      ci_failed=1
    fi
  elif [ "$status" -eq "$MV_SKIPPED" ]; then
    line="failed (exit status $status without a \"skipped:\" line)"
    failed=$((failed + 1))
  else
    line="failed (exit status $status)"
    failed=$((failed + 1))
  fi
  summary+=("$(printf '%-16s %-9s %s' "$name" "$time" "$line")")
}

ci_failed=0
run_step packages "$top/tools/install-deps.sh" --test
run_step build bash -c 'cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEROVANT_TESTS=ON &&
  cmake --build "$2" -j"$3"' build "$top" "$build" "$jobs"

# The checkers' build folders are made beside the ctest step, whose tests
# mostly wait on their X servers and timers, at the lowest priority so the
# tests keep theirs: each step script that stops after its build under
# MV_CI_PHASE=build, in the steps' order. Each such step first waits for
# its build (the wait counts in its time), then runs whole.
prebuild() {
  local extra name
  for extra in "$top"/tools/ci.d/*.sh; do
    grep -q MV_CI_PHASE "$extra" || continue
    name=$(basename "$extra" .sh)
    MV_CI_PHASE=build nice -n 19 bash "$extra" "$build" >"$logs/$name.prebuild.log" 2>&1
    touch "$logs/$name.prebuilt"
  done
}
rm -f "$logs"/*.prebuilt
prebuild &
prebuild_pid=$!

run_step ctest "$top/tools/run-ctest.sh" "$build" --timeout 600
for extra in "$top"/tools/ci.d/*.sh; do
  [ -e "$extra" ] || continue
  name=$(basename "$extra" .sh)
  run_step "$name" bash -c 'while [ ! -e "$1" ] && kill -0 "$2" 2>/dev/null; do sleep 1; done
    exec bash "$3" "$4"' "$name" "$logs/$name.prebuilt" "$prebuild_pid" "$extra" "$build"
done
wait "$prebuild_pid"

echo
echo "== summary (logs in $logs)"
printf '%s\n' "${summary[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$ci_failed" -eq 0 ]
