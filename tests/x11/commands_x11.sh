#!/usr/bin/env bash
# The commands, the sample window and the palette on a real X server with a window
# manager: where windows appear, dragging, staying on top, and the clipboard as another
# program reads it.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop

start_app '^Pigmora\.$' "$pigmora"
main=$app_window
sleep 0.5

xdotool key --clearmodifiers ctrl+c
sleep 0.2
check "Ctrl+C puts exactly the code on the clipboard" \
  [ "$(xclip -o -selection clipboard)" = "#000000" ]
check "with nothing after it" [ "$(xclip -o -selection clipboard | wc -c)" -eq 7 ]

# The sample window opens at the bottom left and leaves the keyboard with the main window.
xdotool key shift+s
sample=$(timeout 5 xdotool search --sync --onlyvisible --name '^Pigmora\. Sample$' | head -n 1)
check "Shift+S shows the sample window" [ -n "$sample" ]
sleep 0.3
client_geometry "$sample"
check "at the bottom left of the screen" [ "$win_x" -eq 16 -a "$win_y" -eq $((768 - 200 - 32)) ]
check "with the keyboard left with the main window" [ "$(xdotool getactivewindow)" = "$main" ]
check "the sample window stays on top too" has_state "$sample" _NET_WM_STATE_ABOVE
check "its hints show while the main window has the keyboard" \
  hover_shows_tooltip $((win_x + 248)) $((win_y + 20))

