#!/usr/bin/env bash
# However the program is ended (End, a signal, the window manager's close request, with its
# output in a pipe, beside a clipboard manager that answers or one that does not), it ends
# at once, ends whatever waits for it, and the copied code stays pasteable. A newer copy
# made by another program is never replaced by the older code.
#
#   exit_x11.sh PIGMORA CLIPBOARD_MANAGER_STUB HOOKED_HOLDER
#
# HOOKED_HOLDER is the holder built with its test hook: it waits PIGMORA_TEST_HOLDER_DELAY_MS
# milliseconds before it takes the clipboard.
set -u
pigmora=$(readlink -f "$1")
manager_stub=$(readlink -f "$2")
hooked_holder=$(readlink -f "$3")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# Starts the program (signals at their defaults, as from a terminal), makes the colour
# white and copies its code.
start_and_copy() { # command...
  start_app '^Pigmora\.$' env --default-signal=TERM,INT,HUP "$@"
  sleep 0.5
  xdotool key ctrl+n
  xdotool key --clearmodifiers ctrl+c
  sleep 0.2
}

# Starts the program, copies, and ends it with End; sets ms to the time it took to end.
copy_then_end() { # command...
  start_and_copy "$@"
  xdotool key End
  ms=$(ms_until_ended "$app_pid" 10)
}

# A logout, Ctrl+C in the terminal and a closed terminal end the program as End does.
for signal in TERM INT HUP; do
  forget_clipboard
  start_and_copy "$pigmora"
  kill -"$signal" "$app_pid"
  ms=$(ms_until_ended "$app_pid" 5)
  echo "        SIG$signal to process gone: $ms ms"
  check "SIG$signal ends the program within 1.5 s" [ "$ms" -lt 1500 ]
  check "  and a fresh xclip reads the code" [ "$(clipboard)" = "#FFFFFF" ]
done

forget_clipboard
start_and_copy "$pigmora"
xdotool key F1
sleep 0.5
kill -TERM "$app_pid"
check "SIGTERM with the About box open ends the program too" [ "$(ms_until_ended "$app_pid" 5)" -lt 1500 ]
check "  and the code is kept" [ "$(clipboard)" = "#FFFFFF" ]

# Started with hang-ups ignored (nohup), the program keeps running through one.
start_app '^Pigmora\.$' env --ignore-signal=HUP "$pigmora"
sleep 0.5
kill -HUP "$app_pid"
sleep 0.5
check "a hang-up ignored from the start stays ignored" alive "$app_pid"
stop_app

# The program's output in a pipe: the pipeline ends with the program, not with the holder.
forget_clipboard
copy_then_end bash -c "'$pigmora' 2>&1 | cat"
echo "        End to the end of 'pigmora 2>&1 | cat': $ms ms"
check "a pipeline from the program ends within a second of End" [ "$ms" -lt 1000 ]
check "  and the code is kept" [ "$(clipboard)" = "#FFFFFF" ]

