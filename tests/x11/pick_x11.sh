#!/usr/bin/env bash
# Picking a colour from the screen with the real program: on an X server (a board of known
# pixels, read back through the code field and the clipboard) at scale 1, at scale 2, at
# 192 dpi and on two monitors; then with a stand-in desktop portal on a private session bus
# (one that starts nothing on demand) and a WAYLAND_DISPLAY that a plain X server must not
# heed.
#   pick_x11.sh PIGMORA PICK_BOARD FAKE_PORTAL PRIVATE_BUS_CONF
set -u
pigmora=$(readlink -f "$1")
board=$(readlink -f "$2")
portal=$(readlink -f "$3")
bus_conf=$(readlink -f "$4")
here=$(dirname "$0")
. "$here/x11_lib.sh"
command -v dbus-daemon >/dev/null || { echo "needs dbus-daemon"; exit 77; }
start_desktop
shot=$(mktemp --suffix=.png)
portal_out=$(mktemp)
trap 'kill "${desktop_pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -f "$shot" "$portal_out"' EXIT

"$board" 0 0 &
desktop_pids+=($!)

board_code() { printf '#%02X%02X5A' "$1" "$2"; } # the board's pixel at x, y
both_free() { "$board" --grab >/dev/null; }
both_held() { ! "$board" --grab >/dev/null; }
magnifier() { xdotool search --onlyvisible --name '^Pigmora\. Magnifier$' 2>/dev/null | head -n 1; }
magnifier_shown() { [ -n "$(magnifier)" ]; }
magnifier_comes_up() { within 10 magnifier_shown; }
pick_starts() {
  xdotool key ctrl+p
  magnifier_comes_up
}
gone_and_free() { ! magnifier_shown && both_free; }
pick_ended() { within 10 gone_and_free; }

# The magnifier lies inside [left, right) x [0, 768) and clear of the 15 x 15 device pixels
# around the hotspot x, y.
magnifier_placed() { # x y left right
  local m
  m=$(magnifier)
  client_geometry "$m" || return 1
  [ "$win_x" -ge "$3" ] && [ $((win_x + win_w)) -le "$4" ] &&
    [ "$win_y" -ge 0 ] && [ $((win_y + win_h)) -le 768 ] || return 1
  [ "$win_x" -gt $(($1 + 7)) ] || [ $((win_x + win_w)) -le $(($1 - 7)) ] ||
    [ "$win_y" -gt $(($2 + 7)) ] || [ $((win_y + win_h)) -le $(($2 - 7)) ]
}

# The colour the magnifier shows in a cell, by its column and row from the centre one.
magnifier_cell() { # scale dx dy
  local m s=$1 cell
  m=$(magnifier)
  client_geometry "$m"
  cell=$((8 * s))
  local left=$(((win_w - 15 * cell) / 2)) # the grid lies in the middle of the width
  import -window root "$shot"
  convert "$shot" -format '#%[hex:p{'$((win_x + left + (7 + $2) * cell + cell / 2))','$((win_y + s + (7 + $3) * cell + cell / 2))'}]' info:
}
# True once the magnifier's middle shows that colour: it has caught up with the pointer.
magnifier_middle_is() { [ "$(magnifier_cell "$1" 0 0)" = "$2" ]; } # scale colour

# The magnifier's place, as "x y".
magnifier_place() { client_geometry "$(magnifier)" && echo "$win_x $win_y"; }
magnifier_moved_from() { local now; now=$(magnifier_place) && [ "$now" != "$1" ]; } # place
# Moves the pointer and waits for the magnifier to follow it: a look at its place before it
# has would find it placed for the pointer's last place, often clear of this one too.
move_with_magnifier() { # x y
  local before
  before=$(magnifier_place)
  xdotool mousemove "$1" "$2"
  within 5 magnifier_moved_from "$before"
}

