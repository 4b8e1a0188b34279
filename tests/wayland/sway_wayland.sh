#!/usr/bin/env bash
# The real program on a Wayland desktop, through Xwayland: sway without a screen, with the
# desktop portal and its wlroots backend. Where the window and the pointer land when sway
# places the window itself, a colour picked through the portal, a pick ended by Esc, the
# clipboard once the program has ended, the sample window dragged by the window manager after
# a pick, and the error box where the desktop offers no picking.
#   sway_wayland.sh PIGMORA VIRTUAL_POINTER
set -u
here=$(dirname "$(readlink -f "$0")")
. "$here/wayland_lib.sh"
enter_private_world "$0" "$@"
pigmora=$(readlink -f "$1")
pointer_device=$(readlink -f "$2")
background='#3A6EA5' # sway.config's

# The seat's only pointer, moved and clicked by the lines written to it.
mkfifo /tmp/pointer
exec 7<>/tmp/pointer
start_pointer() {
  rm -f /tmp/pointer.out
  "$pointer_device" 1280 1024 <&7 >/tmp/pointer.out &
  desktop_pids+=($!)
  within 5 grep -q ready /tmp/pointer.out || { echo "the pointer did not come up" >&2; exit 1; }
}
pointer() { echo "$*" >&7; }

# First a desktop whose pointer is all clear, as a hidden one is (see make_cursor_theme).
start_wayland_desktop sway "$here/sway.config"
start_pointer

# True when the pointer, as the X server sees it, lies on client point x, y of a window.
pointer_on() { # window x y
  client_geometry "$1" || return 1
  [[ $(xdotool getmouselocation) == "x:$((win_x + $2)) y:$((win_y + $3)) "* ]]
}
hue_strip_centre=(150 36)
palette_centre=(92 92)

start_app "$main_title" "$pigmora"
xwayland=$(pgrep -x Xwayland)
check "[start] the window maps" [ -n "$app_window" ]
client_geometry "$app_window"
check "[start] sway places it itself, not at the bottom right it asks for ($win_x,$win_y)" \
  [ "$win_x" -lt 900 ]
check "[start] the pointer sits on the middle of the hue strip, where the window really is" \
  within 10 pointer_on "$app_window" "${hue_strip_centre[@]}"
check "[start] and Xwayland lives on" alive "$xwayland"

# A visible window of the program's besides the main window.
other_window() { xdotool search --onlyvisible --pid "$app_pid" | grep -vx "$app_window" | head -n 1; }
other_window_shown() { [ -n "$(other_window)" ]; }

xdotool key shift+w
within 10 other_window_shown
palette=$(other_window)
check "[palette] Shift+W puts the pointer on the middle of the palette" \
  within 10 pointer_on "$palette" "${palette_centre[@]}"
xdotool key End
check "[palette] and End back on the hue strip" \
  within 10 pointer_on "$app_window" "${hue_strip_centre[@]}"
# Opened by a click on W3C, the palette takes the pointer while the button is still held:
# Xwayland then carries out the first move, to the place asked for, only when the palette
# goes, after the move back to the hue strip.
within 10 not other_window_shown
client_geometry "$app_window"
pointer move $((win_x + 322)) $((win_y + 149))
# The click once Xwayland has the pointer on the button.
within 10 pointer_at $((win_x + 322)) $((win_y + 149))
pointer click
within 10 other_window_shown
palette=$(other_window)
check "[palette by a click] the pointer goes to the middle of the palette" \
  within 10 pointer_on "$palette" "${palette_centre[@]}"
xdotool key End
check "[palette by a click] and End back on the hue strip, to stay" \
  eval 'within 10 pointer_on "$app_window" "${hue_strip_centre[@]}" &&
    never_during 1.2 not pointer_on "$app_window" "${hue_strip_centre[@]}"'

