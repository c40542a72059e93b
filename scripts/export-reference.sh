#!/usr/bin/env bash
# The exports' reference set: every file the export benchmark's 1,000-page report and the shipped
# layouts (app/Qr, over rows of varied texts) give through every export filter.
#   scripts/export-reference.sh write <folder> [build folder]    writes the set into <folder>
#   scripts/export-reference.sh compare <folder> [build folder]  writes the files again beside it
#                                                                and lists every file that differs
# Make the set with one build (say the main branch's) and compare another build's files with it;
# keep it outside the repository. The build folder (build/ by default) needs test_report_export
# and bench_report_export (cmake --build build --target test_report_export bench_report_export).
set -euo pipefail
mode=${1:-}
folder=${2:-}
build=${3:-build}
if [[ ( $mode != write && $mode != compare ) || -z $folder ]]; then
    sed -n '2,9p' "$0"
    exit 2
fi
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
benches='BM_Prepared(PlainText|TextGrid|Csv|Html|Dbf|Rtf|Xml)Export/|BM_PreparedCsvExportFromPreview|BM_Prepared(Bmp|Jpeg)ExportPage'
if [[ $mode == write ]]; then
    rm -rf "$folder/bench" "$folder/layouts"
    mkdir -p "$folder/bench" "$folder/layouts"
    ORV_KEEP_EXPORTS="$folder/bench" "$build/bench/bench_report_export" --benchmark_filter="$benches" \
        --benchmark_min_time=0.01 > /dev/null
    ORV_EXPORT_REFERENCE="$folder/layouts" ORV_EXPORT_REFERENCE_WRITE=1 \
        "$build/tests/test_report_export" --gtest_filter='ExportReference.*' > /dev/null
    echo "written: $(find "$folder" -type f | wc -l) files in $folder"
    exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ORV_KEEP_EXPORTS="$scratch" "$build/bench/bench_report_export" --benchmark_filter="$benches" \
    --benchmark_min_time=0.01 > /dev/null
status=0
if ! diff -rq "$folder/bench" "$scratch"; then status=1; fi
if ! ORV_EXPORT_REFERENCE="$folder/layouts" "$build/tests/test_report_export" \
    --gtest_filter='ExportReference.*' > "$scratch/layouts.log"; then
    grep -E 'Failure|differs|only in' "$scratch/layouts.log" | head -50
    status=1
fi
if [[ $status == 0 ]]; then
    echo "identical: the benchmark's files and every shipped layout's files equal $folder"
fi
exit $status