# $1: a name for the run; the rest: how to start Pigmora.
picks() {
  local run=$1 s=$2
  shift 2
  start_app "$main_title" "$@"
  local main=$app_window
  within 10 active "$main"

  xdotool mousemove 37 81
  check "[$run] Ctrl+P brings up the magnifier" pick_starts
  check "[$run] and takes the pointer and the keyboard" both_held
  xdotool mousemove 60 90
  check "[$run] the magnifier shows the pixel under the pointer in the middle" \
    until_deadline 10 magnifier_middle_is "$s" "$(board_code 60 90)"
  check "[$run]   its right neighbour beside it" [ "$(magnifier_cell "$s" 1 0)" = "$(board_code 61 90)" ]
  check "[$run]   and the one seven pixels up at the top" \
    [ "$(magnifier_cell "$s" 0 -7)" = "$(board_code 60 83)" ]
  xdotool mousemove 37 81 click 1
  check "[$run] a click ends the pick and lets go of both" pick_ended
  check "[$run] and takes the pixel under the pointer" [ "$(copied)" = "$(board_code 37 81)" ]

  xdotool mousemove 100 100
  pick_starts
  xdotool key Right Right Down shift+Right shift+Down Left
  # The pointer the arrows moved is where Return takes the pixel once the program has seen it
  # arrive there.
  until_deadline 10 magnifier_middle_is "$s" "$(board_code 111 111)"
  xdotool key Return
  check "[$run] Return ends the pick" pick_ended
  check "[$run] arrows move one device pixel, Shift ten" [ "$(copied)" = "$(board_code 111 111)" ]

  xdotool mousemove 200 30
  pick_starts
  xdotool key space
  check "[$run] Space ends the pick" pick_ended
  check "[$run] and takes the pixel too" [ "$(copied)" = "$(board_code 200 30)" ]

  pick_starts
  xdotool mousemove 10 10
  # Seen there, so that an Esc that took the pixel would take another colour.
  until_deadline 10 magnifier_middle_is "$s" "$(board_code 10 10)"
  xdotool key Escape
  check "[$run] Esc ends the pick" pick_ended
  check "[$run] and changes nothing" [ "$(copied)" = "$(board_code 200 30)" ]
  pick_starts
  xdotool mousemove 10 10 click 3
  check "[$run] a right click ends the pick" pick_ended
  check "[$run] and changes nothing" [ "$(copied)" = "$(board_code 200 30)" ]

  pick_starts
  local corner
  for corner in "0 0" "1023 0" "0 767" "1023 767" "600 767"; do
    # shellcheck disable=SC2086
    move_with_magnifier $corner
    # shellcheck disable=SC2086
    check "[$run] at $corner the magnifier stays on the screen, clear of the pointer" \
      magnifier_placed $corner 0 1024
  done
  xdotool key Escape
  pick_ended

  # Pigmora's own preview: the teal ground of the third sample at the panel's top.
  client_geometry "$main"
  if [ "$run" = "scale 1" ]; then
    xdotool mousemove $((win_x + 100)) $((win_y + 150)) click 3
    until_deadline 10 menu_up
    xdotool key p
    check "[$run] the menu's Pick item starts a pick too, once the menu has let go" \
      magnifier_comes_up
    xdotool key Escape
    pick_ended
  fi
  xdotool mousemove $((win_x + 142 * s)) $((win_y + 178 * s))
  pick_starts
  xdotool click 1
  pick_ended
  check "[$run] a pick over Pigmora's own window takes its pixel" [ "$(copied)" = "#008080" ]

  stop_app
}

picks "scale 1" 1 "$pigmora"

# Another program holds the pointer: an error box says so, and nothing stays taken.
start_app "$main_title" "$pigmora"
within 10 active "$app_window"
xdotool key ctrl+r
before=$(copied)
start_helper "$board" --hold-pointer
xdotool key ctrl+p
titled_windows_are() { # count
  [ "$(xdotool search --onlyvisible --pid "$app_pid" --name "$main_title" | wc -l)" -eq "$1" ]
}
check "[busy] with the pointer held elsewhere, Ctrl+P brings up an error box" \
  within 10 titled_windows_are 2
kill "$helper_pid"
wait "$helper_pid" 2>/dev/null
xdotool key Return
check "[busy] which closes" within 10 titled_windows_are 1
check "[busy] with the colour as it was" [ "$(copied)" = "$before" ]
check "[busy] and nothing left taken" both_free
stop_app
picks "scale 2" 2 env QT_SCALE_FACTOR=2 "$pigmora"
echo "Xft.dpi: 192" | xrdb -merge
picks "192 dpi" 2 "$pigmora"
xrdb -remove

