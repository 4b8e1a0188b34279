#!/usr/bin/env bash
# The commands, the sample window and the palette on a real X server with a window
# manager: where windows appear, dragging, staying on top, and the clipboard as another
# program reads it.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop

start_app "$main_title" "$pigmora"
main=$app_window
within 10 active "$main"

check "Ctrl+C puts exactly the code on the clipboard" copied_is "#000000"
check "with nothing after it" [ "$(xclip -o -selection clipboard | wc -c)" -eq 7 ]

# The sample window opens at the bottom left and leaves the keyboard with the main window.
xdotool key shift+s
sample=$(managed_window "$sample_title")
check "Shift+S shows the sample window" [ -n "$sample" ]
check "at the bottom left of the screen" within 5 window_at "$sample" 16 $((768 - 200 - 32))
check "with the keyboard left with the main window" never_during 1 not active "$main"
check "the sample window stays on top too" within 5 has_state "$sample" _NET_WM_STATE_ABOVE
check "its hints show while the main window has the keyboard" \
  hover_shows_tooltip $((win_x + 248)) $((win_y + 20))

# Dragging by a sample line and by the background moves it; a right click opens nothing.
# The motions come at a hand's pace, each a motion event of its own.
drag() { # x y dx dy, screen coordinates
  xdotool mousemove "$1" "$2" mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove $(($1 + $3 * step / 5)) $(($2 + $4 * step / 5))
    sleep 0.05
  done
  xdotool mouseup 1
}
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
sample_near() { client_geometry "$sample" && near "$win_x" "$1" && near "$win_y" "$2"; } # x y
# Nothing moves it for a second after a gesture that must not.
sample_stays_at() { never_during 1 not window_at "$sample" "$1" "$2"; } # x y
drag $((win_x + 40)) $((win_y + 175)) 150 -120
x0=$win_x y0=$win_y
within 5 sample_near $((x0 + 150)) $((y0 - 120))
check "dragging the 20pt line moves the window" near "$win_x" $((x0 + 150))
check "  vertically too" near "$win_y" $((y0 - 120))
drag $((win_x + 300)) $((win_y + 120)) 60 -40
x1=$((win_x + 60)) y1=$((win_y - 40))
within 5 sample_near "$x1" "$y1"
check "dragging the background moves it" near "$win_x" "$x1"
named_windows() { xwininfo -root -children | grep -c '"'; }
more_named_windows_than() { [ "$(named_windows)" -gt "$1" ]; }
windows_before=$(named_windows)
xdotool mousemove $((win_x + 100)) $((win_y + 120)) click 3
check "a right click opens no menu" never_during 1 more_named_windows_than "$windows_before"

# Stay-on-top switches both windows. It stays off while keys go to the sample window: the
# main window's timer takes the keyboard back at its next tick, which under load can fall
# between two keys.
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
check "Ctrl+T takes the main window off the top" within 5 not has_state "$main" _NET_WM_STATE_ABOVE
check "  and the sample window" within 5 not has_state "$sample" _NET_WM_STATE_ABOVE

# Shown again while another program's window covers it, the sample window comes to the
# front as a first show puts it, and the keyboard stays with the main window.
client_geometry "$sample"
xmessage -geometry 400x300+$((win_x + 20))+$((win_y - 40)) -title cover ' ' >/dev/null 2>&1 &
cover_pid=$!
desktop_pids+=("$cover_pid")
cover=$(managed_window '^cover$')
xdotool windowactivate --sync "$cover"
check "[covered] another program's window lies over the sample window" \
  within 5 stacked_above "$cover" "$sample"
xdotool windowactivate --sync "$main"
xdotool key shift+s
check "[covered] Shift+S brings the sample window above it" \
  within 5 stacked_above "$sample" "$cover"
check "[covered] with the keyboard left with the main window" never_during 1 not active "$main"
kill "$cover_pid"
check "[covered] the other window goes" within 5 not mapped "$cover"

# Its native window may be made anew when it is shown again after a change of style: it is
# looked up again, and read once it has come to rest.
show_sample() {
  xdotool windowactivate --sync "$main"
  xdotool key shift+s
  sample=$(managed_window "$sample_title")
  until_deadline 10 window_settled "$sample"
}
body_tag='<BODY BGCOLOR="#FFFFFF" TEXT="#000000">'

# Ctrl+C and End while the sample window has the keyboard are its own.
xdotool windowactivate --sync "$sample"
check "Ctrl+C in the sample window copies the BODY tag" copied_is "$body_tag"
client_geometry "$sample"
closed_x=$win_x closed_y=$win_y
xdotool key End
check "End hides the sample window" within 5 not shown "$sample_title"
check "and leaves the program running" never_during 1 not alive "$app_pid"
show_sample
check "the sample command puts it back where it was closed" \
  window_at "$sample" "$closed_x" "$closed_y"

