# Shared by the real-window checks: a private Xvfb with openbox, a tally of checks, and the
# looks at windows, the keyboard and the clipboard that they wait on. Source it, then call
# start_desktop; the desktop goes away when the script exits.

passed=0
failed=0

check() { # description, command...
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok      $what"
  else
    failed=$((failed + 1))
    echo "FAILED  $what"
  fi
}

not() { ! "$@"; }

# A bus address where no bus listens.
no_session_bus=unix:path=/nonexistent/pigmora-tests-have-no-session-bus

# The program's windows by their titles, as xdotool and the window managers match them.
main_title='^Pigmora\.$'
sample_title='^Pigmora\. Sample$'

# A process that has ended may linger as a zombie of this shell until it is waited for.
alive() { ps -o stat= -p "$1" 2>/dev/null | grep -qv '^Z'; }

# True as soon as the command is, tried every 50 ms for up to that many seconds.
within() { # seconds (fractions allowed), command...
  within_every 0.05 "$@"
}

within_every() { # interval, seconds, command...
  local interval=$1 tries
  tries=$(awk -v s="$2" -v i="$1" 'BEGIN { print int(s / i + 0.5) }')
  shift 2
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep "$interval"
  done
  return 1
}

# True as soon as the command is, tried every 50 ms until that many whole seconds of the
# clock have passed: for a command that may itself wait a while, as xclip does on an owner
# that never answers.
until_deadline() { # seconds, command...
  local end=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# True when the command is never true for that many seconds, looked at every 0.2 s.
never_during() { # seconds (fractions allowed), command...
  ! within_every 0.2 "$@"
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

start_desktop() { # [screen size, default 1024x768] [window manager: openbox or none] [depth]
  local size=${1:-1024x768} wm=${2:-openbox} depth=${3:-24} number
  # No session bus but the ones a check starts itself: the desktop the tests run on keeps
  # its own services (a portal, the accessibility bus) to itself. Nor its Wayland display:
  # the clipboard is read from this X server, not from the desktop the tests were started on.
  export DBUS_SESSION_BUS_ADDRESS=$no_session_bus
  unset WAYLAND_DISPLAY
  number=$(mktemp)
  # The server picks a free display itself: other test runs start theirs at the same time.
  # -noreset: by default the server resets when its last client leaves, and a client that
  # connects at that moment (the window manager, right after the readiness probe) is dropped.
  Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset 3>"$number" >/dev/null 2>&1 &
  desktop_pids=($!)
  trap 'kill "${desktop_pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
  within 20 test -s "$number"
  export DISPLAY=:$(cat "$number")
  rm -f "$number"
  within 20 xdpyinfo >/dev/null 2>&1
  [ "$wm" = none ] && return 0
  openbox >/dev/null 2>&1 &
  desktop_pids+=($!)
  # Ready once it has announced what it supports, active-window tracking included. Checks
  # run without a window manager would fail for reasons that have nothing to do with the
  # program.
  within 20 window_manager_ready ||
    { echo "the window manager did not start on $DISPLAY" >&2; exit 1; }
}
window_manager_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }

# Ends the desktop and everything started on it, so that the next start_desktop can differ.
stop_desktop() {
  kill "${desktop_pids[@]}" 2>/dev/null
  wait 2>/dev/null
  desktop_pids=()
}

# Starts a program in the background and waits for its visible window with that title.
# Sets app_pid and app_window.
start_app() { # title, command...
  local title=$1
  shift
  "$@" >/dev/null 2>&1 &
  app_pid=$!
  desktop_pids+=("$app_pid")
  app_window=$(managed_window "$title")
}

# The first visible window with that title that the window manager manages, waited for up
# to that many seconds (a start under a sanitizer is slow). Tooltips and menus of an untitled
# kind carry the application's name too; they are override-redirect.
managed_window() { # title [seconds, default 30]
  until_deadline "${2:-30}" first_managed_window "$1"
}
first_managed_window() { # title
  local w
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: no'; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# True while the title names a visible window.
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; } # title

# The visible windows of a process, one id a line.
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; } # pid

