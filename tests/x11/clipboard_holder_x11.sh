#!/usr/bin/env bash
# The clipboard holder on its own: the text types it serves, the bound on its input, and how
# fully it leaves whatever started it.
#
#   clipboard_holder_x11.sh PIGMORA_CLIPBOARD CLIPBOARD_MANAGER_STUB
set -u
holder=$(readlink -f "$1")
stub=$(readlink -f "$2")
here=$(dirname "$0")
. "$here/x11_lib.sh"
start_desktop 640x480 none
work=$(mktemp -d)
trap 'kill "${desktop_pids[@]}" $(holder_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

target() { timeout 5 xclip -o -selection clipboard -t "$1" 2>/dev/null; }
offers() { target TARGETS | grep -qx "$1"; }
serves() { [ "$(target UTF8_STRING)" = "$1" ]; }
hex() { od -An -tx1 | tr -d ' \n'; }

hold() { # text [owner]: hands it to a holder of this display; sets report and status
  report=$(printf '%s' "$1" | "$holder" "$DISPLAY" ${2:+"$2"} 2>"$work/errors")
  status=$?
}
# The holder it replaced ends on its own, a moment after the new one has the clipboard.
one_holder() { within 10 holders_are 1; }
refused() { [ "$status" -ne 0 ] && [ "$report" = 0 ] && grep -q 'UTF-8 text' "$work/errors"; }

# Text that ISO 8859-1 can write: STRING carries it in that encoding, the rest in UTF-8.
hold 'café #FFFFFF'
check "the holder reports that it holds the clipboard" [ "$report" = 1 ]
check "UTF8_STRING carries the text as UTF-8" [ "$(target UTF8_STRING)" = 'café #FFFFFF' ]
check "STRING carries it as Latin-1" [ "$(target STRING | hex)" = "$(printf 'caf\xe9 #FFFFFF' | hex)" ]
check "TARGETS offers STRING" offers STRING

# Text beyond Latin-1: STRING is refused rather than served wrong.
hold '色 #FF0000'
check "a newer holder takes over" one_holder
for type in UTF8_STRING TEXT text/plain 'text/plain;charset=utf-8'; do
  check "$type carries Japanese text as UTF-8" [ "$(target "$type")" = '色 #FF0000' ]
done
check "STRING is refused for it" not target STRING
check "TARGETS does not offer STRING" not offers STRING

# The input is read up to a bound and closed: a text of exactly the bound is served whole,
# a longer one is refused without holding up its writer or touching the clipboard.
hold "$(head -c 65536 /dev/zero | tr '\0' a)"
check "a text of 64 KiB is served whole" [ "$(target UTF8_STRING | wc -c)" -eq 65536 ]
start=$(date +%s%N)
report=$(head -c 10000000 /dev/zero | tr '\0' a | "$holder" "$DISPLAY" 2>"$work/errors")
status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
check "a longer text is refused with a message" refused
check "  without holding up its 10 MB writer ($elapsed ms)" [ "$elapsed" -lt 2000 ]
check "  and the clipboard keeps what it had" [ "$(target UTF8_STRING | wc -c)" -eq 65536 ]
# Not well-formed UTF-8: stray bytes, a surrogate (U+D800), an overlong "/".
for bytes in '\xff\xfe' '\xed\xa0\x80' '\xc0\xaf'; do
  hold "$(printf '%b' "$bytes")"
  check "text that is not UTF-8 ($bytes) is refused with a message" refused
done

# An owner named on the command line that no longer owns the clipboard: nothing is taken.
hold late 12345
check "a holder whose owner has lost the clipboard reports so" [ "$report" = 0 ]
check "  and leaves the clipboard alone" [ "$(target UTF8_STRING | wc -c)" -eq 65536 ]

# The clipboard's owners in turn, one a line ("WINDOW MS"), from the stand-in's poll every
# 50 ms; the first line is the owner when the watch started.
watch_owners() {
  [ -z "${watcher:-}" ] || kill "$watcher" 2>/dev/null
  "$stub" watch >"$work/owners" 2>/dev/null &
  watcher=$!
  within 5 test -s "$work/owners"
}
owners_seen() { wc -l <"$work/owners"; }
owner_is() { [ "$(tail -n 1 "$work/owners" | cut -d' ' -f1)" = "$1" ]; }
# Over to the manager, and the holder gone.
handed_to() { owner_is "$1" && holders_are 0; } # manager window
# Back with the one holder after it left the clipboard to no one for a while.
taken_back() {
  local last
  last=$(tail -n 1 "$work/owners" | cut -d' ' -f1)
  tail -n +2 "$work/owners" | grep -q '^0x0 ' && [ "$last" != 0x0 ] && holders_are 1
}
# The manager took the clipboard up, and the text is served again: the holder has it back,
# for the manager never gives it. (It may hold it too briefly for the watch to see.) Each
# try gives up after a second: a manager that never answers would hold xclip up.
served_again() { # text
  grep -qx took "$work/manager" &&
    [ "$(timeout 1 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)" = "$1" ]
}
# Starts a stand-in manager with its output kept; sets manager_pid and manager_window.
start_manager() { # mode
  "$stub" "$1" >"$work/manager" 2>/dev/null &
  manager_pid=$!
  desktop_pids+=("$manager_pid")
  within 5 test -s "$work/manager"
  manager_window=$(head -n 1 "$work/manager")
}
# Taken by one owner since the watch started, which still has it.
unchanged() { [ "$(owners_seen)" -eq 2 ] && not owner_is 0x0; }
# The holder is seen to take the clipboard, and then nothing changes for that many seconds.
stays_unchanged() { # seconds
  within 5 unchanged && never_during "$1" not unchanged
}

