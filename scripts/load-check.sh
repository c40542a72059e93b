#!/usr/bin/env bash
# Runs the desktop test suites (the walks on a real display) several times in a row on a machine
# kept busy by loops that spin beside them, and prints every failure (test and message), how many
# walks each run ran and skipped, and how long each run took. The walks wait for what they act on;
# this shows that they still hold when the machine is slow. A run is green only when ctest passed
# and every walk ran: a walk skipped (or a suite that ran none) is a failure. Not part of
# ./test.sh: it takes several minutes a run.
#
#   scripts/load-check.sh [-n RUNS] [-k LOOPS] [-c CORES] [-j JOBS] [-R REGEX] [-B BUILD]
#
#   -n RUNS   runs in a row (default 5)
#   -k LOOPS  busy loops beside the suites (default 8)
#   -c CORES  a core list for taskset ("0,1", "6-7"): the suites and the loops run on those cores
#             only (default: all cores)
#   -j JOBS   suites run at once by ctest (default 4)
#   -R REGEX  the ctest names to run (default "desktop")
#   -B BUILD  the build folder (default build, beside this script's folder)
#
# The suites must be built first (source scripts/setup.sh && orv_build). Each run's whole output
# is kept in BUILD/load-check/run-<n>.log, the suites' test reports in BUILD/load-check/run-<n>/.
# The exit status is 0 when every run was green.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=5 loops=8 cores="" jobs=4 regex=desktop build="$root/build"
usage() { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }
while getopts "n:k:c:j:R:B:h" opt; do
  case "$opt" in
    n) runs="$OPTARG" ;;
    k) loops="$OPTARG" ;;
    c) cores="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    R) regex="$OPTARG" ;;
    B) build="$OPTARG" ;;
    h) usage 0 ;;
    *) usage 2 ;;
  esac
done
for n in "$runs" "$loops" "$jobs"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "not a number: $n" >&2; exit 2; }
done
[ -f "$build/CTestTestfile.cmake" ] || {
  echo "no build in $build: source scripts/setup.sh && orv_build" >&2
  exit 2
}
# The list is read whole: grep -q would stop reading early, and ctest, cut off, fail the pipe.
if ! (cd "$build" && ctest -N -R "$regex") | grep "Test *#" >/dev/null; then
  echo "no test in $build matches \"$regex\"" >&2
  exit 2
fi
pin=()
if [ -n "$cores" ]; then
  command -v taskset >/dev/null || { echo "taskset is not installed" >&2; exit 2; }
  pin=(taskset -c "$cores")
fi

logs="$build/load-check"
mkdir -p "$logs"

# The busy loops, each a shell spinning on the cores given; stopped by their process ids.
busy=()
stop_loops() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_loops EXIT
trap 'stop_loops; exit 130' INT TERM
start_loops() {
  local i
  for ((i = 0; i < loops; i++)); do
    "${pin[@]}" bash -c 'while :; do :; done' &
    busy+=("$!")
  done
}

