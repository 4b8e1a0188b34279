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

held() { clipboard_is "$1" && holders_are 1; } # text: pasted, from the one holder
# True while the process catches SIGTERM: its handlers are in place.
catches_term() { # pid
  local caught
  caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
  [ -n "$caught" ] && (((16#$caught >> 14) & 1))
}

# Starts the program (signals at their defaults, as from a terminal), makes the colour
# white and copies its code, once its window has the focus; returns once the code is pasted.
start_and_copy() { # command...
  start_app "$main_title" env --default-signal=TERM,INT,HUP "$@"
  within 10 active "$app_window"
  xdotool key ctrl+n
  xdotool key --clearmodifiers ctrl+c
  until_deadline 10 clipboard_is "#FFFFFF"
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
  check "  and a fresh xclip reads the code" until_deadline 5 clipboard_is "#FFFFFF"
done

# Anyone may send the program a SelectionClear: only the server's own, sent when another
# program really copies, takes the clipboard from it.
forget_clipboard
start_and_copy "$pigmora"
check "a made-up SelectionClear reaches the program" [ "$("$manager_stub" clear)" = sent ]
check "  which still serves the code" clipboard_is "#FFFFFF"
xdotool key End
ms_until_ended "$app_pid" 10 >/dev/null
check "  and hands it to the holder as it ends" within 5 held "#FFFFFF"

forget_clipboard
start_and_copy "$pigmora"
xdotool key F1
about_shown() { [ "$(windows_of "$app_pid" | wc -l)" -ge 2 ]; }
within 10 about_shown
kill -TERM "$app_pid"
check "SIGTERM with the About box open ends the program too" [ "$(ms_until_ended "$app_pid" 5)" -lt 1500 ]
check "  and the code is kept" clipboard_is "#FFFFFF"

# Started with hang-ups ignored (nohup), the program keeps running through one, sent once
# its own handlers are in place.
start_app "$main_title" env --ignore-signal=HUP "$pigmora"
within 10 catches_term "$app_pid"
kill -HUP "$app_pid"
check "a hang-up ignored from the start stays ignored" never_during 1 not alive "$app_pid"
stop_app

# The program's output in a pipe: the pipeline ends with the program, not with the holder.
forget_clipboard
copy_then_end bash -c "'$pigmora' 2>&1 | cat"
echo "        End to the end of 'pigmora 2>&1 | cat': $ms ms"
check "a pipeline from the program ends within a second of End" [ "$ms" -lt 1000 ]
check "  and the code is kept" clipboard_is "#FFFFFF"

# A copy of the program installed under a prefix of its own, with the holder given or none.
install_copy() { # prefix [holder]
  mkdir -p "$1/bin" "$1/libexec/pigmora"
  cp "$pigmora" "$1/bin/pigmora"
  [ $# -lt 2 ] || cp "$2" "$1/libexec/pigmora/pigmora-clipboard"
}

# A holder that starts late finds another program's newer copy: that copy stays. The
# program gives the holder a second to take the clipboard, and no more: with a late holder
# it ends at most that second later than with a prompt one, timed just before at the same
# load (an end of its own takes half a second under the sanitizers beside busy loops).
forget_clipboard
late=$(mktemp -d)
install_copy "$late" "$hooked_holder"
copy_then_end "$late/bin/pigmora"
prompt_ms=$ms
forget_clipboard
copy_then_end env PIGMORA_TEST_HOLDER_DELAY_MS=2500 "$late/bin/pigmora"
echo "        End to gone: $prompt_ms ms with a prompt holder, $ms ms with a late one"
check "with a late holder the program ends within its second's wait of a prompt end" \
  [ $((ms - prompt_ms)) -lt 1500 ]
check "  leaving the clipboard empty until the holder starts" [ -z "$(clipboard_text)" ]
late_waiting=no
within 5 holders_are 1 && late_waiting=yes
echo newer | xclip -quiet -selection clipboard >/dev/null 2>&1 &
newer=$!
until_deadline 10 clipboard_is newer
# The late holder, seen waiting before the copy, wakes, finds the newer copy and goes.
newer_outlives_late_holder() {
  [ "$late_waiting" = yes ] && within 10 holders_are 0 && clipboard_is newer
}
check "a copy made before the late holder starts is not replaced" newer_outlives_late_holder
check "  and the late holder has gone" holders_are 0
kill "$newer" 2>/dev/null
rm -rf "$late"

# The holder's trust check, on copies installed under prefixes of their own. A holder is run
# only when no one but root and the user could have put it there or changed it; when it is
# not trusted the program says why in one line, and the code is not kept.
trust=$(mktemp -d)
chmod 755 "$trust" # the unprivileged user's row reaches its copy through it
said_file=$(mktemp)
# Starts the command, copies, ends it with End; sets said to what it wrote on standard error.
copy_then_end_saying() { # command...
  : >"$said_file"
  copy_then_end bash -c 'exec "$@" 2>"$0"' "$said_file" "$@"
  said=$(cat "$said_file")
}
kept() { clipboard_is "#FFFFFF" && holders_are 1 && not grep -q 'helper' <<<"$said"; }
# Not kept, and one line saying which holder and why.
# The toolkit may warn of its own (no XDG_RUNTIME_DIR, say).
refused_saying() { # words the reason holds
  local line
  line=$(grep 'clipboard helper' <<<"$said")
  [ -z "$(clipboard_text)" ] && holders_are 0 && [ "$(wc -l <<<"$line")" -eq 1 ] &&
    grep -q "^pigmora: the clipboard helper at $prefix/libexec/pigmora/pigmora-clipboard is not trusted (.*$1.*); the code stays on the clipboard only while Pigmora runs$" <<<"$line"
}
new_prefix() { # name: sets prefix to a fresh folder under $trust
  prefix=$trust/$1
  mkdir "$prefix"
}
as_root() { [ "$(id -u)" -eq 0 ]; }
# Not kept, and one line saying which holder could not start, and why.
could_not_start_saying() { # the reason
  local line
  line=$(grep 'clipboard helper' <<<"$said")
  [ -z "$(clipboard_text)" ] && holders_are 0 && [ "$(wc -l <<<"$line")" -eq 1 ] &&
    [ "$line" = "pigmora: the clipboard helper at $prefix/libexec/pigmora/pigmora-clipboard could not start ($1); the code stays on the clipboard only while Pigmora runs" ]
}

# An ACL entry gives only what the mask lets through: a folder whose default ACL names
# another user with rwx but masks it to r-x lets them write nothing.
for row in "r-x:kept" "rwx:refused"; do
  mask=${row%:*}
  forget_clipboard
  new_prefix "acl-$mask"
  setfacl -d -m "u:nobody:rwx,m:$mask" "$prefix"
  install_copy "$prefix" "$hooked_holder"
  copy_then_end_saying "$prefix/bin/pigmora"
  if [ "$mask" = r-x ]; then
    check "a holder whose ACL names another user with rwx masked to r-x keeps the code" kept
  else
    check "a holder whose ACL lets another user write is refused, saying so in one line" \
      refused_saying "lets nobody write"
  fi
done

# Linked into place, as stow does: each link and each folder on the way to what it points
# to is checked, and a link into a folder others may write is refused.
forget_clipboard
new_prefix stow
install_copy "$prefix"
mkdir -p "$prefix/stow/v1"
cp "$hooked_holder" "$prefix/stow/v1/pigmora-clipboard"
ln -s ../../stow/pigmora-clipboard "$prefix/libexec/pigmora/pigmora-clipboard"
ln -s "$prefix/stow/current/pigmora-clipboard" "$prefix/stow/pigmora-clipboard"
ln -s v1 "$prefix/stow/current"
copy_then_end_saying "$prefix/bin/pigmora"
check "a holder reached through links to a link to a folder keeps the code" kept
forget_clipboard
chmod o+w "$prefix/stow/v1"
copy_then_end_saying "$prefix/bin/pigmora"
check "  one linked into a folder anyone may write to is refused" \
  refused_saying "anyone may write to $prefix/stow/v1"

# A holder that is a script runs too: it is read through the descriptor that was checked.
forget_clipboard
new_prefix script
install_copy "$prefix"
printf '#!/bin/bash\nexec -a pigmora-clipboard "%s" "$@"\n' "$hooked_holder" \
  >"$prefix/libexec/pigmora/pigmora-clipboard"
chmod 755 "$prefix/libexec/pigmora/pigmora-clipboard"
copy_then_end_saying "$prefix/bin/pigmora"
check "a holder that is a script keeps the code" kept

# A holder that cannot start loses the code as one not trusted does, and says so in a line of
# the same shape: when it is not there, busy being written, or ends before it reports.
forget_clipboard
new_prefix removed
install_copy "$prefix"
copy_then_end_saying "$prefix/bin/pigmora"
check "a copy without its holder says in one line that it could not start" \
  could_not_start_saying "No such file or directory"
forget_clipboard
new_prefix busy
install_copy "$prefix" "$hooked_holder"
sleep 600 3>>"$prefix/libexec/pigmora/pigmora-clipboard" &
writer=$!
writing() { [ "$(readlink "/proc/$writer/fd/3")" = "$prefix/libexec/pigmora/pigmora-clipboard" ]; }
within 5 writing
copy_then_end_saying "$prefix/bin/pigmora"
kill "$writer"
check "a holder held open for writing says in one line that it could not start" \
  could_not_start_saying "Text file busy"
forget_clipboard
new_prefix ends
install_copy "$prefix"
printf '#!/bin/sh\nexit 1\n' >"$prefix/libexec/pigmora/pigmora-clipboard"
chmod 755 "$prefix/libexec/pigmora/pigmora-clipboard"
copy_then_end_saying "$prefix/bin/pigmora"
check "a holder that ends at once says in one line that it could not start" \
  could_not_start_saying "it ended without taking the clipboard"

# Started from a folder others may write to, with an empty entry in LD_LIBRARY_PATH (which
# stands for the working folder): the holder starts in /, so a libxcb put in that folder
# while the program runs is not what it loads.
forget_clipboard
shared=$(mktemp -d)
chmod 1777 "$shared"
start_and_copy bash -c 'cd "$0" && exec env LD_LIBRARY_PATH=:/opt/none "$1"' "$shared" "$pigmora"
cp "$(ldd "$hooked_holder" | awk '$1 == "libxcb.so.1" { print $3 }')" "$shared/libxcb.so.1"
xdotool key End
ms_until_ended "$app_pid" 10 >/dev/null
holder_clear_of_shared() {
  local pid
  pid=$(holder_pids)
  [ -n "$pid" ] && [ "$(readlink "/proc/$pid/cwd")" = / ] &&
    not grep -q "$shared/" "/proc/$pid/maps"
}
check "started from a shared folder with LD_LIBRARY_PATH=:/opt/none, the holder keeps the code" \
  within 5 held "#FFFFFF"
check "  in /, with no library from that folder" holder_clear_of_shared
rm -rf "$shared"

# Started with its standard descriptors closed, the program keeps them off its X connection:
# the line about an untrusted holder goes to none, not into the connection.
forget_clipboard
new_prefix closed
install_copy "$prefix" "$hooked_holder"
chmod o+w "$prefix/libexec/pigmora"
start_and_copy bash -c 'exec "$0" 0<&- 1>&- 2>&-' "$prefix/bin/pigmora"
standard_on_null() {
  local fd
  for fd in 0 1 2; do
    [ "$(readlink "/proc/$app_pid/fd/$fd")" = /dev/null ] || return 1
  done
}
check "started with descriptors 0-2 closed, the program puts /dev/null on them" standard_on_null
xdotool key End
ms=$(ms_until_ended "$app_pid" 10)
check "  and ends within 5 s of End ($ms ms)" [ "$ms" -lt 5000 ]
serves_others() { timeout 5 xdpyinfo >/dev/null 2>&1; }
check "  and the X server still serves others" serves_others

if as_root; then
  # Without /proc (a sandbox), the check reads nothing there and the holder runs.
  forget_clipboard
  new_prefix noproc
  install_copy "$prefix" "$hooked_holder"
  copy_then_end_saying unshare -m --propagation private \
    bash -c 'mount -t tmpfs none /proc && exec "$@"' _ "$prefix/bin/pigmora"
  check "without /proc the holder keeps the code" kept

  # A group the user can write through counts as theirs only while no one else is in it:
  # a member listed in it, or an account whose own group it is. Changed in a private copy
  # of /etc.
  for row in "a member listed|gpasswd -a nobody $(id -gn)" \
    "an account whose own group it is|sed -i s/^nobody:x:65534:65534:/nobody:x:65534:$(id -g):/ /etc/passwd"; do
    forget_clipboard
    new_prefix "group-${row%%|*}"
    install_copy "$prefix" "$hooked_holder"
    chmod g+w "$prefix/libexec/pigmora"
    cp -a /etc "$prefix/etc"
    copy_then_end_saying unshare -m --propagation private bash -c \
      'mount --bind "$0/etc" /etc && $1 >/dev/null && exec "$2"' "$prefix" "${row#*|}" \
      "$prefix/bin/pigmora"
    check "a holder in a folder its group may write, with ${row%%|*}, is refused" \
      refused_saying "group $(id -gn) may write to $prefix/libexec/pigmora, and others are in it"
  done

  # Groups as the accounts database has them, changed in a private copy of /etc by the row's
  # setup (a function run there, with folder the holder's folder), and the program run there
  # by root or by an account the setup made: what a group may write, anyone in it may, and
  # no one else. Listed in their own group, the user is no one else; a group no one is in (as
  # staff owns /usr/local, mode 2775) lets no one write; and another group of the same number
  # (groupadd -o) lets its members in.
  own_group_listing_the_user() {
    useradd -l -M -U pigmora-user && gpasswd -a pigmora-user pigmora-user &&
      chgrp pigmora-user "$folder" && chmod g+w "$folder"
  }
  group_of_no_one() {
    groupadd pigmora-staff && chgrp pigmora-staff "$folder" && chmod 2775 "$folder"
  }
  group_of_another() { group_of_no_one && gpasswd -a nobody pigmora-staff; }
  own_number_shared() {
    groupadd -o -g "$(id -g)" pigmora-alias && gpasswd -a nobody pigmora-alias &&
      chmod g+w "$folder"
  }
  export -f own_group_listing_the_user group_of_no_one group_of_another own_number_shared
  for row in "own_group_listing_the_user|pigmora-user|kept|the user's own group, the user listed in it," \
    "group_of_no_one|root|kept|a group no one is in, set-group-ID," \
    "group_of_another|root|group pigmora-staff may write to FOLDER, and others are in it|a group listing the account nobody" \
    "own_number_shared|root|group $(id -gn) may write to FOLDER, and others are in it|the user's group, whose number a group listing the account nobody shares,"; do
    IFS='|' read -r setup user outcome what <<<"$row"
    forget_clipboard
    new_prefix "etc-$setup"
    install_copy "$prefix" "$hooked_holder"
    cp -a /etc "$prefix/etc"
    copy_then_end_saying unshare -m --propagation private bash -c \
      'mount --bind "$0/etc" /etc && folder=$0/libexec/pigmora "$1" >/dev/null &&
       exec setpriv --reuid="$2" --regid="$2" --init-groups \
         env -u XDG_RUNTIME_DIR HOME="$0" "$0/bin/pigmora"' "$prefix" "$setup" "$user"
    if [ "$outcome" = kept ]; then
      check "a holder in a folder that $what may write to keeps the code" kept
    else
      check "a holder in a folder that $what may write to is refused" \
        refused_saying "${outcome//FOLDER/$prefix/libexec/pigmora}"
    fi
  done

  # The owning group's ACL entry gives only what the mask lets through, as a named one does: a
  # folder whose group others are in (nobody's own) with rwx masked to r-x lets them write
  # nothing.
  crowd=$(id -gn nobody)
  for mask in r-x rwx; do
    forget_clipboard
    new_prefix "group-acl-$mask"
    install_copy "$prefix" "$hooked_holder"
    chgrp "$crowd" "$prefix/libexec/pigmora"
    setfacl -m "g::rwx,m::$mask" "$prefix/libexec/pigmora"
    copy_then_end_saying "$prefix/bin/pigmora"
    if [ "$mask" = r-x ]; then
      check "a holder in a folder whose group, with others in it, has rwx masked to r-x keeps the code" kept
    else
      check "  one whose mask lets that group write is refused" \
        refused_saying "group $crowd may write to $prefix/libexec/pigmora, and others are in it"
    fi
  done

  # A link on the way in a folder anyone may add to (sticky): another user's link there they
  # may point elsewhere at any time, and it is refused; the user's own is followed.
  for owner in "$(id -un)" nobody; do
    forget_clipboard
    new_prefix "link-of-$owner"
    install_copy "$prefix"
    mkdir "$prefix/real"
    cp "$hooked_holder" "$prefix/real/pigmora-clipboard"
    chmod 1777 "$prefix/libexec/pigmora"
    ln -s ../../real/pigmora-clipboard "$prefix/libexec/pigmora/pigmora-clipboard"
    chown -h "$owner" "$prefix/libexec/pigmora/pigmora-clipboard"
    copy_then_end_saying "$prefix/bin/pigmora"
    if [ "$owner" = nobody ]; then
      check "  one of another user's there is refused" \
        refused_saying "$prefix/libexec/pigmora/pigmora-clipboard belongs to nobody"
    else
      check "a holder reached through the user's own link in a sticky folder keeps the code" kept
    fi
  done

  # On a file system mounted noexec (here in a private mount namespace), the holder cannot
  # start, and the program says so.
  if unshare -m --propagation private true 2>/dev/null; then
    forget_clipboard
    new_prefix noexec
    install_copy "$prefix"
    copy_then_end_saying unshare -m --propagation private bash -c \
      'mount -t tmpfs -o noexec,mode=755 none "$0" && cp "$1" "$0/pigmora-clipboard" && exec "$2"' \
      "$prefix/libexec/pigmora" "$hooked_holder" "$prefix/bin/pigmora"
    check "a holder on a noexec mount says in one line that it could not start" \
      could_not_start_saying "Permission denied"
  else
    echo "        no private mount namespace here: the check of a noexec mount is skipped"
  fi

  # Root may install the holder for running only (mode 0711): another user may run it, not
  # read it.
  forget_clipboard
  new_prefix run-only
  install_copy "$prefix" "$hooked_holder"
  chmod 0711 "$prefix/libexec/pigmora/pigmora-clipboard"
  copy_then_end_saying env -u XDG_RUNTIME_DIR HOME="$prefix" \
    setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups "$prefix/bin/pigmora"
  check "run by another user, a holder root installed with mode 0711 keeps the code" kept

  # A sticky folder keeps others from renaming or removing the user's files in it whoever
  # owns it: an unprivileged user's own one, too.
  forget_clipboard
  new_prefix sticky
  chown nobody "$prefix"
  chmod 1777 "$prefix"
  install_copy "$prefix/tree" "$hooked_holder"
  chown -R nobody "$prefix/tree"
  prefix=$prefix/tree
  copy_then_end_saying env -u XDG_RUNTIME_DIR HOME="$prefix" \
    setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups "$prefix/bin/pigmora"
  check "run by another user, a holder under their own sticky folder keeps the code" kept
else
  echo "        not root: the checks of /proc, of groups and of another user's sticky folder are skipped"
fi
forget_clipboard
rm -rf "$trust" "$said_file"

# Starts a stand-in clipboard manager, its output kept (it says "asked" when it is asked to
# save the clipboard); sets manager_pid.
manager_said=$(mktemp)
start_manager() { # silent, saving or forgetful
  "$manager_stub" "$1" >"$manager_said" 2>/dev/null &
  manager_pid=$!
  desktop_pids+=("$manager_pid")
  within 5 test -s "$manager_said"
}
times_asked() { grep -cx asked "$manager_said"; }
asked_since() { [ "$(times_asked)" -gt "$1" ]; } # times asked before

# A clipboard manager that never answers costs at most about a second, and loses nothing.
forget_clipboard
start_manager silent
copy_then_end "$pigmora"
echo "        End to process gone beside a silent clipboard manager: $ms ms"
check "beside a silent clipboard manager the program ends within 1.5 s" [ "$ms" -lt 1500 ]
# The time is the point: past the second the holder gives a manager to answer.
sleep 1.5
check "  and the code is still pasted after the manager's second" clipboard_is "#FFFFFF"
check "  from the holder" holders_are 1

# Text selected in a field (the PRIMARY selection) is not kept: offered to the manager, it
# would hold up the end for seconds.
start_and_copy "$pigmora"
client_geometry "$app_window"
# A double click in the hue field selects its text.
selected=$(new_text_after primary mousemove $((win_x + 300)) $((win_y + 52)) click --repeat 2 1)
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
asked=$(times_asked)
xdotool key End
waiting=no
within 10 asked_since "$asked" && alive "$app_pid" && waiting=yes
# The first signal is taken once the program no longer catches it: its handler is reset as it
# runs. A second one sent before that would merge with the first.
kill -TERM "$app_pid"
within 10 not catches_term "$app_pid"
start=$(date +%s%N)
kill -TERM "$app_pid"
ms_until_ended "$app_pid" 10 >/dev/null
ms=$((($(date +%s%N) - start) / 1000000))
echo "        End, the manager asked, SIGTERM taken, SIGTERM again: to process gone in $ms ms"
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
  # The time is the point: the code must still be pasted once the holder and the manager are
  # done with each other.
  sleep 2
  check "  $what, pasted 2 s later" clipboard_is "#FFFFFF"
  check "  with $holders_left holder running" holders_are "$holders_left"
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
check "  and the code is kept" clipboard_is "#FFFFFF"

rm -f "$manager_said"
finish