# Beside a clipboard manager that has saved the text, the holder leaves it the clipboard, but
# only once the program it took the clipboard from has gone (or after two seconds): a program
# that finds no owner at all where the holder was takes the loss for its own clearing, and
# offers its text to the manager again as it ends, waiting seconds for the answer. The waits
# are for what is seen (an owner, a text), with deadlines far beyond the holder's own.
start_manager saving
start_helper "$stub" owner
watch_owners
hold '#00FF00' "$helper_said"
# Looked at for less than the two seconds after which the holder leaves anyway.
check "beside a manager that saved the text, the holder stays while the former owner runs" \
  stays_unchanged 0.5
check "  as the one holder" one_holder
kill "$helper_pid"
check "  and leaves the clipboard to the manager once that owner has gone" \
  within 10 handed_to "$manager_window"
check "  which serves the text" within 5 serves '#00FF00'
start_helper "$stub" owner
watch_owners
hold '#0000FF' "$helper_said"
check "a former owner that goes on running does not keep the holder: the manager has the text" \
  within 10 handed_to "$manager_window"
held=$(($(tail -n 1 "$work/owners" | cut -d' ' -f2) - $(sed -n 2p "$work/owners" | cut -d' ' -f2)))
echo "        the holder held the clipboard for about $held ms beside the running former owner"
check "  and the manager serves the text" within 5 serves '#0000FF'
kill "$helper_pid" "$manager_pid"
hold '#before' # an owner before each row's holder: one the watch can tell from no owner

# A manager's word is checked. One that says it saved the text without asking for it (or
# asked only which types it offers) kept nothing: the holder stays, and never leaves the
# clipboard even for a moment. One that fetched the text and never takes the clipboard up,
# or takes it up and gives nothing back (refuses, or never answers): the holder takes it
# back. Either way the text stays pasteable.
for row in forgetful:stays glancing:stays careless:takes-back hollow:takes-back \
  mute:takes-back; do
  manager=${row%:*}
  start_manager "$manager"
  watch_owners
  hold "#$manager"
  if [ "${row#*:}" = stays ]; then
    check "beside a $manager manager, the clipboard never leaves the holder" stays_unchanged 1.5
    check "  which serves the text" within 5 serves "#$manager"
  elif [ "$manager" = careless ]; then
    check "beside a $manager manager, the holder takes the clipboard back" within 10 taken_back
    check "  and serves the text" within 5 serves "#$manager"
  else
    check "beside a $manager manager that took the clipboard up, the holder serves the text again" \
      until_deadline 15 served_again "#$manager"
  fi
  check "  and stays" one_holder
  kill "$manager_pid"
done
kill "$watcher"

# Anyone may send the holder a SelectionClear: only a real new owner ends it.
hold '#654321'
check "a made-up SelectionClear reaches the holder" [ "$("$stub" clear)" = sent ]
# The holder it replaced goes a moment after this one took the clipboard: once it has, the
# one left must stay.
check "  which stays" eval 'one_holder && never_during 1 not holders_are 1'
check "  and goes on serving the text" serves '#654321'

# Detached: its own session, the root folder, nothing of its starter's open (here fd 7 and
# the pipe to cat).
detached() { # pid
  local fds
  fds=$(find "/proc/$1/fd" -mindepth 1 -printf '%f %l\n')
  [ "$(ps -o sid= -p "$1" | tr -d ' ')" = "$1" ] &&
    [ "$(readlink "/proc/$1/cwd")" = / ] &&
    [ "$(grep -c ' /dev/null$' <<<"$fds")" -eq 3 ] &&
    [ "$(grep -vc -e ' /dev/null$' -e ' socket:' <<<"$fds")" -eq 0 ]
}
cd "$work" || exit 1
start=$(date +%s%N)
report=$(printf abc | "$holder" "$DISPLAY" 7>"$work/seven" | cat)
elapsed=$((($(date +%s%N) - start) / 1000000))
cd /
one_holder
pid=$(holder_pids)
check "a pipeline through the holder ends at once ($elapsed ms)" [ "$elapsed" -lt 1000 ]
check "  with its report" [ "$report" = 1 ]
check "  while the holder keeps the text" [ "$(target UTF8_STRING)" = abc ]
check "  detached: own session, folder /, no descriptor of its starter" detached "$pid"

# Started with standard output closed, the holder keeps its X connection off descriptor 1,
# which would otherwise take the report and then be closed in its place.
printf 'no output' | "$holder" "$DISPLAY" >&-
check "a holder started with standard output closed serves the text" within 1 serves 'no output'
check "  and is the one holder" one_holder

# The holder lives until the display closes.
pid=$(holder_pids)
stop_desktop
check "the holder ends with the display" within 10 not alive "$pid"

finish
