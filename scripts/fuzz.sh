#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz and every library of the program with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, then runs each target for a given
# time and prints what each run did: executions, coverage, the inputs it kept and what it found.
#
#   scripts/fuzz.sh [-t seconds] [-j build jobs] [-p targets at once] [target...]
#
# seconds per target: 300; build jobs: 3; targets run at once: 1; targets: all (the names of the
# folders under tests/fuzz/corpus, e.g. "png workbook"). Each run starts from a scratch copy of its
# seed corpus in build-fuzz/fuzz-runs/<target>/corpus (new inputs stay out of the repository); its
# log and any finding (crash-*, leak-*, timeout-*, oom-*) are kept beside it. A finding worth
# keeping goes into tests/fuzz/corpus/<target>/ once mended: ./test.sh replays those folders with
# the normal build (the sanitizer test executable's FuzzCorpus test).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

seconds=300
jobs=3
parallel=1
while getopts "t:j:p:" option; do
  case "$option" in
    t) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    p) parallel="$OPTARG" ;;
    *) sed -n '2,14p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in tests/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

orv_install_packages
orv_install_packages "$ORV_ROOT/scripts/packages-fuzz.txt"

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_FUZZ=ON \
    -DORV_CODEC_SANITIZERS=OFF >/dev/null
fi
# Every library, not only those the targets link: a file that compiles with GCC only shows here.
cmake --build "$build" --parallel "$jobs" --target libraries "${targets[@]/#/fuzz_}"

# The targets that draw (the report library's and the grid) are held to 300 MB: what a damaged
# file makes them allocate shows there; ASan's quarantine would count 256 MB of it by itself.
rss_limit() {
  case "$1" in
    layout | bandlayout | prepared | markup | stylesheet | gridcolumns) echo 300 ;;
    *) echo 2048 ;;
  esac
}

# The band layout target reaches some 50 000 coverage features a run. libFuzzer's entropic schedule
# looks each up in its list of rare features, which keeps every feature seen fewer than 255 times:
# that took most of the target's time, over twice its runs. A feature seen 16 times is no longer
# rare to it there.
target_options() {
  case "$1" in
    bandlayout) echo -entropic_feature_frequency_threshold=16 ;;
  esac
}

runs="$build/fuzz-runs"
run_one() {
  local target="$1" folder="$runs/$1"
  rm -rf "$folder"
  mkdir -p "$folder/corpus" "$folder/findings"
  cp -r "tests/fuzz/corpus/$target/." "$folder/corpus/"
  local status=0
  ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1:allocator_may_return_null=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" QT_QPA_PLATFORM=offscreen \
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb="$(rss_limit "$target")" \
    -timeout=25 -print_final_stats=1 $(target_options "$target") -artifact_prefix="$folder/findings/" "$folder/corpus" \
    >"$folder/log" 2>&1 || status=$?
  echo "$status" >"$folder/status"
}

# At most $parallel runs at once.
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "fuzzing $target for $seconds s" >&2
  run_one "$target" &
done
wait

printf '%-14s %12s %8s %8s %8s %s\n' target executions cov ft corpus findings
for target in "${targets[@]}"; do
  folder="$runs/$target"
  log="$folder/log"
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  line="$(grep -E '^#[0-9]+.*cov: [0-9]+' "$log" | tail -1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")"
  corpus="$(find "$folder/corpus" -type f | wc -l)"
  findings="$(find "$folder/findings" -type f | wc -l)"
  [ "$(cat "$folder/status")" != 0 ] && [ "$findings" = 0 ] && findings="exit $(cat "$folder/status")"
  printf '%-14s %12s %8s %8s %8s %s\n' "$target" "${executions:--}" "${cov:--}" "${ft:--}" "$corpus" "$findings"
done
