#!/usr/bin/env bash
# One magnifier update after a pointer move (target: 2 ms at most), under Xvfb with openbox,
# at scale 1 and at scale 2.
#
#   bench/magnifier.sh [BUILD_DIR]     (default: build/release)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
bench=$build/bench/magnifier_bench
[ -x "$bench" ] || { echo "missing $bench: build the release preset first" >&2; exit 1; }
. tests/x11/x11_lib.sh
start_desktop
for scale in 1 2; do
  echo "QT_SCALE_FACTOR=$scale"
  QT_SCALE_FACTOR=$scale "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
