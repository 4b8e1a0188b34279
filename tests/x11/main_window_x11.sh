#!/usr/bin/env bash
# The main window on a real X server with a window manager: placement, pointer, staying on
# top, the launcher's notice, and the command-line rule for the gamma.
#
#   main_window_x11.sh PIGMORA STARTUP_NOTICE_LISTENER
set -u
pigmora=$(readlink -f "$1")
listener=$(readlink -f "$2")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop

# Started by a launcher, which shows that it is starting (a busy pointer, an entry on the task
# bar) until the program says its window is up, under the id the launcher gave it.
notices=$(mktemp)
trap 'kill "${desktop_pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -f "$notices"' EXIT
"$listener" >"$notices" &
desktop_pids+=($!)
within 5 grep -qx listening "$notices"
start_app "$main_title" env DESKTOP_STARTUP_ID=pigmora-check-42_TIME0 "$pigmora"
main=$app_window
check "the main window is mapped" [ -n "$main" ]
check "the launcher hears that it has started, under its id" \
  within 10 grep -qx 'remove: ID=pigmora-check-42_TIME0' "$notices"
# The outer frame's place (left top width height) at the bottom right of a 1024 x 768 screen.
at_bottom_right() { [ "$1" -eq $((1024 - $3 - 16)) ] && [ "$2" -eq $((768 - $4 - 32)) ]; }
# Reads the window's outer frame: sets outer_x, outer_y, outer_w and outer_h.
outer_geometry() { # window
  client_geometry "$1" && frame_extents "$1" || return 1
  outer_x=$((win_x - frame_l)) outer_y=$((win_y - frame_t))
  outer_w=$((win_w + frame_l + frame_r)) outer_h=$((win_h + frame_t + frame_b))
}
placed_bottom_right() { # window
  outer_geometry "$1" && at_bottom_right "$outer_x" "$outer_y" "$outer_w" "$outer_h"
}
pointer_on_strip() { client_geometry "$main" && pointer_at $((win_x + 150)) $((win_y + 36)); }
within 10 placed_bottom_right "$main"
check "client area is 348 x 232" [ "$win_w" -eq 348 -a "$win_h" -eq 232 ]
check "outer left edge is 16 px from the screen's right" \
  [ "$outer_x" -eq $((1024 - outer_w - 16)) ]
check "outer top edge is 32 px above the screen's bottom" \
  [ "$outer_y" -eq $((768 - outer_h - 32)) ]
check "the pointer sits on the middle of the hue strip" within 5 pointer_on_strip
check "the window stays on top" within 5 has_state "$main" _NET_WM_STATE_ABOVE
check "the window has the keyboard" within 5 active "$main"
# What the desktop shows for it (the task bar, the window switcher) is read off the window.
icon_sizes() { xprop -id "$main" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u; }
check "the mapped window carries its icon at 32 and 48 pixels" \
  [ "$(icon_sizes | tr '\n' ' ')" = "Icon (32 x 32) Icon (48 x 48) " ]

# Another program's window, also on top, takes the keyboard and covers Pigmora: within
# one timer tick Pigmora is back above it, and the keyboard stays with the other program.
xmessage -geometry 400x300+600+400 "another program" &
other_pid=$!
desktop_pids+=("$other_pid")
other=$(timeout 10 xdotool search --sync --onlyvisible --class xmessage | head -n 1)
wmctrl -i -r "$other" -b add,above
# A tick may fall right after the activation and raise Pigmora before the look: then the
# other window is activated once more.
covered() {
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$other"
    within 0.5 stacked_above "$other" "$main" && return 0
  done
  return 1
}
check "the other program's window covers Pigmora" covered
# Within a tick (2.5 s), with some room for a loaded machine.
check "the timer raises Pigmora above it" within 4 stacked_above "$main" "$other"
check "without taking its keyboard" active "$other"

# A window above that covers nothing of Pigmora, beside it or minimised, is no reason to
# raise it: over two ticks it stays below both.
xmessage -geometry 300x200+20+20 -title beside ' ' >/dev/null 2>&1 &
desktop_pids+=($!)
beside=$(managed_window '^beside$')
wmctrl -i -r "$beside" -b add,above
# A tick may fall between the activation and the minimising: then once more.
minimised_above() {
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$other"
    xdotool windowminimize --sync "$other"
    xdotool windowactivate --sync "$beside"
    stacked_above "$other" "$main" && stacked_above "$beside" "$main" && return 0
  done
  return 1
}
check "[not covering] a window beside Pigmora and a minimised one lie above it" minimised_above
check "[not covering] over two ticks Pigmora is not raised over the one beside" \
  never_during 6 stacked_above "$main" "$beside"
check "[not covering]   nor over the minimised one" not stacked_above "$main" "$other"
kill "$other_pid"
stop_app

# The pointer follows the window's placement for a second after it shows, but not once the
# user has taken it elsewhere: the last look then leaves it where the user put it.
start_app "$main_title" "$pigmora"
main=$app_window
# The user takes the pointer away once the window has put it on the hue strip.
within 10 pointer_on_strip
xdotool mousemove 40 40
check "a pointer moved away while the window settles stays where the user put it" \
  never_during 2 not pointer_at 40 40
