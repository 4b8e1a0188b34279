#!/usr/bin/env bash
# Start-up time and peak memory of Pigmora against a floor: a minimal Qt Widgets program
# (one window, one label) built in the same tree. Both are started alternately under one
# Xvfb with openbox; the time runs from exec to the first top-level window being mapped.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]     (defaults: build/release, 9)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-9}
pigmora=$build/app/pigmora
floor=$build/bench/startup_floor
timer=$build/bench/map_timer
for f in "$pigmora" "$floor" "$timer"; do
  [ -x "$f" ] || { echo "missing $f: build the release preset first" >&2; exit 1; }
done

. tests/x11/x11_lib.sh
start_desktop

measure() { "$timer" "$@"; }
for _ in 1 2; do measure "$pigmora" >/dev/null; measure "$floor" >/dev/null; done # warm-up

: >/tmp/startup.$$.pigmora
: >/tmp/startup.$$.floor
for _ in $(seq "$runs"); do
  measure "$pigmora" >>/tmp/startup.$$.pigmora
  measure "$floor" >>/tmp/startup.$$.floor
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
p_time=$(cut -d' ' -f1 /tmp/startup.$$.pigmora | median)
f_time=$(cut -d' ' -f1 /tmp/startup.$$.floor | median)
p_mem=$(cut -d' ' -f2 /tmp/startup.$$.pigmora | median)
f_mem=$(cut -d' ' -f2 /tmp/startup.$$.floor | median)
rm -f /tmp/startup.$$.*

printf '%-10s %14s %16s   (%s runs each, medians)\n' "" "start-up (ms)" "peak RSS (MiB)" "$runs"
printf '%-10s %14.1f %16.1f\n' floor "$(bc -l <<<"$f_time/1000")" "$(bc -l <<<"$f_mem/1024")"
printf '%-10s %14.1f %16.1f\n' Pigmora "$(bc -l <<<"$p_time/1000")" "$(bc -l <<<"$p_mem/1024")"
printf '%-10s %14.2f %16.2f\n' ratio "$(bc -l <<<"$p_time/$f_time")" "$(bc -l <<<"$p_mem/$f_mem")"
