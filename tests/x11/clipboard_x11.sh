#!/usr/bin/env bash
# The copied code outlives the program on a plain X server with no clipboard manager: a
# small holder keeps it pasteable until another program takes the clipboard, and there is
# never more than one holder. Only the holder that belongs to the program runs.
set -u
pigmora=$(readlink -f "$1")
holder_program=$(readlink -f "$2") # the holder of the same build
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop

# The copy is waited for as it shows on the clipboard, not through a marker of another
# program's: that would end the holder of the run before, which the next run must replace.
copy_and_end() { # program, keys that set the colour, the code they give
  start_app "$main_title" "$1"
  within 10 active "$app_window"
  [ -n "$2" ] && xdotool key "$2"
  xdotool key --clearmodifiers ctrl+c
  until_deadline 10 clipboard_is "$3"
  xdotool key End
  exit_ms=$(ms_until_ended "$app_pid" 10)
}

copy_and_end "$pigmora" ctrl+n "#FFFFFF"
echo "        ending with the clipboard handed over took $exit_ms ms (End to process gone)"
check "a fresh xclip reads the code after the end" clipboard_is "#FFFFFF"
check "one holder keeps it" holders_are 1
holder=$(holder_pids)
check "the holder runs from the build tree" \
  [ "$(readlink -f "/proc/$holder/exe")" = "$holder_program" ]

copy_and_end "$pigmora" "" "#000000"
check "a second run's copy is read after its end" clipboard_is "#000000"
# The holder it replaced ends on its own, a moment after the new one has the clipboard.
check "and still only one holder runs" within 10 holders_are 1

echo "elsewhere" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
elsewhere=$!
check "a copy elsewhere ends the holder" within 10 holders_are 0
check "and the new text is what is pasted" clipboard_is "elsewhere"
kill "$elsewhere" 2>/dev/null

# A copy of the program installed under a prefix of its own, with a file of the holder's name
# beside it and one where its installed holder would be; each is a script that leaves a mark
# when it runs. The holder runs only when nobody but the user or root could have put it
# there or changed it: not where another user or group may write, by mode or ACL, to it or
# to any folder above it, nor to any folder on the way a symbolic link leads.
work=$(mktemp -d)
lib=$work/libexec/pigmora
plant() { # path
  printf '#!/bin/sh\ntouch "%s.ran"\nexec "%s" "$@"\n' "$1" \
    "$holder_program" >"$1"
  chmod 755 "$1"
}
ran() { [ -e "$1.ran" ]; }
# An installation of the user's own: theirs, closed to others, without ACLs or marks.
fresh_install() {
  rm -rf "$work"
  mkdir -p "$work/bin" "$lib" "$work/elsewhere"
  chmod 755 "$work"
  cp "$pigmora" "$work/bin/pigmora"
  plant "$work/bin/pigmora-clipboard"
  plant "$lib/pigmora-clipboard"
}
# Each row is a change to the fresh installation, run in the loop (where its names expand),
# with a comment saying what it makes.
# shellcheck disable=SC2016
refused=(
  'chmod 777 "$work" "$work/libexec" "$lib" # a libexec folder that others can write to'
  'chgrp "$(id -gn nobody)" "$lib" && chmod 775 "$lib" # a libexec folder that a group of others can write to'
  'setfacl -m u:nobody:rwx "$lib" # a libexec folder that an ACL lets another user write to'
  'setfacl -m "g:$(id -gn nobody):rwx" "$work/libexec" # a libexec folder below one that an ACL lets a group write to'
  'setfacl -m u:nobody:rw "$lib/pigmora-clipboard" # a holder file that an ACL lets another user write to'
  'chmod 777 "$work/elsewhere" && mv "$lib/pigmora-clipboard" "$work/elsewhere" && ln -s ../../elsewhere/pigmora-clipboard "$lib" # a symbolic link to a holder in a folder that others can write to'
)
for row in "${refused[@]}"; do
  fresh_install
  eval "$row"
  copy_and_end "$work/bin/pigmora" ctrl+n "#FFFFFF"
  # The program waits for its holder's report as it ends: a holder it ran has run by now.
  check "a copied program runs no holder from ${row#* # }" not ran "$lib/pigmora-clipboard"
  check "  nor the file beside it" not ran "$work/bin/pigmora-clipboard"
  check "  and still ends at once" [ "$exit_ms" -lt 1500 ]
done

# shellcheck disable=SC2016
accepted=(
  'true # a prefix that the user alone may change'
  'setfacl -d -m u:nobody:rwx "$lib" # a prefix whose libexec folder has a default ACL, which concerns only files made later'
  'setfacl -m u:nobody:rx "$lib" "$lib/pigmora-clipboard" # a prefix whose ACLs let another user read only'
  'chmod 1777 "$work" # a prefix in a folder that all may write to but that keeps their entries apart, as /tmp'
  'mv "$lib/pigmora-clipboard" "$work/elsewhere" && ln -s ../../elsewhere/pigmora-clipboard "$lib" # a prefix whose holder is a symbolic link to one the user alone may change'
)
for row in "${accepted[@]}"; do
  fresh_install
  eval "$row"
  forget_clipboard
  copy_and_end "$work/bin/pigmora" "" "#000000"
  check "a copy installed in ${row#* # } runs its libexec holder" ran "$lib/pigmora-clipboard"
  check "  but not the file beside it" not ran "$work/bin/pigmora-clipboard"
  check "  and the code is kept" clipboard_is "#000000"
done
rm -rf "$work"

finish
