#!/usr/bin/env bash
# Installs what is missing, builds what the tests run, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
orv_install_packages
orv_build
# A unity batch must not change what its files mean: no two of its files share a file-local name.
python3 scripts/check-unity-names.py build
# Each source file the change touched compiles on its own, not only inside its batch (and with
# clang, when installed, as with GCC). It runs beside the tests, at a lower priority, on the
# processor time they leave while they wait (after a merge it may compile a hundred files); its
# verdict and what it said come after theirs.
includes_log="$ORV_BUILD_DIR/check-own-includes.log"
nice -n 10 python3 scripts/check-own-includes.py build > "$includes_log" 2>&1 &
includes_check=$!
export QT_QPA_PLATFORM=offscreen
# What the run leaves is removed at its end, also when a test fails or the run is interrupted.
tests_tmp="" pg_folder=""
cleanup() {
  if [ -n "$includes_check" ]; then kill "$includes_check" 2>/dev/null || true; fi
  if [ -n "$pg_folder" ]; then "$ORV_ROOT/scripts/pg-test-server.sh" stop "$pg_folder" || true; fi
  if [ -n "$tests_tmp" ]; then rm -rf "$tests_tmp"; fi
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# The tests' databases are written through to the disk at every commit; in a folder in memory
# that costs nothing, so their temporary files go to /dev/shm when it is a writable tmpfs with
# room (1 GB free), unless TMPDIR names a folder already.
shm_free_kb="$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 {print $4}' || true)"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ "${shm_free_kb:-0}" -ge 1048576 ] &&
   tests_tmp="$(mktemp -d /dev/shm/orv-tests-XXXXXX)"; then
  # Open to every user and sticky, as /tmp is: run by root, the tests' database server runs as
  # another user (scripts/pg-test-server.sh) and keeps its cluster in this folder.
  chmod 1777 "$tests_tmp"
  export TMPDIR="$tests_tmp"
fi
# One PostgreSQL server of the tests' own for the whole run (scripts/pg-test-server.sh), its
# cluster in the tests' temporary folder; the test programs find it in ORV_TEST_PG (with the
# password file that only this user may read) and each test makes its databases there (a program
# run without it starts a server of its own). Should this script be killed outright, the server
# still stops once it has gone.
pg_folder="$(scripts/pg-test-server.sh start --watch $$)"
ORV_TEST_PG="$(cat "$pg_folder/conninfo")"
export ORV_TEST_PG
cd build
# Twice as many tests as cores, and one more: the walks, the database tests and the programs that
# start others spend most of their time waiting (for the display, the print server, a lock, a
# killed worker), so with one test per core the cores stood idle for a third of the run.
tests_status=0
ctest --output-on-failure --timeout 1200 -j "$(( 2 * $(nproc 2>/dev/null || echo 2) + 1 ))" || tests_status=$?
includes_status=0
wait "$includes_check" || includes_status=$?
includes_check=""
cat "$includes_log"
[ "$includes_status" -eq 0 ] || echo "check-own-includes.py failed (status $includes_status)" >&2
[ "$tests_status" -eq 0 ] && [ "$includes_status" -eq 0 ]
