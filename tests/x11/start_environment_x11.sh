#!/usr/bin/env bash
# The font configuration loads on a second thread while the toolkit starts, and the toolkit
# changes the locale and the environment on its way (it takes a launcher's startup id out).
# Over many starts, with a startup id and a large environment as a desktop session's, no
# change of either may run while the load does: a logger preloaded into the program numbers
# every change and every load, start and end, from one counter.
#   start_environment_x11.sh PIGMORA LOGGER
set -u
. "$(dirname "$0")/x11_lib.sh"
pigmora=$1
logger=$2
starts=${PIGMORA_STARTS:-30}

start_desktop
log=$(mktemp)
trap 'rm -f "$log"; kill "${desktop_pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
# About 280 KB of environment: the longer it is, the longer each look-up in it.
filler=()
for i in $(seq 2000); do filler+=("PIGMORA_FILLER_$i=$(printf '%0128d' "$i")"); done

for n in $(seq "$starts"); do
  start_app "$main_title" env "${filler[@]}" DESKTOP_STARTUP_ID="pigmora-check-${n}_TIME0" \
    LD_PRELOAD="$logger" PIGMORA_ENVIRONMENT_LOG="$log" "$pigmora"
  [ -n "$app_window" ] || echo "start $n: no window" >&2
  stop_app
done

# Per start, its lines put in the counter's order (threads write them out of it): whether the
# load ran on a thread of its own, whether the toolkit's changes were seen at all, and every
# change made while a load on another thread was under way (or a load started while a change
# was).
read -r started side_loads seen overlaps < <(awk '
  function report() { if (pid) { side += side_load; seen += (locale && startup_id) } }
  $1 == "start" { report(); started++; pid = $2; side_load = locale = startup_id = 0
                  delete loading; delete changing; next }
  { tid = $2; what = $3; detail = $4 }
  what == "FcInit" {
    if (detail == "end") { delete loading[tid]; next }
    loading[tid] = 1
    if (tid != pid) side_load = 1
    for (t in changing) if (t != tid) { overlaps++; print "overlap: " $0 > "/dev/stderr" }
    next
  }
  {
    if (detail == "end") { delete changing[tid]; next }
    changing[tid] = 1
    if (what == "setlocale") locale = 1
    if (what == "unsetenv" && detail == "DESKTOP_STARTUP_ID") startup_id = 1
    for (t in loading) if (t != tid) { overlaps++; print "overlap: " $0 > "/dev/stderr" }
  }
  END { report(); print started + 0, side + 0, seen + 0, overlaps + 0 }
' < <(awk '$1 == "start" { block++ } { print block, $0 }' "$log" |
  sort -s -k1,1n -k2,2n | cut -d' ' -f2-))
echo "$started starts, $side_loads with the load on a thread of its own, $seen with the" \
  "toolkit's locale and startup-id changes seen, $overlaps overlapping"

check "[starts] every start ran under the logger" [ "$started" -eq "$starts" ]
check "[starts] each loaded the font configuration on a thread of its own" \
  [ "$side_loads" -eq "$starts" ]
check "[starts] each saw the toolkit set the locale and take the startup id out" \
  [ "$seen" -eq "$starts" ]
check "[starts] no change of the environment or the locale ran while the load did" \
  [ "$overlaps" -eq 0 ]
finish