xdotool key ctrl+p
running() { pgrep -x "$1" >/dev/null; }
check "[pick] Ctrl+P asks the portal, which lets the user point at a pixel" within 10 running slurp
# The pixel at x, y of what the output shows.
shown_at() { grim -g "$1,$2 1x1" -t ppm - | convert ppm:- -format '#%[hex:p{0,0}]' info:; }
pointing_shown() { [ "$(shown_at 5 5)" != "$background" ]; } # the picker lightens the screen
check "[pick] its picker comes up over the screen" until_deadline 10 pointing_shown
# The picker takes the place of the pointer's last motion over it, which it reads off the
# Wayland side, where no X program sees the pointer: the motions and the click come at a
# hand's pace, each apart from the last.
point_and_click() {
  pointer move 40 40
  sleep 0.1
  pointer move 60 50
  sleep 0.1
  pointer click
}
point_and_click
check "[pick] a click there ends the pick" within 10 not running slurp
# The portal answers once it has read the pixel, a little after the picker has gone.
check "[pick] and takes the background's colour" until_deadline 15 copied_is "$background"

# Esc in the portal's picker: its wlroots backend answers that with response 2, "ended
# otherwise", as it answers its own failures. The desktop can pick, so no box may say it
# cannot, nor stand in the way of the next pick. The Esc goes to the picker on the Wayland
# side (wtype); wtype's keyboard brings a keymap of its own, holding Escape alone, which
# Xwayland takes over, so the X keymap is put back after it for xdotool's keys.
xkbcomp -xkb "$DISPLAY" /tmp/keymap.xkb 2>/dev/null
escape_in_picker() {
  local try
  for try in 1 2 3; do
    # The pause after the keymap: without it sway now and then drops the key.
    wtype -s 300 -k Escape
    xkbcomp /tmp/keymap.xkb "$DISPLAY" 2>/dev/null
    within 1 not running slurp && return 0
  done
  return 1
}
# The program's visible windows besides the main window: managed by sway (a box), or not (a
# note, as a tooltip is).
other_windows() { xdotool search --onlyvisible --pid "$app_pid" | grep -vx "$app_window"; }
unmanaged() { xwininfo -id "$1" | grep -q 'Override Redirect State: yes'; }
managed_window_shown() {
  local w
  for w in $(other_windows); do unmanaged "$w" || return 0; done
  return 1
}
# A note shows with the X pointer no more than 40 px outside it.
note_beside_pointer() {
  local w X Y
  eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
  for w in $(other_windows); do
    unmanaged "$w" && client_geometry "$w" || continue
    ((X >= win_x - 40 && X < win_x + win_w + 40 && Y >= win_y - 40 && Y < win_y + win_h + 40)) &&
      return 0
  done
  return 1
}
xdotool key ctrl+p
until_deadline 10 pointing_shown || echo "Ctrl+P brought up no picker" >&2
escape_in_picker || echo "Esc did not end the picker" >&2
check "[esc] a note beside the pointer says no colour was picked" within 10 note_beside_pointer
check "[esc] no box comes up" not managed_window_shown
xdotool key ctrl+p
check "[esc] the next Ctrl+P starts a pick at once" until_deadline 10 pointing_shown
point_and_click # and the pick ends
within 10 not running slurp

within 10 focused "$app_window"
xdotool key ctrl+r
code=$(copied)
check "[exit] Ctrl+C copies a code" grep -qx '#[0-9A-F]\{6\}' <<<"$code"
xdotool key End
check "[exit] End ends the program" within 10 not alive "$app_pid"
# The time is the point: the code must still be pasted once the holder and the compositor's
# bridge, which says it saved the code, are done with each other.
sleep 2
check "[exit] the code it copied is on the clipboard 2 s later" clipboard_is "$code"

