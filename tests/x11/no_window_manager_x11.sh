#!/usr/bin/env bash
# With no window manager at all, nothing hands the keyboard back when a window closes:
# after the palette, the About box or the error box, the main window takes it back itself,
# and its shortcuts work without a click.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop 1024x768 none

start_app "$main_title" "$pigmora"
main=$app_window
check "the main window has the keyboard from the start" within 10 focused "$main"

# True while another window of the program's has the keyboard: the modal one.
modal_focused() {
  local f
  f=$(xdotool getwindowfocus 2>/dev/null) && [ "$f" != "$main" ] &&
    windows_of "$app_pid" | grep -qx "$f"
}

# After each modal window closes: the keyboard is with the main window, and Ctrl+N, Ctrl+C
# copy the negative of the colour the modal left.
# Among the keys, "modal" waits for the modal window to have the keyboard.
after_modal() { # label, expected code after Ctrl+N, keys...
  local label=$1 expected=$2
  shift 2
  local key
  for key in "$@"; do
    case $key in
    modal) within 10 modal_focused ;;
    *) xdotool key --clearmodifiers "$key" ;;
    esac
  done
  check "$label gives the keyboard back to the main window" within 10 focused "$main"
  xdotool key --clearmodifiers ctrl+n
  check "  and its shortcuts act without a click" copied_is "$expected"
}
after_modal "choosing red in the palette" "#00FFFF" shift+w modal a
after_modal "closing the palette with End" "#FF0000" shift+w modal End
after_modal "closing the About box" "#00FFFF" F1 modal Return
# Ctrl+C left the focus in the first field: a letter there brings up the error box on Tab.
after_modal "closing the error box" "#FF0000" ctrl+a x Tab modal Return

xdotool key End
check "End ends the program" [ "$(ms_until_ended "$app_pid" 5)" -lt 1500 ]

finish
