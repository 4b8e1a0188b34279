#!/usr/bin/env bash
# On a screen too small for the usual places, the main window and the sample window keep
# their top-left corners on the screen, so that both can be seen and moved; where a place
# fits in one direction, it is kept in that direction.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"

max0() { echo $(($1 > 0 ? $1 : 0)); }
# The main window's outer frame has its top-left corner at x, y; sets win_* and frame_*.
frame_at() { # x y
  client_geometry "$app_window" && frame_extents "$app_window" &&
    [ $((win_x - frame_l)) -eq "$1" ] && [ $((win_y - frame_t)) -eq "$2" ]
}

for size in 320x200 800x240; do
  start_desktop "$size"
  screen_w=${size%x*} screen_h=${size#*x}
  start_app "$main_title" "$pigmora"
  client_geometry "$app_window"
  frame_extents "$app_window"
  outer_w=$((win_w + frame_l + frame_r)) outer_h=$((win_h + frame_t + frame_b))
  expected_x=$(max0 $((screen_w - outer_w - 16))) expected_y=$(max0 $((screen_h - outer_h - 32)))
  within 10 frame_at "$expected_x" "$expected_y"
  check "on $size the main window's frame starts at x $expected_x" \
    [ $((win_x - frame_l)) -eq "$expected_x" ]
  check "  and at y $expected_y, its title bar on the screen" \
    [ $((win_y - frame_t)) -eq "$expected_y" ]
  within 10 active "$app_window"
  xdotool key shift+s
  sample=$(managed_window "$sample_title")
  check "  the sample window opens at (16, $(max0 $((screen_h - 200 - 32))))" \
    within 10 window_at "$sample" 16 "$(max0 $((screen_h - 200 - 32)))"
  stop_app
  stop_desktop
done

finish