# Then a desktop whose pointer shows, as users have: the first drag after the program has
# moved the pointer (the palette) and after a pick. On the all-clear desktop, Xwayland's
# stand-in for those moves outlives them and its pointer drifts from sway's: the press
# there went to the root window, far from the sample window, 5 times in 8.
stop_wayland_desktop
start_wayland_desktop sway "$here/sway.config" wlr dot
start_pointer
start_app "$main_title" "$pigmora"
within 10 focused "$app_window"
client_geometry "$app_window"
pointer move $((win_x + 322)) $((win_y + 149)) # W3C
within 10 pointer_at $((win_x + 322)) $((win_y + 149))
pointer click
within 10 other_window_shown
xdotool key End
within 10 not other_window_shown
xdotool key ctrl+p
until_deadline 10 pointing_shown || echo "Ctrl+P brought up no picker" >&2
point_and_click
check "[drag] a pick on a desktop whose pointer shows ends" within 10 not running slurp
# Dragging the sample window by a sample line: sway moves X11 windows only itself, so the
# window asks it to. sway takes the move over from where the pointer is when the request
# comes, and the window then trails the pointer by what it moved before: the first motion is
# one pixel, as a hand's first one is, and the rest waits for the request itself, read off
# the root window, where the window sends it. The window must land within 4 px of 200,150
# away; the path keeps it whole on the output, so nothing clamps it.
xdotool key shift+s
sample=$(timeout 5 xdotool search --sync --onlyvisible --name "$sample_title" | head -n 1)
# sway places the window itself, a moment after it shows: its place is read once it stays.
within 10 window_settled "$sample"
client_geometry "$sample"
x0=$win_x y0=$win_y
abs() { echo $(($1 < 0 ? -$1 : $1)); }
moved_by() { # dx dy, within 4 px
  client_geometry "$sample" &&
    (($(abs $((win_x - x0 - $1))) <= 4 && $(abs $((win_y - y0 - $2))) <= 4))
}
stdbuf -oL xev -root -event substructure >/tmp/root.events 2>/dev/null &
desktop_pids+=($!)
moves_asked() { grep -c _NET_WM_MOVERESIZE /tmp/root.events; }
more_moves_asked() { [ "$(moves_asked)" -gt "$1" ]; }
# One press, motion and release; false when no move was asked for while the button was down.
drag_sample() {
  local at_x=$((x0 + 60)) at_y=$((y0 + 110)) asked step # on the 14pt line
  asked=$(moves_asked)
  pointer move $at_x $at_y
  sleep 0.2
  pointer press
  sleep 0.1
  pointer move $((at_x + 1)) $((at_y + 1))
  if ! within 5 more_moves_asked "$asked"; then
    pointer release
    return 1
  fi
  # sway reads the request and the pointer from two sockets: the next motion comes after.
  sleep 0.2
  for step in 1 2 3 4 5 6 7 8 9 10; do
    pointer move $((at_x + 20 * step)) $((at_y + 15 * step))
    sleep 0.05
  done
  sleep 0.2
  pointer release
}
drag_moves_window() {
  drag_sample || { echo "the press asked for no move" >&2; return 1; }
  within 2 moved_by 200 150 && return 0
  client_geometry "$sample"
  echo "the sample window moved by $((win_x - x0)),$((win_y - y0))" >&2
  return 1
}
check "[drag] the sample window, pressed on its text, follows the pointer 200,150 away" \
  drag_moves_window
# The press gave the sample window the keyboard. sway keeps no window above others, so the
# main window's timer asks nothing of it: over two ticks the main window never turns urgent.
main_urgent() { swaymsg "[urgent=latest title=\"$main_title\"] nop" >/dev/null 2>&1; }
check "[drag] while the sample window has the keyboard, the main window never turns urgent" \
  never_during 5.5 main_urgent

stop_app

stop_wayland_desktop
start_wayland_desktop sway "$here/sway.config" none
start_app "$main_title" "$pigmora"
within 10 focused "$app_window"
xdotool key ctrl+p
check "[no picking] without a backend to the portal, Ctrl+P brings up an error box" \
  within 10 other_window_shown
xdotool key Return
check "[no picking] which closes with Return" within 10 not other_window_shown
stop_app

finish
