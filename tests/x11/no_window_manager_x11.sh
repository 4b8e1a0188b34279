#!/usr/bin/env bash
# With no window manager at all, nothing hands the keyboard back when a window closes:
# after the palette, the About box or the error box, the main window takes it back itself,
# and its shortcuts work without a click.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop 1024x768 none

start_app '^Pigmora\.$' "$pigmora"
main=$app_window
sleep 0.5
check "the main window has the keyboard from the start" [ "$(xdotool getwindowfocus)" = "$main" ]

# After each modal window closes: the keyboard is with the main window, and Ctrl+N, Ctrl+C
# copy the negative of the colour the modal left.
after_modal() { # label, expected code after Ctrl+N, keys...
  local label=$1 expected=$2
  shift 2
  local key
  for key in "$@"; do
    case $key in
    pause) sleep 0.5 ;;
    *) xdotool key --clearmodifiers "$key" ;;
    esac
  done
  sleep 0.5
  check "$label gives the keyboard back to the main window" \
    [ "$(xdotool getwindowfocus)" = "$main" ]
  xdotool key --clearmodifiers ctrl+n
  xdotool key --clearmodifiers ctrl+c
  sleep 0.3
  check "  and its shortcuts act without a click" \
    [ "$(timeout 5 xclip -o -selection clipboard)" = "$expected" ]
}
after_modal "choosing red in the palette" "#00FFFF" shift+w pause a
after_modal "closing the palette with End" "#FF0000" shift+w pause End
after_modal "closing the About box" "#00FFFF" F1 pause Return
# Ctrl+C left the focus in the first field: a letter there brings up the error box on Tab.
after_modal "closing the error box" "#FF0000" ctrl+a x Tab pause Return

xdotool key End
check "End ends the program" [ "$(ms_until_ended "$app_pid" 5)" -lt 1500 ]

finish