# A copy of the program installed under a prefix of its own, with the holder given or none.
install_copy() { # prefix [holder]
  mkdir -p "$1/bin" "$1/libexec/pigmora"
  cp "$pigmora" "$1/bin/pigmora"
  [ $# -lt 2 ] || cp "$2" "$1/libexec/pigmora/pigmora-clipboard"
}

# A holder that starts late finds another program's newer copy: that copy stays.
forget_clipboard
late=$(mktemp -d)
install_copy "$late" "$hooked_holder"
copy_then_end env PIGMORA_TEST_HOLDER_DELAY_MS=2500 "$late/bin/pigmora"
check "with a late holder the program still ends within 1.5 s" [ "$ms" -lt 1500 ]
check "  leaving the clipboard empty until the holder starts" [ -z "$(clipboard)" ]
echo newer | xclip -quiet -selection clipboard >/dev/null 2>&1 &
newer=$!
sleep 3
check "a copy made before the late holder starts is not replaced" [ "$(clipboard)" = "newer" ]
check "  and the late holder has gone" [ "$(holders)" -eq 0 ]
kill "$newer" 2>/dev/null
rm -rf "$late"

start_manager() { # silent, saving or forgetful
  start_helper "$manager_stub" "$1"
  manager_pid=$helper_pid
}

# A clipboard manager that never answers costs at most about a second, and loses nothing.
forget_clipboard
start_manager silent
copy_then_end "$pigmora"
echo "        End to process gone beside a silent clipboard manager: $ms ms"
check "beside a silent clipboard manager the program ends within 1.5 s" [ "$ms" -lt 1500 ]
sleep 1.5
check "  and the code is still pasted after the manager's second" [ "$(clipboard)" = "#FFFFFF" ]
check "  from the holder" [ "$(holders)" -eq 1 ]

# Text selected in a field (the PRIMARY selection) is not kept: offered to the manager, it
# would hold up the end for seconds.
start_and_copy "$pigmora"
client_geometry "$app_window"
xdotool mousemove $((win_x + 300)) $((win_y + 52)) click --repeat 2 1 # the hue field
selected=$(timeout 2 xclip -o -selection primary 2>/dev/null)
xdotool key End
ms=$(ms_until_ended "$app_pid" 10)
echo "        End to process gone with '$selected' selected in the hue field: $ms ms"
selected_and_quick() { [ -n "$selected" ] && [ "$ms" -lt 1500 ]; }
check "  with text selected in a field the program ends within 1.5 s too" selected_and_quick

# A copy with no holder of its own waits for the manager's answer as it ends, like any
# program; a second termination signal in that wait ends it at once.
bare=$(mktemp -d)
install_copy "$bare"
start_and_copy "$bare/bin/pigmora"
start=$(date +%s%N)
xdotool key End
sleep 0.3
waiting=no
alive "$app_pid" && waiting=yes
kill -TERM "$app_pid"
sleep 0.1
kill -TERM "$app_pid"
ms_until_ended "$app_pid" 10 >/dev/null
ms=$((($(date +%s%N) - start) / 1000000))
echo "        End, SIGTERM at +0.3 s and +0.4 s, to process gone without a holder: $ms ms"
waited_then_quick() { [ "$waiting" = yes ] && [ "$ms" -lt 1000 ]; }
check "  a second SIGTERM while the end waits for the manager ends the program at once" \
  waited_then_quick
rm -rf "$bare"
kill "$manager_pid"
forget_clipboard

# Beside a manager that answers, the program ends at once and the code stays pasteable: a
# manager that saves it takes it over, as it does for every program; one that says it saved
# the code and keeps nothing (some desktops' X11 bridges) leaves it to the holder.
for row in "saving:0:the manager serves the code" \
  "forgetful:1:the holder keeps the code"; do
  IFS=: read -r manager holders_left what <<<"$row"
  start_manager "$manager"
  copy_then_end "$pigmora"
  check "beside a $manager clipboard manager the program ends within 1.5 s" [ "$ms" -lt 1500 ]
  sleep 2
  check "  $what, pasted 2 s later" [ "$(clipboard)" = "#FFFFFF" ]
  check "  with $holders_left holder running" [ "$(holders)" -eq "$holders_left" ]
  kill "$manager_pid"
  forget_clipboard
done

# The window manager's close request ends the program also while a tooltip shows.
close_under_tooltip() { # x y: client position of a control with a tooltip
  start_and_copy "$pigmora"
  local main=$app_window
  client_geometry "$main"
  tooltip_shown=
  hover_shows_tooltip $((win_x + $1)) $((win_y + $2)) && tooltip_shown=yes
  request_close "$main"
  ms=$(ms_until_ended "$app_pid" 5)
  echo "        tooltip over ($1, $2): ${tooltip_shown:-not shown}; close request to process gone: $ms ms"
}
closed_under_tooltip() { [ "$tooltip_shown" = yes ] && [ "$ms" -lt 1500 ]; }
for place in "100 52:the hue slider" "300 52:the hue field" "320 210:the Copy button" \
  "100 200:the preview" "100 150:the gamma slider"; do
  close_under_tooltip ${place%%:*}
  check "a close request with the tooltip of ${place#*:} up ends the program" closed_under_tooltip
  stop_app
done
check "  and the code is kept" [ "$(clipboard)" = "#FFFFFF" ]

finish
