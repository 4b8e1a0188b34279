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

start_wayland_desktop kwin

demands_attention() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q DEMANDS_ATTENTION; }

start_app "$main_title" "$pigmora"
main=$app_window
check "[start] the window maps" [ -n "$main" ]
check "[start] and stays on top" within 10 has_state "$main" _NET_WM_STATE_ABOVE

# Another program's window, partly under Pigmora's place, takes the keyboard.
xmessage -geometry 500x400+700+550 -title another ' ' >/dev/null 2>&1 &
desktop_pids+=($!)
other=$(managed_window '^another$')
xdotool windowactivate "$other"
check "[another program active] it has the keyboard" within 10 active "$other"
check "[another program active] over two ticks Pigmora never demands attention" \
  never_during 5.5 demands_attention "$main"
check "[another program active] and stands above it all the while" stacked_above "$main" "$other"
check "[another program active] which keeps the keyboard" active "$other"

# The sample window, shown beside the main window that keeps the keyboard, wants nothing
# from the user: it never demands attention.
xdotool windowactivate "$main"
check "[sample] the main window has the keyboard" within 10 active "$main"
xdotool key shift+s
sample=$(managed_window "$sample_title")
check "[sample] Shift+S shows the sample window" [ -n "$sample" ]
check "[sample] which never demands attention" never_during 3 demands_attention "$sample"
check "[sample] nor does the main window" not demands_attention "$main"
check "[sample] and the keyboard stays with the main window" active "$main"

finish