# Dragging by a sample line and by the background moves it; a right click opens nothing.
drag() { # x y dx dy, screen coordinates
  xdotool mousemove "$1" "$2" mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove $(($1 + $3 * step / 5)) $(($2 + $4 * step / 5))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
drag $((win_x + 40)) $((win_y + 175)) 150 -120
x0=$win_x y0=$win_y
client_geometry "$sample"
check "dragging the 20pt line moves the window" near "$win_x" $((x0 + 150))
check "  vertically too" near "$win_y" $((y0 - 120))
drag $((win_x + 300)) $((win_y + 120)) 60 -40
x1=$((win_x + 60)) y1=$((win_y - 40))
client_geometry "$sample"
check "dragging the background moves it" near "$win_x" "$x1"
windows_before=$(xwininfo -root -children | grep -c '"')
xdotool mousemove $((win_x + 100)) $((win_y + 120)) click 3
sleep 0.4
check "a right click opens no menu" [ "$(xwininfo -root -children | grep -c '"')" -eq "$windows_before" ]

# Stay-on-top switches both windows. It stays off while keys go to the sample window: the
# main window's timer takes the keyboard back at its next tick, which under load can fall
# between two keys.
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
sleep 0.3
check "Ctrl+T takes the main window off the top" not has_state "$main" _NET_WM_STATE_ABOVE
check "  and the sample window" not has_state "$sample" _NET_WM_STATE_ABOVE

# Shown again while another program's window covers it, the sample window comes to the
# front as a first show puts it, and the keyboard stays with the main window.
client_geometry "$sample"
xmessage -geometry 400x300+$((win_x + 20))+$((win_y - 40)) -title cover ' ' >/dev/null 2>&1 &
cover_pid=$!
desktop_pids+=("$cover_pid")
cover=$(timeout 10 xdotool search --sync --onlyvisible --name '^cover$' | head -n 1)
xdotool windowactivate --sync "$cover"
check "[covered] another program's window lies over the sample window" \
  within 3 stacked_above "$cover" "$sample"
xdotool windowactivate --sync "$main"
xdotool key shift+s
check "[covered] Shift+S brings the sample window above it" \
  within 3 stacked_above "$sample" "$cover"
check "[covered] with the keyboard left with the main window" \
  [ "$(xdotool getactivewindow)" = "$main" ]
kill "$cover_pid"
check "[covered] the other window goes" within 3 not mapped "$cover"

# Its native window may be made anew when it is shown again after a change of style.
show_sample() {
  xdotool windowactivate --sync "$main"
  xdotool key shift+s
  sample=$(timeout 5 xdotool search --sync --onlyvisible --name '^Pigmora\. Sample$' | head -n 1)
  sleep 0.4
}

# Ctrl+C and End while the sample window has the keyboard are its own.
xdotool windowactivate --sync "$sample"
xdotool key --clearmodifiers ctrl+c
sleep 0.2
check "Ctrl+C in the sample window copies the BODY tag" \
  [ "$(xclip -o -selection clipboard)" = '<BODY BGCOLOR="#FFFFFF" TEXT="#000000">' ]
client_geometry "$sample"
closed_x=$win_x closed_y=$win_y
xdotool key End
sleep 0.3
check "End hides the sample window" not xdotool search --onlyvisible --name '^Pigmora\. Sample$'
check "and leaves the program running" alive "$app_pid"
show_sample
client_geometry "$sample"
check "the sample command puts it back where it was closed" \
  [ "$win_x" -eq "$closed_x" -a "$win_y" -eq "$closed_y" ]

# The hidden sample window is switched too.
xdotool windowactivate --sync "$sample"
xdotool key End
sleep 0.3
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
sleep 0.3
check "Ctrl+T again puts the main window on top" has_state "$main" _NET_WM_STATE_ABOVE
show_sample
check "  and the sample window, hidden meanwhile, shows on top" has_state "$sample" _NET_WM_STATE_ABOVE
xdotool windowactivate --sync "$sample"
xdotool key End
sleep 0.3

# A tap (press and release at once) activates the sample window and moves nothing: its own
# Ctrl+C and End act straight after. Stay-on-top is off again meanwhile.
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
sleep 0.3
tap_then_keys() { # what, x, y relative to the sample window
  show_sample
  client_geometry "$sample"
  local x0=$win_x y0=$win_y
  echo "before" | xclip -selection clipboard
  xdotool mousemove $((x0 + $2)) $((y0 + $3)) click 1
  sleep 0.3
  xdotool key --clearmodifiers ctrl+c
  sleep 0.3
  check "after a tap on $1, Ctrl+C copies the BODY tag" \
    [ "$(xclip -o -selection clipboard)" = '<BODY BGCOLOR="#FFFFFF" TEXT="#000000">' ]
  client_geometry "$sample"
  check "  the window has not moved" [ "$win_x" -eq "$x0" -a "$win_y" -eq "$y0" ]
  xdotool mousemove $((x0 + $2 + 40)) $((y0 + $3 - 20))
  sleep 0.2
  client_geometry "$sample"
  check "  nor follows the pointer after it" [ "$win_x" -eq "$x0" -a "$win_y" -eq "$y0" ]
  xdotool key End
  sleep 0.3
  check "  and End hides it" not xdotool search --onlyvisible --name '^Pigmora\. Sample$'
}
tap_then_keys "the background" 250 45
tap_then_keys "a sample line" 40 175

# Nothing inside the radio group's rectangle moves the window: caption, frame, the space
# around its items.
show_sample
client_geometry "$sample"
x0=$win_x y0=$win_y
drag $((x0 + 20)) $((y0 + 5)) 80 -60
client_geometry "$sample"
check "dragging the radio group's caption leaves the window where it was" \
  [ "$win_x" -eq "$x0" -a "$win_y" -eq "$y0" ]
drag $((x0 + 196)) $((y0 + 38)) 80 -60
client_geometry "$sample"
check "  and so does its frame" [ "$win_x" -eq "$x0" -a "$win_y" -eq "$y0" ]
xdotool windowactivate --sync "$main"
xdotool key ctrl+t
sleep 0.3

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
sleep 0.5
palette=""
for w in $(xdotool search --onlyvisible --pid "$app_pid"); do
  client_geometry "$w"
  [ "$win_w" -eq 184 ] && [ "$win_h" -eq 184 ] && palette=$w
done
check "Shift+W opens the palette" [ -n "$palette" ]
client_geometry "$palette"
check "over the main window's top-left corner" \
  [ "$win_x" -eq "$main_frame_x" -a "$win_y" -eq "$main_frame_y" ]
eval "$(xdotool getmouselocation --shell)"
check "with the pointer in its middle" [ "$X" -eq $((win_x + 92)) -a "$Y" -eq $((win_y + 92)) ]
xdotool key a
sleep 0.3
check "A chooses red and closes it" not mapped "$palette"
xdotool key --clearmodifiers ctrl+c
sleep 0.2
check "the main window now copies #FF0000" [ "$(xclip -o -selection clipboard)" = "#FF0000" ]

# With a Cyrillic layout first, the keys in the places of A-F still choose A-F, as the
# digits' keys do on any layout.
setxkbmap -layout ru,us
client_geometry "$main"
for row in "Cyrillic_es:C:#00FF00" "Cyrillic_a:F:#FFFFFF" "Cyrillic_ef:A:#FF0000"; do
  IFS=: read -r keysym letter expected <<<"$row"
  xdotool mousemove $((win_x + 322)) $((win_y + 149)) click 1 # W3C
  check "[ru] the W3C button opens the palette" within 3 palette_open_now
  xdotool key "$keysym"
  check "[ru] the key in the place of $letter ($keysym) chooses it and closes the palette" \
    within 3 not palette_open_now
  check "[ru]   the main window copies $expected" \
    eval 'xdotool key --clearmodifiers ctrl+c; within 3 sh -c "[ \"\$(xclip -o -selection clipboard)\" = \"$expected\" ]"'
done
setxkbmap -layout us

xdotool key End
check "End in the main window ends the program" within 5 not alive "$app_pid"

# Held keys, with the server's key repeat on as on every desktop: a held key acts once, in
# the window where it went down. The first repeat is the one the toolkit can take for a
# fresh press; a few rounds give it the chance.
xset r on
xset r rate 300 40
copied_code() { xdotool key --clearmodifiers ctrl+c; sleep 0.2; xclip -o -selection clipboard; }
hold() { # key, seconds
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.3
}
palette_open() { xdotool search --onlyvisible --name '^Pigmora\.$' | grep -qvx "$main"; }
teal=0 ended=0
for round in 1 2 3; do
  start_app '^Pigmora\.$' "$pigmora"
  main=$app_window
  sleep 0.3
  xdotool key Right ctrl+c # the RGB tab, the keyboard in the R field
  xdotool key shift+w
  within 3 palette_open
  hold 5 1.4
  [ "$(copied_code)" = "#008080" ] && teal=$((teal + 1))
  xdotool key shift+w
  within 3 palette_open
  hold End 1.4
  alive "$app_pid" && ! palette_open && ended=$((ended + 1))
  stop_app
done
check "5 held in the palette chooses teal once, and types nothing after it (3 of 3: $teal)" \
  [ "$teal" -eq 3 ]
check "End held in the palette closes only the palette (3 of 3: $ended)" [ "$ended" -eq 3 ]

start_app '^Pigmora\.$' "$pigmora"
main=$app_window
sleep 0.3
xdotool key ctrl+t shift+s # stay-on-top off: the sample window can be given the keyboard
sample=$(timeout 5 xdotool search --sync --onlyvisible --name '^Pigmora\. Sample$' | head -n 1)
xdotool windowactivate --sync "$sample"
hold End 1.4
check "End held in the sample window hides only it" \
  not xdotool search --onlyvisible --name '^Pigmora\. Sample$'
check "  and the program goes on" alive "$app_pid"

# Shift+F10 opens the menu as the Menu key does; Esc closes it.
# A menu is a mapped override-redirect window far taller than a tooltip.
menu_up() { tooltips | awk '$4 > 150 { found = 1 } END { exit !found }'; }

# Paste Code reads a colour from a clipboard that another program owns; the CSS forms,
# chosen with real clicks, put their text there.
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
own_clipboard() { # text
  printf '%s' "$1" | xclip -selection clipboard
  within 3 clipboard_is "$1"
}
code_is() { # #RRGGBB
  xdotool key --clearmodifiers ctrl+c
  within 3 clipboard_is "$1"
}
more_tooltips_than() { [ "$(tooltips | wc -l)" -gt "$1" ]; }
# Menus are the tall ones: the command menu and, once open, its submenu.
menus() { tooltips | awk '$4 > 60'; }
menus_open() { [ "$(menus | wc -l)" -ge "$1" ]; }
xdotool windowactivate --sync "$main"
own_clipboard 'hsl(32 100% 50%);'
xdotool key --clearmodifiers ctrl+shift+v
check "[css] Ctrl+Shift+V takes the colour another program copied" code_is '#FF8800'
own_clipboard 'hello'
tooltips_before=$(tooltips | wc -l)
xdotool key --clearmodifiers ctrl+shift+v
check "[css] and a note beside the pointer says when it holds no colour" \
  within 3 more_tooltips_than "$tooltips_before"
check "[css] which changes nothing" code_is '#FF8800'
# The submenu opens from the menu with its access key; its five rows are of one height.
choose_css_form() { # row 0..4
  local menu forms x y w h
  client_geometry "$main"
  xdotool mousemove $((win_x + 100)) $((win_y + 200)) click 3
  within 3 menus_open 1 || return 1
  menu=$(menus)
  xdotool key f
  within 3 menus_open 2 || return 1
  forms=$(menus | grep -vxF "$menu" | head -n 1)
  read -r x y w h <<<"$forms"
  xdotool mousemove $((x + w / 2)) $((y + h * (2 * $1 + 1) / 10))
  sleep 0.2 # the row under the pointer is highlighted before the click
  xdotool click 1
  within 3 not menus_open 1
}
css_forms=('#ff8800' 'rgb(255 136 0)' 'hsl(32 100% 50%)' 'oklch(74.42% 0.1812 56.46)' 'darkorange')
for row in 0 1 2 3 4; do
  check "[css] a click on the form \"${css_forms[row]}\" copies it" \
    eval 'choose_css_form $row && within 3 clipboard_is "${css_forms[row]}"'
done
xdotool windowactivate --sync "$main"
check "no menu is open before" not menu_up
# Away from the screen's edges, where nothing pushes the menu aside.
xdotool windowmove --sync "$main" 100 100
within 3 eval 'client_geometry "$main" && [ "$win_x" -lt 400 ]'
xdotool mousemove $((win_x + 300)) $((win_y + 108)) click 1 # into the third row's field
xdotool key shift+F10
check "Shift+F10 opens the command menu" within 3 menu_up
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
sleep 0.2
xdotool key End
check "a fresh End in the main window still ends the program" within 3 not alive "$app_pid"
check "[css] the form copied last outlives the program" within 3 clipboard_is darkorange
xset r off

finish
