#!/usr/bin/env bash
# Writes app/StartFunctions.txt: the program's own functions that run from its start to the main
# window painted after the login (the start benchmark's path: default database, the remembered
# operator admin, an empty password). The program's link lays these functions side by side (see
# app/CMakeLists.txt), so its start touches a few hundred kilobytes of its code instead of pieces
# of most of it. Run it after larger changes to the start; a function missing from the list only
# costs the start the pages around it.
#   scripts/start-functions.sh [build folder]    (needs valgrind, Xvfb, the X client library's headers
#                                                 and the built program)
# ORV_KEEP=1 keeps its work folder (the profile, valgrind's output) and names it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
program="$build/app/orvanta"
work="$(mktemp -d)"
trap 'kill "${xvfb:-}" 2>/dev/null || true; if [ -n "${ORV_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi' EXIT

# The login driven as the start benchmark drives it (bench/app/display).
cmake --build "$build" --target orvanta-login-driver > /dev/null
# The program's own folder: the program, the default database and config.ini remembering admin.
cp "$program" "$work/orvanta"
"$build/app/orvanta-newdb" "$work/" > /dev/null
printf '[Config]\nCurOperName=admin\n' > "$work/config.ini"

exec 3< <(Xvfb -displayfd 1 -screen 0 1366x768x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r display <&3
# Processes the program starts write profiles of their own, under their ids.
DISPLAY=":$display" QT_QPA_PLATFORM=xcb ORVANTA_CONFIG_HOME="$work/home" \
  valgrind --tool=callgrind --demangle=no --compress-strings=no --dump-instr=no \
  --callgrind-out-file="$work/callgrind.out.%p" "$work/orvanta" > "$work/valgrind.log" 2>&1 &
run=$!
"$build/bench/orvanta-login-driver" ":$display" 300
# The main window's first paints.
sleep 5
kill -TERM "$run"
wait "$run" || true
python3 "$root/scripts/start-functions/ExecutedFunctions.py" "$work/callgrind.out.$run" "$work/orvanta" > "$work/StartFunctions.txt"
mv "$work/StartFunctions.txt" "$root/app/StartFunctions.txt"
echo "$(grep -vc '^#' "$root/app/StartFunctions.txt") functions written to app/StartFunctions.txt"