# True while the window manager has made the window the active one.
active() { [ -n "$1" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; } # window

# True while the window has the X input focus, as it must where no window manager runs.
focused() { [ -n "$1" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; } # window

stop_app() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  return 0
}

# Client geometry of a window: sets win_x, win_y, win_w, win_h.
client_geometry() {
  local info
  win_x=0 win_y=0 win_w=0 win_h=0
  [ -n "$1" ] || return 1 # xwininfo without an id would wait for a click
  info=$(xwininfo -id "$1")
  win_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  win_w=$(awk '/Width:/ {print $2}' <<<"$info")
  win_h=$(awk '/Height:/ {print $2}' <<<"$info")
}

# The frame the window manager put around a window: sets frame_l, frame_r, frame_t, frame_b.
frame_extents() {
  local v
  frame_l=0 frame_r=0 frame_t=0 frame_b=0
  # Set once the window manager has framed the window.
  within 10 framed "$1" || return 1
  v=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r frame_l frame_r frame_t frame_b <<<"$v"
}

framed() { [[ $(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) == *=* ]]; } # window

# True while the window's client area has its top-left corner at x, y of the screen; sets
# win_x, win_y, win_w and win_h as client_geometry does.
window_at() { client_geometry "$1" && [ "$win_x" -eq "$2" ] && [ "$win_y" -eq "$3" ]; } # window x y

# True once the window's place and size stay the same over two looks 0.3 s apart: one just
# shown may still be moved by the window manager while it frames it. For a place that cannot
# be known beforehand; where it can, wait for the window to be there instead.
window_settled() { # window
  local before
  before=$(xwininfo -id "$1" 2>/dev/null | grep -E 'Absolute|Width|Height') || return 1
  sleep 0.3
  [ "$(xwininfo -id "$1" 2>/dev/null | grep -E 'Absolute|Width|Height')" = "$before" ]
}

# True while the pointer is at x, y of the screen.
pointer_at() { [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:$1 y:$2" ]; } # x y

# True while window $1 is mapped and viewable; false for no window at all.
mapped() { [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }

# Stacking order, bottom first, as decimal window ids.
stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g' |
    xargs -n1 printf '%d\n'
}

# True when window $1 lies above window $2.
stacked_above() {
  local order
  order=$(stacking)
  local a b
  a=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
  b=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}

# Living clipboard holders serving this display, by process id.
holder_pids() {
  local pid
  for pid in $(pgrep -f pigmora-clipboard); do
    alive "$pid" || continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | sed -n 2p | grep -qx "$DISPLAY" && echo "$pid"
  done
  return 0
}
holders() { holder_pids | wc -l; }
holders_are() { [ "$(holders)" -eq "$1" ]; }

# What a selection holds (the clipboard unless told "primary"), read as the desktop's own
# programs read it: from Wayland's side on a Wayland desktop, which is where the compositor
# hands over what X programs copy; from the X server otherwise. Empty when nothing answers
# within 5 s.
clipboard_text() { # [selection: clipboard or primary]
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    if [ "${1:-clipboard}" = primary ]; then
      timeout 5 wl-paste --primary --no-newline 2>/dev/null
    else
      timeout 5 wl-paste --no-newline 2>/dev/null
    fi
  else
    timeout 5 xclip -o -selection "${1:-clipboard}" 2>/dev/null
  fi
}
clipboard_is() { [ "$(clipboard_text "${2:-clipboard}")" = "$1" ]; } # text [selection]

# Puts text on a selection as another program copies it: the program keeps serving it until
# something else is copied. Returns once the selection is seen to hold it.
put_on_clipboard() { # text [selection: clipboard or primary]
  local selection=${2:-clipboard}
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    if [ "$selection" = primary ]; then
      printf '%s' "$1" | wl-copy --primary >/dev/null 2>&1
    else
      printf '%s' "$1" | wl-copy >/dev/null 2>&1
    fi
  else
    printf '%s' "$1" | xclip -selection "$selection" >/dev/null 2>&1
  fi
  until_deadline 10 clipboard_is "$1" "$selection"
}

# Runs xdotool with the arguments and prints the text they put on the selection. Another
# program's marker goes there first, so that the wait is for the marker to be replaced: that
# tells a fresh copy from what was there before, even the same text. Prints the marker when
# nothing replaced it within 10 s.
new_text_after() { # selection (clipboard or primary), xdotool arguments...
  local selection=$1 marker="pigmora-check-marker-$$-$RANDOM"
  shift
  put_on_clipboard "$marker" "$selection"
  xdotool "$@"
  replacing_text=$marker
  until_deadline 10 replaced "$marker" "$selection"
  printf '%s' "$replacing_text"
}
replaced() { # marker selection: sets replacing_text
  replacing_text=$(clipboard_text "$2")
  [ -n "$replacing_text" ] && [ "$replacing_text" != "$1" ]
}

# What Ctrl+C puts on the clipboard, in whichever window has the keyboard.
copied() { new_text_after clipboard key --clearmodifiers ctrl+c; }
copied_is() { [ "$(copied)" = "$1" ]; } # text

# Leaves the clipboard with no owner: another program copies, is seen to have the clipboard,
# then ends; and the holders it ended are gone.
forget_clipboard() {
  local pid
  echo forgotten | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  pid=$!
  until_deadline 10 clipboard_is forgotten
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  within 10 holders_are 0
}

# Starts a stand-in program of the checks that prints one line once it is ready (what the
# checks need to know of it, or just "ready"); sets helper_pid and helper_said.
start_helper() { # command...
  local out
  out=$(mktemp)
  "$@" >"$out" 2>/dev/null &
  helper_pid=$!
  desktop_pids+=("$helper_pid")
  within 10 test -s "$out"
  helper_said=$(head -n 1 "$out")
  rm -f "$out"
}

# Sends a window the close request a window manager sends (WM_DELETE_WINDOW), through the
# window manager.
request_close() { wmctrl -i -c "$1"; }

# Each tooltip (a mapped override-redirect window) on the screen, as "x y width height".
tooltips() {
  local w info
  for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    info=$(xwininfo -id "$w" 2>/dev/null)
    [[ $info == *"Map State: IsViewable"* && $info == *"Override Redirect State: yes"* ]] &&
      awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}' <<<"$info"
  done
  return 0
}

# True while a tooltip shows on the screen.
tooltip_up() { [ -n "$(tooltips)" ]; }

# A menu is a mapped override-redirect window far taller than a tooltip.
menu_up() { tooltips | awk '$4 > 150 { found = 1 } END { exit !found }'; }

# True once a tooltip shows beside the pointer (its edge within 48 px) after the pointer has
# come to rest at x, y (screen), within 10 s. The pointer first leaves for the screen's corner
# and any tooltip shown before goes, so that an earlier one is not taken for this one.
hover_shows_tooltip() { # x y
  xdotool mousemove 1 1
  until_deadline 5 not tooltip_up
  xdotool mousemove "$1" "$2"
  until_deadline 10 tooltip_beside "$1" "$2"
}
tooltip_beside() { # x y
  local tx ty tw th dx dy
  while read -r tx ty tw th; do
    dx=$((tx > $1 ? tx - $1 : ($1 > tx + tw ? $1 - tx - tw : 0)))
    dy=$((ty > $2 ? ty - $2 : ($2 > ty + th ? $2 - ty - th : 0)))
    ((dx < 48 && dy < 48)) && return 0
  done < <(tooltips)
  return 1
}

# Milliseconds from now until process $1 has ended, waiting at most $2 seconds.
ms_until_ended() {
  local start end
  start=$(date +%s%N)
  within_every 0.01 "$2" not alive "$1"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
