#!/usr/bin/env bash
# The copied code outlives the program on a plain X server with no clipboard manager: a
# small holder keeps it pasteable until another program takes the clipboard, and there is
# never more than one holder.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop

holders() { # living holder processes of this display
  local pid n=0
  for pid in $(pgrep -f 'pigmora-clipboard$'); do
    alive "$pid" && [ "$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -x "DISPLAY=$DISPLAY")" ] &&
      n=$((n + 1))
  done
  echo "$n"
}

copy_and_end() { # keys that set the colour
  start_app '^Pigmora\.$' "$pigmora"
  sleep 0.5
  [ -n "$1" ] && xdotool key "$1"
  xdotool key --clearmodifiers ctrl+c
  sleep 0.2
  local start end
  start=$(date +%s%N)
  xdotool key End
  while alive "$app_pid"; do sleep 0.01; done
  end=$(date +%s%N)
  exit_ms=$(((end - start) / 1000000))
  sleep 0.3
}

copy_and_end ctrl+n
echo "        ending with the clipboard handed over took $exit_ms ms (End to process gone)"
check "a fresh xclip reads the code after the end" [ "$(xclip -o -selection clipboard)" = "#FFFFFF" ]
check "one holder keeps it" [ "$(holders)" -eq 1 ]

copy_and_end ""
check "a second run's copy is read after its end" [ "$(xclip -o -selection clipboard)" = "#000000" ]
check "and still only one holder runs" [ "$(holders)" -eq 1 ]

echo "elsewhere" | xclip -selection clipboard
sleep 0.5
check "a copy elsewhere ends the holder" [ "$(holders)" -eq 0 ]
check "and the new text is what is pasted" [ "$(xclip -o -selection clipboard)" = "elsewhere" ]
pkill -f "xclip -selection clipboard" 2>/dev/null

finish