# The hidden sample window is switched too.
xdotool windowactivate --sync "$sample"
xdotool key End
within 5 not shown "$sample_title"
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
check "Ctrl+T again puts the main window on top" within 5 has_state "$main" _NET_WM_STATE_ABOVE
show_sample
check "  and the sample window, hidden meanwhile, shows on top" \
  within 5 has_state "$sample" _NET_WM_STATE_ABOVE
xdotool windowactivate --sync "$sample"
xdotool key End
within 5 not shown "$sample_title"

# A tap (press and release at once) activates the sample window and moves nothing: its own
# Ctrl+C and End act straight after. Stay-on-top is off again meanwhile.
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
within 5 not has_state "$main" _NET_WM_STATE_ABOVE
tap_then_keys() { # what, x, y relative to the sample window
  show_sample
  client_geometry "$sample"
  local x0=$win_x y0=$win_y
  xdotool mousemove $((x0 + $2)) $((y0 + $3)) click 1
  within 5 active "$sample"
  check "after a tap on $1, Ctrl+C copies the BODY tag" copied_is "$body_tag"
  check "  the window has not moved" window_at "$sample" "$x0" "$y0"
  xdotool mousemove $((x0 + $2 + 40)) $((y0 + $3 - 20))
  check "  nor follows the pointer after it" sample_stays_at "$x0" "$y0"
  xdotool key End
  check "  and End hides it" within 5 not shown "$sample_title"
}
tap_then_keys "the background" 250 45
tap_then_keys "a sample line" 40 175

# Nothing inside the radio group's rectangle moves the window: caption, frame, the space
# around its items.
show_sample
client_geometry "$sample"
x0=$win_x y0=$win_y
drag $((x0 + 20)) $((y0 + 5)) 80 -60
check "dragging the radio group's caption leaves the window where it was" \
  sample_stays_at "$x0" "$y0"
drag $((x0 + 196)) $((y0 + 38)) 80 -60
check "  and so does its frame" sample_stays_at "$x0" "$y0"
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
within 5 has_state "$main" _NET_WM_STATE_ABOVE

# The palette is the program's one window of 184 x 184.
palette_open_now() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Width: 184' && return 0
  done
  return 1
}
# The palette opens over the main window's top-left corner with the pointer in its middle.
client_geometry "$main"
frame_extents "$main"
main_frame_x=$((win_x - frame_l)) main_frame_y=$((win_y - frame_t))
xdotool key shift+w
within 5 palette_open_now
palette=""
for w in $(windows_of "$app_pid"); do
  client_geometry "$w"
  [ "$win_w" -eq 184 ] && [ "$win_h" -eq 184 ] && palette=$w
done
check "Shift+W opens the palette" [ -n "$palette" ]
check "over the main window's top-left corner" \
  within 5 window_at "$palette" "$main_frame_x" "$main_frame_y"
check "with the pointer in its middle" within 5 pointer_at $((win_x + 92)) $((win_y + 92))
xdotool key a
check "A chooses red and closes it" within 5 not mapped "$palette"
check "the main window now copies #FF0000" copied_is "#FF0000"

# With a Cyrillic layout first, the keys in the places of A-F still choose A-F, as the
# digits' keys do on any layout.
setxkbmap -layout ru,us
client_geometry "$main"
for row in "Cyrillic_es:C:#00FF00" "Cyrillic_a:F:#FFFFFF" "Cyrillic_ef:A:#FF0000"; do
  IFS=: read -r keysym letter expected <<<"$row"
  xdotool mousemove $((win_x + 322)) $((win_y + 149)) click 1 # W3C
  check "[ru] the W3C button opens the palette" within 5 palette_open_now
  xdotool key "$keysym"
  check "[ru] the key in the place of $letter ($keysym) chooses it and closes the palette" \
    within 5 not palette_open_now
  check "[ru]   the main window copies $expected" copied_is "$expected"
done
setxkbmap -layout us

xdotool key End
check "End in the main window ends the program" within 10 not alive "$app_pid"

