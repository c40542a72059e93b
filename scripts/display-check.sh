#!/usr/bin/env bash
# Checks that the desktop test suites hold when their display is slow to come up and fail when it
# never does. A stand-in named Xvfb, put first on PATH, starts the real one late, or never
# reports a display at all.
#
#   scripts/display-check.sh [-d SECONDS] [-j JOBS] [-R REGEX] [-B BUILD]
#
#   -d SECONDS  how late the display comes up (default 12)
#   -j JOBS     suites run at once by ctest (default 4)
#   -R REGEX    the ctest names to run (default "desktop")
#   -B BUILD    the build folder (default build, beside this script's folder)
#
# First the suites run with the display SECONDS late: every suite must pass with every walk run.
# Then with a display that never comes up: every suite must fail, saying that Xvfb did not start.
# The outputs are kept in BUILD/display-check/. The exit status is 0 when both hold.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
delay=12 jobs=4 regex=desktop build="$root/build"
usage() { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }
while getopts "d:j:R:B:h" opt; do
  case "$opt" in
    d) delay="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    R) regex="$OPTARG" ;;
    B) build="$OPTARG" ;;
    h) usage 0 ;;
    *) usage 2 ;;
  esac
done
for n in "$delay" "$jobs"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "not a number: $n" >&2; exit 2; }
done
[ -f "$build/CTestTestfile.cmake" ] || {
  echo "no build in $build: source scripts/setup.sh && orv_build" >&2
  exit 2
}
real="$(command -v Xvfb)" || { echo "Xvfb is not installed" >&2; exit 2; }

out="$build/display-check"
rm -rf "$out"
mkdir -p "$out/late" "$out/never"
printf '#!/bin/sh\n# The display, %s s late.\nsleep %s\nexec "%s" "$@"\n' "$delay" "$delay" "$real" >"$out/late/Xvfb"
printf '#!/bin/sh\n# A display that never reports its number.\nexec sleep 3600\n' >"$out/never/Xvfb"
chmod +x "$out/late/Xvfb" "$out/never/Xvfb"

# run <stand-in>: the suites with that Xvfb; their output in <stand-in>.log, their test reports in
# <stand-in>/reports/. Prints "<suites> <suites failed> <walks run> <walks skipped> <quickest
# display start in ms>".
run() {
  local log="$out/$1.log" reports="$out/$1/reports/"
  (cd "$build" && PATH="$out/$1:$PATH" QT_QPA_PLATFORM=offscreen GTEST_OUTPUT="xml:$reports" \
    ctest -R "$regex" -j "$jobs" --output-on-failure --timeout 1500) >"$log" 2>&1 || true
  local counts
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\2 \1/p' "$log" | tail -1)
  echo "${counts:-0 0} $(cat "$reports"*.xml 2>/dev/null | awk '
    /<testsuites / && match($0, /display_up_ms="[0-9]+"/) {
      ms = substr($0, RSTART + 15, RLENGTH - 16) + 0; if (quickest == "" || ms < quickest) quickest = ms }
    /<testcase name=""/ { next }
    /<testcase / && /status="run"/ && /result="completed"/ { ran++ }
    /<testcase / && /result="skipped"/ { skipped++ }
    END { printf "%d %d %d\n", ran, skipped, quickest }')"
}

status=0
read -r suites failed ran skipped quickest < <(run late)
echo "display ${delay} s late: $((suites - failed)) of $suites suites passed; walks run: $ran, skipped: $skipped;" \
  "quickest display start $(awk -v ms="$quickest" 'BEGIN { printf "%.1f", ms / 1000 }') s — $out/late.log"
if [ "$suites" -eq 0 ] || [ "$failed" -ne 0 ] || [ "$skipped" -ne 0 ] || [ "$ran" -eq 0 ]; then status=1; fi
if [ "$quickest" -lt $((delay * 1000)) ]; then
  echo "  the stand-in did not delay the display" >&2
  status=1
fi

read -r suites failed ran skipped quickest < <(run never)
said=$(grep -c "Xvfb did not start" "$out/never.log" || true)
echo "display never up: $failed of $suites suites failed ($said saying that Xvfb did not start);" \
  "walks run: $ran — $out/never.log"
if [ "$suites" -eq 0 ] || [ "$failed" -ne "$suites" ] || [ "$said" -lt "$suites" ] || [ "$ran" -ne 0 ]; then
  status=1
fi
exit $status