stop_app

# A row's caption lets presses through to its slider and still shows its hint. Alt with a
# key that names no access key types nothing; AltGr on a German layout still types.
start_app "$main_title" "$pigmora"
main=$app_window
within 10 placed_bottom_right "$main"
within 10 active "$main"
client_geometry "$main"
at() { echo $((win_x + $1)) $((win_y + $2)); } # a client point on the screen
# What a field holds, read through the selection it makes when all of it is selected. The
# click lands 8 px left of the point, where click_end_of does not click: two clicks close
# in place and time make a double click, which selects a word.
field_text() { # client x y
  new_text_after primary mousemove $(at $(($1 - 8)) "$2") click 1 key ctrl+a
}
field_is() { [ "$(field_text "$1" "$2")" = "$3" ]; } # client x y, text
# A click right of a field's short text puts the cursor after its last character (End
# would end the program). Soon after field_text's click 8 px away it may count as the third
# of a triple click, which selects the whole text: Right then leaves the cursor at the end
# with nothing selected.
click_end_of() { xdotool mousemove $(at "$1" "$2") click 1 key Right; } # client x y
check "hovering the caption H shows its hint" hover_shows_tooltip $(at 5 52)
xdotool mousemove $(at 300 108) click --repeat 3 1 type 255 # V: red
xdotool key Tab
click_end_of 320 52
xdotool key alt+5
check "Alt+5 at the end of the H field of red leaves red" [ "$(copied)" = "#FF0000" ]
xdotool mousemove $(at 20 12) click 1 key Right Right Right Right # the YCC tab
until_deadline 10 field_is 320 52 76 # its Y field shows red's 76
click_end_of 320 52
xdotool key alt+g
check "Alt+G in the Y field on YCC leaves the field and the colour" \
  [ "$(field_text 320 52) $(copied)" = "76 #FF0000" ]
setxkbmap -layout de
click_end_of 320 52
xdotool key braceleft # AltGr+7
check "AltGr on a German layout still types" [ "$(field_text 320 52)" = "76{" ]
setxkbmap -layout us
stop_app

# Any argument sets the gamma to 2.2, whatever it says: the toolkit's own options too are
# arguments, and none of them changes the window (caption, place, direction).
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
differ() { ! same "$@"; }
# A part of the screen, taken once it shows more than one colour (the text is painted) and
# two looks 0.1 s apart agree: a window just shown on a loaded machine may not have finished
# painting.
settled_crop() { # geometry, file
  import -window root -crop "$1" "$2" 2>/dev/null
  until_deadline 10 crop_settled "$1" "$2"
  rm -f "$2.next.png"
}
crop_settled() { # geometry, file: the file holds the latest look
  sleep 0.1
  import -window root -crop "$1" "$2.next.png" 2>/dev/null
  if same "$2" "$2.next.png" && [ "$(convert "$2" -format %k info:)" -gt 1 ]; then
    return 0
  fi
  mv "$2.next.png" "$2"
  return 1
}
gamma_field() { # picture name, arguments...
  local name=$1
  shift
  start_app "$main_title" "$pigmora" "$@"
  shown_window=$app_window
  within 10 placed_bottom_right "$app_window"
  shown_place="$outer_x $outer_y $outer_w $outer_h"
  client_geometry "$app_window"
  settled_crop "40x26+$((win_x + 187))+$((win_y + 137))" "$name.png"
  settled_crop "120x24+$win_x+$win_y" "$name-tabs.png"
  stop_app
}
work=$(mktemp -d)
cd "$work" || exit 1
gamma_field plain
gamma_field argument anything
check "an argument sets the gamma to 2.2" differ plain.png argument.png
for option in "-reverse" "-title foo" "-display $DISPLAY" "-style fusion" "-qwindowgeometry 10x10+0+0"; do
  # shellcheck disable=SC2086 # the option and its value are two arguments
  gamma_field option $option
  check "started with $option: the caption is Pigmora." [ -n "$shown_window" ]
  check "  at the bottom right" at_bottom_right $shown_place
  check "  with gamma 22" same argument.png option.png
  check "  and the tabs from the left, unmirrored" same argument-tabs.png option-tabs.png
done
cd / && rm -rf "$work"

# Under load the window manager may move a new window more than once while it frames it:
# at every start on a fresh server the pointer ends on the hue strip of the window where it
# really is, and stays there once the window has settled.
# Outside this shell's children, which stop_desktop waits for; each ends by itself too.
mapfile -t busy < <(sh -c 'for _ in 1 2 3; do
  timeout 180 sh -c "while :; do :; done" >/dev/null 2>&1 & echo $!; done')
landed=0
for _ in $(seq 20); do
  stop_desktop
  start_desktop
  start_app "$main_title" "$pigmora"
  main=$app_window
  # Looked at again once the pointer has stopped following the window (1 s after it shows).
  within 10 pointer_on_strip && sleep 1.5 && pointer_on_strip && landed=$((landed + 1))
  stop_app
done
kill "${busy[@]}" 2>/dev/null
check "beside three busy loops, the pointer lands on the hue strip at 20 of 20 starts ($landed)" \
  [ "$landed" -eq 20 ]

finish