# Held keys, with the server's key repeat on as on every desktop: a held key acts once, in
# the window where it went down. The first repeat is the one the toolkit can take for a
# fresh press; a few rounds give it the chance.
xset r on
xset r rate 300 40
# The key is held that long: the time is the point, past the server's first repeats.
hold() { # key, seconds
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}
palette_open() { xdotool search --onlyvisible --name "$main_title" | grep -qvx "$main"; }
# The palette has gone, and the program lives on for a second after it.
only_palette_closed() { within 5 not palette_open && never_during 1 not alive "$app_pid"; }
teal=0 ended=0
for round in 1 2 3; do
  start_app "$main_title" "$pigmora"
  main=$app_window
  within 10 active "$main"
  xdotool key Right ctrl+c # the RGB tab, the keyboard in the R field
  xdotool key shift+w
  within 5 palette_open
  hold 5 1.4
  # Ctrl+C comes after every repeat of the held key, so the code tells what they typed.
  copied_is "#008080" && teal=$((teal + 1))
  xdotool key shift+w
  within 5 palette_open
  hold End 1.4
  only_palette_closed && ended=$((ended + 1))
  stop_app
done
check "5 held in the palette chooses teal once, and types nothing after it (3 of 3: $teal)" \
  [ "$teal" -eq 3 ]
check "End held in the palette closes only the palette (3 of 3: $ended)" [ "$ended" -eq 3 ]

start_app "$main_title" "$pigmora"
main=$app_window
within 10 active "$main"
xdotool key ctrl+t shift+s # stay-on-top off: the sample window can be given the keyboard
sample=$(managed_window "$sample_title")
xdotool windowactivate --sync "$sample"
hold End 1.4
check "End held in the sample window hides only it" within 5 not shown "$sample_title"
check "  and the program goes on" never_during 1 not alive "$app_pid"

# Paste Code reads a colour from a clipboard that another program owns; the CSS forms,
# chosen with real clicks, put their text there.
more_tooltips_than() { [ "$(tooltips | wc -l)" -gt "$1" ]; }
# Menus are the tall ones: the command menu and, once open, its submenu.
menus() { tooltips | awk '$4 > 60'; }
menus_open() { [ "$(menus | wc -l)" -ge "$1" ]; }
xdotool windowactivate --sync "$main"
put_on_clipboard 'hsl(32 100% 50%);'
xdotool key --clearmodifiers ctrl+shift+v
check "[css] Ctrl+Shift+V takes the colour another program copied" copied_is '#FF8800'
put_on_clipboard 'hello'
tooltips_before=$(tooltips | wc -l)
xdotool key --clearmodifiers ctrl+shift+v
check "[css] and a note beside the pointer says when it holds no colour" \
  until_deadline 5 more_tooltips_than "$tooltips_before"
check "[css] which changes nothing" copied_is '#FF8800'
# The submenu opens from the menu with its access key; its five rows are of one height.
choose_css_form() { # row 0..4
  local menu forms x y w h
  client_geometry "$main"
  xdotool mousemove $((win_x + 100)) $((win_y + 200)) click 3
  until_deadline 5 menus_open 1 || return 1
  menu=$(menus)
  xdotool key f
  until_deadline 5 menus_open 2 || return 1
  forms=$(menus | grep -vxF "$menu" | head -n 1)
  read -r x y w h <<<"$forms"
  xdotool mousemove $((x + w / 2)) $((y + h * (2 * $1 + 1) / 10)) click 1
  until_deadline 5 not menus_open 1
}
css_forms=('#ff8800' 'rgb(255 136 0)' 'hsl(32 100% 50%)' 'oklch(74.42% 0.1812 56.46)' 'darkorange')
for row in 0 1 2 3 4; do
  check "[css] a click on the form \"${css_forms[row]}\" copies it" \
    eval 'choose_css_form $row && until_deadline 5 clipboard_is "${css_forms[row]}"'
done

# Shift+F10 opens the menu as the Menu key does; Esc closes it.
xdotool windowactivate --sync "$main"
check "no menu is open before" not menu_up
# Away from the screen's edges, where nothing pushes the menu aside.
xdotool windowmove --sync "$main" 100 100
within 5 eval 'client_geometry "$main" && [ "$win_x" -lt 400 ]'
xdotool mousemove $((win_x + 300)) $((win_y + 108)) click 1 # into the third row's field
xdotool key shift+F10
check "Shift+F10 opens the command menu" until_deadline 5 menu_up
# Its top-left corner at the field's text cursor, as the Menu key puts it, not at the
# window's middle.
menu_at_the_field() {
  local x y w h
  read -r x y w h <<<"$(tooltips | awk '$4 > 150' | head -n 1)"
  [ $((x - win_x)) -ge 280 ] && [ $((x - win_x)) -le 330 ] &&
    [ $((y - win_y)) -ge 90 ] && [ $((y - win_y)) -le 125 ]
}
check "  at the focused field's text cursor" menu_at_the_field
xdotool key Escape
until_deadline 5 not menu_up
xdotool key End
check "a fresh End in the main window still ends the program" within 10 not alive "$app_pid"
check "[css] the form copied last outlives the program" until_deadline 10 clipboard_is darkorange
xset r off

finish