# The failures of a run's output: each failed test with the messages it gave (long lines cut), a
# failure before the first test (the display did not come up), and the suites ctest saw fail
# without one (a crash, a time-out, a skip).
print_failures() {
  awk '
    /^\[==========\] Running / { fresh = 1 }
    /^\[ RUN      \] / { fresh = 0 }
    !inside && fresh && (/: Failure$/ || /^unknown file: Failure/) {
      where = $0
      sub(/: Failure$/, "", where)
      sub(/^.*\/tests\//, "tests/", where)
      print "  before the first test (" where "):"
      test = ""; inside = 1; lines = 1
      next
    }
    /^\[----------\] / && inside && test == "" { inside = 0; next }
    /^\[ RUN      \] / { test = $4; inside = 1; lines = 0; next }
    /^\[       OK \] / { inside = 0; next }
    /^\[  FAILED  \] / && inside { inside = 0; next }
    inside && (/: Failure$/ || /^unknown file: Failure/) {
      lines = 1
      where = $0
      sub(/: Failure$/, "", where)
      sub(/^.*\/tests\//, "tests/", where)
      print "  " test " (" where "):"
      next
    }
    inside && lines > 0 && lines <= 12 {
      line = $0
      if (length(line) > 300) line = substr(line, 1, 300) "…"
      print "      " line
      lines++
    }
    /\*\*\*(Timeout|Exception|Failed)/ || /\(SEGFAULT\)|\(Subprocess aborted\)|\(Child aborted\)/ {
      print "  ctest: " $0
    }
  ' "$1"
}

# The walks of a run as the suites' reports count them: "<run> <skipped> <suites> <slowest display
# start in ms>" (each report lists its tests; a walk that ran has status="run" result="completed";
# a failure outside any test, such as a display that did not come up, is listed as a test without
# a name).
count_walks() {
  cat "$1"/*.xml 2>/dev/null | awk '
    /<testsuites / { suites++; if (match($0, /display_up_ms="[0-9]+"/)) {
      ms = substr($0, RSTART + 15, RLENGTH - 16) + 0; if (ms > slowest) slowest = ms } }
    /<testcase name=""/ { next }
    /<testcase / && /status="run"/ && /result="completed"/ { ran++ }
    /<testcase / && /result="skipped"/ { skipped++ }
    END { printf "%d %d %d %d\n", ran, skipped, suites, slowest }'
}

total_failed=0 green=0 total_ran=0 total_skipped=0
times=()
for ((run = 1; run <= runs; run++)); do
  log="$logs/run-$run.log"
  reports="$logs/run-$run"
  rm -rf "$reports"
  mkdir -p "$reports"
  start_loops
  began=$(date +%s.%N)
  status=0
  (cd "$build" && QT_QPA_PLATFORM=offscreen GTEST_OUTPUT="xml:$reports/" "${pin[@]}" ctest -R "$regex" \
    -j "$jobs" --output-on-failure --timeout 1500) >"$log" 2>&1 || status=$?
  ended=$(date +%s.%N)
  stop_loops
  wall=$(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.0f", b - a }')
  times+=("$wall")
  failed=$(grep -c '^\[  FAILED  \] .*(' "$log" || true)
  suites=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 of \2/p' "$log" | tail -1)
  read -r ran skipped reported slowest < <(count_walks "$reports")
  total_ran=$((total_ran + ran)) total_skipped=$((total_skipped + skipped))
  walks="walks run: $ran, skipped: $skipped; slowest display start $(awk -v ms="$slowest" 'BEGIN { printf "%.1f", ms / 1000 }') s"
  if [ "$status" -eq 0 ] && [ "$skipped" -eq 0 ] && [ "$ran" -gt 0 ]; then
    green=$((green + 1))
    echo "run $run: green, ${wall} s (suites failed: ${suites:-?}; $walks)"
  else
    total_failed=$((total_failed + failed))
    echo "run $run: FAILED, ${wall} s (suites failed: ${suites:-?}; tests failed: $failed; $walks) — $log"
    [ "$ran" -gt 0 ] || echo "  no walk ran"
    print_failures "$log"
  fi
done

sum=0 min="" max=""
for t in "${times[@]}"; do
  sum=$((sum + t))
  if [ -z "$min" ] || [ "$t" -lt "$min" ]; then min=$t; fi
  if [ -z "$max" ] || [ "$t" -gt "$max" ]; then max=$t; fi
done
echo "summary: $green of $runs runs green; walks run: $total_ran, skipped: $total_skipped;" \
  "$total_failed failed tests; ${loops} busy loops" \
  "${cores:+on cores $cores }beside ctest -R $regex -j $jobs; wall time per run ${min}–${max} s" \
  "(mean $((sum / runs)) s)"
[ "$green" -eq "$runs" ]
