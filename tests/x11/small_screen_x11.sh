#!/usr/bin/env bash
# On a screen too small for the usual places, the main window and the sample window keep
# their top-left corners on the screen, so that both can be seen and moved; where a place
# fits in one direction, it is kept in that direction.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"

max0() { echo $(($1 > 0 ? $1 : 0)); }
at() { [ "$win_x" -eq "$1" ] && [ "$win_y" -eq "$2" ]; }

for size in 320x200 800x240; do
  start_desktop "$size"
  screen_w=${size%x*} screen_h=${size#*x}
  start_app '^Pigmora\.$' "$pigmora"
  sleep 0.5
  client_geometry "$app_window"
  frame_extents "$app_window"
  outer_w=$((win_w + frame_l + frame_r)) outer_h=$((win_h + frame_t + frame_b))
  check "on $size the main window's frame starts at x $(max0 $((screen_w - outer_w - 16)))" \
    [ $((win_x - frame_l)) -eq "$(max0 $((screen_w - outer_w - 16)))" ]
  check "  and at y $(max0 $((screen_h - outer_h - 32))), its title bar on the screen" \
    [ $((win_y - frame_t)) -eq "$(max0 $((screen_h - outer_h - 32)))" ]
  xdotool key shift+s
  sample=$(timeout 5 xdotool search --sync --onlyvisible --name '^Pigmora\. Sample$' | head -n 1)
  sleep 0.3
  client_geometry "$sample"
  check "  the sample window opens at (16, $(max0 $((screen_h - 200 - 32))))" \
    at 16 "$(max0 $((screen_h - 200 - 32)))"
  stop_app
  stop_desktop
done

finish
