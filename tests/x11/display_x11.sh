#!/usr/bin/env bash
# Which display the program runs on. Without one it says which in one line and ends with
# status 1; a platform without X11 needs none. On a display with no other client it starts
# and stays: the server must not reset under it while it connects.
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
sleep 1
check "offscreen, with DISPLAY unset, the program runs" alive "$offscreen"
kill "$offscreen" 2>/dev/null
wait "$offscreen"

# A private server of its own, with no other client: sets server (its pid) and display.
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
private_server() { # Xvfb arguments...
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$number" >/dev/null 2>&1 &
  server=$!
  servers+=("$server")
  for _ in $(seq 200); do [ -s "$number" ] && break; sleep 0.05; done
  display=:$(cat "$number")
  rm -f "$number"
  # Ready once its socket is there; no client connects before the program.
  for _ in $(seq 200); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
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

# A server without -noreset resets when its last client leaves. Started with the program as
# its only client, the program's window maps and stays.
private_server
lone=$display
DISPLAY=$lone "$pigmora" >/dev/null 2>&1 &
lone_app=$!
sleep 2
check "on a server with no other client, the program is still running after 2 s" \
  alive "$lone_app"
check "  and its window is mapped" \
  within 5 sh -c "DISPLAY=$lone xdotool search --onlyvisible --name '^Pigmora\.\$' >/dev/null"
kill "$lone_app" 2>/dev/null
wait "$lone_app" 2>/dev/null
finish
