# Shared by the real-window checks: a private Xvfb with openbox, and a tally of checks.
# Source it, then call start_desktop; the desktop goes away when the script exits.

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
  # its own services (a portal, the accessibility bus) to itself.
  export DBUS_SESSION_BUS_ADDRESS=$no_session_bus
  number=$(mktemp)
  # The server picks a free display itself: other test runs start theirs at the same time.
  # -noreset: by default the server resets when its last client leaves, and a client that
  # connects at that moment (the window manager, right after the readiness probe) is dropped.
  Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset 3>"$number" >/dev/null 2>&1 &
  desktop_pids=($!)
  trap 'kill "${desktop_pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT
  for _ in $(seq 200); do [ -s "$number" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$number")
  rm -f "$number"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  [ "$wm" = none ] && return 0
  openbox >/dev/null 2>&1 &
  desktop_pids+=($!)
  # Ready once it has announced what it supports, active-window tracking included.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
    alive "${desktop_pids[-1]}" || break
    sleep 0.05
  done
  # Checks run without a window manager would fail for reasons that have nothing to do
  # with the program.
  echo "the window manager did not start on $DISPLAY" >&2
  exit 1
}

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

# The first visible window with that title that the window manager manages. Tooltips and
# menus of an untitled kind carry the application's name too; they are override-redirect.
managed_window() { # title
  local w
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: no'; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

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
  for _ in $(seq 100); do # set once the window manager has framed the window
    v=$(xprop -id "$1" _NET_FRAME_EXTENTS)
    [[ $v == *=* ]] && break
    sleep 0.05
  done
  [[ $v == *=* ]] || return 1
  v=$(sed 's/.*= //; s/,//g' <<<"$v")
  read -r frame_l frame_r frame_t frame_b <<<"$v"
}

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

# Leaves the clipboard with no owner: another program copies, then ends.
forget_clipboard() {
  echo forgotten | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  local pid=$!
  sleep 0.3
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# As forget_clipboard, but waiting for what happens rather than for a fixed time: the other
# program is seen to have the clipboard before it ends, and the holders it ended are gone.
forget_clipboard_and_wait() {
  local pid
  echo forgotten | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  pid=$!
  within 10 sh -c '[ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = forgotten ]'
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
  within 5 test -s "$out"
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

# True once a tooltip shows beside the pointer (its edge within 48 px) after the pointer has
# come to rest at x, y (screen), within 4 s. The pointer first leaves for the screen's corner
# and any tooltip shown before goes, so that an earlier one is not taken for this one.
hover_shows_tooltip() { # x y
  local tx ty tw th dx dy
  xdotool mousemove 1 1
  for _ in $(seq 40); do tooltip_up || break; sleep 0.05; done
  xdotool mousemove "$1" "$2"
  for _ in $(seq 80); do
    while read -r tx ty tw th; do
      dx=$((tx > $1 ? tx - $1 : ($1 > tx + tw ? $1 - tx - tw : 0)))
      dy=$((ty > $2 ? ty - $2 : ($2 > ty + th ? $2 - ty - th : 0)))
      ((dx < 48 && dy < 48)) && return 0
    done < <(tooltips)
    sleep 0.05
  done
  return 1
}

# Milliseconds from now until process $1 has ended, waiting at most $2 seconds.
ms_until_ended() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq $(($2 * 100))); do alive "$1" || break; sleep 0.01; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
