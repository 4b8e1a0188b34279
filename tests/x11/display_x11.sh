#!/usr/bin/env bash
# Which display the program runs on. Without one, or with one it cannot use (no such screen,
# too few colours) or a platform it does not run on, it says why in one line and ends with
# status 1; offscreen needs no display. On a display with no other client it starts and
# stays: the server must not reset or end under it while it connects.
#
#   display_x11.sh PIGMORA
set -u
pigmora=$(readlink -f "$1")
here=$(dirname "$0")
. "$here/x11_lib.sh"
export DBUS_SESSION_BUS_ADDRESS=$no_session_bus

# The environment (variables set, or -NAME to unset) and the one line that must be said.
cases=(
  "-DISPLAY -WAYLAND_DISPLAY|pigmora: no display (DISPLAY is not set)"
  "DISPLAY=:nonexistent -WAYLAND_DISPLAY|pigmora: cannot open the display \":nonexistent\""
  "-DISPLAY WAYLAND_DISPLAY=wayland-pigmora-test|pigmora: runs on an X display (Xwayland on Wayland desktops), and DISPLAY is not set"
)
for row in "${cases[@]}"; do
  environment=${row%%|*}
  expected=${row#*|}
  unsets=(-u QT_QPA_PLATFORM) sets=()
  for e in $environment; do
    if [ "${e:0:1}" = - ]; then unsets+=(-u "${e:1}"); else sets+=("$e"); fi
  done
  said=$(timeout 20 env "${unsets[@]}" "${sets[@]}" "$pigmora" 2>&1 >/dev/null)
  status=$?
  echo "        $environment: status $status, said: ${said//$'\n'/ / }"
  check "with $environment the program ends with status 1" [ "$status" -eq 1 ]
  check "  saying so in that one line" [ "$said" = "$expected" ]
done

env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$pigmora" >/dev/null 2>&1 &
offscreen=$!
# Offscreen there is no window to wait for: the program must not end over the time a start
# takes, which is when it would end saying it has no display.
check "offscreen, with DISPLAY unset, the program runs" never_during 3 not alive "$offscreen"
kill "$offscreen" 2>/dev/null
wait "$offscreen"

# A private server of its own, with no other client: sets server (its pid), display and
# server_log (what it writes, such as its audit lines).
servers=()
server_logs=()
trap 'kill "${servers[@]}" 2>/dev/null; wait 2>/dev/null; rm -f "${server_logs[@]}"' EXIT
private_server() { # [bits per pixel, default 24] Xvfb arguments...
  local number depth=24
  [[ ${1:-} == [0-9]* ]] && { depth=$1; shift; }
  number=$(mktemp)
  server_log=$(mktemp)
  server_logs+=("$server_log")
  Xvfb -displayfd 3 -screen 0 "1024x768x$depth" -nolisten tcp "$@" 3>"$number" >/dev/null 2>"$server_log" &
  server=$!
  servers+=("$server")
  within 20 test -s "$number"
  display=:$(cat "$number")
  rm -f "$number"
  # Ready once its socket is there; no client connects before the program.
  within 20 test -S "/tmp/.X11-unix/X${display#:}"
}

# A server that lets in only the holders of its key, which the program does not hold: the
# display is there but does not open. The X library's own line about it may come first.
keys=$(mktemp -u)
xauth -q -f "$keys" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
private_server -auth "$keys"
said=$(DISPLAY=$display XAUTHORITY=/dev/null timeout 20 "$pigmora" 2>&1 >/dev/null)
status=$?
rm -f "$keys"
echo "        refused: status $status, said: ${said//$'\n'/ / }"
check "on a display that refuses it, the program ends with status 1" [ "$status" -eq 1 ]
check "  saying last which display did not open" \
  [ "$(tail -n 1 <<<"$said")" = "pigmora: cannot open the display \"$display\"" ]
check "  and nothing of platform plugins" bash -c '! grep -qi plugin <<<"$1"' - "$said"

# Displays and platforms the program cannot use, on a server of one screen and on one of 8
# bits per pixel: one line saying why and status 1, where the toolkit would abort or crash.
# Each row sets one variable ("NAME=value", the value may hold blanks) beside DISPLAY.
private_server -noreset
single=$display
private_server 8 -noreset
eight=$display
platforms="Pigmora runs on xcb (an X display) or offscreen only"
unusable=(
  "DISPLAY=$single.1|pigmora: the display \"$single.1\" has no such screen"
  "DISPLAY=$single.7|pigmora: the display \"$single.7\" has no such screen"
  "DISPLAY=$single.-1|pigmora: the display \"$single.-1\" has no such screen"
  "DISPLAY=$single.2147483648|pigmora: the display \"$single.2147483648\" has no such screen"
  "DISPLAY=$eight|pigmora: the display \"$eight\" shows 8 bits of colour per pixel, and Pigmora needs 15 or more"
  "QT_QPA_PLATFORM=nonsense|pigmora: QT_QPA_PLATFORM asks for the platform \"nonsense\"; $platforms"
  "QT_QPA_PLATFORM= xcb|pigmora: QT_QPA_PLATFORM asks for the platform \" xcb\"; $platforms"
  "QT_QPA_PLATFORM=eglfs|pigmora: QT_QPA_PLATFORM asks for the platform \"eglfs\"; $platforms"
  "QT_QPA_PLATFORM=linuxfb|pigmora: QT_QPA_PLATFORM asks for the platform \"linuxfb\"; $platforms"
  "QT_QPA_PLATFORM=wayland|pigmora: QT_QPA_PLATFORM asks for the platform \"wayland\"; $platforms"
)
ended_saying() { [ "$status" -eq 1 ] && [ "$said" = "$expected" ]; }
for row in "${unusable[@]}"; do
  setting=${row%%|*}
  expected=${row#*|}
  said=$(timeout 20 env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$single" "$setting" \
    "$pigmora" 2>&1 >/dev/null)
  status=$?
  said_shown=${said//$'\n'/ / }
  echo "        $setting: status $status, said: ${said_shown:0:400}"
  check "with $setting the program ends with status 1, saying why in that one line" ended_saying
done

window_on() { # display: true once the program's window is mapped there
  DISPLAY=$1 shown "$main_title"
}

# The platforms it runs on with the toolkit's options, or as the first such entry of a list:
# its window maps.
for platform in xcb:nograb 'wayland;xcb'; do
  env -u WAYLAND_DISPLAY DISPLAY="$single" QT_QPA_PLATFORM="$platform" "$pigmora" >/dev/null 2>&1 &
  app=$!
  check "with QT_QPA_PLATFORM=$platform the program's window maps" within 20 window_on "$single"
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
done

# A server without -noreset resets when its last client leaves, and one with -terminate ends
# then: the program's first look at the display must still be open when the toolkit
# connects, or the toolkit's connection is dropped (every time where the server ends). The
# server's audit lines tell, whatever the timing, whether the program's second connection
# came while its first was open. Started with the program as its only client (nothing else
# connects before the program has both), the program's window maps and stays, and so does
# the server.
held_over() { # audit log, program's pid
  awk -v pid="$2" '
    { for (i = 1; i < NF; i++) if ($i == "client") id = $(i + 1) }
    / connected from / && index($0, "pid=" pid " ") {
      if (first == "") first = id
      else if (second == "") { second = id; open = !closed }
    }
    / disconnected/ && id == first && second == "" { closed = 1 }
    END { exit !(second != "" && open) }' "$1"
}
for row in "resets:" "ends:-terminate"; do
  private_server -audit 4 ${row#*:}
  lone=$display
  DISPLAY=$lone "$pigmora" >/dev/null 2>&1 &
  lone_app=$!
  check "on a server that ${row%%:*} when its last client leaves, the program's first connection outlasts the start of its second" \
    within 20 held_over "$server_log" "$lone_app"
  check "  its window maps" within 20 window_on "$lone"
  check "  and the program is still running" alive "$lone_app"
  check "  and so is the server" alive "$server"
  kill "$lone_app" 2>/dev/null
  wait "$lone_app" 2>/dev/null
done
finish
