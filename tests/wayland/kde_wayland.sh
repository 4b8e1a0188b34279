#!/usr/bin/env bash
# The real program on KDE's compositor, through Xwayland: KWin without a screen (its virtual
# backend). KWin answers a raise from a program in the background by making it demand
# attention; staying on top must never ask for that.
#   kde_wayland.sh PIGMORA
set -u
here=$(dirname "$(readlink -f "$0")")
. "$here/wayland_lib.sh"
command -v kwin_wayland >/dev/null || { echo "needs kwin_wayland (kwin-wayland)"; exit 77; }
enter_private_world "$0" "$@"
pigmora=$(readlink -f "$1")

desktop_pids=()
trap stop_wayland_desktop EXIT
runtime=/tmp/runtime
mkdir -m 0700 "$runtime" /tmp/home /tmp/bin
export HOME=/tmp/home XDG_RUNTIME_DIR=$runtime XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland
unset WAYLAND_DISPLAY DISPLAY DBUS_SESSION_BUS_ADDRESS
read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --config-file="$bus_conf" \
  --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
export DBUS_SESSION_BUS_ADDRESS
desktop_pids+=("$bus_pid")
# kwin_wayland carries a file capability that a container may not grant: a copy has none.
cp "$(command -v kwin_wayland)" /tmp/bin/kwin_wayland
start_service kwin /tmp/bin/kwin_wayland --virtual --xwayland --no-lockscreen \
  --width 1280 --height 1024 --socket wayland-kde
within 30 bus_has org.kde.KWin || { echo "KWin did not start" >&2; exit 1; }
export WAYLAND_DISPLAY=wayland-kde
within 30 sh -c 'ls /tmp/.X11-unix/X* >/dev/null 2>&1' || { echo "no Xwayland" >&2; exit 1; }
export DISPLAY=:$(ls /tmp/.X11-unix | sed -n 's/^X//p' | head -n 1)
xauthority=$(ls "$runtime"/xauth_* 2>/dev/null | head -n 1)
[ -n "$xauthority" ] && export XAUTHORITY=$xauthority
within 30 xdpyinfo >/dev/null 2>&1 || { echo "Xwayland did not answer" >&2; exit 1; }

demands_attention() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q DEMANDS_ATTENTION; }

start_app '^Pigmora\.$' "$pigmora"
main=$app_window
check "[start] the window maps" [ -n "$main" ]
check "[start] and stays on top" within 5 has_state "$main" _NET_WM_STATE_ABOVE

# Another program's window, partly under Pigmora's place, takes the keyboard.
xmessage -geometry 500x400+700+550 -title another ' ' >/dev/null 2>&1 &
desktop_pids+=($!)
other=$(timeout 10 xdotool search --sync --onlyvisible --name '^another$' | head -n 1)
xdotool windowactivate "$other"
check "[another program active] it has the keyboard" \
  within 3 sh -c "[ \"\$(xdotool getactivewindow)\" = $other ]"
check "[another program active] over two ticks Pigmora never demands attention" \
  never_during 5.5 demands_attention "$main"
check "[another program active] and stands above it all the while" stacked_above "$main" "$other"
check "[another program active] which keeps the keyboard" \
  [ "$(xdotool getactivewindow)" = "$other" ]

# The sample window, shown beside the main window that keeps the keyboard, wants nothing
# from the user: it never demands attention.
xdotool windowactivate "$main"
check "[sample] the main window has the keyboard" \
  within 3 sh -c "[ \"\$(xdotool getactivewindow)\" = $main ]"
xdotool key shift+s
sample=$(timeout 10 xdotool search --sync --onlyvisible --name '^Pigmora\. Sample$' | head -n 1)
check "[sample] Shift+S shows the sample window" [ -n "$sample" ]
check "[sample] which never demands attention" never_during 3 demands_attention "$sample"
check "[sample] nor does the main window" not demands_attention "$main"
check "[sample] and the keyboard stays with the main window" \
  [ "$(xdotool getactivewindow)" = "$main" ]

finish
