#!/usr/bin/env bash
# The real program on a Wayland desktop, through Xwayland: sway without a screen, with the
# desktop portal and its wlroots backend. Where the window and the pointer land when sway
# places the window itself, a colour picked through the portal, the clipboard once the
# program has ended, and the error box where the desktop offers no picking.
#   sway_wayland.sh PIGMORA VIRTUAL_POINTER
set -u
here=$(dirname "$(readlink -f "$0")")
. "$here/wayland_lib.sh"
enter_private_world "$0" "$@"
pigmora=$(readlink -f "$1")
pointer_device=$(readlink -f "$2")
background='#3A6EA5' # sway.config's

start_wayland_desktop "$here/sway.config"
# The seat's only pointer, moved and clicked by the lines written to it.
mkfifo /tmp/pointer
exec 7<>/tmp/pointer
"$pointer_device" 1280 1024 <&7 >/tmp/pointer.out &
desktop_pids+=($!)
within 5 grep -q ready /tmp/pointer.out || { echo "the pointer did not come up" >&2; exit 1; }
pointer() { echo "$*" >&7; }

copied() {
  xdotool key --clearmodifiers ctrl+c
  sleep 0.3
  timeout 5 wl-paste --no-newline 2>/dev/null
}

# True when the pointer, as the X server sees it, lies on client point x, y of a window.
pointer_on() { # window x y
  client_geometry "$1" || return 1
  [[ $(xdotool getmouselocation) == "x:$((win_x + $2)) y:$((win_y + $3)) "* ]]
}
hue_strip_centre=(150 36)
palette_centre=(92 92)

start_app '^Pigmora\.$' "$pigmora"
xwayland=$(pgrep -x Xwayland)
check "[start] the window maps" [ -n "$app_window" ]
client_geometry "$app_window"
check "[start] sway places it itself, not at the bottom right it asks for ($win_x,$win_y)" \
  [ "$win_x" -lt 900 ]
check "[start] the pointer sits on the middle of the hue strip, where the window really is" \
  within 2 pointer_on "$app_window" "${hue_strip_centre[@]}"
check "[start] and Xwayland lives on" alive "$xwayland"

# A visible window of the program's besides the main window.
other_window() { xdotool search --onlyvisible --pid "$app_pid" | grep -vx "$app_window" | head -n 1; }
other_window_shown() { [ -n "$(other_window)" ]; }

xdotool key shift+w
within 2 other_window_shown
palette=$(other_window)
check "[palette] Shift+W puts the pointer on the middle of the palette" \
  within 2 pointer_on "$palette" "${palette_centre[@]}"
xdotool key End
check "[palette] and End back on the hue strip" \
  within 2 pointer_on "$app_window" "${hue_strip_centre[@]}"

xdotool key ctrl+p
running() { pgrep -x "$1" >/dev/null; }
check "[pick] Ctrl+P asks the portal, which lets the user point at a pixel" within 3 running slurp
# The pixel at x, y of what the output shows.
shown_at() { grim -g "$1,$2 1x1" -t ppm - | convert ppm:- -format '#%[hex:p{0,0}]' info:; }
pointing_shown() { [ "$(shown_at 5 5)" != "$background" ]; } # the picker lightens the screen
check "[pick] its picker comes up over the screen" within 3 pointing_shown
# The picker takes the place of the pointer's last motion over it.
pointer move 40 40
sleep 0.1
pointer move 60 50
sleep 0.1
pointer click
check "[pick] a click there ends the pick" within 3 not running slurp
# The portal answers once it has read the pixel, a little after the picker has gone.
copied_is() { [ "$(copied)" = "$1" ]; }
check "[pick] and takes the background's colour" within 3 copied_is "$background"

xdotool key ctrl+r
code=$(copied)
check "[exit] Ctrl+C copies a code" grep -qx '#[0-9A-F]\{6\}' <<<"$code"
xdotool key End
check "[exit] End ends the program" within 5 not alive "$app_pid"
sleep 2
check "[exit] the code it copied is on the clipboard 2 s later" \
  [ "$(timeout 5 wl-paste --no-newline 2>/dev/null)" = "$code" ]

stop_wayland_desktop
start_wayland_desktop "$here/sway.config" none
start_app '^Pigmora\.$' "$pigmora"
xdotool key ctrl+p
check "[no picking] without a backend to the portal, Ctrl+P brings up an error box" \
  within 3 other_window_shown
xdotool key Return
check "[no picking] which closes with Return" within 2 not other_window_shown
stop_app

finish