# Two monitors side by side on one X screen: each keeps the magnifier on itself.
if command -v xrandr >/dev/null; then
  xrandr --setmonitor left 512/135x768/203+0+0 screen >/dev/null
  xrandr --setmonitor right 512/135x768/203+512+0 none >/dev/null
  "$board" 600 0 &
  desktop_pids+=($!)
  start_app "$main_title" "$pigmora"
  within 10 active "$app_window"
  xdotool mousemove 500 300
  pick_starts
  check "[two monitors] at the left one's right edge the magnifier stays on it" \
    within 5 magnifier_placed 500 300 0 512
  xdotool mousemove 515 300
  # Placed for the pointer's last place, the magnifier would be on the left monitor.
  check "[two monitors] at the right one's left edge it stays on that one" \
    within 5 magnifier_placed 515 300 512 1024
  xdotool mousemove $((600 + 37)) 81 click 1
  pick_ended
  check "[two monitors] a pick on the right monitor takes its pixel" \
    [ "$(copied)" = "$(board_code 37 81)" ]
  stop_app
else
  echo "skip    two monitors: needs xrandr (x11-xserver-utils)"
fi

# A plain X server with a WAYLAND_DISPLAY left over from another session, and a portal on
# the bus: the server is not Xwayland, so Pigmora reads the screen itself and asks no portal.
read -r bus_address bus_pid < <(dbus-daemon --config-file="$bus_conf" --fork --print-address=1 --print-pid=1 |
  tr '\n' ' ')
desktop_pids+=("$bus_pid")
DBUS_SESSION_BUS_ADDRESS=$bus_address "$portal" --answer-delay 500 >"$portal_out" &
desktop_pids+=($!)
within 5 grep -q ready "$portal_out"
start_app "$main_title" env WAYLAND_DISPLAY=wayland-pigmora-test \
  DBUS_SESSION_BUS_ADDRESS="$bus_address" "$pigmora"
within 10 active "$app_window"
xdotool mousemove 37 81
check "[stale WAYLAND_DISPLAY] Ctrl+P brings up the magnifier" pick_starts
check "[stale WAYLAND_DISPLAY] and takes the pointer and the keyboard" both_held
xdotool click 1
pick_ended
check "[stale WAYLAND_DISPLAY] a click takes the pixel from the X server" \
  [ "$(copied)" = "$(board_code 37 81)" ]
check "[stale WAYLAND_DISPLAY] and the portal was never asked" not grep -q PickColor "$portal_out"
stop_app

# A screen of 320 x 240 logical pixels (640 x 480 at scale 2), where the magnifier fits on
# no side of the pointer: whatever it covers, the grid and the colour taken are the
# screen's, never the magnifier's own pixels, and it never lies under the pointer.
stop_desktop
start_desktop 640x480
start_app "$main_title" env QT_SCALE_FACTOR=2 "$pigmora"
within 10 active "$app_window"
"$board" 0 0 & # over the main window, which fills most of this screen
desktop_pids+=($!)
within 10 shown '^Pigmora test board$'
# True when the magnifier leaves the device pixel x, y uncovered.
magnifier_clear_of() { # x y
  client_geometry "$(magnifier)" || return 1
  [ "$1" -lt "$win_x" ] || [ "$1" -ge $((win_x + win_w)) ] ||
    [ "$2" -lt "$win_y" ] || [ "$2" -ge $((win_y + win_h)) ]
}
for point in "200 200" "130 110" "240 40"; do
  read -r px py <<<"$point"
  xdotool mousemove "$px" "$py"
  check "[320 x 240] at $px,$py Ctrl+P brings up the magnifier" pick_starts
  check "[320 x 240] at $px,$py its middle shows the screen's pixel" \
    until_deadline 10 magnifier_middle_is 2 "$(board_code "$px" "$py")"
  check "[320 x 240] at $px,$py it leaves the pointer's pixel uncovered" magnifier_clear_of "$px" "$py"
  check "[320 x 240] at $px,$py   and the pixels round it" \
    [ "$(magnifier_cell 2 7 -7)$(magnifier_cell 2 -7 7)" = "$(board_code $((px + 7)) $((py - 7)))$(board_code $((px - 7)) $((py + 7)))" ]
  xdotool key Return
  pick_ended
  check "[320 x 240] at $px,$py Return takes the screen's pixel" \
    [ "$(copied)" = "$(board_code "$px" "$py")" ]
done
stop_app

# Ten bits a channel, as on many current monitors: each channel is rounded to 8 bits, not
# cut (#123456 reads as #113355 when cut).
stop_desktop
start_desktop 640x480 openbox 30
xsetroot -solid '#123456'
start_app "$main_title" "$pigmora"
within 10 active "$app_window"
xdotool mousemove 20 20
check "[30-bit screen] Ctrl+P brings up the magnifier" pick_starts
xdotool click 1
pick_ended
check "[30-bit screen] a click takes the root's #123456 exactly" [ "$(copied)" = "#123456" ]
stop_app

finish
