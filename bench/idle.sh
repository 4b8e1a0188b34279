#!/usr/bin/env bash
# What Pigmora costs while it sits idle: CPU time and wake-ups over a minute under Xvfb
# with openbox. The only timer is the 2,500 ms stay-on-top check, so about 24 wake-ups of
# the main thread are expected and the CPU time should be a few milliseconds.
#
#   bench/idle.sh [BUILD_DIR] [SECONDS]     (defaults: build/release, 60)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-60}
. tests/x11/x11_lib.sh
start_desktop
start_app '^Pigmora\.$' "$build/app/pigmora"
sleep 3 # let start-up settle

cpu_ns() { cat /proc/"$app_pid"/task/*/schedstat | awk '{sum += $1} END {print sum}'; } # all threads
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$app_pid/task/$app_pid/status"; }
t0=$(cpu_ns) s0=$(switches)
sleep "$seconds"
t1=$(cpu_ns) s1=$(switches)
echo "idle for ${seconds} s: CPU $(((t1 - t0) / 1000)) us in all threads," \
  "main-thread wake-ups $((s1 - s0))"
