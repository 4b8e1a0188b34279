#!/usr/bin/env bash
# Start-up time and peak memory of Pigmora against a floor: a minimal Qt Widgets program
# (one window, one label) built in the same tree. Both are started alternately under one
# Xvfb with openbox; the time runs from exec to the first top-level window being mapped.
# Earlier builds' programs, if given, take their turns in the same run, each round in another
# order.
#
#   bench/startup.sh [BUILD_DIR] [RUNS] [EARLIER_PIGMORA...]     (defaults: build/release, 21)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-21}
earlier=("${@:3}")
pigmora=$build/app/pigmora
floor=$build/bench/startup_floor
timer=$build/bench/map_timer
for f in "$pigmora" "$floor" "$timer" "${earlier[@]}"; do
  [ -x "$f" ] || { echo "missing $f: build the release preset first" >&2; exit 1; }
done

. tests/x11/x11_lib.sh
start_desktop

out=$(mktemp -d)
trap 'rm -rf "$out"; kill "${desktop_pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
names=(floor Pigmora)
programs=("$floor" "$pigmora")
for i in "${!earlier[@]}"; do names+=("earlier$((i + 1))"); programs+=("${earlier[$i]}"); done

for _ in 1 2; do for p in "${programs[@]}"; do "$timer" "$p" >/dev/null; done; done # warm-up
# Each round starts with the next program, so that none always follows the same one.
count=${#programs[@]}
for round in $(seq "$runs"); do
  for k in $(seq 0 $((count - 1))); do
    i=$(((k + round) % count))
    "$timer" "${programs[$i]}" >>"$out/${names[$i]}"
  done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
quartiles() { sort -n | awk '{a[NR]=$1} END {printf "%.1f–%.1f", a[int((NR+3)/4)]/1000, a[int((3*NR+1)/4)]/1000}'; }
f_time=$(cut -d' ' -f1 "$out/floor" | median)
f_mem=$(cut -d' ' -f2 "$out/floor" | median)
printf '%-10s %14s %14s %16s %8s   (%s runs each, alternating; medians)\n' "" "start-up (ms)" \
  "quartiles" "peak RSS (MiB)" "× floor" "$runs"
for name in "${names[@]}"; do
  time=$(cut -d' ' -f1 "$out/$name" | median)
  mem=$(cut -d' ' -f2 "$out/$name" | median)
  printf '%-10s %14.1f %14s %16.1f %8.3f\n' "$name" "$(bc -l <<<"$time/1000")" \
    "$(cut -d' ' -f1 "$out/$name" | quartiles)" "$(bc -l <<<"$mem/1024")" \
    "$(bc -l <<<"$time/$f_time")"
done
