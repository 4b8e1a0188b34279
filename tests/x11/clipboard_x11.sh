#!/usr/bin/env bash
# The copied code outlives the program on a plain X server with no clipboard manager: a
# small holder keeps it pasteable until another program takes the clipboard, and there is
# never more than one holder. Only the holder that belongs to the program runs.
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop

copy_and_end() { # program, keys that set the colour
  start_app '^Pigmora\.$' "$1"
  sleep 0.5
  [ -n "$2" ] && xdotool key "$2"
  xdotool key --clearmodifiers ctrl+c
  sleep 0.2
  xdotool key End
  exit_ms=$(ms_until_ended "$app_pid" 10)
  sleep 0.3
}

copy_and_end "$pigmora" ctrl+n
echo "        ending with the clipboard handed over took $exit_ms ms (End to process gone)"
check "a fresh xclip reads the code after the end" [ "$(xclip -o -selection clipboard)" = "#FFFFFF" ]
check "one holder keeps it" [ "$(holders)" -eq 1 ]
holder=$(holder_pids)
check "the holder runs from the build tree" \
  [ "$(readlink -f "/proc/$holder/exe")" = "$(dirname "$pigmora")/pigmora-clipboard" ]

copy_and_end "$pigmora" ""
check "a second run's copy is read after its end" [ "$(xclip -o -selection clipboard)" = "#000000" ]
check "and still only one holder runs" [ "$(holders)" -eq 1 ]

echo "elsewhere" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
elsewhere=$!
sleep 0.5
check "a copy elsewhere ends the holder" [ "$(holders)" -eq 0 ]
check "and the new text is what is pasted" [ "$(xclip -o -selection clipboard)" = "elsewhere" ]
kill "$elsewhere" 2>/dev/null

# A copy of the program in a folder that others can write to, with a file of the holder's
# name beside it and one where an installed holder would be: neither runs.
work=$(mktemp -d)
chmod 777 "$work"
mkdir -p "$work/bin" "$work/libexec/pigmora"
cp "$pigmora" "$work/bin/pigmora"
for planted in "$work/bin/pigmora-clipboard" "$work/libexec/pigmora/pigmora-clipboard"; do
  printf '#!/bin/sh\ntouch "%s.ran"\nexec "%s" "$@"\n' "$planted" \
    "$(dirname "$pigmora")/pigmora-clipboard" >"$planted"
  chmod 755 "$planted"
done
chmod 777 "$work/libexec" "$work/libexec/pigmora"
copy_and_end "$work/bin/pigmora" ctrl+n
check "a copied program does not run the file beside it" not [ -e "$work/bin/pigmora-clipboard.ran" ]
check "  nor one in a libexec folder that others can write to" \
  not [ -e "$work/libexec/pigmora/pigmora-clipboard.ran" ]
check "  and still ends at once" [ "$exit_ms" -lt 1500 ]
# The same layout owned by the user and closed to others is an installation of its own.
chmod 755 "$work" "$work/libexec" "$work/libexec/pigmora"
copy_and_end "$work/bin/pigmora" ""
check "a copy installed in a folder of the user's own runs its libexec holder" \
  [ -e "$work/libexec/pigmora/pigmora-clipboard.ran" ]
check "  but not the file beside it" not [ -e "$work/bin/pigmora-clipboard.ran" ]
check "  and the code is kept" [ "$(xclip -o -selection clipboard)" = "#000000" ]
rm -rf "$work"

finish
